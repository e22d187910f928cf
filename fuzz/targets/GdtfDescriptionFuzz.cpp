// A GDTF fixture type's description.xml, as the archive holds it.

#include "FuzzTarget.h"

#include "io/gdtf/GdtfDescription.h"

VORN_FUZZ_TARGET(GdtfDescription)
{
    (void)Vorn::GdtfImporter::parseDescription(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
