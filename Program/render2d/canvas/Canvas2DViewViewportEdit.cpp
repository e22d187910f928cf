#include "render2d/canvas/Canvas2DView.h"

#include "render2d/ObjectOutline.h"
#include "render2d/PlacementTransform2D.h"
#include "render2d/canvas/CanvasChromeShapes.h"
#include "render2d/canvas/ViewportViewProvider.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/Viewport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace Vorn {

namespace {

QString viewportHintSpan(const QString &text, bool emphasised)
{
    return QStringLiteral("<span style=\"%1\">%2</span>")
        .arg(emphasised ? QStringLiteral("color:#fff;font-weight:600;") : QStringLiteral("color:#aaa;"), text);
}

} // namespace

bool Canvas2DView::viewportCropEditActive() const
{
    return !cropEditViewportId.isNull();
}

bool Canvas2DView::viewportCameraEditActive() const
{
    return !cameraEditViewportId.isNull();
}

Viewport *Canvas2DView::cropEditViewport() const
{
    return document && !cropEditViewportId.isNull() ? qobject_cast<Viewport *>(document->findObject(cropEditViewportId))
                                                    : nullptr;
}

void Canvas2DView::refreshViewportProvider(Viewport *viewport)
{
    if (auto *provider = viewport ? qobject_cast<ViewportViewProvider *>(providers.value(viewport->id())) : nullptr)
        provider->refresh();
}

bool Canvas2DView::beginViewportCropEdit(Viewport *viewport)
{
    if (!sheetMode || !document || !viewport || !providers.contains(viewport->id()))
        return false;
    if (viewportCropEditActive())
        finishViewportCropEdit(false);
    viewport->beginCropEdit();
    cropEditViewportId = viewport->id();
    cropEditSourceScale = viewport->sourceScaleAttribute().get();
    cropEditSourceCenter = viewport->sourceCenterAttribute().get();
    cropEditSnapshotValid = true;
    const UniqueId id = viewport->id();
    cropEditConnections << connect(viewport, &Viewport::cropEditChanged, this, [this, id, viewport] {
        if (cropEditViewportId != id)
            return;
        refreshViewportProvider(viewport);
        requestRefresh();
        scheduleRepaint();
    }) << connect(viewport, &Viewport::cropEditRejected, this, &Canvas2DView::toolErrorRaised);
    setSelectedObjects({viewport});
    refreshViewportProvider(viewport);
    updateEditModeChrome();
    emit containerEditModeChanged();
    scheduleRepaint();
    return true;
}

void Canvas2DView::finishViewportCropEdit(bool commit)
{
    if (!viewportCropEditActive())
        return;
    QString refusal;
    if (Viewport *viewport = cropEditViewport()) {
        if (commit) {
            document->openTransaction(tr("Edit Viewport Crop"));
            if (viewport->finishCropEdit(true, &refusal)) {
                document->commitTransaction();
                refusal.clear();
            } else {
                document->abortTransaction();
                viewport->finishCropEdit(false, nullptr);
            }
        } else {
            viewport->finishCropEdit(false, nullptr);
        }
        refreshViewportProvider(viewport);
    }
    for (const QMetaObject::Connection &c : std::as_const(cropEditConnections))
        disconnect(c);
    cropEditConnections.clear();
    cropEditSnapshotValid = false;
    cropEditViewportId = UniqueId();
    updateEditModeChrome();
    emit containerEditModeChanged();
    if (!refusal.isEmpty())
        emit toolErrorRaised(refusal);
    scheduleRepaint();
}

void Canvas2DView::cancelViewportCropEdit()
{
    Viewport *viewport = cropEditViewport();
    if (viewport && cropEditSnapshotValid) {
        const glm::dvec3 centre = viewport->sourceCenterAttribute().get();
        if (viewport->sourceScaleAttribute().get() != cropEditSourceScale || centre != cropEditSourceCenter) {
            document->openTransaction(tr("Cancel Viewport View Edit"));
            viewport->sourceScaleAttribute().set(cropEditSourceScale);
            viewport->sourceCenterAttribute().set(cropEditSourceCenter);
            document->commitTransaction();
        }
    }
    finishViewportCropEdit(false);
}

void Canvas2DView::switchViewportEditKind()
{
    if (!document)
        return;
    if (viewportCameraEditActive()) {
        const UniqueId id = cameraEditViewportId;
        finishViewportCameraEdit(true);
        if (auto *viewport = qobject_cast<Viewport *>(document->findObject(id)))
            beginViewportCropEdit(viewport);
    } else if (viewportCropEditActive()) {
        const UniqueId id = cropEditViewportId;
        finishViewportCropEdit(true);
        if (auto *viewport = qobject_cast<Viewport *>(document->findObject(id)))
            beginViewportCameraEdit(viewport);
    }
}

void Canvas2DView::selectEditedViewport()
{
    Viewport *viewport = cropEditViewport();
    if (viewport && !(selectedIds.size() == 1 && selectedIds.contains(viewport->id())))
        setSelectedObjects({viewport});
}

void Canvas2DView::updateViewportEditHint()
{
    if (!viewportCropEditActive() && !viewportCameraEditActive()) {
        if (viewportEditHintLabel)
            viewportEditHintLabel->hide();
        return;
    }
    if (!viewportEditHintLabel) {
        viewportEditHintLabel = new QLabel(overlayHost ? overlayHost : this);
        viewportEditHintLabel->setObjectName(QStringLiteral("vorn-viewport-edit-hint"));
        viewportEditHintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        viewportEditHintLabel->setAttribute(Qt::WA_StyledBackground);
        // Over the canvas's GPU window only a native window shows.
        if (!overlayHost)
            viewportEditHintLabel->setAttribute(Qt::WA_NativeWindow);
        viewportEditHintLabel->setTextFormat(Qt::RichText);
        viewportEditHintLabel->setStyleSheet(
            QStringLiteral("#vorn-viewport-edit-hint { background-color: rgba(40,40,40,220); color: #ccc; border: 1px "
                           "solid rgba(255,255,255,40); border-radius: 6px; padding: 4px 10px; }"));
    }
    QStringList hints;
    Viewport *viewport = cropEditViewport();
    if (viewportCameraEditActive()) {
        hints << viewportHintSpan(tr("Drag: orbit"), true) << viewportHintSpan(tr("Scroll: zoom"), true)
              << viewportHintSpan(tr("Crop button: reshape frame"), false)
              << viewportHintSpan(tr("Enter: apply"), false) << viewportHintSpan(tr("Esc: cancel"), false);
    } else if (viewport && viewport->isThreeD()) {
        hints << viewportHintSpan(tr("Drag handle or edge: reshape crop"), true)
              << viewportHintSpan(tr("Double-click edge: add point"), false)
              << viewportHintSpan(tr("Camera button: orbit view"), false)
              << viewportHintSpan(tr("Enter: apply"), false) << viewportHintSpan(tr("Esc: cancel"), false);
    } else {
        const bool alt = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
        hints << viewportHintSpan(tr("Drag handle or edge: reshape crop"), !alt)
              << viewportHintSpan(tr("Double-click edge: add point"), !alt)
              << viewportHintSpan(tr("Scroll: zoom"), alt) << viewportHintSpan(tr("Middle-drag: pan"), alt)
              << viewportHintSpan(tr("Enter: apply"), false) << viewportHintSpan(tr("Esc: cancel"), false);
    }
    viewportEditHintLabel->setText(
        hints.join(QStringLiteral("<span style=\"color:#666;\">&nbsp;&nbsp;\u2022&nbsp;&nbsp;</span>")));
    viewportEditHintLabel->adjustSize();
    viewportEditHintLabel->show();
    viewportEditHintLabel->raise();
    placeViewportEditHint();
}

void Canvas2DView::placeViewportEditHint()
{
    if (!viewportEditHintLabel || viewportEditHintLabel->isHidden())
        return;
    viewportEditHintLabel->adjustSize();
    QWidget *host = overlayHost ? overlayHost : this;
    const int y = editBanner && editBanner->isVisible() ? editBanner->y() + editBanner->height() + 6 : 12;
    viewportEditHintLabel->move((host->width() - viewportEditHintLabel->width()) / 2, y);
}

void Canvas2DView::placeEditOverlays()
{
    if (!editBanner || (containerEditStack.isEmpty() && !viewportCropEditActive() && !viewportCameraEditActive()))
        return;
    editBanner->adjustSize();
    QWidget *host = overlayHost ? overlayHost : this;
    editBanner->move((host->width() - editBanner->width()) / 2, 12);
    placeViewportEditHint();
}

void Canvas2DView::adoptToolObjectAsCrop(DocumentObject *object)
{
    Viewport *viewport = cropEditViewport();
    auto *shape = qobject_cast<SceneObject2D *>(object);
    bool accepted = false;
    if (viewport && shape && isClosedShapeObject(shape)) {
        const QTransform toLocal = worldTransform2D(shape) * worldTransform2D(viewport).inverted();
        const QList<QPolygonF> polygons = toLocal.map(objectOutlinePath(shape)).toSubpathPolygons();
        if (polygons.size() == 1 && polygons.first().size() > 2) {
            QString reason;
            QList<QPointF> points(polygons.first().begin(), polygons.first().end());
            accepted = viewport->applyCropShape(1, points, &reason);
            if (!accepted && !reason.isEmpty())
                emit toolErrorRaised(reason);
        }
    }
    if (!accepted)
        emit toolErrorRaised(tr("Viewport crop must be one closed, contiguous filled shape without holes."));
    removeToolObject(object);
    if (viewport)
        setSelectedObjects({viewport});
    scheduleRepaint();
}

void Canvas2DView::removeToolObject(DocumentObject *object)
{
    // The shape only carried the crop: it leaves the drawing within the step
    // that inserted it, so no undo step brings it back.
    const UniqueId id = object->id();
    if (!document->reopenLastTransaction())
        document->openTransaction(tr("Delete Objects"));
    document->removeObject(id);
    document->commitTransaction();
}

void Canvas2DView::appendCropChrome(ChromeShapeList &shapes) const
{
    const Viewport *viewport = cropEditViewport();
    if (!viewport)
        return;
    const QList<QPointF> outline = viewport->cropOutline();
    if (outline.isEmpty())
        return;
    const QTransform t = worldTransform2D(viewport);
    QPainterPath path;
    path.addPolygon(t.map(QPolygonF(outline)));
    path.closeSubpath();
    if (path.isEmpty())
        return;
    const QColor blue(75, 190, 255);
    QPainterPath box;
    box.addRect(path.boundingRect());
    shapes.append(chromeFill(box, QColor(25, 35, 50), 0.16));
    shapes.append(chromeStroke(path, blue, 2.0));
    const double h = std::max(1.0, pixels(4.0));
    for (const QPointF &p : outline) {
        const QPointF q = t.map(p);
        QPainterPath square;
        square.addRect(QRectF(q.x() - h, q.y() - h, 2 * h, 2 * h));
        ChromeShape handle = chromeFill(square, blue, 0.9);
        handle.width = 1.0;
        shapes.append(handle);
    }
}

} // namespace Vorn
