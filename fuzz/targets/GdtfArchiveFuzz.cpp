// A ".gdtf" file as a whole, through the loader every import uses: the ZIP
// archive opened, its description.xml read, the thumbnails and every
// geometry's model attached (3DS models converted to GLB).

#include "FuzzTarget.h"

#include "io/gdtf/fixture/GdtfArchiveLoader.h"

VORN_FUZZ_TARGET(GdtfArchive)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const Vorn::GdtfImporter::GdtfFixture fixture = Vorn::GdtfImporter::loadArchive(bytes, nullptr, true);
    for (const Vorn::GdtfImporter::GeometryNode &node : fixture.geometries)
        (void)node.meshBytes.size();
    return 0;
}
