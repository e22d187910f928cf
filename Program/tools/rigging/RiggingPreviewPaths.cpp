#include "tools/rigging/RiggingPreviewPaths.h"

#include <cmath>

namespace Vorn {

QPainterPath planBandPath(QPointF a, QPointF b, double halfWidth)
{
    QPainterPath path;
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (!(length >= 1e-6))
        return path;
    const QPointF n = QPointF(-(b.y() - a.y()), b.x() - a.x()) / length * halfWidth;
    path.moveTo(a + n);
    path.lineTo(b + n);
    path.lineTo(b - n);
    path.lineTo(a - n);
    path.closeSubpath();
    return path;
}

QPainterPath endFaceMarkerPath(QPointF p, QPointF outward, double size, double viewScale)
{
    const double m = viewScale <= 1e-9 ? 800.0 : 8.0 / viewScale;
    QPainterPath path;
    path.moveTo(p.x(), p.y() - m);
    path.lineTo(p.x() + m, p.y());
    path.lineTo(p.x(), p.y() + m);
    path.lineTo(p.x() - m, p.y());
    path.closeSubpath();
    const QPointF across = QPointF(-outward.y(), outward.x()) * size;
    path.moveTo(p + across);
    path.lineTo(p - across);
    return path;
}

} // namespace Vorn
