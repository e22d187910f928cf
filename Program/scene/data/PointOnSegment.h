#pragma once

#include <QPointF>

namespace Vorn {

// pointOnSegment: whether p lies on the segment a-b within 1e-7, both in the
// segment's box (widened by 1e-7) and by the cross product of (b - a) and (p - a).
// The cross product is deliberately not divided by the segment length, so the
// tolerance across a long segment is tighter than across a short one; callers
// (dimension ends, viewport crop shapes) rely on exactly this test.
bool pointOnSegment(QPointF a, QPointF b, QPointF p);

} // namespace Vorn
