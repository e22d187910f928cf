#pragma once

#include <QPainterPath>

namespace Vorn {

struct LeaderEndMarker;
struct LeaderGeometry;

// DataTagLeaderPaths: a leader as two paths: `stroke`, to be stroked with the
// leader's pen, and `fill`, to be filled with the leader colour.
struct DataTagLeaderPaths
{
    QPainterPath stroke;
    QPainterPath fill;
};

// dataTagLeaderPath: the leader polyline and its two end markers (object end
// first); empty paths for a hidden leader or one of fewer than two points.
DataTagLeaderPaths dataTagLeaderPath(const LeaderGeometry &geometry);

// addLeaderEndMarker: adds one marker: a filled arrow or a dot to the fill path,
// an open arrow or a tick to the stroke path; nothing for "No marker", unknown
// kinds or a direction shorter than 1e-9.
void addLeaderEndMarker(const LeaderEndMarker &marker, QPainterPath &stroke, QPainterPath &fill);

} // namespace Vorn
