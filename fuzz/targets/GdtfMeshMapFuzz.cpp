// A fixture asset's "GdtfMeshMap" text as a project file or a pasted asset
// carries it: JSON meant to be an object of model file -> stored asset id.

#include "FuzzTarget.h"

#include "io/gdtf/GdtfMeshMap.h"

#include <QString>

VORN_FUZZ_TARGET(GdtfMeshMap)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QHash<QString, QString> map = Vorn::parseGdtfMeshMap(text);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        (void)it.value().size();
    return 0;
}
