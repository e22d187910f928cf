#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

// meshFeatureEdges: the sharp edges of a triangle soup (three points per
// triangle) as line segments, two points each. Coincident vertices are welded
// first (within the larger of 1e-6 times the bounding-box diagonal and 1e-4;
// non-finite vertices are skipped); an edge is kept when exactly two triangles
// share it and their normals differ by more than `smoothAngle` radians.
// Boundary edges, edges of three or more triangles and smooth edges are left
// out, so the seams of coplanar fragments and T-junctions draw nothing. Edges
// come in order of first appearance, triangle by triangle, with the welded
// positions of their ends.
std::vector<glm::dvec3> meshFeatureEdges(const std::vector<glm::dvec3> &triangles, double smoothAngle);

} // namespace Vorn
