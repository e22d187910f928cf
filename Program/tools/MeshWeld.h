#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

// MeshWeld: the vertices of a triangle soup merged where they coincide, within
// the larger of 1e-6 times the bounding-box diagonal and 1e-4. `index` has one
// entry per input position: the welded vertex it became, or -1 for a position
// that is not finite.
struct MeshWeld
{
    std::vector<glm::dvec3> vertices;
    std::vector<int> index;
    double tolerance = 0.0;
};

MeshWeld weldMeshVertices(const std::vector<glm::dvec3> &points);

} // namespace Vorn
