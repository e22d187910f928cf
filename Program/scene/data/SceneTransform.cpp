#include "scene/data/SceneTransform.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace Vorn {

glm::dmat3 rotationMatrix(const glm::dvec3 &rotation)
{
    const double cx = std::cos(rotation.x), sx = std::sin(rotation.x);
    const double cy = std::cos(rotation.y), sy = std::sin(rotation.y);
    const double cz = std::cos(rotation.z), sz = std::sin(rotation.z);
    // Columns of Rz * Ry * Rx: the images of the local x, y and z axes.
    return glm::dmat3(glm::dvec3(cz * cy, sz * cy, -sy),
                      glm::dvec3(cz * sy * sx - sz * cx, sz * sy * sx + cz * cx, cy * sx),
                      glm::dvec3(cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx));
}

glm::dmat4 transformMatrix(const SceneTransform &transform)
{
    const glm::dmat3 r = rotationMatrix(transform.rotation);
    glm::dmat4 m(1.0);
    for (int c = 0; c < 3; ++c)
        m[c] = glm::dvec4(r[c] * transform.scale[c], 0.0);
    m[3] = glm::dvec4(transform.location, 1.0);
    return m;
}

glm::dvec3 transformVector(const SceneTransform &transform, const glm::dvec3 &v)
{
    return rotationMatrix(transform.rotation) * (transform.scale * v);
}

SceneTransform decomposeTransform(const glm::dmat4 &matrix)
{
    SceneTransform out;
    out.location = glm::dvec3(matrix[3]);
    glm::dvec3 c[3] = {glm::dvec3(matrix[0]), glm::dvec3(matrix[1]), glm::dvec3(matrix[2])};
    for (int i = 0; i < 3; ++i) {
        const double len = glm::length(c[i]);
        out.scale[i] = len;
        if (len > 1e-12)
            c[i] /= len;
    }
    if (glm::determinant(glm::dmat3(c[0], c[1], c[2])) < 0.0) {
        out.scale.x = -out.scale.x;
        c[0] = -c[0];
    }
    const double rz = std::atan2(c[0].y, c[0].x);
    const double sz = std::sin(rz), cz = std::cos(rz);
    out.rotation.z = rz;
    out.rotation.y = std::atan2(-c[0].z, std::sqrt(c[1].z * c[1].z + c[2].z * c[2].z));
    out.rotation.x = std::atan2(sz * c[2].x - cz * c[2].y, cz * c[1].y - sz * c[1].x);
    return out;
}

} // namespace Vorn
