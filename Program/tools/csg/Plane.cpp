#include "tools/csg/Plane.h"

#include "tools/csg/PlaneSplit.h"
#include "tools/csg/Polygon.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Vorn::Csg {

void Plane::splitPolygon(const Polygon &polygon, std::vector<Polygon> &coplanarFront,
                         std::vector<Polygon> &coplanarBack, std::vector<Polygon> &front,
                         std::vector<Polygon> &back) const
{
    splitPolygonMoving(Polygon(polygon), coplanarFront, coplanarBack, front, back);
}

void Plane::splitPolygonMoving(Polygon &&polygon, std::vector<Polygon> &coplanarFront,
                               std::vector<Polygon> &coplanarBack, std::vector<Polygon> &front,
                               std::vector<Polygon> &back) const
{
    splitPolygonInto(
        *this, std::move(polygon), [&](Polygon &&p) { coplanarFront.push_back(std::move(p)); },
        [&](Polygon &&p) { coplanarBack.push_back(std::move(p)); },
        [&](Polygon &&p) { front.push_back(std::move(p)); }, [&](Polygon &&p) { back.push_back(std::move(p)); });
}

void Polygon::flip()
{
    std::reverse(vertices.begin(), vertices.end());
    plane.flip();
}

void Polygon::updateBound()
{
    if (vertices.empty()) {
        boundRadius = -1.0;
        return;
    }
    glm::dvec3 centre(0.0);
    for (const glm::dvec3 &v : vertices)
        centre += v;
    centre /= double(vertices.size());
    double radius = 0.0;
    for (const glm::dvec3 &v : vertices)
        radius = std::max(radius, glm::length(v - centre));
    boundCentre = centre;
    // Generous for rounding: the bound only ever has to contain the vertices.
    boundRadius = radius * (1.0 + 1e-9) + 1e-9;
}

} // namespace Vorn::Csg
