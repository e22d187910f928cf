#pragma once

#include "scene/data/UniqueId.h"

#include <QPointF>

#include <utility>

namespace Vorn {

// SnapKind: what a snap search snapped to.
enum class SnapKind : qint32 {
    None = 0,
    Endpoint = 1,
    Midpoint = 2,
    OnLine = 3,
    Centre = 4,
    Intersection = 5,
    AxisExtension = 6,
    AxisCrossing = 7,
    AxisIntersection = 8,
};

// SnapResult: the outcome of a snap search, also kept by the canvas as its
// snap marker and as the dwell candidate. A line is (pointIndex,
// directionIndex): point 0 or 1 an acquired point, 2 the reference point, -1
// neither (the axis lock).
struct SnapResult
{
    QPointF point{0.0, 0.0};
    SnapKind kind = SnapKind::None;
    std::pair<qint32, qint32> firstLine{-1, -1};
    QPointF firstOrigin{0.0, 0.0};
    std::pair<qint32, qint32> secondLine{-1, -1};
    QPointF secondOrigin{0.0, 0.0};
    UniqueId firstObjectId;
    UniqueId secondObjectId;

    bool isNone() const { return kind == SnapKind::None; }
};

} // namespace Vorn
