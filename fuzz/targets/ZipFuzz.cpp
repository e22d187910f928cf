// A ZIP archive (GDTF and MVR files are ZIP archives a user is handed):
// listed, then every entry extracted as the readers of those files do.

#include "FuzzTarget.h"

#include "io/zip/ZipReader.h"

VORN_FUZZ_TARGET(Zip)
{
    Vorn::ZipReader zip;
    if (!zip.open(data, size))
        return 0;
    std::vector<std::uint8_t> out;
    for (const Vorn::ZipReader::Entry &entry : zip.entries) {
        // A compressed entry never decodes past its declared size.
        if (zip.read(entry, out) && entry.method == 8 && out.size() > entry.uncompressedSize)
            __builtin_trap();
    }
    return 0;
}
