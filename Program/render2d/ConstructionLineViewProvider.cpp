#include "render2d/ConstructionLineViewProvider.h"

#include "render2d/PlacementTransform2D.h"
#include "render2d/Renderable2D.h"
#include "scene/data/ConstructionLineObject.h"

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

constexpr double kConstructionLineReach = 5e7;

// One axis of the Liang-Barsky clip of anchor + t * u against +-reach; false
// when the line misses that slab.
bool constructionLineClipAxis(double anchor, double u, double &tMin, double &tMax)
{
    if (std::abs(u) < 1e-12)
        return anchor >= -kConstructionLineReach && anchor <= kConstructionLineReach;
    const double t1 = (-kConstructionLineReach - anchor) / u;
    const double t2 = (kConstructionLineReach - anchor) / u;
    tMin = std::max(tMin, std::min(t1, t2));
    tMax = std::min(tMax, std::max(t1, t2));
    return true;
}

} // namespace

QPainterPath constructionLinePath(const ConstructionLineObject &line)
{
    QPainterPath path;
    const QTransform t = worldTransform2D(&line);
    const QPointF anchor = t.map(QPointF(0.0, 0.0));
    const glm::dvec3 &direction = line.directionAttribute().get();
    const QPointF d = t.map(QPointF(direction.x, direction.y)) - anchor;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 1e-9))
        return path;
    const QPointF u = d / length;
    double tMin = -std::numeric_limits<double>::infinity();
    double tMax = std::numeric_limits<double>::infinity();
    if (!constructionLineClipAxis(anchor.x(), u.x(), tMin, tMax)
        || !constructionLineClipAxis(anchor.y(), u.y(), tMin, tMax))
        return path;
    if (tMin > tMax)
        return path;
    if (!line.infiniteAttribute().get() && tMin < 0.0)
        tMin = 0.0;
    if (tMax > tMin) {
        path.moveTo(anchor + tMin * u);
        path.lineTo(anchor + tMax * u);
    }
    return path;
}

ConstructionLineViewProvider::ConstructionLineViewProvider(DocumentObject *object, Scene2DRenderer *renderer,
                                                           QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

ConstructionLineViewProvider::~ConstructionLineViewProvider() = default;

void ConstructionLineViewProvider::doUpdate2DRepresentation()
{
    const auto *line = qobject_cast<const ConstructionLineObject *>(object());
    Renderable2D *r = primaryRenderable();
    if (line && r) {
        r->setPath(constructionLinePath(*line));
        setCenterSnap(worldTransform2D(line));
    }
    applyTheme();
}

void ConstructionLineViewProvider::applyTheme()
{
    applyStrokeStyle(sceneObject2D());
}

} // namespace Vorn
