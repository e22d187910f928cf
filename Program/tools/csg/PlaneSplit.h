#pragma once

#include "tools/csg/Plane.h"
#include "tools/csg/Polygon.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace Vorn::Csg {

// The side codes of a classification; a polygon's code is the OR of its
// vertices' codes, so Spanning has a vertex on either side.
enum PlaneSide : int { Coplanar = 0, Front = 1, Back = 2, Spanning = 3 };

// PlaneSideBuffer: the side of every vertex of one polygon; polygons stay small
// (a split adds at most one vertex), so the sides live on the stack.
class PlaneSideBuffer
{
public:
    int *prepare(std::size_t count)
    {
        if (count <= m_local.size())
            return m_local.data();
        m_heap.resize(count);
        return m_heap.data();
    }

private:
    std::array<int, 24> m_local{};
    std::vector<int> m_heap;
};

// splitPolygonInto: classifies `polygon` against `plane` and hands it (moved)
// or its fragments to the sink of its side. A polygon in the plane goes to the
// coplanar-front sink when it faces the plane's way, else to coplanar-back; a
// spanning polygon is cut walking its vertices in order: a vertex in the plane
// joins both fragments, an edge that crosses adds the crossing point to both
// (front first), and a fragment of fewer than three vertices is dropped. The
// fragments keep the source's plane.
template <typename CoplanarFront, typename CoplanarBack, typename FrontSink, typename BackSink>
void splitPolygonInto(const Plane &plane, Polygon &&polygon, CoplanarFront &&coplanarFront,
                      CoplanarBack &&coplanarBack, FrontSink &&front, BackSink &&back)
{
    if (polygon.boundRadius >= 0.0) {
        // Every vertex lies within the bound, so a bound wholly beyond the
        // tolerance on one side settles the polygon as the vertex test would.
        const double d = glm::dot(plane.normal, polygon.boundCentre) - plane.w;
        const double reach = polygon.boundRadius * glm::length(plane.normal) + Plane::kEpsilon;
        const double margin = 1e-9 * (std::abs(d) + std::abs(plane.w) + 1.0);
        if (d - reach > margin) {
            front(std::move(polygon));
            return;
        }
        if (d + reach < -margin) {
            back(std::move(polygon));
            return;
        }
    }
    const std::vector<glm::dvec3> &v = polygon.vertices;
    const std::size_t count = v.size();
    PlaneSideBuffer buffer;
    int *sides = buffer.prepare(count);
    int type = Coplanar;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = glm::dot(plane.normal, v[i]) - plane.w;
        const int side = t < -Plane::kEpsilon ? Back : (t > Plane::kEpsilon ? Front : Coplanar);
        sides[i] = side;
        type |= side;
    }
    switch (type) {
    case Coplanar:
        if (glm::dot(plane.normal, polygon.plane.normal) > 0.0)
            coplanarFront(std::move(polygon));
        else
            coplanarBack(std::move(polygon));
        return;
    case Front:
        front(std::move(polygon));
        return;
    case Back:
        back(std::move(polygon));
        return;
    default:
        break;
    }
    Polygon f{{}, polygon.plane};
    Polygon b{{}, polygon.plane};
    f.vertices.reserve(count + 1);
    b.vertices.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % count;
        const int ti = sides[i];
        const int tj = sides[j];
        const glm::dvec3 &vi = v[i];
        const glm::dvec3 &vj = v[j];
        if (ti != Back)
            f.vertices.push_back(vi);
        if (ti != Front)
            b.vertices.push_back(vi);
        if ((ti | tj) == Spanning) {
            const double s = (plane.w - glm::dot(plane.normal, vi)) / glm::dot(plane.normal, vj - vi);
            const glm::dvec3 crossing = vi + s * (vj - vi);
            f.vertices.push_back(crossing);
            b.vertices.push_back(crossing);
        }
    }
    if (f.vertices.size() >= 3) {
        f.updateBound();
        front(std::move(f));
    }
    if (b.vertices.size() >= 3) {
        b.updateBound();
        back(std::move(b));
    }
}

} // namespace Vorn::Csg
