// MeshBuffer3D: plan outlines of placed shapes lifted into their 3D frame as
// lines, for the face highlight, the press ghost and the other overlays.

#include "view3d/interaction/ObjectPlaneFrame.h"
#include "view3d/scene/MeshBuffer3D.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Vorn {

void MeshBuffer3D::addPlanOutline(const QList<QPointF> &polygon, const RenderOrigin &origin,
                                  const ObjectPlaneFrame &frame, double height, float r, float g, float b, float a)
{
    if (polygon.size() < 2)
        return;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    std::uint32_t previous = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const std::uint32_t index = addWorldVertex(liftPlanPoint(frame, polygon.at(i), height), origin, up, r, g, b, a);
        if (i > 0)
            indices.insert(indices.end(), {previous, index});
        previous = index;
    }
}

void MeshBuffer3D::addExtrusionEdges(const QList<QPointF> &polygon, const RenderOrigin &origin,
                                     const ObjectPlaneFrame &frame, double height, float r, float g, float b, float a)
{
    if (polygon.size() < 3 || height == 0.0)
        return;
    QList<QPointF> points = polygon;
    const bool closed = points.first() == points.last();
    if (closed)
        points.removeLast();
    const qsizetype n = points.size();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF current = points.at(i);
        bool edge = false;
        if (!closed && i == 0) {
            edge = true;
        } else {
            const QPointF previous = i > 0 ? points.at(i - 1) : points.at(n - 1);
            // The last point of a closed ring turns towards the repeated first
            // point; the last point of an open chain has no next point.
            const QPointF next = i + 1 < n ? points.at(i + 1) : (closed ? points.first() : current);
            const QPointF e1 = current - previous, e2 = next - current;
            const double l1 = std::hypot(e1.x(), e1.y()), l2 = std::hypot(e2.x(), e2.y());
            edge = l1 >= 1e-9 && l2 >= 1e-9 && (e1.x() * e2.x() + e1.y() * e2.y()) / (l1 * l2) <= 0.94;
        }
        if (!edge)
            continue;
        const glm::dvec3 base = liftPlanPoint(frame, current, 0.0);
        const std::uint32_t i0 = addWorldVertex(base, origin, up, r, g, b, a);
        const std::uint32_t i1 = addWorldVertex(base + height * frame.normal, origin, up, r, g, b, a);
        indices.insert(indices.end(), {i0, i1});
    }
}

} // namespace Vorn
