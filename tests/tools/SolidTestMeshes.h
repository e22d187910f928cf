#pragma once

// Closed, outward-wound triangle meshes of boxes, cylinders and spheres, and
// the measurements the solid tests need (enclosed volume, convex membership).

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <numbers>
#include <vector>

namespace Vorn::Testing {

using SolidMesh = std::vector<glm::dvec3>;

inline void solidQuad(SolidMesh &m, glm::dvec3 a, glm::dvec3 b, glm::dvec3 c, glm::dvec3 d)
{
    m.insert(m.end(), {a, b, c, a, c, d});
}

// An axis-aligned box from lo to hi.
inline SolidMesh solidBox(glm::dvec3 lo, glm::dvec3 hi)
{
    const glm::dvec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    SolidMesh m;
    solidQuad(m, p[0], p[3], p[2], p[1]); // bottom, facing -z
    solidQuad(m, p[4], p[5], p[6], p[7]); // top
    solidQuad(m, p[0], p[1], p[5], p[4]); // -y
    solidQuad(m, p[1], p[2], p[6], p[5]); // +x
    solidQuad(m, p[2], p[3], p[7], p[6]); // +y
    solidQuad(m, p[3], p[0], p[4], p[7]); // -x
    return m;
}

// A cylinder along z with its base centre at c.
inline SolidMesh solidCylinder(glm::dvec3 c, double r, double h, int segments)
{
    SolidMesh m;
    const auto at = [&](int i, double z) {
        const double a = 2.0 * std::numbers::pi * i / segments;
        return glm::dvec3(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z + z);
    };
    const glm::dvec3 bottom = c;
    const glm::dvec3 top = c + glm::dvec3(0, 0, h);
    for (int i = 0; i < segments; ++i) {
        const glm::dvec3 b0 = at(i, 0), b1 = at(i + 1, 0), t0 = at(i, h), t1 = at(i + 1, h);
        m.insert(m.end(), {bottom, b1, b0});
        m.insert(m.end(), {top, t0, t1});
        solidQuad(m, b0, b1, t1, t0);
    }
    return m;
}

// A latitude-longitude sphere; the poles are fans, so no triangle is degenerate.
inline SolidMesh solidSphere(glm::dvec3 c, double r, int slices, int stacks)
{
    SolidMesh m;
    const auto at = [&](int i, int j) {
        const double theta = std::numbers::pi * i / stacks; // 0 at the top
        const double phi = 2.0 * std::numbers::pi * j / slices;
        return c + r * glm::dvec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                  std::cos(theta));
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const glm::dvec3 a = at(i, j), b = at(i + 1, j), cc = at(i + 1, j + 1), d = at(i, j + 1);
            if (i == 0)
                m.insert(m.end(), {a, b, cc});
            else if (i == stacks - 1)
                m.insert(m.end(), {a, b, d});
            else
                solidQuad(m, a, b, cc, d);
        }
    }
    return m;
}

// The volume the mesh encloses (positive when wound outwards).
inline double solidVolume(const SolidMesh &m)
{
    double v = 0.0;
    for (std::size_t i = 0; i + 2 < m.size(); i += 3)
        v += glm::dot(m[i], glm::cross(m[i + 1], m[i + 2]));
    return v / 6.0;
}

// Membership of a point in a convex mesh: behind every face plane.
inline bool solidConvexContains(const SolidMesh &m, glm::dvec3 p)
{
    for (std::size_t i = 0; i + 2 < m.size(); i += 3) {
        const glm::dvec3 n = glm::cross(m[i + 1] - m[i], m[i + 2] - m[i]);
        const double length = glm::length(n);
        if (length < 1e-12)
            continue;
        if (glm::dot(n / length, p - m[i]) > 1e-9)
            return false;
    }
    return true;
}

} // namespace Vorn::Testing
