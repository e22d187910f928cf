#include "render2d/canvas/Canvas2DView.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/Viewport.h"
#include "tools/Tool.h"
#include "ui/kit/InputHintHub.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainterPathStroker>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

QPoint mouseWholePoint(const QPointF &p)
{
    const auto whole = [](double v) {
        const double r = std::round(v);
        return int(std::clamp(r, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    };
    return QPoint(whole(p.x()), whole(p.y()));
}

} // namespace

bool rectContainsRect(const QRectF &a, const QRectF &b)
{
    const QRectF outer = a.normalized();
    const QRectF inner = b.normalized();
    return inner.left() >= outer.left() && inner.right() <= outer.right() && inner.top() >= outer.top()
           && inner.bottom() <= outer.bottom();
}

bool renderableIntersectsRect(const Renderable2D *r, const QRectF &rect, double zoom)
{
    const double z = std::max(zoom, 1e-9);
    const QRectF box = rect.normalized();
    const QRectF bounds = r->bounds.normalized();
    if (!(box.left() <= bounds.right() && bounds.left() <= box.right() && box.top() <= bounds.bottom()
          && bounds.top() <= box.bottom()))
        return false;
    if (rectContainsRect(box, bounds))
        return true;
    const double t = r->strokeEnabled ? (0.5 * r->strokeWidth + 4.0) / z : 4.0 / z;
    const bool fillCounts = r->fillMode != 0 && r->fillOpacity > 0.0 && (r->fillMode != 1 || r->fillColor.alpha() > 0);
    const bool strokeCounts = r->strokeEnabled && r->strokeWidth > 0.0 && r->strokeColor.alpha() > 0;
    if (!fillCounts && !strokeCounts)
        return true;
    if (fillCounts) {
        if (r->fillMode == 3 && !r->image.isNull())
            return true;
        QPainterPath boxPath;
        boxPath.addRect(box);
        if (r->path.intersects(box) || r->path.contains(box.center()))
            return true;
    }
    if (strokeCounts) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * t);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        return stroker.createStroke(r->path).intersects(box);
    }
    return false;
}

void Canvas2DView::mousePressEvent(QMouseEvent *event)
{
    const QPointF world = camera.screenToWorld(event->position());
    prepareToolForEvent(world);
    if (moveDragActive) {
        if (event->button() == Qt::LeftButton) {
            updateMoveDrag(world);
            if (document)
                document->commitTransaction();
            clearMoveDrag();
            scheduleRepaint();
            event->accept();
            return;
        }
        if (event->button() == Qt::RightButton) {
            abortPendingDrag();
            event->accept();
            return;
        }
    }
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && document && attachmentRepairArmed()) {
        attachmentRepairClick(world);
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (activeTool && document && handMouseToTool(ToolMousePress, event, world))
            return;
        if (isSelectToolActive() && marqueeActive) {
            marqueeActive = marqueeAdd = marqueeRemove = false;
            scheduleRepaint();
        }
        return;
    }
    if (inputBindings.matchesMouse(ActionPan, event)) {
        if (!beginViewportSourcePan(event, world)) {
            viewPanActive = true;
            viewPanLastPixel = mouseWholePoint(event->position());
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        finishTextEditing(true);
        if (document && toolMousePress(event, world))
            return;
    }
    if (!inputBindings.matchesMouse(ActionSelect, event) || !isSelectToolActive() || !document) {
        QWidget::mousePressEvent(event);
        return;
    }
    selectionPress(event, world);
    event->accept();
}

void Canvas2DView::selectionPress(QMouseEvent *event, const QPointF &world)
{
    if (!hasActiveTool())
        emit selectToolRequested();
    if (selectToolModalPress(event, world)) {
        scheduleRepaint();
        return;
    }
    if (beginGradientHandleDrag(world))
        return;
    if (sheetMode && !guides.isEmpty()) {
        const double tolerance = pixels(5.0);
        for (int i = 0; i < guides.size(); ++i) {
            const double at = guides[i].orientation == 1 ? world.y() : world.x();
            if (std::abs(guides[i].position - at) <= tolerance) {
                draggedGuideIndex = i;
                return;
            }
        }
    }
    const qint32 modifiers = qint32(event->modifiers().toInt());
    const bool remove = inputBindings.matchesHeldModifiers(ActionRemoveFromSelection, modifiers);
    const bool add = inputBindings.matchesHeldModifiers(ActionAddToSelection, modifiers);
    selectEditedViewport();
    if (canvasToolIsSelect() && !add && !remove) {
        activeTool->selectionChanged(directlySelectedObjects());
        if (selectToolGripPress(event, world)) {
            scheduleRepaint();
            return;
        }
    }
    if (viewportCropEditActive()) {
        scheduleRepaint();
        return;
    }
    UniqueId blocked;
    const UniqueId hit = pickObjectAt(world, &blocked);
    if (hit.isNull()) {
        reportSelectionBlocked(blocked);
        if (!add && !remove)
            setSelectedObjects({});
        marqueeActive = true;
        marqueeAdd = add && !remove;
        marqueeRemove = remove;
        marqueeStart = marqueeEnd = world;
        return;
    }
    DocumentObject *object = document->findObject(hit);
    if (!object)
        return;
    DocumentObject *target = pickTarget(object);
    if (remove || add) {
        toggleSelected(target, remove);
        return;
    }
    if (armViewportClickThrough(event, target))
        return;
    if (!selectedIds.contains(target->id()))
        setSelectedObjects({target});
    if (canvasToolIsSelect()) {
        activeTool->selectionChanged(directlySelectedObjects());
        beginSelectToolMove(event, world);
    }
}

void Canvas2DView::toggleSelected(DocumentObject *target, bool remove)
{
    QList<DocumentObject *> list = selectedObjects();
    if (remove || list.contains(target))
        list.removeAll(target);
    else
        list.append(target);
    setSelectedObjects(list);
}

void Canvas2DView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF world = camera.screenToWorld(event->position());
    prepareToolForEvent(world);
    lastCursorPixel = event->position();
    cursorInside = true;
    updateToolWarning();
    if (viewPanActive && (event->buttons() & Qt::MiddleButton)) {
        const QPoint p = mouseWholePoint(event->position());
        camera.panByScreenDelta(QPointF(p - viewPanLastPixel));
        viewPanLastPixel = p;
        emit viewTransformChanged();
        scheduleRepaint();
        event->accept();
        return;
    }
    if (viewportSourcePanStep(event, world)) {
        scheduleRepaint();
        event->accept();
        return;
    }
    if (moveDragActive) {
        updateMoveDrag(world);
        event->accept();
        return;
    }
    if (gradientHandleIndex >= 0 && (event->buttons() & Qt::LeftButton)) {
        updateGradientHandleDrag(world);
        scheduleRepaint();
        event->accept();
        return;
    }
    if (draggedGuideIndex >= 0 && draggedGuideIndex < guides.size()) {
        RulerGuide &guide = guides[draggedGuideIndex];
        guide.position = guide.orientation == 1 ? world.y() : world.x();
        scheduleRepaint();
        event->accept();
        return;
    }
    if (marqueeActive && (event->buttons() & Qt::LeftButton)) {
        marqueeEnd = world;
        scheduleRepaint();
        event->accept();
        return;
    }
    if (!hasActiveTool()) {
        const bool wasShown = snapMarkerVisible;
        if (document && (snapSettings.enabled || (sheetMode && paper))) {
            resolveSnap(world, true);
            if (wasShown || snapMarkerVisible)
                scheduleRepaint();
        }
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (!document) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    toolMouseMove(event, world);
}

void Canvas2DView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF world = camera.screenToWorld(event->position());
    const PendingViewportClick clickThrough = event->button() == Qt::LeftButton ? takePendingViewportClick()
                                                                                 : PendingViewportClick();
    prepareToolForEvent(world);
    bool handled = false;
    if (event->button() == Qt::MiddleButton && (viewportSourcePanActive || viewPanActive)) {
        if (viewportSourcePanActive)
            endViewportSourcePan();
        else
            viewPanActive = false;
        event->accept();
        handled = true;
    } else if (event->button() == Qt::LeftButton && gradientHandleIndex >= 0) {
        endGradientHandleDrag(world);
        event->accept();
        handled = true;
    } else if (event->button() == Qt::LeftButton && draggedGuideIndex >= 0) {
        const QPoint at = mouseWholePoint(event->position());
        if (!rect().contains(at) && draggedGuideIndex < guides.size())
            guides.removeAt(draggedGuideIndex);
        draggedGuideIndex = -1;
        scheduleRepaint();
        event->accept();
        handled = true;
    } else if (event->button() == Qt::LeftButton && marqueeActive) {
        finishBoxSelection();
        scheduleRepaint();
        event->accept();
        handled = true;
    } else if (document && toolMouseRelease(event, world)) {
        handled = true;
    }
    if (!handled)
        QWidget::mouseReleaseEvent(event);
    if (clickThrough.armed) {
        const QPoint d = mouseWholePoint(event->position()) - clickThrough.pixel;
        if (d.manhattanLength() < QApplication::startDragDistance())
            selectThroughViewport(clickThrough);
    }
}

void Canvas2DView::finishBoxSelection()
{
    const bool add = marqueeAdd;
    const bool remove = marqueeRemove;
    marqueeActive = marqueeAdd = marqueeRemove = false;
    const QRectF box = QRectF(marqueeStart, marqueeEnd).normalized();
    const bool crossing = camera.worldToScreen(marqueeEnd).x() < camera.worldToScreen(marqueeStart).x();
    if (!document || !(box.width() > 0.0) || !(box.height() > 0.0))
        return;
    QList<UniqueId> qualifying;
    for (const UniqueId &id : renderer.spatialIndex().queryRect(box)) {
        if (!containerEditStack.isEmpty() && !editScopeIds.contains(id))
            continue;
        const auto found = renderer.renderables.find(id);
        if (found == renderer.renderables.end())
            continue;
        const Renderable2D *r = found->second;
        if (!r->ownerId.isNull() || !r->visible || r->noPick || !(r->opacity * r->snapWeight > 0.0))
            continue;
        const bool passes = crossing ? renderableIntersectsRect(r, box, camera.zoom) : rectContainsRect(box, r->bounds);
        if (!passes || isSelectionBlocked(id))
            continue;
        qualifying.append(id);
    }
    if (remove) {
        QList<DocumentObject *> list = selectedObjects();
        list.removeIf([&qualifying](DocumentObject *o) { return qualifying.contains(o->id()); });
        setSelectedObjects(list);
        return;
    }
    QList<DocumentObject *> list = add ? selectedObjects() : QList<DocumentObject *>();
    QSet<UniqueId> seen;
    for (DocumentObject *o : std::as_const(list))
        seen.insert(o->id());
    for (const UniqueId &id : std::as_const(qualifying)) {
        DocumentObject *object = document->findObject(id);
        if (!object)
            continue;
        DocumentObject *target = pickTarget(object);
        if (seen.contains(target->id()))
            continue;
        seen.insert(target->id());
        list.append(target);
    }
    setSelectedObjects(list);
}

void Canvas2DView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPointF world = camera.screenToWorld(event->position());
    prepareToolForEvent(world);
    if (!document) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (activeTool && !canvasToolIsSelect()) {
        if (!toolMouseDoubleClick(event, world))
            QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (activeTool && toolMouseDoubleClick(event, world))
        return;
    if (viewportCropEditActive()) {
        event->accept();
        return;
    }
    if (sheetMode) {
        Viewport *viewport = viewportAt(world);
        if (viewport && beginViewportCameraEdit(viewport)) {
            event->accept();
            return;
        }
    }
    const UniqueId hit = pickObjectAt(world);
    DocumentObject *object = hit.isNull() ? nullptr : document->findObject(hit);
    if (object && openContainerOnDoubleClick(object)) {
        event->accept();
        return;
    }
    if (object && beginTextEditAt(object, world)) {
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void Canvas2DView::leaveEvent(QEvent *event)
{
    if (snapMarkerVisible) {
        snapMarkerVisible = false;
        scheduleRepaint();
    }
    InputHintHub::instance()->clearSource(this);
    QWidget::leaveEvent(event);
}

} // namespace Vorn
