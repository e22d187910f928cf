#include "scene/data/VertexChain.h"

#include "scene/data/ListAttributes.h"
#include "scene/data/PlanBounds.h"

namespace Vorn {

QList<EditHandle> vertexChainHandles(const std::vector<glm::dvec3> &vertices, bool closed)
{
    const int n = int(vertices.size());
    const bool removable = vertexChainRemovable(vertices.size(), closed);
    QList<EditHandle> handles;
    handles.reserve(n);
    for (int i = 0; i < n; ++i)
        handles.append(EditHandle{i, planPoint(vertices[size_t(i)]), removable});
    return handles;
}

int vertexChainEdgeCount(std::size_t count, bool closed)
{
    const int n = int(count);
    if (n < 2)
        return 0;
    return (closed && n > 2) ? n : n - 1;
}

QList<QLineF> vertexChainEdges(const std::vector<glm::dvec3> &vertices, bool closed)
{
    const int n = int(vertices.size());
    const int m = vertexChainEdgeCount(vertices.size(), closed);
    QList<QLineF> edges;
    edges.reserve(m);
    for (int i = 0; i < m; ++i)
        edges.append(QLineF(planPoint(vertices[size_t(i)]), planPoint(vertices[size_t((i + 1) % n)])));
    return edges;
}

bool vertexChainRemovable(std::size_t count, bool closed)
{
    return closed ? count > 3 : count > 2;
}

bool vertexChainMoveHandle(AttributeVectorList &vertices, int index, QPointF position)
{
    std::vector<glm::dvec3> points = vertices.get();
    if (index < 0 || size_t(index) >= points.size())
        return false;
    points[size_t(index)].x = position.x();
    points[size_t(index)].y = position.y();
    vertices.set(points);
    return true;
}

bool vertexChainMoveEdge(AttributeVectorList &vertices, bool closed, int edge, QPointF newStart, QPointF newEnd)
{
    if (edge < 0 || edge >= vertexChainEdgeCount(vertices.get().size(), closed))
        return false;
    std::vector<glm::dvec3> points = vertices.get();
    const size_t start = size_t(edge);
    const size_t end = (start + 1) % points.size();
    points[start].x = newStart.x();
    points[start].y = newStart.y();
    points[end].x = newEnd.x();
    points[end].y = newEnd.y();
    vertices.set(points);
    return true;
}

} // namespace Vorn
