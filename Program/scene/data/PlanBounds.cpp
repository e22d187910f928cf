#include "scene/data/PlanBounds.h"

#include "scene/data/SceneObject.h"

#include <cmath>

namespace Vorn {

QRectF planBoundsOf(std::span<const QPointF> points)
{
    if (points.empty())
        return QRectF(0.0, 0.0, 0.0, 0.0);
    QPointF lo = points.front();
    QPointF hi = lo;
    for (const QPointF &p : points)
        extendPlanBounds(p, lo, hi);
    return QRectF(lo, hi);
}

QList<QPointF> mappedVertices(const SceneObject &object, const std::vector<glm::dvec3> &vertices)
{
    QList<QPointF> result;
    result.reserve(qsizetype(vertices.size()));
    for (const glm::dvec3 &v : vertices)
        result.append(object.mapToScene(planPoint(v)));
    return result;
}

QRectF mappedVertexBounds(const SceneObject &object, const std::vector<glm::dvec3> &vertices)
{
    if (vertices.empty())
        return QRectF(0.0, 0.0, 0.0, 0.0);
    QPointF lo = object.mapToScene(planPoint(vertices.front()));
    QPointF hi = lo;
    for (const glm::dvec3 &v : vertices)
        extendPlanBounds(object.mapToScene(planPoint(v)), lo, hi);
    return QRectF(lo, hi);
}

QRectF mappedRectBounds(const SceneObject &object, const QRectF &local)
{
    const QPointF corners[] = {object.mapToScene(local.topLeft()), object.mapToScene(local.topRight()),
                               object.mapToScene(local.bottomRight()), object.mapToScene(local.bottomLeft())};
    return planBoundsOf(std::span<const QPointF>(corners));
}

QRectF mappedEllipseBounds(const SceneObject &object, double rx, double ry)
{
    const QPointF c = object.mapToScene(QPointF(0.0, 0.0));
    const QPointF u = object.mapToScene(QPointF(rx, 0.0)) - c;
    const QPointF v = object.mapToScene(QPointF(0.0, ry)) - c;
    const double hw = std::hypot(u.x(), v.x());
    const double hh = std::hypot(u.y(), v.y());
    return QRectF(c.x() - hw, c.y() - hh, 2.0 * hw, 2.0 * hh);
}

} // namespace Vorn
