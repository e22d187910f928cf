// An ASCII DXF drawing, read as the import worker reads it; the envelope it
// writes is always JSON the program can parse.

#include "DxfFuzz.h"
#include "FuzzTarget.h"

VORN_FUZZ_TARGET(DxfAscii)
{
    VornFuzz::importDxfChecked(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
