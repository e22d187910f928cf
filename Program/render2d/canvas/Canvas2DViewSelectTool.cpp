#include "render2d/canvas/Canvas2DView.h"

#include "render2d/TextViewProvider.h"
#include "scene/data/DataTag.h"
#include "scene/data/Document.h"
#include "tools/MirrorTool.h"
#include "tools/RotateTool.h"
#include "tools/SelectTool.h"
#include "tools/TextTool.h"
#include "tools/VertexEditTool.h"
#include "tools/rigging/DataTagsTool.h"
#include "tools/rigging/RescaleTool.h"

#include <QMouseEvent>

#include <cstdlib>

namespace Vorn {

// What the canvas asks of the select, rotate, vertex edit, text and data tags
// tools beyond the tool base: the select tool's drags and handles, the rotate
// tool's pivot, the vertex edit tool's handles and in-place text editing
// under the text and data tags tools.

namespace {

bool selectToolTraceAxis()
{
    static const bool on = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue("VORN_TRACE_AXIS", &ok);
        return ok && value > 0;
    }();
    return on;
}

} // namespace

bool Canvas2DView::canvasToolIsSelect() const
{
    return qobject_cast<SelectTool *>(activeTool) != nullptr;
}

bool Canvas2DView::canvasToolIsPlainTransform() const
{
    // The rescale and mirror tools pick points of their own and keep no step
    // options; the select tool selects by itself.
    return qobject_cast<TransformTool *>(activeTool) && !qobject_cast<SelectTool *>(activeTool)
           && !qobject_cast<RescaleTool *>(activeTool) && !qobject_cast<MirrorTool *>(activeTool);
}

bool Canvas2DView::canvasToolIsVertexEdit() const
{
    return qobject_cast<VertexEditTool *>(activeTool) != nullptr;
}

bool Canvas2DView::selectToolBusy() const
{
    auto *select = qobject_cast<SelectTool *>(activeTool);
    return select
           && (select->dragMode() != SelectTool::DragMode::Idle || select->moveState() != SelectTool::MoveState::None
               || select->isTypedInputArmed());
}

bool Canvas2DView::selectToolAnchor(QPointF *anchor, bool *pair)
{
    if (auto *rotate = qobject_cast<RotateTool *>(activeTool)) {
        if (rotate->pivotPoint(anchor)) {
            *pair = true;
            selectAnchorOffset = QPointF();
            return true;
        }
        return false;
    }
    auto *select = qobject_cast<SelectTool *>(activeTool);
    QPointF delta;
    if (select && select->dragAnchor(anchor, &delta)) {
        *pair = true;
        selectAnchorOffset = delta;
        return true;
    }
    return false;
}

QPointF Canvas2DView::selectToolMovePoint(QMouseEvent *event, const QPointF &world, bool pair)
{
    auto *select = qobject_cast<SelectTool *>(activeTool);
    const bool leftHeld = event->buttons() & Qt::LeftButton;
    if (leftHeld && selectToolTraceAxis()) {
        qDebug("[axis] select drag: moving=%d pair=%d snapOn=%d axisOn=%d anchor=(%.1f,%.1f)",
               int(select && select->moveState() != SelectTool::MoveState::None), int(pair),
               int(snapSettings.enabled), int(snapSettings.axisExtensions), snapSettings.reference.x(),
               snapSettings.reference.y());
    }
    if (select && select->moveState() != SelectTool::MoveState::None)
        return resolveSnap(world - select->moveSnapOffset(), true);
    QPointF offset;
    if (select && leftHeld && select->draggedObject() && select->vertexGrabOffset(&offset)) {
        const QSet<UniqueId> excluded{select->draggedObject()->id()};
        return resolveSnap(world + offset, true, nullptr, &excluded) - offset;
    }
    if (pair)
        return resolveAxisSnap(world + selectAnchorOffset, true) - selectAnchorOffset;
    if (leftHeld) {
        if (snapMarkerVisible) {
            snapMarkerVisible = false;
            scheduleRepaint();
        }
        return world;
    }
    resolveSnap(world, true);
    return world;
}

bool Canvas2DView::selectToolModalPress(QMouseEvent *event, const QPointF &world)
{
    auto *select = qobject_cast<SelectTool *>(activeTool);
    return select && select->isTypedInputArmed() && handMouseToTool(ToolMousePress, event, world);
}

bool Canvas2DView::selectToolGripPress(QMouseEvent *event, const QPointF &world)
{
    auto *select = qobject_cast<SelectTool *>(activeTool);
    if (!select)
        return false;
    if (camera.zoom > 0.0)
        select->viewScale = camera.zoom;
    return select->hasHandleAt(world) && handMouseToTool(ToolMousePress, event, world);
}

void Canvas2DView::beginSelectToolMove(QMouseEvent *event, const QPointF &world)
{
    auto *select = qobject_cast<SelectTool *>(activeTool);
    if (!select)
        return;
    if (camera.zoom > 0.0)
        select->viewScale = camera.zoom;
    select->beginPressOnSelection(event, world, resolveSnap(world, false));
}

bool Canvas2DView::vertexEditToolClaims(const QPointF &world, DocumentObject *target, bool inScope, bool selected)
{
    auto *vertex = qobject_cast<VertexEditTool *>(activeTool);
    if (!vertex)
        return false;
    if (camera.zoom > 0.0)
        vertex->viewScale = camera.zoom;
    if (vertex->isBusy() || vertex->hasHandleAt(world) || !inScope || selected)
        return false;
    setSelectedObjects({target});
    return true;
}

bool Canvas2DView::textToolPress(QMouseEvent *, const QPointF &world)
{
    // Under the text tool any text opens for editing (text inside a data tag
    // instance goes to the tag field editor); under the data tags tool only a
    // data tag does, while no tag is being placed.
    auto *text = qobject_cast<TextTool *>(activeTool);
    auto *tags = qobject_cast<DataTagsTool *>(activeTool);
    if (text ? text->isPlacing() : (!tags || tags->waitingForSecondClick() || tags->tagViewportRequested()))
        return false;
    const UniqueId hit = pickObjectAt(world);
    DocumentObject *object = hit.isNull() ? nullptr : document->findObject(hit);
    auto *provider = object ? qobject_cast<TextViewProvider *>(providers.value(object->id())) : nullptr;
    if (!provider)
        return false;
    if (!text && !qobject_cast<DataTag *>(object))
        return false;
    return beginTextEditAt(object, world);
}

} // namespace Vorn
