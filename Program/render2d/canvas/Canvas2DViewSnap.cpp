#include "render2d/canvas/Canvas2DView.h"

#include "scene/data/Document.h"
#include "scene/data/Viewport.h"

#include <cmath>

#include <QElapsedTimer>
#include <QTimer>

namespace Vorn {

QPointF Canvas2DView::takeSnap(const SnapResult &result, const QPointF &point, bool updateMarker)
{
    if (!result.isNone()) {
        if (updateMarker) {
            currentSnap = result;
            snapMarkerVisible = true;
        }
        return result.point;
    }
    if (updateMarker && snapMarkerVisible) {
        snapMarkerVisible = false;
        scheduleRepaint();
    }
    return point;
}

QPointF Canvas2DView::resolveSnap(const QPointF &point, bool updateMarker, SnapEngine::SnapStats *stats,
                                  const QSet<UniqueId> *excludedIds)
{
    prepareToolForSnap(point);
    if (Viewport *viewport = viewportAt(point)) {
        SnapResult through;
        if (snapThroughViewport(viewport, point, stats, &through))
            return takeSnap(through, point, updateMarker);
    }
    const QRectF area = paperRect();
    const bool paperSearch = sheetMode && paper && area.width() > 0.0 && area.height() > 0.0;
    if (document && (paperSearch || snapSettings.enabled)) {
        QElapsedTimer timer;
        if (traceInteract)
            timer.start();
        const SnapResult result = SnapEngine::snap(snapSettings, &renderer, point, camera.zoom, 12,
                                                   paperSearch ? &area : nullptr, stats, 6.0, nullptr, gridVisible,
                                                   excludedIds);
        if (traceInteract)
            recordInteractTiming(snapTraceCount, snapTraceTotalMs, snapTraceMaxMs, QStringLiteral("snap"),
                                 double(timer.nsecsElapsed()) / 1e6);
        return takeSnap(result, point, updateMarker);
    }
    return takeSnap(SnapResult(), point, updateMarker);
}

bool Canvas2DView::snapThroughViewport(Viewport *viewport, const QPointF &point, SnapEngine::SnapStats *stats,
                                       SnapResult *result)
{
    // A viewport drawn as lines has its line art on the sheet, where the sheet
    // search finds it; a picture is snapped through in the model it shows.
    if (viewport->rendersAsLines() || !viewport->renderComplete || viewport->renderStale)
        return false;
    if (viewport->isThreeD())
        return snapThroughViewport3D(viewport, point, result);
    if (!viewportRenderHost)
        return false;
    Canvas2DView *host = viewportRenderHost;
    const double scale = std::max(viewport->sourceScaleAttribute().get(), 1.0);
    const QPointF model = viewport->sheetToModel(point);
    const QSet<UniqueId> only = viewport->completedScopeIds();
    const bool hostHad = host->snapSettings.hasReference;
    const QPointF hostReference = host->snapSettings.reference;
    const double hostStrength = host->snapSettings.referenceStrength;
    if (snapSettings.hasReference) {
        const QPointF r = viewport->sheetToModel(snapSettings.reference);
        const QPointF dx = viewport->sheetToModel(snapSettings.reference + QPointF(1, 0)) - r;
        const QPointF dy = viewport->sheetToModel(snapSettings.reference + QPointF(0, 1)) - r;
        const bool upright = dx.x() > 0.0 && dy.y() > 0.0 && std::abs(dx.y()) <= 1e-9 * dx.x()
                             && std::abs(dy.x()) <= 1e-9 * dy.y();
        host->snapSettings.hasReference = upright;
        if (upright) {
            host->snapSettings.reference = r;
            host->snapSettings.referenceStrength = snapSettings.referenceStrength;
        }
    } else {
        host->snapSettings.hasReference = false;
    }
    SnapResult found = SnapEngine::snap(host->snapSettings, &host->renderer, model, camera.zoom / scale, 12, nullptr,
                                        stats, 6.0, &only, false, nullptr);
    host->snapSettings.hasReference = hostHad;
    host->snapSettings.reference = hostReference;
    host->snapSettings.referenceStrength = hostStrength;
    if (found.isNone() || found.kind == SnapKind::AxisExtension || found.kind == SnapKind::AxisCrossing)
        return false;
    found.point = viewport->modelToSheet(found.point);
    found.firstOrigin = viewport->modelToSheet(found.firstOrigin);
    found.secondOrigin = viewport->modelToSheet(found.secondOrigin);
    const Renderable2D *own = renderer.getRenderable(viewport->id(), false);
    if (own && !own->path.isEmpty() && !own->path.contains(found.point))
        return false;
    *result = found;
    return true;
}

bool Canvas2DView::snapThroughViewport3D(Viewport *viewport, const QPointF &point, SnapResult *result) const
{
    // A 3D picture has no model plane to search; its visible objects carry the
    // points their bounds project to on the sheet, and the nearest one within
    // reach of the pointer is taken.
    const QPointF local = viewport->mapFromScene(point);
    const double reach = camera.zoom > 1e-9 ? 12.0 / camera.zoom : 1e10;
    double best = reach * reach;
    bool found = false;
    QPointF nearest;
    for (const Viewport::IndexEntry &entry : viewport->visibleObjectIndex()) {
        for (const QPointF &p : entry.footprint) {
            const double dx = p.x() - local.x(), dy = p.y() - local.y();
            const double d2 = dx * dx + dy * dy;
            if (d2 < best) {
                best = d2;
                nearest = p;
                found = true;
            }
        }
    }
    if (!found)
        return false;
    SnapResult taken;
    taken.kind = SnapKind::Endpoint;
    taken.point = viewport->mapToScene(nearest);
    *result = taken;
    return true;
}

QPointF Canvas2DView::resolveAxisSnap(const QPointF &point, bool updateMarker)
{
    if (document && snapSettings.enabled) {
        const SnapResult result = SnapEngine::snapToAxisExtensions(snapSettings, point, camera.zoom, 12);
        return takeSnap(result, point, updateMarker);
    }
    return takeSnap(SnapResult(), point, updateMarker);
}

QPointF Canvas2DView::constrainToAxis(const QPointF &point, bool updateMarker)
{
    QPointF anchor;
    if ((axisLock == 0 || axisLock == 1) && toolAnchor(&anchor)) {
        const QPointF constrained = axisLock == 1 ? QPointF(anchor.x(), point.y()) : QPointF(point.x(), anchor.y());
        if (updateMarker) {
            currentSnap = SnapResult();
            currentSnap.point = constrained;
            currentSnap.kind = SnapKind::AxisExtension;
            currentSnap.firstLine = {-1, axisLock};
            currentSnap.firstOrigin = anchor;
            snapMarkerVisible = true;
        }
        return constrained;
    }
    axisLock = -1;
    return point;
}

void Canvas2DView::trackHoverDwell(const QPoint &pixel, const SnapResult &snap)
{
    if (!acquireCandidate.isNone() && std::abs(acquireCandidate.point.x() - snap.point.x()) <= 1e-9
        && std::abs(acquireCandidate.point.y() - snap.point.y()) <= 1e-9) {
        const QPoint d = pixel - acquireCandidatePixel;
        if (d.x() * d.x() + d.y() * d.y() <= 9)
            return;
    }
    acquireCandidate = snap;
    acquireCandidatePixel = pixel;
    acquireDwellTimer->start();
}

void Canvas2DView::cancelHoverDwell()
{
    acquireDwellTimer->stop();
    acquireCandidate = SnapResult();
}

void Canvas2DView::onAcquireDwellTimeout()
{
    if (acquireCandidate.isNone())
        return;
    double strength = snapSettings.onLineStrength;
    switch (acquireCandidate.kind) {
    case SnapKind::Endpoint:
    case SnapKind::Centre:
        strength = snapSettings.endpointStrength;
        break;
    case SnapKind::Midpoint:
        strength = snapSettings.midpointStrength;
        break;
    case SnapKind::Intersection:
        strength = snapSettings.intersectionStrength;
        break;
    default:
        break;
    }
    snapSettings.acquired.acquire(
        AcquiredPoint{acquireCandidate.point, strength, acquireCandidate.firstObjectId, acquireCandidate.secondObjectId});
    syncAcquiredPointConnections();
    acquireCandidate = SnapResult();
    scheduleRepaint();
}

void Canvas2DView::syncAcquiredPointConnections()
{
    QSet<UniqueId> wanted;
    for (const AcquiredPoint &point : snapSettings.acquired.points()) {
        if (!point.firstObjectId.isNull())
            wanted.insert(point.firstObjectId);
        if (!point.secondObjectId.isNull())
            wanted.insert(point.secondObjectId);
    }
    for (auto it = acquiredConnections.begin(); it != acquiredConnections.end();) {
        if (wanted.contains(it.key())) {
            ++it;
        } else {
            disconnect(it.value());
            it = acquiredConnections.erase(it);
        }
    }
    if (!document)
        return;
    for (const UniqueId &id : std::as_const(wanted)) {
        if (acquiredConnections.contains(id))
            continue;
        if (DocumentObject *object = document->findObject(id)) {
            acquiredConnections.insert(
                id, connect(object, &DocumentObject::objectChanged, this, [this, id] { dropAcquiredPointsOf(id); }));
        }
    }
}

namespace {

bool snapMarkerIsInference(SnapKind kind)
{
    return kind == SnapKind::AxisExtension || kind == SnapKind::AxisCrossing || kind == SnapKind::AxisIntersection;
}

} // namespace

void Canvas2DView::dropAcquiredPointsOf(const UniqueId &id)
{
    if (!snapSettings.acquired.removeObject(id))
        return;
    syncAcquiredPointConnections();
    if (snapMarkerVisible && snapMarkerIsInference(currentSnap.kind))
        snapMarkerVisible = false;
    scheduleRepaint();
}

void Canvas2DView::clearAcquiredPoints()
{
    snapSettings.acquired.clear();
    for (const QMetaObject::Connection &c : std::as_const(acquiredConnections))
        disconnect(c);
    acquiredConnections.clear();
    if (acquireDwellTimer)
        acquireDwellTimer->stop();
    acquireCandidate = SnapResult();
    if (snapMarkerVisible && snapMarkerIsInference(currentSnap.kind))
        snapMarkerVisible = false;
    scheduleRepaint();
}

} // namespace Vorn
