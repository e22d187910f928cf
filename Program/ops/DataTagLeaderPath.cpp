#include "ops/DataTagLeaderPath.h"

#include "scene/data/LeaderGeometry.h"

#include <cmath>

namespace Vorn {

void addLeaderEndMarker(const LeaderEndMarker &marker, QPainterPath &stroke, QPainterPath &fill)
{
    if (marker.kind == LeaderMarkerNone)
        return;
    const double length = std::hypot(marker.direction.x(), marker.direction.y());
    if (length < 1e-9)
        return;
    const double size = marker.size > 0.0 ? marker.size : 40.0;
    const QPointF g = marker.direction / length;
    const QPointF base = marker.tip - g * size;
    const double halfWidth = 0.4 * size;
    const QPointF side(-g.y() * halfWidth, g.x() * halfWidth);
    switch (marker.kind) {
    case LeaderMarkerFilledArrow:
        fill.moveTo(marker.tip);
        fill.lineTo(base + side);
        fill.lineTo(base - side);
        fill.closeSubpath();
        break;
    case LeaderMarkerOpenArrow:
        stroke.moveTo(base + side);
        stroke.lineTo(marker.tip);
        stroke.lineTo(base - side);
        break;
    case LeaderMarkerDot: {
        const double radius = 0.35 * size;
        fill.addEllipse(marker.tip, radius, radius);
        break;
    }
    case LeaderMarkerTick: {
        const QPointF d = 0.5 * size * QPointF(g.x() - g.y(), g.x() + g.y());
        stroke.moveTo(marker.tip - d);
        stroke.lineTo(marker.tip + d);
        break;
    }
    default:
        break;
    }
}

DataTagLeaderPaths dataTagLeaderPath(const LeaderGeometry &geometry)
{
    DataTagLeaderPaths paths;
    if (geometry.hidden || geometry.points.size() < 2)
        return paths;
    paths.stroke.moveTo(geometry.points.front());
    for (qsizetype i = 1; i < geometry.points.size(); ++i)
        paths.stroke.lineTo(geometry.points[i]);
    addLeaderEndMarker(geometry.objectEnd, paths.stroke, paths.fill);
    addLeaderEndMarker(geometry.tagEnd, paths.stroke, paths.fill);
    return paths;
}

} // namespace Vorn
