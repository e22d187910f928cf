#include "view3d/scene/Viewport3DQmlTypes.h"

#include "view3d/scene/AssetInstanceTable.h"
#include "view3d/scene/NavCubeFacetGeometry.h"
#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/TexQuadGeometry.h"
#include "view3d/scene/TorusGeometry.h"

#include <QtQml/qqml.h>

namespace Vorn {

void registerViewport3DQmlTypes()
{
    static const bool registered = [] {
        const char *uri = "Vorn.Viewport3D";
        qmlRegisterType<SceneGeometry3D>(uri, 1, 0, "SceneGeometry3D");
        qmlRegisterType<TorusGeometry>(uri, 1, 0, "TorusGeometry");
        qmlRegisterType<TexQuadGeometry>(uri, 1, 0, "TexQuadGeometry");
        qmlRegisterType<NavCubeFacetGeometry>(uri, 1, 0, "NavCubeFacetGeometry");
        qmlRegisterType<AssetInstanceTable>(uri, 1, 0, "AssetInstanceTable");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace Vorn
