// The process-wide soup cache reads model bytes with the model reader; kept
// apart from the reader itself, which depends on nothing but the importer
// library (and so builds alone, as the fuzz targets use it).

#include "view3d/assets/ModelReader.h"

#include "render2d/ProjectedArt.h"

namespace Vorn {

void installModelSoupReader()
{
    static const bool installed = [] {
        MeshSoupCache::instance()->setReader(
            [](const QByteArray &bytes, const QString &format, const QString &partKey) {
                return readModelSoup(bytes, format, partKey);
            });
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace Vorn
