#include "render2d/CircleViewProvider.h"

#include "render2d/ObjectOutline.h"
#include "scene/data/CircleObject.h"

namespace Vorn {

CircleViewProvider::CircleViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

CircleViewProvider::~CircleViewProvider() = default;

void CircleViewProvider::doUpdate2DRepresentation()
{
    if (const auto *circle = qobject_cast<const CircleObject *>(object()))
        setCenterSnap(setWorldPath(circleOutline(*circle)));
    applyTheme();
}

void CircleViewProvider::applyTheme()
{
    SceneObject2D *shape = sceneObject2D();
    applyStrokeStyle(shape);
    applyFillStyle(shape);
}

} // namespace Vorn
