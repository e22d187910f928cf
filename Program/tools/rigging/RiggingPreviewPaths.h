#pragma once

#include <QPainterPath>
#include <QPointF>

namespace Vorn {

// The preview shapes the rigging tools share, in scene units.

// planBandPath: the closed band of half width `halfWidth` along a to b; empty
// when the two points are closer than 1e-6.
QPainterPath planBandPath(QPointF a, QPointF b, double halfWidth);
// endFaceMarkerPath: a diamond on p that stays 8 pixels at every zoom (800
// units without a usable view scale) and an open line across the end face,
// from p + size * n to p - size * n, n the plan normal of `outward`.
QPainterPath endFaceMarkerPath(QPointF p, QPointF outward, double size, double viewScale);

} // namespace Vorn
