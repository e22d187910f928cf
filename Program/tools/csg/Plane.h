#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn::Csg {

struct Polygon;

// Plane: a splitting plane of the solid kernel. A point p lies at the signed
// distance normal . p - w from it; positive is the front. `valid` is false only
// in a tree node that has not been built yet.
struct Plane
{
    glm::dvec3 normal{0.0, 0.0, 0.0};
    double w = 0.0;
    bool valid = false;

    // Vertices closer to the plane than this count as lying in it.
    static constexpr double kEpsilon = 1e-4;

    // flip: the same plane facing the other way (only signs change, so flipping
    // twice restores every bit).
    void flip()
    {
        normal = -normal;
        w = -w;
    }

    // splitPolygon: classifies `polygon` against the plane and appends it, or the
    // fragments a spanning polygon is cut into, to the matching lists (one list
    // may serve several roles). The source is copied.
    void splitPolygon(const Polygon &polygon, std::vector<Polygon> &coplanarFront,
                      std::vector<Polygon> &coplanarBack, std::vector<Polygon> &front,
                      std::vector<Polygon> &back) const;

    // splitPolygonMoving: the same, moving the polygon into its list when it is
    // not cut. The tree operations use this form: they never need the source again.
    void splitPolygonMoving(Polygon &&polygon, std::vector<Polygon> &coplanarFront,
                            std::vector<Polygon> &coplanarBack, std::vector<Polygon> &front,
                            std::vector<Polygon> &back) const;
};

} // namespace Vorn::Csg
