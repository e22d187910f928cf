#include "tools/MeshClosure.h"

#include "tools/MeshWeld.h"

#include <glm/geometric.hpp>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Vorn {

namespace {

// One edge that has no partner running the other way: from p to q, `count`
// times (more than once when several triangles share it the same way).
struct MeshClosureEdge
{
    glm::dvec3 p;
    glm::dvec3 q;
    int count;
};

int meshClosureFind(std::vector<int> &parent, int i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// Whether b lies on the line of a, both ends within the tolerance.
bool meshClosureCollinear(const MeshClosureEdge &a, const MeshClosureEdge &b, double tolerance)
{
    const glm::dvec3 d = a.q - a.p;
    const double length = glm::length(d);
    if (length <= 0.0)
        return false;
    const glm::dvec3 u = d / length;
    const auto off = [&](const glm::dvec3 &x) {
        const glm::dvec3 r = x - a.p;
        return glm::length(r - glm::dot(r, u) * u);
    };
    return off(b.p) <= tolerance && off(b.q) <= tolerance;
}

// Whether the directed edges of one line cancel: walking the line, the number
// of edges running forwards equals the number running backwards everywhere.
bool meshClosureLineCancels(const std::vector<const MeshClosureEdge *> &edges, double tolerance)
{
    const MeshClosureEdge &first = *edges.front();
    const glm::dvec3 u = glm::normalize(first.q - first.p);
    std::vector<std::pair<double, int>> events;
    for (const MeshClosureEdge *edge : edges) {
        double t0 = glm::dot(edge->p - first.p, u);
        double t1 = glm::dot(edge->q - first.p, u);
        int sign = edge->count;
        if (t1 < t0) {
            std::swap(t0, t1);
            sign = -sign;
        }
        events.emplace_back(t0, sign);
        events.emplace_back(t1, -sign);
    }
    std::sort(events.begin(), events.end());
    int level = 0;
    std::size_t i = 0;
    while (i < events.size()) {
        const double at = events[i].first;
        while (i < events.size() && events[i].first <= at + tolerance)
            level += events[i++].second;
        if (level != 0 && i < events.size() && events[i].first - at > tolerance)
            return false;
    }
    return level == 0;
}

} // namespace

bool meshIsClosed(const std::vector<glm::dvec3> &triangles)
{
    const MeshWeld weld = weldMeshVertices(triangles);
    QHash<quint64, int> balance;
    bool anyTriangle = false;
    for (std::size_t t = 0; 3 * t + 2 < triangles.size(); ++t) {
        const int v[3] = {weld.index[3 * t], weld.index[3 * t + 1], weld.index[3 * t + 2]};
        if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
            continue;
        const glm::dvec3 n = glm::cross(weld.vertices[v[1]] - weld.vertices[v[0]],
                                        weld.vertices[v[2]] - weld.vertices[v[0]]);
        if (glm::length(n) < 1e-12)
            continue;
        anyTriangle = true;
        for (int k = 0; k < 3; ++k) {
            const int a = v[k];
            const int b = v[(k + 1) % 3];
            const quint64 key = (quint64(quint32(std::min(a, b))) << 32) | quint32(std::max(a, b));
            balance[key] += a < b ? 1 : -1;
        }
    }
    if (!anyTriangle)
        return false;

    std::vector<MeshClosureEdge> open;
    for (auto it = balance.cbegin(); it != balance.cend(); ++it) {
        if (it.value() == 0)
            continue;
        const int a = int(it.key() >> 32);
        const int b = int(it.key() & 0xffffffffu);
        open.push_back(MeshClosureEdge{weld.vertices[a], weld.vertices[b], it.value()});
    }
    if (open.empty())
        return true;

    // Edges left over are fine only where collinear pieces cancel (T-junctions).
    const double tolerance = 10.0 * weld.tolerance;
    std::vector<int> parent(open.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (std::size_t i = 0; i < open.size(); ++i) {
        for (std::size_t j = i + 1; j < open.size(); ++j) {
            if (meshClosureCollinear(open[i], open[j], tolerance))
                parent[meshClosureFind(parent, int(j))] = meshClosureFind(parent, int(i));
        }
    }
    QHash<int, std::vector<const MeshClosureEdge *>> lines;
    for (std::size_t i = 0; i < open.size(); ++i)
        lines[meshClosureFind(parent, int(i))].push_back(&open[i]);
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        if (!meshClosureLineCancels(it.value(), tolerance))
            return false;
    }
    return true;
}

} // namespace Vorn
