#pragma once

#include <QPointF>

namespace Vorn {

class TransformTool;

// The drag rules shared by the select and vertex edit tools.

// vertexDragTarget: where a dragged vertex goes: its start plus the typed
// delta while typed entry is on (the start itself when nothing parses), else
// plus the cursor's offset from the press, each axis snapped.
QPointF vertexDragTarget(const TransformTool &tool, QPointF vertexStart, QPointF press, QPointF cursor);

// edgeDragDelta: the offset of a dragged edge from A-B: the typed delta while
// typed entry is on; else, while the cursor has gone at most 10 pixels along
// the edge, the snapped distance along its normal (`perpendicular` set);
// otherwise a free translation, each axis snapped.
QPointF edgeDragDelta(const TransformTool &tool, QPointF a, QPointF b, QPointF press, QPointF cursor,
                      bool *perpendicular);

// segmentDistance: from p to the segment a-b (the projection clamped to it; a
// segment shorter than 1e-6 is measured from its start).
double segmentDistance(QPointF p, QPointF a, QPointF b);

} // namespace Vorn
