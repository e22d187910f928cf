#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/PaperworkTypes.h"
#include "scene/data/Document.h"
#include "scene/data/Viewport.h"
#include "tools/DrawingTool.h"
#include "tools/HoverHighlightProvider.h"
#include "tools/MoveNudgeTool.h"
#include "tools/Tool.h"
#include "tools/TransformTool.h"
#include "tools/ViewportPicking.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <cmath>

namespace Vorn {

namespace {

QPoint toolInputPixel(const QPointF &p)
{
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

} // namespace

// ---- Preparing the tool

void Canvas2DView::prepareToolForEvent(const QPointF &world)
{
    if (!activeTool)
        return;
    activeTool->viewportUnderCursor = viewportAt(world);
    activeTool->objectPicker = [this](QPointF p) { return pickObjectForTool(p); };
}

void Canvas2DView::prepareToolForSnap(const QPointF &point)
{
    if (!activeTool)
        return;
    prepareToolForEvent(point);
    activeTool->snapEnabled = snapSettings.enabled;
    activeTool->planeOrigin = QPointF(0.0, 0.0);
    activeTool->planeAxisX = QPointF(1.0, 0.0);
    activeTool->planeAxisY = QPointF(0.0, 1.0);
    activeTool->planeIsHorizontal = true;
}

DocumentObject *Canvas2DView::pickObjectForTool(const QPointF &world)
{
    if (!document)
        return nullptr;
    DocumentObject *result = nullptr;
    if (Viewport *viewport = viewportAt(world)) {
        const DimensionAttachment seen = pickThroughViewport(viewport, world, document);
        result = seen.hit ? document->findObject(seen.objectId) : nullptr;
    } else {
        const UniqueId hit = pickObjectAt(world);
        DocumentObject *object = hit.isNull() ? nullptr : document->findObject(hit);
        result = object ? pickTarget(object) : nullptr;
    }
    if (result && isPaperworkTypeName(result->typeName()))
        return nullptr;
    return result;
}

bool Canvas2DView::toolAnchor(QPointF *anchor) const
{
    auto *drawing = qobject_cast<DrawingTool *>(activeTool);
    if (!drawing || drawing->drawingState != DrawingTool::Placing)
        return false;
    *anchor = drawing->anchorPoint;
    return true;
}

QPointF Canvas2DView::toolPoint(const QPointF &world, bool updateMarker)
{
    return constrainToAxis(resolveSnap(world, updateMarker), updateMarker);
}

bool Canvas2DView::handMouseToTool(ToolMouseKind kind, QMouseEvent *event, const QPointF &point)
{
    if (!activeTool || !document)
        return false;
    if (camera.zoom > 0.0)
        activeTool->viewScale = camera.zoom;
    bool used = false;
    switch (kind) {
    case ToolMousePress:
        used = activeTool->mousePressEvent(event, point, document);
        break;
    case ToolMouseDoubleClick:
        used = activeTool->mouseDoubleClickEvent(event, point, document);
        break;
    case ToolMouseMove:
        used = activeTool->mouseMoveEvent(event, point, document);
        break;
    case ToolMouseRelease:
        used = activeTool->mouseReleaseEvent(event, point, document);
        break;
    }
    if (used)
        scheduleRepaint();
    return used;
}

// ---- Press

bool Canvas2DView::toolMousePress(QMouseEvent *event, const QPointF &world)
{
    if (!activeTool || !document)
        return false;
    if (textToolPress(event, world))
        return true;
    if (canvasToolIsPlainTransform() && transformToolPreselect(event, world)) {
        scheduleRepaint();
        event->accept();
        return true;
    }
    if (canvasToolIsSelect())
        return false;
    const QPointF point = toolPoint(world, true);
    activeTool->cursorPosition = world;
    activeTool->rawCursorPosition = world;
    activeTool->rawCursorValid = true;
    return handMouseToTool(ToolMousePress, event, point);
}

bool Canvas2DView::transformToolPreselect(QMouseEvent *event, const QPointF &world)
{
    const qint32 modifiers = qint32(event->modifiers().toInt());
    const bool add = inputBindings.matchesHeldModifiers(ActionAddToSelection, modifiers);
    const bool remove = inputBindings.matchesHeldModifiers(ActionRemoveFromSelection, modifiers);
    UniqueId blocked;
    const UniqueId hit = pickObjectAt(world, &blocked);
    DocumentObject *object = hit.isNull() ? nullptr : document->findObject(hit);
    DocumentObject *target = object ? pickTarget(object) : nullptr;
    const bool inScope = target && (containerEditStack.isEmpty() || editScopeIds.contains(target->id()));
    if (add || remove) {
        if (!target) {
            reportSelectionBlocked(blocked);
            return true;
        }
        if (inScope)
            toggleSelected(target, remove);
        return true;
    }
    if (!target)
        return false;
    const bool selected = selectedIds.contains(target->id());
    if (auto *move = qobject_cast<MoveNudgeTool *>(activeTool)) {
        if (!inScope || selected)
            return false;
        setSelectedObjects({target});
        const QPointF snapped = resolveSnap(world, true);
        if (camera.zoom > 0.0)
            move->viewScale = camera.zoom;
        move->pressOnObject(event, snapped);
        return true;
    }
    if (vertexEditToolClaims(world, target, inScope, selected))
        return true;
    auto *transform = qobject_cast<TransformTool *>(activeTool);
    if (transform->selectedObjects.isEmpty() && inScope && !canvasToolIsVertexEdit()) {
        setSelectedObjects({target});
        return true;
    }
    return false;
}

// ---- Move

bool Canvas2DView::updateSnapReference()
{
    bool pair = false;
    QPointF reference;
    bool found = false;
    if (snapSettings.enabled && snapSettings.axisExtensions) {
        if (toolAnchor(&reference))
            found = true;
        else if (selectToolAnchor(&reference, &pair))
            found = true;
    }
    snapSettings.hasReference = found;
    if (found) {
        snapSettings.reference = reference;
        snapSettings.referenceStrength = snapSettings.endpointStrength;
    }
    return pair && found;
}

void Canvas2DView::toolMouseMove(QMouseEvent *event, const QPointF &world)
{
    activeTool->cursorPosition = world;
    const bool pair = updateSnapReference();
    const QPointF point = canvasToolIsSelect() ? selectToolMovePoint(event, world, pair) : toolPoint(world, true);
    const SnapKind kind = currentSnap.kind;
    if (snapSettings.enabled && snapSettings.axisExtensions && snapMarkerVisible
        && (kind == SnapKind::Endpoint || kind == SnapKind::Midpoint || kind == SnapKind::Centre
            || kind == SnapKind::Intersection))
        trackHoverDwell(toolInputPixel(event->position()), currentSnap);
    else
        cancelHoverDwell();
    if (auto *hover = dynamic_cast<HoverHighlightProvider *>(activeTool)) {
        const UniqueId hit = pickObjectAt(world);
        hover->setHoverObject(hit.isNull() ? nullptr : document->findObject(hit));
    }
    activeTool->rawCursorPosition = world;
    activeTool->rawCursorValid = true;
    handMouseToTool(ToolMouseMove, event, point);
    scheduleRepaint();
}

// ---- Release and double click

bool Canvas2DView::toolMouseRelease(QMouseEvent *event, const QPointF &world)
{
    if (!activeTool || !document)
        return false;
    activeTool->cursorPosition = world;
    return handMouseToTool(ToolMouseRelease, event, toolPoint(world, false));
}

bool Canvas2DView::toolMouseDoubleClick(QMouseEvent *event, const QPointF &world)
{
    if (!activeTool || !document)
        return false;
    if (!canvasToolIsSelect())
        return handMouseToTool(ToolMouseDoubleClick, event, toolPoint(world, false));
    selectEditedViewport();
    activeTool->selectionChanged(directlySelectedObjects());
    return handMouseToTool(ToolMouseDoubleClick, event, world);
}

// ---- Keys and wheel

bool Canvas2DView::toolKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (!activeTool) {
        if (key == Qt::Key_Escape && (axisLock == 0 || axisLock == 1)) {
            axisLock = -1;
            scheduleRepaint();
        }
        return false;
    }
    auto *drawing = qobject_cast<DrawingTool *>(activeTool);
    if (drawing && drawing->drawingState == DrawingTool::Placing && document
        && (key == Qt::Key_Right || key == Qt::Key_Left || key == Qt::Key_Down)) {
        if (key == Qt::Key_Right)
            axisLock = axisLock == 0 ? -1 : 0;
        else if (key == Qt::Key_Left)
            axisLock = axisLock == 1 ? -1 : 1;
        else
            axisLock = -1;
        confirmPointFromKeyboard();
        scheduleRepaint();
        event->accept();
        return true;
    }
    if (key == Qt::Key_Escape && (axisLock == 0 || axisLock == 1)) {
        axisLock = -1;
        scheduleRepaint();
    }
    return document && activeTool->keyPressEvent(event, document);
}

bool Canvas2DView::toolKeyRelease(QKeyEvent *event)
{
    return activeTool && document && activeTool->keyReleaseEvent(event, document);
}

bool Canvas2DView::forwardWheelToTool(QWheelEvent *event)
{
    if (!activeTool || !event || !document)
        return false;
    const QPoint delta = event->angleDelta();
    const double steps = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
    if (steps == 0.0)
        return false;
    if (!activeTool->wheelEvent(steps, event->modifiers(), document))
        return false;
    if (cursorInside) {
        const QPointF world = camera.screenToWorld(lastCursorPixel);
        activeTool->rawCursorPosition = world;
        activeTool->rawCursorValid = true;
        const QPointF point = toolPoint(world, true);
        QMouseEvent move(QEvent::MouseMove, lastCursorPixel, mapToGlobal(lastCursorPixel), Qt::NoButton,
                         Qt::NoButton, event->modifiers(), QPointingDevice::primaryPointingDevice());
        if (camera.zoom > 0.0)
            activeTool->viewScale = camera.zoom;
        activeTool->mouseMoveEvent(&move, point, document);
    }
    scheduleRepaint();
    return true;
}

void Canvas2DView::confirmPointFromKeyboard()
{
    auto *drawing = qobject_cast<DrawingTool *>(activeTool);
    if (!cursorInside || !document || !drawing || drawing->drawingState != DrawingTool::Placing)
        return;
    const QPointF world = camera.screenToWorld(lastCursorPixel);
    snapSettings.hasReference = snapSettings.enabled && snapSettings.axisExtensions;
    if (snapSettings.hasReference) {
        snapSettings.reference = drawing->anchorPoint;
        snapSettings.referenceStrength = snapSettings.endpointStrength;
    }
    const QPointF point = toolPoint(world, true);
    QMouseEvent move(QEvent::MouseMove, lastCursorPixel, mapToGlobal(lastCursorPixel), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    if (camera.zoom > 0.0)
        drawing->viewScale = camera.zoom;
    drawing->rawCursorPosition = world;
    drawing->rawCursorValid = true;
    drawing->mouseMoveEvent(&move, point, document);
    scheduleRepaint();
}

} // namespace Vorn
