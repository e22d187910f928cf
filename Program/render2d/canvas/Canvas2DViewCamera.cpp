#include "render2d/canvas/Canvas2DView.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"

namespace Vorn {

void Canvas2DView::zoomToRect(const QRectF &rect, double margin)
{
    if (!(rect.width() > 0.0) || !(rect.height() > 0.0))
        return;
    camera.fitRect(rect, margin);
    emit viewTransformChanged();
    scheduleRepaint();
}

void Canvas2DView::setView(const QPointF &centre, double zoom, double rotation)
{
    initialFitDone = true;
    camera.center = Camera2D::clampWorldPoint(centre);
    camera.setZoom(zoom);
    camera.rotation = rotation;
    emit viewTransformChanged();
    scheduleRepaint();
}

QRectF Canvas2DView::contentBounds() const
{
    QRectF bounds(0, 0, 0, 0);
    if (!document)
        return bounds;
    for (auto it = providers.constBegin(); it != providers.constEnd(); ++it) {
        auto *scene = qobject_cast<SceneObject *>(document->findObject(it.key()));
        if (!scene || !(objectCategoryOpacity(scene) > 0.0))
            continue;
        const QRectF b = scene->boundingRect();
        if (!(b.width() > 0.0) && !(b.height() > 0.0))
            continue;
        uniteBounds(bounds, b);
    }
    return bounds;
}

namespace {

bool cameraFit(Canvas2DView *view, const QRectF &rect)
{
    if (rect.width() == 0.0 && rect.height() == 0.0)
        return false;
    view->camera.fitRect(rect, 0.02);
    emit view->viewTransformChanged();
    view->scheduleRepaint();
    return true;
}

} // namespace

bool Canvas2DView::zoomToExtents()
{
    return cameraFit(this, contentBounds());
}

bool Canvas2DView::zoomToSelection()
{
    return cameraFit(this, selectedObjectsBounds());
}

bool Canvas2DView::zoomToPaper()
{
    const QRectF area = paperRect();
    if (!paper || !(area.width() > 0.0) || !(area.height() > 0.0))
        return false;
    return cameraFit(this, area);
}

QList<QPointF> Canvas2DView::densestCells(int n) const
{
    return renderer.spatialIndex().densestCells(n);
}

void Canvas2DView::setTileDebugEnabled(bool on)
{
    if (on == tileDebugEnabled)
        return;
    tileDebugEnabled = on;
    if (on)
        renderer.tileDebugEnabled = true;
    else
        tileFlashes.clear();
    scheduleRepaint();
}

void Canvas2DView::beginGuideDrag(int orientation)
{
    if (!sheetMode)
        return;
    guideDragActive = true;
    guideDragOrientation = orientation;
    emit overlayChanged();
}

void Canvas2DView::updateGuideDrag(const QPoint &globalPos)
{
    if (!guideDragActive)
        return;
    QWidget *host = overlayHost ? overlayHost : this;
    const QPointF world = camera.screenToWorld(QPointF(host->mapFromGlobal(globalPos)));
    guideDragPosition = guideDragOrientation == 1 ? world.y() : world.x();
    scheduleRepaint();
    emit overlayChanged();
}

void Canvas2DView::endGuideDrag(const QPoint &globalPos)
{
    if (!guideDragActive)
        return;
    guideDragActive = false;
    QWidget *host = overlayHost ? overlayHost : this;
    const QPoint local = host->mapFromGlobal(globalPos);
    if (host->rect().contains(local)) {
        const QPointF world = camera.screenToWorld(QPointF(local));
        guides.append(RulerGuide{guideDragOrientation, guideDragOrientation == 1 ? world.y() : world.x()});
    }
    scheduleRepaint();
    emit overlayChanged();
}

} // namespace Vorn
