#include "scene/data/PointOnSegment.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

bool pointOnSegment(QPointF a, QPointF b, QPointF p)
{
    constexpr double kEpsilon = 1e-7;
    if (p.x() < std::min(a.x(), b.x()) - kEpsilon || p.x() > std::max(a.x(), b.x()) + kEpsilon)
        return false;
    if (p.y() < std::min(a.y(), b.y()) - kEpsilon || p.y() > std::max(a.y(), b.y()) + kEpsilon)
        return false;
    const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
    return std::abs(cross) < kEpsilon;
}

} // namespace Vorn
