#pragma once

#include "scene/data/EditHandle.h"

#include <QLineF>
#include <QList>
#include <QPointF>

#include <optional>

class QPainterPath;

namespace Vorn {

class SceneObject;
class SceneObject2D;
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

// The handle hit tests shared by the select and vertex edit tools: over the
// 2D objects among `objects`, in order, the handle or edge nearest `point`
// within `tolerance` (of equals the later one). `fullRotation` maps local
// points with the full world rotation, otherwise with the plan mapping.
struct VertexHandleHit
{
    SceneObject2D *object = nullptr;
    EditHandle handle;
};
struct EdgeHandleHit
{
    SceneObject2D *object = nullptr;
    int index = -1;
    QLineF local;
};
std::optional<VertexHandleHit> nearestVertexHandle(const QList<SceneObject *> &objects, QPointF point,
                                                   double tolerance, bool fullRotation);
std::optional<EdgeHandleHit> nearestEdge(const QList<SceneObject *> &objects, QPointF point, double tolerance,
                                         bool fullRotation);

// The pick tolerance of handles: 8 pixels at `viewScale` (a scale of 0 or
// less counts as 1).
double handleTolerance(double viewScale);

// The guide of an edge drag: a line through the middle of the edge's start
// position A-B along its normal, reaching past the offset by 10,000 pixels
// (`px` scene units a pixel); nothing for an edge shorter than 1e-9.
void appendEdgeDragGuide(QPainterPath &path, QPointF a, QPointF b, QPointF offset, double px);

} // namespace Vorn
