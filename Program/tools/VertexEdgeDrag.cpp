#include "tools/VertexEdgeDrag.h"

#include "tools/TransformTool.h"

#include "scene/data/SceneObject2D.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Vorn {

QPointF vertexDragTarget(const TransformTool &tool, QPointF vertexStart, QPointF press, QPointF cursor)
{
    if (tool.typedEntryOn()) {
        QPointF typed;
        tool.typedDelta(&typed);
        return vertexStart + typed;
    }
    return QPointF(vertexStart.x() + tool.snapValue(cursor.x() - press.x()),
                   vertexStart.y() + tool.snapValue(cursor.y() - press.y()));
}

QPointF edgeDragDelta(const TransformTool &tool, QPointF a, QPointF b, QPointF press, QPointF cursor,
                      bool *perpendicular)
{
    if (perpendicular)
        *perpendicular = false;
    if (tool.typedEntryOn()) {
        QPointF typed;
        tool.typedDelta(&typed);
        return typed;
    }
    const QPointF d = cursor - press;
    const QPointF ab = b - a;
    const double length = std::hypot(ab.x(), ab.y());
    if (length > 1e-9) {
        const QPointF u = ab / length;
        const double pixel = 1.0 / (tool.viewScale > 0.0 ? tool.viewScale : 1.0);
        if (std::abs(QPointF::dotProduct(u, d)) <= 10.0 * pixel) {
            const QPointF n(-u.y(), u.x());
            if (perpendicular)
                *perpendicular = true;
            return tool.snapValue(QPointF::dotProduct(d, n)) * n;
        }
    }
    return QPointF(tool.snapValue(d.x()), tool.snapValue(d.y()));
}

double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    if (length2 < 1e-12)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    const QPointF q = a + t * ab;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

namespace {

QPointF vertexEdgeMapped(const SceneObject2D *shape, QPointF local, bool fullRotation)
{
    return fullRotation ? shape->mapToScene3D(local) : shape->mapToScene(local);
}

} // namespace

std::optional<VertexHandleHit> nearestVertexHandle(const QList<SceneObject *> &objects, QPointF point,
                                                   double tolerance, bool fullRotation)
{
    std::optional<VertexHandleHit> best;
    double limit = tolerance;
    for (SceneObject *object : objects) {
        auto *shape = qobject_cast<SceneObject2D *>(object);
        if (!shape)
            continue;
        for (const EditHandle &handle : shape->editHandles()) {
            const QPointF p = vertexEdgeMapped(shape, handle.position, fullRotation);
            const double d = std::hypot(p.x() - point.x(), p.y() - point.y());
            if (d <= limit) {
                limit = d;
                best = VertexHandleHit{shape, handle};
            }
        }
    }
    return best;
}

std::optional<EdgeHandleHit> nearestEdge(const QList<SceneObject *> &objects, QPointF point, double tolerance,
                                         bool fullRotation)
{
    std::optional<EdgeHandleHit> best;
    double limit = tolerance;
    for (SceneObject *object : objects) {
        auto *shape = qobject_cast<SceneObject2D *>(object);
        if (!shape)
            continue;
        const QList<QLineF> edges = shape->edgeSegments();
        for (int i = 0; i < edges.size(); ++i) {
            const QLineF &e = edges.at(i);
            const double d = segmentDistance(point, vertexEdgeMapped(shape, e.p1(), fullRotation),
                                             vertexEdgeMapped(shape, e.p2(), fullRotation));
            if (d <= limit) {
                limit = d;
                best = EdgeHandleHit{shape, i, e};
            }
        }
    }
    return best;
}

double handleTolerance(double viewScale)
{
    return 8.0 / (viewScale > 0.0 ? viewScale : 1.0);
}

void appendEdgeDragGuide(QPainterPath &path, QPointF a, QPointF b, QPointF offset, double px)
{
    const QPointF ab = b - a;
    const double length = std::hypot(ab.x(), ab.y());
    if (length <= 1e-9)
        return;
    const QPointF n(-ab.y() / length, ab.x() / length);
    const QPointF mid = (a + b) / 2.0;
    const double reach = std::abs(QPointF::dotProduct(offset, n)) + 10000.0 * px;
    path.moveTo(mid - reach * n);
    path.lineTo(mid + reach * n);
}

} // namespace Vorn
