#include "render2d/PointViewProvider.h"

#include "render2d/ObjectOutline.h"
#include "scene/data/PointObject.h"

namespace Vorn {

PointViewProvider::PointViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

PointViewProvider::~PointViewProvider() = default;

void PointViewProvider::doUpdate2DRepresentation()
{
    if (const auto *point = qobject_cast<const PointObject *>(object()))
        setCenterSnap(setWorldPath(pointOutline(*point)));
    applyTheme();
}

void PointViewProvider::applyTheme()
{
    applyStrokeStyle(sceneObject2D());
}

} // namespace Vorn
