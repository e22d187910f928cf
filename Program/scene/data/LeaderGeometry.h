#pragma once

#include <QList>
#include <QPointF>

namespace Vorn {

// LeaderMarkerKind: the end markers of a leader, with the captions of the rows
// that choose them: "No marker", "Filled arrow", "Open arrow", "Dot", "Tick".
enum LeaderMarkerKind : qint32 {
    LeaderMarkerNone = 0,
    LeaderMarkerFilledArrow = 1,
    LeaderMarkerOpenArrow = 2,
    LeaderMarkerDot = 3,
    LeaderMarkerTick = 4,
};

// LeaderEndMarker: one end of a leader: its kind, the leader's end point, the
// direction along the leader towards that point, and its size (not above 0
// means 40 scene units).
struct LeaderEndMarker
{
    qint32 kind = LeaderMarkerNone;
    QPointF tip;
    QPointF direction;
    double size = 0.0;
};

// LeaderGeometry: a leader as drawn: its polyline from the object end to the
// tag end, its two end markers and whether it is hidden.
struct LeaderGeometry
{
    QList<QPointF> points;
    LeaderEndMarker objectEnd;
    LeaderEndMarker tagEnd;
    bool hidden = false;
};

} // namespace Vorn
