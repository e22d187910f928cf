#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <glm/vec3.hpp>

#include <algorithm>
#include <span>
#include <vector>

namespace Vorn {

class SceneObject;

// Plan boxes shared by the 2D primitives: the scene box of points that are
// already mapped, or of local geometry mapped through an object's placement.
// Extremes are taken with std::min/std::max, accumulated value first, so that a
// NaN coordinate behaves the same wherever a box is made.

// planPoint: the plan (x, y) of a stored local vertex; its z is never drawn.
inline QPointF planPoint(const glm::dvec3 &v)
{
    return QPointF(v.x, v.y);
}

// extendPlanBounds: grows the corners `lo` and `hi` to take in `p`. Inline: it
// runs once per mapped point in the bounds of every polyline.
inline void extendPlanBounds(QPointF p, QPointF &lo, QPointF &hi)
{
    lo.setX(std::min(lo.x(), p.x()));
    lo.setY(std::min(lo.y(), p.y()));
    hi.setX(std::max(hi.x(), p.x()));
    hi.setY(std::max(hi.y(), p.y()));
}

// planBoundsOf: the box of the points; (0, 0, 0, 0) for none.
QRectF planBoundsOf(std::span<const QPointF> points);
inline QRectF planBoundsOf(const QList<QPointF> &points)
{
    return planBoundsOf(std::span<const QPointF>(points.constData(), size_t(points.size())));
}

// mappedVertices: the vertices' plan points mapped through the object's placement.
QList<QPointF> mappedVertices(const SceneObject &object, const std::vector<glm::dvec3> &vertices);

// mappedVertexBounds: the box of the vertices' plan points mapped through the
// object's placement; (0, 0, 0, 0) for none.
QRectF mappedVertexBounds(const SceneObject &object, const std::vector<glm::dvec3> &vertices);

// mappedRectBounds: the scene box of the four corners of a local rectangle mapped
// through the object's placement.
QRectF mappedRectBounds(const SceneObject &object, const QRectF &local);

// mappedEllipseBounds: the exact scene box of the ellipse about the local origin
// with half-axis rx along local x and ry along local y. The mapped half-axes u, v
// are conjugate half-diameters of the placed curve, so its half extents are
// hypot(u.x, v.x) and hypot(u.y, v.y), under uneven scale and rotation alike.
QRectF mappedEllipseBounds(const SceneObject &object, double rx, double ry);

} // namespace Vorn
