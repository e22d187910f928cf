#include "render2d/canvas/Canvas2DView.h"

#include "ui/kit/InputHintHub.h"

#include <QGuiApplication>

namespace Vorn {

QTransform Canvas2DView::activeToolPreviewTransform() const
{
    return QTransform();
}

void Canvas2DView::appendToolChrome(ChromeShapeList &) const
{
}

bool Canvas2DView::toolAnchor(QPointF *) const
{
    return false;
}

bool Canvas2DView::toolDrawsGrips() const
{
    return false;
}

bool Canvas2DView::isSelectToolActive() const
{
    return true;
}

InputHints Canvas2DView::currentInputHints() const
{
    InputHints hints;
    const bool idle = !marqueeActive && !viewPanActive;
    if (idle) {
        inputBindings.appendHint(hints, ActionSelect, false);
        inputBindings.appendHint(hints, selectedIds.isEmpty() ? ActionBoxSelect : ActionMove, false);
        const qint32 held = qint32(QGuiApplication::queryKeyboardModifiers().toInt());
        inputBindings.appendHint(hints, ActionAddToSelection,
                                 inputBindings.matchesHeldModifiers(ActionAddToSelection, held));
        inputBindings.appendHint(hints, ActionRemoveFromSelection,
                                 inputBindings.matchesHeldModifiers(ActionRemoveFromSelection, held));
        if (!selectedIds.isEmpty()) {
            inputBindings.appendHint(hints, ActionDelete, false);
            inputBindings.appendHint(hints, ActionDeselect, false);
            inputBindings.appendHint(hints, ActionContextMenu, false);
        }
    }
    inputBindings.appendHint(hints, ActionPan, false);
    inputBindings.appendHint(hints, ActionZoom, false);
    return hints;
}

void Canvas2DView::publishInputHints()
{
    if (chromeSuppressed)
        return;
    const InputHints hints = currentInputHints();
    if (hints == publishedHints)
        return;
    publishedHints = hints;
    InputHintHub::instance()->publish(this, hints);
    emit inputHintsPublished(hints);
}

} // namespace Vorn

namespace Vorn {

void Canvas2DView::prepareToolForSnap()
{
}

} // namespace Vorn

namespace Vorn {

bool Canvas2DView::hasActiveTool() const
{
    return false;
}

bool Canvas2DView::toolMousePress(QMouseEvent *, const QPointF &)
{
    return false;
}

void Canvas2DView::toolMouseMove(QMouseEvent *, const QPointF &)
{
}

bool Canvas2DView::toolMouseRelease(QMouseEvent *, const QPointF &)
{
    return false;
}

bool Canvas2DView::toolMouseDoubleClick(QMouseEvent *, const QPointF &)
{
    return false;
}

void Canvas2DView::beginSelectToolMove(QMouseEvent *, const QPointF &)
{
}

void Canvas2DView::finishTextEditing(bool)
{
}

bool Canvas2DView::beginTextEditAt(DocumentObject *, const QPointF &)
{
    return false;
}

} // namespace Vorn

namespace Vorn {

bool Canvas2DView::toolKeyPress(QKeyEvent *)
{
    return false;
}

bool Canvas2DView::toolKeyRelease(QKeyEvent *)
{
    return false;
}

bool Canvas2DView::forwardWheelToTool(QWheelEvent *)
{
    return false;
}

} // namespace Vorn

namespace Vorn {

void Canvas2DView::notifyToolObjectAboutToBeRemoved(DocumentObject *)
{
}

void Canvas2DView::notifyToolObjectRemoved(const UniqueId &)
{
}

InlineTextEditor *Canvas2DView::textEditorForProviders()
{
    return nullptr;
}

void Canvas2DView::finishTextEditingOf(const UniqueId &)
{
}

} // namespace Vorn

namespace Vorn {

void Canvas2DView::notifyToolSelection()
{
}

} // namespace Vorn
