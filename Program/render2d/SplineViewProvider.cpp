#include "render2d/SplineViewProvider.h"

#include "render2d/ObjectOutline.h"
#include "scene/data/SplineObject.h"

namespace Vorn {

SplineViewProvider::SplineViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

SplineViewProvider::~SplineViewProvider() = default;

void SplineViewProvider::doUpdate2DRepresentation()
{
    const auto *spline = qobject_cast<const SplineObject *>(object());
    if (!spline)
        return applyTheme();
    const QTransform transform = setWorldPath(splineOutline(*spline));
    // The fit points as stored, before repeats are dropped.
    setEndSnapPoints(transform, spline->fitPointsAttribute().get());
    applyTheme();
}

void SplineViewProvider::applyTheme()
{
    SceneObject2D *shape = sceneObject2D();
    applyStrokeStyle(shape);
    applyFillStyle(shape);
}

} // namespace Vorn
