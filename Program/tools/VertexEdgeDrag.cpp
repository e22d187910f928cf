#include "tools/VertexEdgeDrag.h"

#include "tools/TransformTool.h"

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

} // namespace Vorn
