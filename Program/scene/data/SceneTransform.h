#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Vorn {

// SceneTransform: a placement as a plain value: location in scene units,
// rotation in radians about x, y and z, and scale (a negative factor mirrors).
// The default is the identity placement.
struct SceneTransform
{
    glm::dvec3 location{0.0, 0.0, 0.0};
    glm::dvec3 rotation{0.0, 0.0, 0.0};
    glm::dvec3 scale{1.0, 1.0, 1.0};

    friend bool operator==(const SceneTransform &, const SceneTransform &) = default;
};

// rotationMatrix: Rz(rotation.z) * Ry(rotation.y) * Rx(rotation.x), right-handed,
// for column vectors. Every placement of the scene composes its rotations this way.
glm::dmat3 rotationMatrix(const glm::dvec3 &rotation);

// transformMatrix: the model matrix T(location) * Rz * Ry * Rx * S(scale).
glm::dmat4 transformMatrix(const SceneTransform &transform);

// transformVector: the linear part of the placement applied to `v`, that is
// R * (scale * v) without the translation: where the local offset `v` ends up,
// seen from the parent space, relative to the origin.
glm::dvec3 transformVector(const SceneTransform &transform, const glm::dvec3 &v);

// decomposeTransform: the placement whose transformMatrix gives `matrix` back
// when the matrix is free of shear (which is dropped). A mirror is carried by the
// x scale; a column of length 1e-12 or less is left as it is and reports its
// length as its scale, so a collapsed axis never divides by zero. For positive
// scales and |rotation.y| < pi/2 it returns the angles in -pi..pi.
SceneTransform decomposeTransform(const glm::dmat4 &matrix);

} // namespace Vorn
