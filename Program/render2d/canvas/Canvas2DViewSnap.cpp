#include "render2d/canvas/Canvas2DView.h"

#include "scene/data/Document.h"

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
