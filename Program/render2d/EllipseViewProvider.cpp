#include "render2d/EllipseViewProvider.h"

#include "render2d/ObjectOutline.h"
#include "scene/data/EllipseObject.h"

namespace Vorn {

EllipseViewProvider::EllipseViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

EllipseViewProvider::~EllipseViewProvider() = default;

void EllipseViewProvider::doUpdate2DRepresentation()
{
    if (const auto *ellipse = qobject_cast<const EllipseObject *>(object()))
        setCenterSnap(setWorldPath(ellipseOutline(*ellipse)));
    applyTheme();
}

void EllipseViewProvider::applyTheme()
{
    SceneObject2D *shape = sceneObject2D();
    applyStrokeStyle(shape);
    applyFillStyle(shape);
}

} // namespace Vorn
