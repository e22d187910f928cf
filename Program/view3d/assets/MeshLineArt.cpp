#include "view3d/assets/MeshLineArt.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace Vorn::MeshLineArt {

namespace {

struct MeshLineArtCell
{
    std::int64_t x, y, z;
    bool operator==(const MeshLineArtCell &o) const { return x == o.x && y == o.y && z == o.z; }
};

struct MeshLineArtCellHash
{
    size_t operator()(const MeshLineArtCell &c) const noexcept
    {
        std::uint64_t h = std::uint64_t(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= std::uint64_t(c.y) + 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= std::uint64_t(c.z) + 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

std::uint64_t meshLineArtEdgeKey(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t lo = std::min(a, b);
    const std::uint32_t hi = std::max(a, b);
    return (std::uint64_t(lo) << 32) | hi;
}

bool meshLineArtFinite(const glm::dvec3 &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

std::shared_ptr<Topology> buildTopology(const std::vector<glm::dvec3> &soup, const Options &options)
{
    auto topology = std::make_shared<Topology>();
    topology->contourAngle = options.contourAngle;
    if (soup.size() < 3)
        return topology;

    glm::dvec3 lo(1e300), hi(-1e300);
    for (const glm::dvec3 &p : soup) {
        if (!meshLineArtFinite(p))
            continue;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (!(lo.x <= hi.x))
        return topology;
    const double size = glm::length(hi - lo);
    const double tolerance = std::max({options.extraTolerance, size * 1e-6, 1e-9});

    std::unordered_map<MeshLineArtCell, std::uint32_t, MeshLineArtCellHash> weld;
    weld.reserve(soup.size());
    std::vector<std::uint32_t> corner(soup.size(), 0);
    std::vector<bool> usable(soup.size(), false);
    for (size_t i = 0; i < soup.size(); ++i) {
        const glm::dvec3 &p = soup[i];
        if (!meshLineArtFinite(p))
            continue;
        const MeshLineArtCell cell{std::int64_t(std::llround(p.x / tolerance)),
                                   std::int64_t(std::llround(p.y / tolerance)),
                                   std::int64_t(std::llround(p.z / tolerance))};
        const auto [it, added] = weld.try_emplace(cell, std::uint32_t(topology->vertices.size()));
        if (added)
            topology->vertices.push_back(p);
        corner[i] = it->second;
        usable[i] = true;
    }

    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> edgeFaces;
    edgeFaces.reserve(soup.size());
    std::vector<std::uint64_t> edgeOrder;
    for (size_t t = 0; t + 2 < soup.size(); t += 3) {
        if (!usable[t] || !usable[t + 1] || !usable[t + 2])
            continue;
        const std::uint32_t a = corner[t], b = corner[t + 1], c = corner[t + 2];
        if (a == b || b == c || a == c)
            continue;
        const glm::dvec3 &pa = topology->vertices[a];
        const glm::dvec3 n = glm::cross(topology->vertices[b] - pa, topology->vertices[c] - pa);
        const double length = glm::length(n);
        if (!(length > 0.0) || !std::isfinite(length))
            continue;
        const std::int32_t face = std::int32_t(topology->faceNormals.size());
        topology->faceNormals.push_back(n / length);
        topology->faces.insert(topology->faces.end(), {a, b, c});
        for (const auto &[u, v] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            const std::uint64_t key = meshLineArtEdgeKey(u, v);
            auto &faces = edgeFaces[key];
            if (faces.empty())
                edgeOrder.push_back(key);
            faces.push_back(face);
        }
    }

    const double radToDeg = 180.0 / std::numbers::pi;
    topology->edges.reserve(edgeOrder.size());
    for (std::uint64_t key : edgeOrder) {
        const std::vector<std::int32_t> &faces = edgeFaces[key];
        Edge edge;
        edge.a = std::uint32_t(key >> 32);
        edge.b = std::uint32_t(key & 0xffffffffu);
        if (faces.size() == 2) {
            edge.face0 = faces[0];
            edge.face1 = faces[1];
            const double d = std::clamp(glm::dot(topology->faceNormals[size_t(faces[0])],
                                                 topology->faceNormals[size_t(faces[1])]),
                                        -1.0, 1.0);
            const double angle = std::acos(d);
            const double degrees = angle * radToDeg;
            edge.dihedral = float(degrees);
            if (angle <= options.smoothAngle) {
                edge.smooth = true;
                edge.kind = Crease;
            } else if (degrees >= options.contourAngle) {
                edge.kind = Contour;
            } else {
                edge.kind = Crease;
            }
        } else {
            edge.face0 = faces.empty() ? -1 : faces[0];
            edge.face1 = faces.size() > 1 ? faces[1] : -1;
            edge.kind = Boundary;
        }
        topology->edges.push_back(edge);
    }

    glm::dvec3 wlo(1e300), whi(-1e300);
    for (const glm::dvec3 &p : topology->vertices) {
        wlo = glm::min(wlo, p);
        whi = glm::max(whi, p);
    }
    if (!topology->vertices.empty()) {
        topology->boundsMin = wlo;
        topology->boundsMax = whi;
    }
    return topology;
}

} // namespace Vorn::MeshLineArt
