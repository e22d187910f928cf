#include "view3d/scene/HiddenLineArt.h"

#include "view3d/assets/MeshLineArt.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace Vorn {

namespace {

std::int64_t hiddenLineArtQuantise(double v)
{
    return std::int64_t(v >= 0.0 ? std::floor(v * 100.0 + 0.5) : -std::floor(-v * 100.0 + 0.5));
}

std::uint64_t hiddenLineArtPointHash(const glm::dvec3 &p)
{
    std::uint64_t h = 0x84222325CBF29CE4ull;
    for (double v : {p.x, p.y, p.z}) {
        std::uint64_t x = std::uint64_t(hiddenLineArtQuantise(v));
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        h = (h ^ x) * 0x100000001B3ull;
    }
    return h;
}

struct HiddenLineArtPairHash
{
    size_t operator()(const std::pair<std::uint64_t, std::uint64_t> &p) const noexcept
    {
        return size_t(p.first * 0x9E3779B97F4A7C15ull ^ (p.second + 0x7F4A7C159E3779B9ull));
    }
};

} // namespace

std::shared_ptr<Viewport3DHlAssetArt> Viewport3DHlAssetArt::build(const std::vector<glm::dvec3> &soup,
                                                                  const MeshLineArt::Options &options,
                                                                  double creaseFadeStart)
{
    auto art = std::make_shared<Viewport3DHlAssetArt>();
    auto topology = std::make_shared<MeshLineArt::Topology>(MeshLineArt::buildTopology(soup, options));
    art->diagonal = glm::length(topology->boundsMax - topology->boundsMin);
    const double contour = topology->contourAngleDeg;
    for (const MeshLineArt::Edge &e : topology->edges) {
        HlEdge kept;
        kept.a = e.vertex0;
        kept.b = e.vertex1;
        kept.face0 = e.face0;
        kept.face1 = e.face1;
        kept.smooth = e.smooth;
        kept.kind = e.kind;
        if (e.smooth) {
            if (e.face0 < 0 || e.face1 < 0)
                continue;
            const double d = glm::dot(topology->faceNormals[size_t(e.face0)], topology->faceNormals[size_t(e.face1)]);
            if (d > 1.0)
                continue;
            if (!(d < -1.0) && std::acos(d) * 180.0 / std::numbers::pi < 0.1)
                continue;
            kept.fade = 1.0f;
            kept.widthScale = 1.2f;
        } else if (e.kind == MeshLineArt::Silhouette) {
            kept.fade = 1.0f;
            kept.widthScale = 1.2f;
        } else if (e.kind == MeshLineArt::Crease) {
            const double p = e.angleDeg;
            if (p < creaseFadeStart)
                continue;
            const double q = (p - creaseFadeStart) / (contour - creaseFadeStart);
            if (!(q >= 0.0))
                continue;
            if (q > 1.0) {
                kept.fade = 1.0f;
            } else {
                const double f = q * q * (3.0 - 2.0 * q);
                if (f < 0.002)
                    continue;
                kept.fade = float(f);
            }
            kept.widthScale = 1.0f;
        } else {
            kept.fade = 1.0f;
            kept.widthScale = 1.0f;
        }
        art->edges.push_back(kept);
    }
    art->edges.shrink_to_fit();
    std::vector<std::uint32_t> uses(topology->positions.size(), 0);
    for (const HlEdge &e : art->edges) {
        ++uses[e.a];
        ++uses[e.b];
    }
    for (HlEdge &e : art->edges) {
        e.openA = uses[e.a] < 2;
        e.openB = uses[e.b] < 2;
    }
    art->topology = std::move(topology);
    return art;
}

bool isClosedSoup(const std::vector<glm::dvec3> &soup)
{
    if (soup.size() <= 11 || soup.size() % 3 != 0)
        return false;
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, int, HiddenLineArtPairHash> counts;
    counts.reserve(soup.size());
    for (size_t t = 0; t + 2 < soup.size(); t += 3) {
        const std::uint64_t h[3] = {hiddenLineArtPointHash(soup[t]), hiddenLineArtPointHash(soup[t + 1]),
                                    hiddenLineArtPointHash(soup[t + 2])};
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t u = h[k], v = h[(k + 1) % 3];
            if (u == v)
                return false;
            if (u < v)
                ++counts[{u, v}];
            else
                --counts[{v, u}];
        }
    }
    return std::all_of(counts.begin(), counts.end(), [](const auto &entry) { return entry.second == 0; });
}

double soupSignedVolume(const std::vector<glm::dvec3> &soup)
{
    if (soup.size() < 3)
        return 0.0;
    const glm::dvec3 c = soup.front();
    double volume = 0.0;
    for (size_t t = 0; t + 2 < soup.size(); t += 3)
        volume += glm::dot(soup[t] - c, glm::cross(soup[t + 1] - c, soup[t + 2] - c));
    return volume;
}

} // namespace Vorn
