#include "render2d/RectangleViewProvider.h"

#include "render2d/ObjectOutline.h"
#include "scene/data/RectangleObject.h"

namespace Vorn {

RectangleViewProvider::RectangleViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

RectangleViewProvider::~RectangleViewProvider() = default;

void RectangleViewProvider::doUpdate2DRepresentation()
{
    if (const auto *rectangle = qobject_cast<const RectangleObject *>(object()))
        setWorldPath(rectangleOutline(*rectangle));
    applyTheme();
}

void RectangleViewProvider::applyTheme()
{
    SceneObject2D *shape = sceneObject2D();
    applyStrokeStyle(shape);
    applyFillStyle(shape);
}

} // namespace Vorn
