#pragma once

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

// meshIsClosed: whether a triangle soup (three points per triangle) bounds a
// solid: after welding coincident vertices, every edge is matched by edges
// running the other way. Matching is done along each line, so the T-junctions
// that boolean results are full of still count as closed, while a hole, a
// missing face or a flipped triangle does not. Degenerate triangles are ignored;
// a soup without any usable triangle is not closed.
bool meshIsClosed(const std::vector<glm::dvec3> &triangles);

} // namespace Vorn
