#include "tools/MeshWeld.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <QtGlobal>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace Vorn {

namespace {

struct MeshWeldCell
{
    qint64 x, y, z;
    bool operator==(const MeshWeldCell &o) const { return x == o.x && y == o.y && z == o.z; }
};

struct MeshWeldCellHash
{
    std::size_t operator()(const MeshWeldCell &c) const
    {
        return std::size_t(c.x * 73856093) ^ std::size_t(c.y * 19349663) ^ std::size_t(c.z * 83492791);
    }
};

bool meshWeldFinite(const glm::dvec3 &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

MeshWeld weldMeshVertices(const std::vector<glm::dvec3> &points)
{
    MeshWeld weld;
    glm::dvec3 lo(std::numeric_limits<double>::max());
    glm::dvec3 hi(-std::numeric_limits<double>::max());
    for (const glm::dvec3 &p : points) {
        if (!meshWeldFinite(p))
            continue;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const double diagonal = hi.x >= lo.x ? glm::length(hi - lo) : 0.0;
    const double tolerance = std::max(1e-6 * diagonal, 1e-4);
    weld.tolerance = tolerance;
    const auto cellOf = [tolerance](const glm::dvec3 &p) {
        return MeshWeldCell{qint64(std::floor(p.x / tolerance)), qint64(std::floor(p.y / tolerance)),
                            qint64(std::floor(p.z / tolerance))};
    };
    std::unordered_map<MeshWeldCell, std::vector<int>, MeshWeldCellHash> grid;
    weld.index.assign(points.size(), -1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::dvec3 &p = points[i];
        if (!meshWeldFinite(p))
            continue;
        const MeshWeldCell c = cellOf(p);
        int found = -1;
        for (qint64 dx = -1; dx <= 1 && found < 0; ++dx) {
            for (qint64 dy = -1; dy <= 1 && found < 0; ++dy) {
                for (qint64 dz = -1; dz <= 1 && found < 0; ++dz) {
                    const auto it = grid.find(MeshWeldCell{c.x + dx, c.y + dy, c.z + dz});
                    if (it == grid.end())
                        continue;
                    for (int candidate : it->second) {
                        if (glm::length(weld.vertices[candidate] - p) <= tolerance) {
                            found = candidate;
                            break;
                        }
                    }
                }
            }
        }
        if (found < 0) {
            found = int(weld.vertices.size());
            weld.vertices.push_back(p);
            grid[c].push_back(found);
        }
        weld.index[i] = found;
    }
    return weld;
}

} // namespace Vorn
