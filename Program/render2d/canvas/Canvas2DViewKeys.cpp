#include "render2d/canvas/Canvas2DView.h"

#include "render2d/KeybindingsManager.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

namespace Vorn {

void Canvas2DView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (viewportCropEditActive() || viewportCameraEditActive())
        updateViewportEditHint();
    if (viewportCameraEditActive() && key == Qt::Key_Escape) {
        finishViewportCameraEdit(false);
        event->accept();
        return;
    }
    if (moveDragActive
        && (key == Qt::Key_Backspace || key == Qt::Key_Delete || (key == Qt::Key_Escape && !viewportCameraEditActive()))) {
        abortPendingDrag();
        event->accept();
        return;
    }
    if (toolKeyPress(event))
        return;
    if (key == Qt::Key_Escape && viewportCropEditActive()) {
        cancelViewportCropEdit();
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        bool done = true;
        if (viewportCameraEditActive())
            finishViewportCameraEdit(true);
        else if (viewportCropEditActive())
            finishViewportCropEdit(true);
        else if (!containerEditStack.isEmpty())
            exitAllContainerEdits();
        else
            done = false;
        if (done) {
            emit editDone();
            event->accept();
            return;
        }
    }
    // Arrangement shortcuts from the user's key bindings.
    const QKeySequence pressed(QKeyCombination(event->modifiers(), Qt::Key(key)));
    static const std::pair<const char *, void (Canvas2DView::*)()> shortcuts[] = {
        {"Group", &Canvas2DView::groupSelection},
        {"Ungroup", &Canvas2DView::ungroupSelection},
        {"Bring to Front", &Canvas2DView::stackBringToFront},
        {"Bring Forward", &Canvas2DView::stackBringForward},
        {"Send Backward", &Canvas2DView::stackSendBackward},
        {"Send to Back", &Canvas2DView::stackSendToBack},
    };
    for (const auto &[name, slot] : shortcuts) {
        if (KeybindingsManager::instance().shortcuts(QString::fromLatin1(name)).contains(pressed)) {
            (this->*slot)();
            event->accept();
            return;
        }
    }
    if (inputBindings.matchesKey(ActionDelete, event) && document && deleteSelection()) {
        event->accept();
        return;
    }
    if (!inputBindings.matchesKey(ActionDeselect, event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    clearAcquiredPoints();
    if (marqueeActive) {
        marqueeActive = marqueeAdd = marqueeRemove = false;
        scheduleRepaint();
    } else if (!containerEditStack.isEmpty() && isSelectToolActive()) {
        exitContainerEdit();
    } else if (hasActiveTool() && !isSelectToolActive()) {
        emit selectToolRequested();
    } else {
        setSelectedObjects({});
    }
    event->accept();
}

void Canvas2DView::keyReleaseEvent(QKeyEvent *event)
{
    if (viewportCropEditActive() || viewportCameraEditActive())
        updateViewportEditHint();
    if (toolKeyRelease(event))
        return;
    QWidget::keyReleaseEvent(event);
}

void Canvas2DView::wheelEvent(QWheelEvent *event)
{
    if (forwardWheelToTool(event))
        return;
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0) {
        event->ignore();
        return;
    }
    if (zoomViewportSource(event, camera.screenToWorld(event->position()), steps)) {
        scheduleRepaint();
        event->accept();
        return;
    }
    camera.zoomAt(event->position(), std::pow(1.2, steps));
    emit viewTransformChanged();
    scheduleRepaint();
    event->accept();
}

} // namespace Vorn
