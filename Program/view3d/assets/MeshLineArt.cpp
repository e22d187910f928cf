#include "view3d/assets/MeshLineArt.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <unordered_map>

namespace Vorn::MeshLineArt {

namespace {

constexpr double kMeshLineArtRadToDeg = 57.29577951308232;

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

struct MeshLineArtEdgeUse
{
    std::int32_t face0 = -1;
    std::int32_t face1 = -1;
    std::int32_t uses = 0;
};

bool meshLineArtFinite(const glm::dvec3 &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

std::uint64_t meshLineArtPair(std::uint32_t a, std::uint32_t b)
{
    return (std::uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}

// The weld cell of one coordinate: rounded to the nearest integer, halves
// away from zero; 0 for a non-finite value. Saturates far outside any model.
std::int64_t meshLineArtCellOf(double v, double eps)
{
    if (!std::isfinite(v))
        return 0;
    const double q = std::clamp(v / eps, -4.0e18, 4.0e18);
    return std::int64_t(std::llround(q));
}

double meshLineArtWeldTolerance(const std::vector<glm::dvec3> &soup)
{
    const size_t vertexCount = soup.size();
    const size_t triangleCount = vertexCount / 3;
    const size_t step = vertexCount < 600000 ? 1 : vertexCount / 300000;
    std::vector<double> lengths;
    lengths.reserve(3 * (triangleCount / step + 1));
    for (size_t t = 0; t < triangleCount; t += step) {
        const glm::dvec3 &a = soup[3 * t], &b = soup[3 * t + 1], &c = soup[3 * t + 2];
        for (const glm::dvec3 &d : {b - a, c - b, a - c}) {
            if (!meshLineArtFinite(d))
                continue;
            const double length = glm::length(d);
            if (length > 0.0 && std::isfinite(length))
                lengths.push_back(length);
        }
    }
    if (lengths.empty())
        return 1e-4;
    const auto median = lengths.begin() + std::ptrdiff_t(lengths.size() / 2);
    std::nth_element(lengths.begin(), median, lengths.end());
    return std::max(*median * 0.001, 1e-4);
}

double meshLineArtSmoothFade(double d0, double d1)
{
    const double step = std::abs(d0 - d1);
    const double band = std::max(0.5 * step, 1e-4);
    const double u = std::min(std::abs(d0), std::abs(d1)) / band;
    const double t = u > 1.0 ? 1.0 : u * u * (3.0 - 2.0 * u);
    const double w = 4.0 * (step - 0.05);
    const double floor = w < 0.0 ? 1.0 : w > 1.0 ? k_silhouetteMinStrength : 1.0 - 0.65 * w * w * (3.0 - 2.0 * w);
    return floor + (1.0 - floor) * t;
}

// Emits one line, split into visible and hidden runs when the grid is active.
class MeshLineArtEmitter
{
public:
    MeshLineArtEmitter(const OcclusionGrid &grid, bool active, const glm::dvec3 &viewDir, const Options &options,
                       QList<Segment> &out)
        : m_grid(grid)
        , m_active(active)
        , m_viewDir(viewDir)
        , m_emitHidden(options.emitHidden)
        , m_pitch(options.samplePitch)
        , m_out(out)
    {
        m_fewest = std::max(1, options.minSamples);
        m_most = std::max(options.maxSamples, m_fewest);
    }

    void emitSampled(const glm::dvec3 &p, const glm::dvec3 &q, LineKind kind, double angle, double strength)
    {
        if (!m_active) {
            m_out.append(Segment{p, q, kind, angle, strength});
            return;
        }
        int n = m_fewest;
        if (m_pitch > 0.0) {
            const double c = std::ceil(glm::length(q - p) / m_pitch);
            if (!(c > 0.0))
                n = m_fewest;
            else if (c > double(m_most))
                n = m_most;
            else
                n = std::max(int(c), m_fewest);
        }
        const auto occludedAt = [&](int i) {
            const glm::dvec3 x = p + ((double(i) + 0.5) / double(n)) * (q - p);
            return m_grid.isOccluded(x.x, x.y, -glm::dot(m_viewDir, x));
        };
        int runStart = 0;
        bool runHidden = occludedAt(0);
        for (int i = 1; i <= n; ++i) {
            const bool hidden = i < n ? occludedAt(i) : !runHidden;
            if (i < n && hidden == runHidden)
                continue;
            const glm::dvec3 a = runStart == 0 ? p : p + (double(runStart) / double(n)) * (q - p);
            const glm::dvec3 b = i == n ? q : p + (double(i) / double(n)) * (q - p);
            if (!runHidden)
                m_out.append(Segment{a, b, kind, angle, strength});
            else if (m_emitHidden)
                m_out.append(Segment{a, b, Hidden, angle, strength});
            runStart = i;
            runHidden = hidden;
        }
    }

private:
    const OcclusionGrid &m_grid;
    bool m_active;
    glm::dvec3 m_viewDir;
    bool m_emitHidden;
    double m_pitch;
    int m_fewest = 1;
    int m_most = 1;
    QList<Segment> &m_out;
};

} // namespace

OcclusionGrid::OcclusionGrid(std::vector<glm::dvec3> triangles, double bias)
    : m_triangles(std::move(triangles))
    , m_bias(bias)
{
    m_triangles.resize(m_triangles.size() - m_triangles.size() % 3);
    if (m_triangles.empty())
        return;
    m_minX = m_maxX = m_triangles[0].x;
    m_minY = m_maxY = m_triangles[0].y;
    for (const glm::dvec3 &p : m_triangles) {
        m_minX = std::min(m_minX, p.x);
        m_maxX = std::max(m_maxX, p.x);
        m_minY = std::min(m_minY, p.y);
        m_maxY = std::max(m_maxY, p.y);
    }
    const size_t triangleCount = m_triangles.size() / 3;
    m_cellsPerAxis = std::clamp(int(std::sqrt(double(triangleCount))), 1, 128);
    m_cells.assign(size_t(m_cellsPerAxis) * size_t(m_cellsPerAxis), {});
    m_cellWidth = std::max(m_maxX - m_minX, 1e-9) / m_cellsPerAxis;
    m_cellHeight = std::max(m_maxY - m_minY, 1e-9) / m_cellsPerAxis;
    const auto cellOf = [this](double v, double lo, double size) {
        const double c = (v - lo) / size;
        if (!(c > 0.0))
            return 0;
        return std::min(int(std::min(c, 1.0e9)), m_cellsPerAxis - 1);
    };
    for (size_t t = 0; t < triangleCount; ++t) {
        const glm::dvec3 &a = m_triangles[3 * t], &b = m_triangles[3 * t + 1], &c = m_triangles[3 * t + 2];
        const int x0 = cellOf(std::min({a.x, b.x, c.x}), m_minX, m_cellWidth);
        const int x1 = cellOf(std::max({a.x, b.x, c.x}), m_minX, m_cellWidth);
        const int y0 = cellOf(std::min({a.y, b.y, c.y}), m_minY, m_cellHeight);
        const int y1 = cellOf(std::max({a.y, b.y, c.y}), m_minY, m_cellHeight);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_cells[size_t(y) * size_t(m_cellsPerAxis) + size_t(x)].push_back(std::int32_t(t));
    }
}

bool OcclusionGrid::isOccluded(double x, double y, double depth) const
{
    if (m_cellsPerAxis == 0 || !(x >= m_minX && x <= m_maxX && y >= m_minY && y <= m_maxY))
        return false;
    const int cx = std::clamp(int((x - m_minX) / m_cellWidth), 0, m_cellsPerAxis - 1);
    const int cy = std::clamp(int((y - m_minY) / m_cellHeight), 0, m_cellsPerAxis - 1);
    for (std::int32_t t : m_cells[size_t(cy) * size_t(m_cellsPerAxis) + size_t(cx)]) {
        const glm::dvec3 &a = m_triangles[3 * size_t(t)], &b = m_triangles[3 * size_t(t) + 1],
                         &c = m_triangles[3 * size_t(t) + 2];
        const double den = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::abs(den) < 1e-12)
            continue;
        const double l1 = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / den;
        const double l2 = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / den;
        const double l3 = 1.0 - l1 - l2;
        if (l1 < -1e-9 || l2 < -1e-9 || l3 < -1e-9)
            continue;
        if (l1 * a.z + l2 * b.z + l3 * c.z > depth + m_bias)
            return true;
    }
    return false;
}

Topology buildTopology(const std::vector<glm::dvec3> &soup, const Options &options)
{
    Topology topology;
    topology.faceCount = soup.size() / 3;
    topology.contourAngleDeg = options.contourAngleDeg;
    if (soup.size() < 3)
        return topology;

    bool anyFinite = false;
    for (const glm::dvec3 &p : soup) {
        if (!meshLineArtFinite(p))
            continue;
        topology.boundsMin = anyFinite ? glm::min(topology.boundsMin, p) : p;
        topology.boundsMax = anyFinite ? glm::max(topology.boundsMax, p) : p;
        anyFinite = true;
    }

    // Weld.
    const double eps = meshLineArtWeldTolerance(soup);
    topology.weldEps = eps;
    topology.faceIndices.resize(soup.size());
    topology.faceNormals.assign(topology.faceCount, glm::dvec3(0.0));
    topology.faceValid.assign(topology.faceCount, 0);
    topology.positions.reserve(soup.size());
    {
        std::unordered_map<MeshLineArtCell, std::uint32_t, MeshLineArtCellHash> cells;
        cells.reserve(soup.size());
        for (size_t i = 0; i < soup.size(); ++i) {
            const glm::dvec3 &p = soup[i];
            const MeshLineArtCell cell{meshLineArtCellOf(p.x, eps), meshLineArtCellOf(p.y, eps),
                                       meshLineArtCellOf(p.z, eps)};
            const auto [it, added] = cells.try_emplace(cell, std::uint32_t(topology.positions.size()));
            if (added)
                topology.positions.push_back(p);
            topology.faceIndices[i] = it->second;
        }
    }
    std::unordered_map<std::uint64_t, MeshLineArtEdgeUse> edgeTable;
    edgeTable.reserve(3 * topology.faceCount);
    std::vector<std::uint64_t> edgeOrder;
    edgeOrder.reserve(3 * topology.faceCount);
    for (size_t f = 0; f < topology.faceCount; ++f) {
        const std::uint32_t a = topology.faceIndices[3 * f], b = topology.faceIndices[3 * f + 1],
                            c = topology.faceIndices[3 * f + 2];
        if (a == b || b == c || a == c)
            continue;
        const glm::dvec3 &pa = topology.positions[a];
        const glm::dvec3 n = glm::cross(topology.positions[b] - pa, topology.positions[c] - pa);
        const double length = glm::length(n);
        if (!(length >= 1e-20))
            continue;
        topology.faceNormals[f] = n / length;
        topology.faceValid[f] = 1;
        for (const std::uint64_t key : {meshLineArtPair(a, b), meshLineArtPair(b, c), meshLineArtPair(c, a)}) {
            auto [it, added] = edgeTable.try_emplace(key);
            if (added)
                edgeOrder.push_back(key);
            MeshLineArtEdgeUse &use = it->second;
            if (use.uses == 0)
                use.face0 = std::int32_t(f);
            else if (use.uses == 1)
                use.face1 = std::int32_t(f);
            ++use.uses;
        }
    }

    if (options.vertexNormals) {
        topology.vertexNormals.assign(topology.positions.size(), glm::dvec3(0.0));
        for (size_t f = 0; f < topology.faceCount; ++f) {
            if (!topology.faceValid[f])
                continue;
            const std::uint32_t a = topology.faceIndices[3 * f], b = topology.faceIndices[3 * f + 1],
                                c = topology.faceIndices[3 * f + 2];
            const glm::dvec3 &pa = topology.positions[a];
            const glm::dvec3 n = glm::cross(topology.positions[b] - pa, topology.positions[c] - pa);
            topology.vertexNormals[a] += n;
            topology.vertexNormals[b] += n;
            topology.vertexNormals[c] += n;
        }
        for (glm::dvec3 &n : topology.vertexNormals) {
            const double length = glm::length(n);
            if (length > 1e-12)
                n /= length;
        }
    }

    // Curvature field: accumulated turning from each walk's first face.
    const double spacing = options.isolineSpacingDeg;
    const bool isolines = spacing > 0.0 && topology.faceCount > 0;
    std::vector<double> vertexValue;
    std::vector<double> largestDihedral;
    if (isolines) {
        std::vector<std::vector<std::pair<std::int32_t, double>>> neighbours(topology.faceCount);
        largestDihedral.assign(topology.faceCount, 0.0);
        for (const std::uint64_t key : edgeOrder) {
            const MeshLineArtEdgeUse &use = edgeTable[key];
            if (use.uses != 2)
                continue;
            const double d = std::clamp(glm::dot(topology.faceNormals[size_t(use.face0)],
                                                 topology.faceNormals[size_t(use.face1)]),
                                        -1.0, 1.0);
            const double angle = std::acos(d) * kMeshLineArtRadToDeg;
            neighbours[size_t(use.face0)].emplace_back(use.face1, angle);
            neighbours[size_t(use.face1)].emplace_back(use.face0, angle);
            largestDihedral[size_t(use.face0)] = std::max(largestDihedral[size_t(use.face0)], angle);
            largestDihedral[size_t(use.face1)] = std::max(largestDihedral[size_t(use.face1)], angle);
        }
        std::vector<double> faceValue(topology.faceCount, 0.0);
        std::vector<std::uint8_t> reached(topology.faceCount, 0);
        std::deque<std::int32_t> queue;
        for (size_t f = 0; f < topology.faceCount; ++f) {
            if (!topology.faceValid[f] || reached[f])
                continue;
            reached[f] = 1;
            faceValue[f] = 0.0;
            queue.push_back(std::int32_t(f));
            while (!queue.empty()) {
                const std::int32_t at = queue.front();
                queue.pop_front();
                for (const auto &[next, angle] : neighbours[size_t(at)]) {
                    if (reached[size_t(next)])
                        continue;
                    reached[size_t(next)] = 1;
                    faceValue[size_t(next)] = faceValue[size_t(at)] + angle;
                    queue.push_back(next);
                }
            }
        }
        std::vector<double> sum(topology.positions.size(), 0.0);
        std::vector<int> count(topology.positions.size(), 0);
        for (size_t f = 0; f < topology.faceCount; ++f) {
            if (!topology.faceValid[f])
                continue;
            for (int k = 0; k < 3; ++k) {
                sum[topology.faceIndices[3 * f + size_t(k)]] += faceValue[f];
                ++count[topology.faceIndices[3 * f + size_t(k)]];
            }
        }
        vertexValue.resize(topology.positions.size());
        for (size_t v = 0; v < vertexValue.size(); ++v)
            vertexValue[v] = count[v] ? sum[v] / count[v] : 0.0;
    }

    // Classification.
    const double c = options.smoothAngle < 0.0 ? 1.0 : options.smoothAngle > std::numbers::pi ? -1.0 : std::cos(options.smoothAngle);
    topology.edges.reserve(edgeTable.size());
    for (const std::uint64_t key : edgeOrder) {
        const MeshLineArtEdgeUse &use = edgeTable[key];
        Edge edge;
        edge.vertex0 = std::uint32_t(key >> 32);
        edge.vertex1 = std::uint32_t(key & 0xffffffffu);
        edge.face0 = use.face0;
        edge.face1 = use.face1;
        if (use.uses == 2) {
            const double d = glm::dot(topology.faceNormals[size_t(use.face0)], topology.faceNormals[size_t(use.face1)]);
            if (d < c) {
                edge.angleDeg = float(std::acos(std::clamp(d, -1.0, 1.0)) * kMeshLineArtRadToDeg);
                edge.kind = double(edge.angleDeg) >= options.contourAngleDeg ? Contour : Crease;
            } else {
                edge.kind = Silhouette;
                edge.smooth = true;
            }
        }
        topology.edges.push_back(edge);
    }

    if (isolines) {
        std::unordered_map<std::uint64_t, std::unordered_map<std::int64_t, std::uint32_t>> crossings;
        for (size_t f = 0; f < topology.faceCount; ++f) {
            if (!topology.faceValid[f] || largestDihedral[f] > spacing * 0.5)
                continue;
            const std::uint32_t corner[3] = {topology.faceIndices[3 * f], topology.faceIndices[3 * f + 1],
                                             topology.faceIndices[3 * f + 2]};
            const double value[3] = {vertexValue[corner[0]], vertexValue[corner[1]], vertexValue[corner[2]]};
            const double lo = std::min({value[0], value[1], value[2]});
            const double hi = std::max({value[0], value[1], value[2]});
            if (hi - lo < 0.001)
                continue;
            for (std::int64_t k = std::int64_t(std::ceil(lo / spacing)); k <= std::int64_t(std::floor(hi / spacing)); ++k) {
                const double level = double(k) * spacing;
                std::uint32_t found[3];
                int foundCount = 0;
                for (int e = 0; e < 3; ++e) {
                    const int i = e, j = (e + 1) % 3;
                    if (!((value[i] - level) * (value[j] - level) < 0.0))
                        continue;
                    const std::uint32_t p = std::min(corner[i], corner[j]);
                    const std::uint32_t q = std::max(corner[i], corner[j]);
                    auto &perLevel = crossings[meshLineArtPair(p, q)];
                    const auto known = perLevel.find(k);
                    if (known != perLevel.end()) {
                        found[foundCount++] = known->second;
                        continue;
                    }
                    const double t = std::clamp((level - vertexValue[p]) / (vertexValue[q] - vertexValue[p]), 0.0, 1.0);
                    const glm::dvec3 point = topology.positions[p] + t * (topology.positions[q] - topology.positions[p]);
                    const std::uint32_t index = std::uint32_t(topology.positions.size());
                    topology.positions.push_back(point);
                    perLevel.emplace(k, index);
                    found[foundCount++] = index;
                }
                if (foundCount != 2 || found[0] == found[1]
                    || glm::length(topology.positions[found[1]] - topology.positions[found[0]]) < topology.weldEps)
                    continue;
                Edge edge;
                edge.vertex0 = found[0];
                edge.vertex1 = found[1];
                edge.face0 = edge.face1 = std::int32_t(f);
                edge.kind = Crease;
                edge.angleDeg = float(options.contourAngleDeg);
                edge.isoline = true;
                topology.edges.push_back(edge);
            }
        }
    }

    if (!options.hiddenLineRemoval && !options.vertexNormals) {
        topology.faceIndices.clear();
        topology.faceIndices.shrink_to_fit();
    }
    return topology;
}

QList<Segment> buildFromTopology(const Topology &topology, const glm::dvec3 &viewDir, const Options &options)
{
    QList<Segment> out;
    if (topology.edges.empty())
        return out;

    const bool hlr = options.hiddenLineRemoval && !topology.faceIndices.empty();
    std::vector<glm::dvec3> occluders;
    double bias = 0.0;
    if (hlr) {
        double lo = 0.0, hi = 0.0;
        for (size_t f = 0; f < topology.faceCount; ++f) {
            if (!topology.faceValid[f] || !(glm::dot(topology.faceNormals[f], viewDir) < 0.0))
                continue;
            for (int k = 0; k < 3; ++k) {
                const glm::dvec3 &p = topology.positions[topology.faceIndices[3 * f + size_t(k)]];
                const double depth = -glm::dot(viewDir, p);
                lo = occluders.empty() ? depth : std::min(lo, depth);
                hi = occluders.empty() ? depth : std::max(hi, depth);
                occluders.emplace_back(p.x, p.y, depth);
            }
        }
        if (!occluders.empty())
            bias = std::max(10.0 * topology.weldEps, 0.001 * (hi - lo));
    }
    const OcclusionGrid grid(std::move(occluders), bias);
    MeshLineArtEmitter emitter(grid, hlr, viewDir, options, out);

    const auto normalOf = [&](std::int32_t face) { return topology.faceNormals[size_t(face)]; };

    const bool interpolated = options.vertexNormals && !topology.vertexNormals.empty() && !topology.faceIndices.empty();
    std::vector<std::uint8_t> marked;
    if (interpolated) {
        marked.assign(topology.faceCount, 0);
        for (const Edge &edge : topology.edges) {
            if (edge.smooth || edge.isoline)
                continue;
            if (edge.face0 >= 0)
                marked[size_t(edge.face0)] = 1;
            if (edge.face1 >= 0)
                marked[size_t(edge.face1)] = 1;
        }
        std::unordered_map<std::uint64_t, glm::dvec3> points;
        for (size_t f = 0; f < topology.faceCount; ++f) {
            if (!topology.faceValid[f] || marked[f])
                continue;
            const std::uint32_t corner[3] = {topology.faceIndices[3 * f], topology.faceIndices[3 * f + 1],
                                             topology.faceIndices[3 * f + 2]};
            double d[3];
            for (int k = 0; k < 3; ++k)
                d[k] = glm::dot(topology.vertexNormals[corner[k]], viewDir);
            glm::dvec3 found[2];
            int foundCount = 0;
            for (int e = 0; e < 3 && foundCount < 2; ++e) {
                const int i = e, j = (e + 1) % 3;
                if (!(d[i] * d[j] < 0.0))
                    continue;
                const bool iLow = corner[i] < corner[j];
                const std::uint32_t p = iLow ? corner[i] : corner[j];
                const std::uint32_t q = iLow ? corner[j] : corner[i];
                const double dp = iLow ? d[i] : d[j];
                const double dq = iLow ? d[j] : d[i];
                const auto [it, added] = points.try_emplace(meshLineArtPair(p, q));
                if (added) {
                    const double t = std::clamp(dp / (dp - dq), 0.0, 1.0);
                    it->second = topology.positions[p] + t * (topology.positions[q] - topology.positions[p]);
                }
                found[foundCount++] = it->second;
            }
            if (foundCount == 2 && glm::length(found[1] - found[0]) >= topology.weldEps)
                emitter.emitSampled(found[0], found[1], Silhouette, 0.0, 1.0);
        }
    }

    for (const Edge &edge : topology.edges) {
        const glm::dvec3 &p = topology.positions[edge.vertex0];
        const glm::dvec3 &q = topology.positions[edge.vertex1];
        if (!edge.smooth) {
            if (options.cullBackFacingEdges && edge.face0 >= 0 && edge.face1 >= 0
                && topology.faceValid[size_t(edge.face0)] && topology.faceValid[size_t(edge.face1)]
                && glm::dot(normalOf(edge.face0), viewDir) >= 0.0 && glm::dot(normalOf(edge.face1), viewDir) >= 0.0)
                continue;
            emitter.emitSampled(p, q, edge.kind, double(edge.angleDeg), 1.0);
            continue;
        }
        if (interpolated && !marked[size_t(edge.face0)] && !marked[size_t(edge.face1)])
            continue;
        const double d0 = glm::dot(normalOf(edge.face0), viewDir);
        const double d1 = glm::dot(normalOf(edge.face1), viewDir);
        if ((d0 < 0.0) == (d1 < 0.0))
            continue;
        const double strength = options.snapSilhouettes ? 1.0 : meshLineArtSmoothFade(d0, d1);
        emitter.emitSampled(p, q, Silhouette, 0.0, strength);
    }
    return out;
}

QList<Segment> lineArt(const std::vector<glm::dvec3> &soup, const glm::dvec3 &viewDir, const Options &options)
{
    return buildFromTopology(buildTopology(soup, options), viewDir, options);
}

std::vector<glm::dvec3> frontFacingTriangles(const std::vector<glm::dvec3> &soup, const glm::dvec3 &dir)
{
    std::vector<glm::dvec3> out;
    out.reserve(soup.size());
    for (size_t t = 0; t + 2 < soup.size(); t += 3) {
        const glm::dvec3 n = glm::cross(soup[t + 1] - soup[t], soup[t + 2] - soup[t]);
        if (glm::dot(n, dir) < 0.0)
            out.insert(out.end(), {soup[t], soup[t + 1], soup[t + 2]});
    }
    return out;
}

} // namespace Vorn::MeshLineArt
