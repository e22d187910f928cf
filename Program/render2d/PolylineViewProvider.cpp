#include "render2d/PolylineViewProvider.h"

#include "render2d/ObjectOutline.h"
#include "scene/data/PolylineObject.h"

namespace Vorn {

PolylineViewProvider::PolylineViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

PolylineViewProvider::~PolylineViewProvider() = default;

void PolylineViewProvider::doUpdate2DRepresentation()
{
    const auto *polyline = qobject_cast<const PolylineObject *>(object());
    if (!polyline)
        return applyTheme();
    const QTransform transform = setWorldPath(polylineOutline(*polyline));
    setEndSnapPoints(transform, polyline->pointsAttribute().get());
    applyTheme();
}

void PolylineViewProvider::applyTheme()
{
    SceneObject2D *shape = sceneObject2D();
    applyStrokeStyle(shape);
    applyFillStyle(shape);
}

} // namespace Vorn
