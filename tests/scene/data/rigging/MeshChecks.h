#pragma once

// Checks of generated triangle lists: closedness with consistent winding (every
// directed edge matched by exactly one reverse edge) and the signed volume
// (positive when the faces point outward).

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

namespace Vorn::Testing {

// meshIsClosed: true when every edge of every triangle is met exactly once in
// the opposite direction by another triangle: a closed surface wound
// consistently. Points are compared exactly (generated meshes repeat them).
inline bool meshIsClosed(const std::vector<glm::dvec3> &triangles)
{
    if (triangles.empty() || triangles.size() % 3 != 0)
        return false;
    using Key = std::array<double, 3>;
    std::map<std::pair<Key, Key>, int> directed;
    auto key = [](const glm::dvec3 &p) { return Key{p.x, p.y, p.z}; };
    for (size_t i = 0; i < triangles.size(); i += 3) {
        for (int e = 0; e < 3; ++e)
            ++directed[{key(triangles[i + size_t(e)]), key(triangles[i + size_t((e + 1) % 3)])}];
    }
    for (const auto &[edge, count] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        if (count != 1 || reverse == directed.end() || reverse->second != 1)
            return false;
    }
    return true;
}

// meshVolume: the signed volume enclosed by the triangles.
inline double meshVolume(const std::vector<glm::dvec3> &triangles)
{
    double volume = 0.0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        volume += glm::dot(triangles[i], glm::cross(triangles[i + 1], triangles[i + 2])) / 6.0;
    return volume;
}

// meshFacesAwayFromAxis: every triangle's normal points away from the line
// through a and b (for tubes, whose faces all look away from their axis or
// along it at the caps).
inline bool meshFacesAwayFromAxis(const std::vector<glm::dvec3> &triangles, const glm::dvec3 &a, const glm::dvec3 &b)
{
    const glm::dvec3 axis = glm::normalize(b - a);
    const glm::dvec3 middle = (a + b) / 2.0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::dvec3 normal = glm::cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]);
        const glm::dvec3 centre = (triangles[i] + triangles[i + 1] + triangles[i + 2]) / 3.0;
        const glm::dvec3 rel = centre - middle;
        const glm::dvec3 radial = rel - glm::dot(rel, axis) * axis;
        // Side faces look away from the axis, caps along it away from the middle.
        const double away = glm::dot(normal, radial) + glm::dot(normal, glm::dot(rel, axis) * axis);
        if (!(away > 0.0))
            return false;
    }
    return true;
}

// meshZRange: the lowest and highest z of the points.
inline std::pair<double, double> meshZRange(const std::vector<glm::dvec3> &points)
{
    std::pair<double, double> range{1e300, -1e300};
    for (const glm::dvec3 &p : points) {
        range.first = std::min(range.first, p.z);
        range.second = std::max(range.second, p.z);
    }
    return range;
}

} // namespace Vorn::Testing
