// A binary DXF drawing: the input is what follows the binary sentinel, so
// that every mutation stays a binary file.

#include "DxfFuzz.h"
#include "FuzzTarget.h"

#include <string>

VORN_FUZZ_TARGET(DxfBinary)
{
    static const std::string sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (bytes.compare(0, sentinel.size(), sentinel) != 0)
        bytes.insert(0, sentinel);
    VornFuzz::importDxfChecked(bytes);
    return 0;
}
