#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/CanvasPalette.h"
#include "render2d/canvas/CanvasRenderWindow.h"
#include "render2d/TextViewProvider.h"
#include "render2d/ViewProvider.h"
#include "render2d/ObjectOutline.h"
#include "render2d/PlacementTransform2D.h"
#include "render2d/CategoryFilter.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/Viewport.h"
#include "tools/DrawingTool.h"
#include "tools/Tool.h"
#include "tools/TransformTool.h"
#include "ui/kit/InputHintHub.h"
#include "ui/kit/ThemedSvgIcon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace Vorn {

namespace {

QString canvasReadoutStyle(bool emphasised)
{
    return QStringLiteral("#vorn-move-readout {  background-color: rgba(20,20,20,210);  color: #ffffff;  "
                          "border: 1px solid rgba(255,170,0,200);  border-radius: 3px;  padding: 2px 5px;  "
                          "font-size: %1px;}")
        .arg(emphasised ? 22 : 11);
}

} // namespace

// ---- Switching tools

void Canvas2DView::setActiveTool(Tool *tool)
{
    abortPendingDrag();
    clearAcquiredPoints();
    snapSettings.hasReference = false;
    axisLock = -1;
    for (const QMetaObject::Connection &c : std::as_const(toolConnections))
        disconnect(c);
    toolConnections.clear();
    if (tool && tool->surface() != 1) {
        activeTool = tool;
        toolConnections << connect(tool, &Tool::previewChanged, this, &Canvas2DView::onPreviewChanged)
                        << connect(tool, &Tool::objectInserted, this, &Canvas2DView::onToolObjectInserted)
                        << connect(tool, &Tool::cursorChanged, this, &Canvas2DView::updateToolCursor)
                        << connect(tool, &Tool::errorRaised, this, &Canvas2DView::toolErrorRaised)
                        << connect(tool, &Tool::inputHintsChanged, this, &Canvas2DView::publishInputHints)
                        << connect(tool, &QObject::destroyed, this, [this, tool] {
                               if (activeTool == tool)
                                   setActiveTool(nullptr);
                           });
        tool->selectionChanged(directlySelectedObjects());
        if (auto *transform = qobject_cast<TransformTool *>(tool)) {
            toolConnections << connect(transform, &TransformTool::selectionReplaced, this,
                                       &Canvas2DView::onToolSelectionReplaced)
                            << connect(transform, &TransformTool::bulkRenderSuppress, this,
                                       &Canvas2DView::onBulkRenderSuppress)
                            << connect(transform, &TransformTool::bulkRenderTransform, this,
                                       &Canvas2DView::onBulkRenderTransform)
                            << connect(transform, &TransformTool::previewLiftBegan, this,
                                       &Canvas2DView::onPreviewLiftBegan)
                            << connect(transform, &TransformTool::previewLiftEnded, this,
                                       &Canvas2DView::onPreviewLiftEnded);
        }
    } else {
        activeTool = nullptr;
    }
    updateToolCursor();
    handSnapOverlayTool();
    positionSnapSettingsOverlay();
    updateMoveReadout();
    renderer.liftTransform = QMatrix4x4(activeToolPreviewTransform());
    updateToolWarning();
    publishInputHints();
    scheduleRepaint();
}

void Canvas2DView::cancelActiveTool()
{
    if (activeTool && document)
        activeTool->cancel(document);
}

bool Canvas2DView::hasActiveTool() const
{
    return activeTool != nullptr;
}

bool Canvas2DView::isSelectToolActive() const
{
    return !activeTool || canvasToolIsSelect();
}

// ---- Tool signals

void Canvas2DView::onPreviewChanged()
{
    updateMoveReadout();
    renderer.liftTransform = QMatrix4x4(activeToolPreviewTransform());
    emit selectionPreviewChanged();
    scheduleRepaint();
}

QTransform Canvas2DView::activeToolPreviewTransform() const
{
    if (auto *transform = qobject_cast<TransformTool *>(activeTool))
        return transform->previewTransform;
    return QTransform();
}

void Canvas2DView::onToolSelectionReplaced(const QList<DocumentObject *> &objects)
{
    setSelectedObjects(objects);
}

void Canvas2DView::onBulkRenderSuppress(bool on)
{
    renderer.updatesSuppressed = on;
}

void Canvas2DView::onBulkRenderTransform(const QTransform &worldMatrix, const QList<UniqueId> &ids)
{
    renderer.transformRenderables(ids, worldMatrix);
    renderer.liftTransform.setToIdentity();
    scheduleRepaint();
}

void Canvas2DView::onPreviewLiftBegan(const QList<UniqueId> &ids)
{
    (void)renderer.beginPreviewLift(ids);
    previewLiftActive = true;
    previewLiftIds = ids;
    pushSelectionHighlight();
    scheduleRepaint();
}

void Canvas2DView::onPreviewLiftEnded()
{
    renderer.endPreviewLift();
    previewLiftActive = false;
    previewLiftIds.clear();
    pushSelectionHighlight();
    scheduleRepaint();
}

void Canvas2DView::onToolObjectInserted(DocumentObject *obj)
{
    if (!obj)
        return;
    if (document && viewportCropEditActive()) {
        adoptToolObjectAsCrop(obj);
        return;
    }
    if (axisLock >= 0) {
        axisLock = -1;
        scheduleRepaint();
    }
    addSelectionToContainer(obj, false);
    if (auto *scene = qobject_cast<SceneObject *>(obj)) {
        const QString message = objectTypeFilterMessage(scene);
        if (!message.isEmpty())
            emit newObjectFilteredByObjectType(message);
    }
    if (ViewProvider *provider = viewProviderFor(obj)) {
        setSelectedObjects({obj});
        auto *text = qobject_cast<TextViewProvider *>(provider);
        if (text && isVisible() && !redirectsTextToTagEditor(obj)) {
            text->beginEditing();
            emit textEditingStarted(text);
        }
    }
    scheduleRepaint();
}

void Canvas2DView::notifyToolSelection()
{
    if (activeTool)
        activeTool->selectionChanged(directlySelectedObjects());
}

void Canvas2DView::notifyToolObjectAboutToBeRemoved(DocumentObject *object)
{
    if (activeTool)
        activeTool->objectAboutToBeRemoved(object);
}

void Canvas2DView::notifyToolObjectRemoved(const UniqueId &id)
{
    if (activeTool)
        activeTool->objectRemoved(id);
}

// ---- Readout, cursor and warning

void Canvas2DView::updateMoveReadout()
{
    const QString text = activeTool ? activeTool->readoutText() : QString();
    if (!activeTool || (qobject_cast<TransformTool *>(activeTool) && sheetMode) || text.isEmpty()) {
        if (moveReadout)
            moveReadout->hide();
        return;
    }
    if (!moveReadout) {
        moveReadout = new QLabel(overlayHost ? overlayHost : this);
        moveReadout->setObjectName(QStringLiteral("vorn-move-readout"));
        moveReadout->setAttribute(Qt::WA_TransparentForMouseEvents);
        moveReadout->setFocusPolicy(Qt::NoFocus);
        // Over the canvas's GPU window only a native window shows.
        if (!overlayHost)
            moveReadout->setAttribute(Qt::WA_NativeWindow);
    }
    const bool emphasised = activeTool->typedEntryActive || !activeTool->typedText.isEmpty();
    const QVariant shown = moveReadout->property("vornTypedEmphasis");
    if (!(shown.isValid() && shown.toBool() == emphasised && !moveReadout->styleSheet().isEmpty())) {
        moveReadout->setProperty("vornTypedEmphasis", emphasised);
        moveReadout->setStyleSheet(canvasReadoutStyle(emphasised));
    }
    moveReadout->setText(text);
    moveReadout->adjustSize();
    const QPointF at = camera.worldToScreen(activeTool->readoutPosition());
    QPoint pixel(int(std::lround(at.x())), int(std::lround(at.y())));
    if (moveReadout->parentWidget() != this)
        pixel = mapTo(moveReadout->parentWidget(), pixel);
    moveReadout->move(pixel);
    moveReadout->show();
    moveReadout->raise();
}

void Canvas2DView::updateToolCursor()
{
    if (activeTool) {
        if (const std::optional<QCursor> cursor = activeTool->cursor()) {
            setCursor(*cursor);
            renderSurface->setCursor(*cursor);
            return;
        }
    }
    if (qobject_cast<TransformTool *>(activeTool) && !canvasToolIsSelect()) {
        const QString path = activeTool->currentIconPath();
        QPixmap pixmap = path.isEmpty() ? QPixmap() : themedSvgIcon(path, canvasPaletteRole(6), 32).pixmap(32, 32);
        if (!pixmap.isNull()) {
            if (activeTool->showsCopyCursor()) {
                QPainter painter(&pixmap);
                painter.setRenderHint(QPainter::Antialiasing);
                const int w = pixmap.width();
                const int h = pixmap.height();
                painter.setPen(QPen(Qt::white, 4));
                painter.drawLine(QPointF(w - 7, h - 12), QPointF(w - 7, h - 2));
                painter.drawLine(QPointF(w - 12, h - 7), QPointF(w - 2, h - 7));
                painter.setPen(QPen(Qt::black, 2));
                painter.drawLine(QPointF(w - 7, h - 11), QPointF(w - 7, h - 3));
                painter.drawLine(QPointF(w - 11, h - 7), QPointF(w - 3, h - 7));
            }
            const QCursor cursor(pixmap, 16, 16);
            setCursor(cursor);
            renderSurface->setCursor(cursor);
            return;
        }
    }
    unsetCursor();
    renderSurface->unsetCursor();
}

void Canvas2DView::updateToolWarning()
{
    QString warning = activeTool ? activeTool->warningForView(camera.zoom, size()) : QString();
    if (sheetMode && document && cursorInside) {
        const UniqueId hit = pickObjectAt(camera.screenToWorld(lastCursorPixel));
        DocumentObject *object = hit.isNull() ? nullptr : document->findObject(hit);
        if (qobject_cast<Viewport *>(object) && viewportOutOfDate(object))
            warning = tr("Viewport is out of date — move away and back, or wait for its source render to finish.");
    }
    if (warning == toolWarning)
        return;
    toolWarning = warning;
    emit toolWarningChanged(warning);
}

void Canvas2DView::setNumberingPreview(const QList<DocumentObject *> &objects)
{
    QList<UniqueId> ids;
    for (DocumentObject *object : objects) {
        if (object)
            ids.append(object->id());
    }
    if (ids == numberingPreviewIds)
        return;
    numberingPreviewIds = ids;
    scheduleRepaint();
    emit numberingPreviewChanged();
}

// ---- Hints

InputHints Canvas2DView::currentInputHints() const
{
    const qint32 held = qint32(QGuiApplication::queryKeyboardModifiers().toInt());
    InputHints hints = activeTool ? activeTool->inputHints() : InputHints();
    const bool toolIdle = !activeTool || (isSelectToolActive() && !selectToolBusy());
    if (toolIdle && !marqueeActive && !viewPanActive) {
        inputBindings.appendHint(hints, ActionSelect, false);
        inputBindings.appendHint(hints, selectedIds.isEmpty() ? ActionBoxSelect : ActionMove, false);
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

// ---- Alt for transform tools

bool Canvas2DView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt && document && isVisible()
        && qobject_cast<TransformTool *>(activeTool)) {
        const bool over = rect().contains(mapFromGlobal(QCursor::pos()));
        if (over || hasFocus() || (renderSurface && renderSurface->isActive())) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (type == QEvent::KeyPress)
                activeTool->keyPressEvent(key, document);
            else
                activeTool->keyReleaseEvent(key, document);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Vorn
