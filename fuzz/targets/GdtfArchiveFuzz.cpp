// A ".gdtf" file as a whole: the ZIP archive opened, its description.xml
// found and read, and every other entry (models, wheels, thumbnails)
// extracted.

#include "FuzzTarget.h"

#include "io/gdtf/GdtfDescription.h"
#include "io/zip/ZipReader.h"

VORN_FUZZ_TARGET(GdtfArchive)
{
    Vorn::ZipReader zip;
    if (!zip.open(data, size))
        return 0;
    std::vector<std::uint8_t> out;
    bool described = false;
    for (const Vorn::ZipReader::Entry &entry : zip.entries) {
        if (!zip.read(entry, out))
            continue;
        if (entry.name != "description.xml" || described)
            continue;
        described = true; // the first of a name wins
        (void)Vorn::GdtfImporter::parseDescription(
            QByteArray::fromRawData(reinterpret_cast<const char *>(out.data()), qsizetype(out.size())));
    }
    return 0;
}
