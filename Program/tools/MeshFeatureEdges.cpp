#include "tools/MeshFeatureEdges.h"

#include "tools/MeshWeld.h"

#include <glm/geometric.hpp>

#include <QHash>

#include <array>
#include <cmath>

namespace Vorn {

std::vector<glm::dvec3> meshFeatureEdges(const std::vector<glm::dvec3> &triangles, double smoothAngle)
{
    const MeshWeld weld = weldMeshVertices(triangles);
    const std::vector<glm::dvec3> &welded = weld.vertices;
    const std::vector<int> &index = weld.index;

    struct Edge
    {
        int a, b;
        int faces = 0;
        glm::dvec3 n0{0.0}, n1{0.0};
    };
    std::vector<Edge> edges;
    QHash<quint64, int> edgeIndex;
    const std::size_t triangleCount = triangles.size() / 3;
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const std::array<int, 3> v{index[3 * t], index[3 * t + 1], index[3 * t + 2]};
        if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[0] == v[1] || v[1] == v[2] || v[0] == v[2])
            continue;
        const glm::dvec3 n =
            glm::cross(welded[v[1]] - welded[v[0]], welded[v[2]] - welded[v[0]]);
        const double length = glm::length(n);
        const glm::dvec3 unit = length > 0.0 ? n / length : glm::dvec3(0.0);
        for (int k = 0; k < 3; ++k) {
            const int a = std::min(v[k], v[(k + 1) % 3]);
            const int b = std::max(v[k], v[(k + 1) % 3]);
            const quint64 key = (quint64(quint32(a)) << 32) | quint32(b);
            auto it = edgeIndex.find(key);
            if (it == edgeIndex.end())
                it = edgeIndex.insert(key, int(edges.size())), edges.push_back(Edge{a, b});
            Edge &edge = edges[*it];
            if (edge.faces == 0)
                edge.n0 = unit;
            else if (edge.faces == 1)
                edge.n1 = unit;
            ++edge.faces;
        }
    }

    std::vector<glm::dvec3> out;
    for (const Edge &edge : edges) {
        if (edge.faces != 2)
            continue;
        const double c = glm::clamp(glm::dot(edge.n0, edge.n1), -1.0, 1.0);
        if (std::acos(c) <= smoothAngle)
            continue;
        out.push_back(welded[edge.a]);
        out.push_back(welded[edge.b]);
    }
    return out;
}

} // namespace Vorn
