#pragma once

#include "tools/csg/Plane.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn::Csg {

// Polygon: a convex planar polygon of the solid kernel with the plane it was
// made from. The plane is set once, from the source triangle, and copied into
// every fragment; an inversion negates it and reverses the vertices together,
// so plane and winding always agree.
struct Polygon
{
    std::vector<glm::dvec3> vertices;
    Plane plane;
    // A sphere around the vertices, so that a polygon far from a splitting
    // plane is classified without visiting its vertices; a negative radius means
    // none was computed. It never changes a classification, only its cost.
    glm::dvec3 boundCentre{0.0, 0.0, 0.0};
    double boundRadius = -1.0;

    void flip();
    void updateBound();
};

} // namespace Vorn::Csg
