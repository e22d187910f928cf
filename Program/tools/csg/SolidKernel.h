#pragma once

#include "tools/csg/Polygon.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn::Csg {

// A mesh of the kernel: three positions per triangle, counter-clockwise seen
// from outside, no shared vertices.
using Mesh = std::vector<glm::dvec3>;

// BooleanResult: the combined mesh and whether the operation produced one.
struct BooleanResult
{
    Mesh positions;
    bool ok = false;
};

// The operation codes of the kernel.
enum Operation : int { Union = 0, Difference = 1, Intersection = 2 };

// polygonsFromMesh: one polygon per triangle with its plane; triangles whose
// cross product is shorter than 1e-12 and trailing positions are left out.
std::vector<Polygon> polygonsFromMesh(const Mesh &mesh);

// combine: one set operation of A and B on BSP trees. Fails (not ok) when either
// mesh has no usable triangle, for an unknown code, or when nothing is left.
BooleanResult combine(int operation, const Mesh &a, const Mesh &b);

// solidBoolean: folds the operands from left to right with `operation`; a
// difference subtracts operands 1, 2, ... from operand 0. One operand is passed
// through unchanged. When a step fails, the accumulator as it stood before that
// step comes back with ok false.
//
// Pure computation: no document, no Qt, no shared state; safe on any thread.
// Nothing checks that operands are closed or consistently wound.
BooleanResult solidBoolean(int operation, const std::vector<Mesh> &operands);

} // namespace Vorn::Csg
