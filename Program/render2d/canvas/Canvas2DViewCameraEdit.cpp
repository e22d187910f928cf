// Canvas2DView: the camera edit of a 3D sheet viewport. An interactive 3D
// view made by the 3D source is laid over the viewport on the sheet; every
// camera the user orbits there is written into the viewport inside one open
// step, so the whole edit is one undo step when kept and leaves nothing when
// dropped.

#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/ViewportViewProvider.h"
#include "render2d/canvas/Viewport3DRenderSource.h"
#include "scene/data/Document.h"
#include "scene/data/Viewport.h"

#include <QPolygon>
#include <QRegion>

#include <cmath>

namespace Vorn {

bool Canvas2DView::beginViewportCameraEdit(Viewport *viewport)
{
    if (!sheetMode || !document || !viewport || !providers.contains(viewport->id()))
        return false;
    if (!viewport->isThreeD())
        return beginViewportCropEdit(viewport);
    finishViewportCropEdit(false);
    finishViewportCameraEdit(false);
    document->openTransaction(tr("Edit Viewport Camera"));
    cameraEditTransactionOpen = true;
    cameraEditViewportId = viewport->id();
    ViewportCameraEditHooks hooks;
    hooks.edited = [this](double yaw, double pitch, double dist, const glm::dvec3 &target, bool ortho) {
        applyEditedCamera(yaw, pitch, dist, target, ortho);
    };
    hooks.done = [this] { finishViewportCameraEdit(true); };
    hooks.escape = [this] { finishViewportCameraEdit(false); };
    QWidget *editor = viewport3DSource
        ? viewport3DSource->createCameraEditor(viewport, this, viewportRenderHost ? viewportRenderHost : this, hooks)
        : nullptr;
    if (!editor) {
        document->abortTransaction();
        cameraEditTransactionOpen = false;
        cameraEditViewportId = UniqueId();
        return false;
    }
    cameraEditor = editor;
    cameraEditConnections << connect(viewport, &DocumentObject::objectChanged, this,
                                     &Canvas2DView::placeViewportCameraEditor)
                          << connect(this, &Canvas2DView::viewTransformChanged, this,
                                     &Canvas2DView::placeViewportCameraEditor);
    setSelectedObjects({viewport});
    editor->show();
    placeViewportCameraEditor();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    updateEditModeChrome();
    emit containerEditModeChanged();
    scheduleRepaint();
    return true;
}

void Canvas2DView::applyEditedCamera(double yawDeg, double pitchDeg, double dist, const glm::dvec3 &target, bool ortho)
{
    if (!viewportCameraEditActive() || !cameraEditTransactionOpen || !document)
        return;
    auto *viewport = qobject_cast<Viewport *>(document->findObject(cameraEditViewportId));
    if (!viewport)
        return;
    // A camera the editor cannot have meant is not written.
    if (!std::isfinite(yawDeg) || !std::isfinite(pitchDeg) || !std::isfinite(dist) || !std::isfinite(target.x)
        || !std::isfinite(target.y) || !std::isfinite(target.z))
        return;
    viewport->cameraYawAttribute().set(yawDeg);
    viewport->cameraPitchAttribute().set(pitchDeg);
    viewport->cameraDistanceAttribute().set(dist);
    viewport->cameraTargetAttribute().set(target);
    viewport->projectionAttribute().set(ortho ? QStringLiteral("orthographic") : QStringLiteral("perspective"));
    viewport->cameraRevisionAttribute().set(viewport->cameraRevisionAttribute().get() + 1);
    requestRefresh();
    if (auto *provider = qobject_cast<ViewportViewProvider *>(providers.value(viewport->id())))
        provider->invalidateRender();
    placeViewportCameraEditor();
}

void Canvas2DView::finishViewportCameraEdit(bool commit)
{
    if (!viewportCameraEditActive() && !cameraEditTransactionOpen)
        return;
    for (const QMetaObject::Connection &c : std::as_const(cameraEditConnections))
        disconnect(c);
    cameraEditConnections.clear();
    if (QWidget *editor = cameraEditor) {
        editor->setProperty("cameraEditMode", false);
        editor->hide();
        editor->deleteLater();
        cameraEditor = nullptr;
    }
    if (cameraEditTransactionOpen && document) {
        if (commit)
            document->commitTransaction();
        else
            document->abortTransaction();
    }
    cameraEditTransactionOpen = false;
    cameraEditViewportId = UniqueId();
    if (commit)
        requestRefresh();
    updateEditModeChrome();
    emit containerEditModeChanged();
    scheduleRepaint();
}

void Canvas2DView::placeViewportCameraEditor()
{
    QWidget *editor = cameraEditor;
    if (!editor || cameraEditViewportId.isNull() || !document)
        return;
    auto *viewport = qobject_cast<Viewport *>(document->findObject(cameraEditViewportId));
    if (!viewport)
        return;
    QList<QPointF> corners = viewport->cropPolygon();
    if (corners.size() < 3) {
        const QRectF f = viewport->frameRect();
        corners = {f.topLeft(), f.topRight(), f.bottomRight(), f.bottomLeft()};
    }
    QList<QPointF> mapped;
    QRectF bounds;
    for (const QPointF &corner : std::as_const(corners)) {
        const QPointF p = camera.worldToScreen(viewport->mapToScene(corner));
        mapped.append(p);
        const QRectF dot(p, QSizeF(1.0, 1.0));
        bounds = bounds.isNull() ? dot : bounds.united(dot);
    }
    if (!(bounds.width() > 0.0 && bounds.height() > 0.0))
        return;
    const QRect area = bounds.adjusted(-1.0, -1.0, 1.0, 1.0).toAlignedRect().intersected(QRect(0, 0, width(), height()));
    if (area.width() < 2 || area.height() < 2)
        return;
    editor->setGeometry(area);
    QPolygon outline;
    for (const QPointF &p : std::as_const(mapped))
        outline << QPoint(int(std::round(p.x() - area.left())), int(std::round(p.y() - area.top())));
    if (outline.size() < 3)
        editor->clearMask();
    else
        editor->setMask(QRegion(outline));
    editor->raise();
}

} // namespace Vorn
