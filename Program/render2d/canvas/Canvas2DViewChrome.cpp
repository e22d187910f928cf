#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/CanvasChromeShapes.h"
#include "render2d/canvas/CanvasPalette.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneUnits.h"

#include <QElapsedTimer>

#include <cmath>

namespace Vorn {

double Canvas2DView::pixels(double n) const
{
    const double zoom = camera.zoom > 1e-9 ? camera.zoom : 1e-9;
    return n / zoom;
}

ChromeShapeList Canvas2DView::buildGridShapes() const
{
    ChromeShapeList shapes;
    const QRectF r = camera.visibleWorldRect();
    if (!gridVisible || !(camera.zoom > 0.0) || !(r.width() > 0.0) || !(r.height() > 0.0))
        return shapes;
    const double major = SceneUnits::pickDisplayUnit(1.0 / camera.zoom, 60, SceneUnits::instance().unit());
    const double minor = major / 5.0;
    if (!(minor > 0.0))
        return shapes;
    const double fade = std::clamp((camera.zoom * minor - 4.0) * 0.125, 0.0, 1.0);
    const QColor base = canvasPaletteRole(3);
    QColor majorColour = base;
    majorColour.setAlpha(70);
    QColor minorColour = base;
    minorColour.setAlpha(int(std::round(30.0 * fade)));
    const auto lines = [&](double from, double to, bool vertical) {
        const qint64 first = qint64(std::floor(from / minor));
        const qint64 last = qint64(std::ceil(to / minor));
        for (qint64 i = first; i <= last; ++i) {
            const bool isMajor = i % 5 == 0;
            if (!isMajor && minorColour.alpha() == 0)
                continue;
            const double at = double(i) * minor;
            const QPainterPath path = vertical ? chromeSegment(QPointF(at, r.top()), QPointF(at, r.bottom()))
                                               : chromeSegment(QPointF(r.left(), at), QPointF(r.right(), at));
            shapes.append(chromeStroke(path, isMajor ? majorColour : minorColour, 1.0));
        }
    };
    lines(r.left(), r.right(), true);
    lines(r.top(), r.bottom(), false);
    if (r.top() <= 0.0 && 0.0 <= r.bottom())
        shapes.append(chromeStroke(chromeSegment(QPointF(r.left(), 0), QPointF(r.right(), 0)), QColor(230, 80, 80), 1.25));
    if (r.left() <= 0.0 && 0.0 <= r.right())
        shapes.append(chromeStroke(chromeSegment(QPointF(0, r.top()), QPointF(0, r.bottom())), QColor(90, 200, 110), 1.25));
    return shapes;
}

ChromeShapeList Canvas2DView::buildOverlayShapes()
{
    QElapsedTimer timer;
    if (traceInteract)
        timer.start();
    ChromeShapeList shapes;
    appendToolChrome(shapes);

    // Drag ghost.
    if (dragGhostActive) {
        for (const SymbolOutlineShape &ghost : std::as_const(dragGhostShapes)) {
            const QPainterPath path = ghost.path.translated(dragGhostPosition);
            if (ghost.hasFill && ghost.fillColor.isValid())
                shapes.append(chromeFill(path, ghost.fillColor, 0.3));
            if (ghost.strokeColor.isValid()) {
                QColor c = ghost.strokeColor;
                c.setAlphaF(c.alphaF() * 0.3f);
                shapes.append(chromeStroke(path, c, ghost.strokeWidth > 0.0 ? 1.5 : 1.0));
            }
        }
    }

    // Rubber band.
    if (marqueeActive) {
        const QRectF band = QRectF(marqueeStart, marqueeEnd).normalized();
        const bool crossing = camera.worldToScreen(marqueeStart).x() > camera.worldToScreen(marqueeEnd).x();
        const QColor colour = crossing ? QColor(70, 200, 90) : QColor(70, 130, 255);
        QPainterPath path;
        path.addRect(band);
        shapes.append(chromeFill(path, colour, 0.12));
        shapes.append(chromeStroke(path, colour, 1.0, crossing ? 1 : 0));
    }

    // Ruler guides.
    if (sheetMode && guidesVisible) {
        for (const RulerGuide &guide : std::as_const(guides))
            appendGuideLine(shapes, guide);
        if (guideDragActive)
            appendGuideLine(shapes, RulerGuide{guideDragOrientation, guideDragPosition});
    }

    // Snap marker and inference lines.
    if (snapMarkerVisible)
        appendSnapMarker(shapes);

    // Acquired and reference markers.
    for (const AcquiredPoint &point : snapSettings.acquired.points())
        appendInferenceMarker(shapes, point.position);
    QPointF anchor;
    if (snapSettings.hasReference)
        appendInferenceMarker(shapes, snapSettings.reference);
    else if (axisLock >= 0 && toolAnchor(&anchor))
        appendInferenceMarker(shapes, anchor);

    appendKeyPointGrips(shapes);
    appendGradientHandles(shapes);
    appendNumberingRoute(shapes);
    appendTransformPreviews(shapes);
    appendTileDebug(shapes);

    if (traceInteract)
        recordInteractTiming(overlayTraceCount, overlayTraceTotalMs, overlayTraceMaxMs, QStringLiteral("overlay"),
                             double(timer.nsecsElapsed()) / 1e6);
    return shapes;
}

void Canvas2DView::appendGuideLine(ChromeShapeList &shapes, const RulerGuide &guide) const
{
    const QRectF r = camera.visibleWorldRect();
    const QPainterPath path = guide.orientation == 1
                                  ? chromeSegment(QPointF(r.left(), guide.position), QPointF(r.right(), guide.position))
                                  : chromeSegment(QPointF(guide.position, r.top()), QPointF(guide.position, r.bottom()));
    shapes.append(chromeStroke(path, QColor(200, 0, 255), 1.0));
}

void Canvas2DView::appendSnapMarker(ChromeShapeList &shapes) const
{
    const QPointF p = currentSnap.point;
    const double s = pixels(7.0);
    QPainterPath marker;
    switch (currentSnap.kind) {
    case SnapKind::Endpoint:
        marker.addRect(QRectF(p - QPointF(s, s), p + QPointF(s, s)));
        break;
    case SnapKind::Midpoint:
        marker.moveTo(p.x(), p.y() - s);
        marker.lineTo(p.x() + s, p.y() + s);
        marker.lineTo(p.x() - s, p.y() + s);
        marker.closeSubpath();
        break;
    case SnapKind::Centre:
        marker.addEllipse(p, s, s);
        break;
    case SnapKind::Intersection:
    case SnapKind::AxisCrossing:
    case SnapKind::AxisIntersection:
        marker.moveTo(p - QPointF(s, s));
        marker.lineTo(p + QPointF(s, s));
        marker.moveTo(p.x() - s, p.y() + s);
        marker.lineTo(p.x() + s, p.y() - s);
        break;
    default:
        marker.moveTo(p.x(), p.y() - s);
        marker.lineTo(p.x() + s, p.y());
        marker.lineTo(p.x(), p.y() + s);
        marker.lineTo(p.x() - s, p.y());
        marker.closeSubpath();
        break;
    }
    shapes.append(chromeStroke(marker, kChromeSnapOrange, 1.5));
    if (currentSnap.kind == SnapKind::AxisExtension || currentSnap.kind == SnapKind::AxisCrossing
        || currentSnap.kind == SnapKind::AxisIntersection)
        appendInferenceLine(shapes, currentSnap.firstLine, currentSnap.firstOrigin);
    if (currentSnap.kind == SnapKind::AxisCrossing)
        appendInferenceLine(shapes, currentSnap.secondLine, currentSnap.secondOrigin);
}

void Canvas2DView::appendInferenceLine(ChromeShapeList &shapes, const std::pair<qint32, qint32> &line,
                                       const QPointF &origin) const
{
    const QRectF r = camera.visibleWorldRect();
    const double l = 2.0 * std::max(r.width(), r.height());
    const int d = line.second;
    QPainterPath path;
    switch (d) {
    case 0:
        path = chromeSegment(QPointF(r.left(), origin.y()), QPointF(r.right(), origin.y()));
        break;
    case 1:
        path = chromeSegment(QPointF(origin.x(), r.top()), QPointF(origin.x(), r.bottom()));
        break;
    case 2:
        path = chromeSegment(origin - QPointF(l, l), origin + QPointF(l, l));
        break;
    case 3:
        path = chromeSegment(QPointF(origin.x() - l, origin.y() + l), QPointF(origin.x() + l, origin.y() - l));
        break;
    default:
        return;
    }
    if (axisLock >= 0 && d == axisLock)
        shapes.append(chromeStroke(path, d == 0 ? QColor(230, 80, 80) : QColor(90, 200, 110), 1.25, 1));
    else
        shapes.append(chromeStroke(path, kChromeSnapOrange, 0.75, 1));
}

void Canvas2DView::appendInferenceMarker(ChromeShapeList &shapes, const QPointF &q) const
{
    const double s = pixels(5.0);
    QPainterPath path;
    path.moveTo(q - QPointF(s, s));
    path.lineTo(q + QPointF(s, s));
    path.moveTo(q.x() - s, q.y() + s);
    path.lineTo(q.x() + s, q.y() - s);
    path.moveTo(q.x() - s, q.y());
    path.lineTo(q.x() + s, q.y());
    path.moveTo(q.x(), q.y() - s);
    path.lineTo(q.x(), q.y() + s);
    shapes.append(chromeStroke(path, kChromeSnapOrange, 1.0));
}

void Canvas2DView::appendKeyPointGrips(ChromeShapeList &shapes) const
{
    if (!document || !toolDrawsGrips() || selectedIds.isEmpty() || selectedIds.size() > 300)
        return;
    const QTransform transform = activeToolPreviewTransform();
    const double radius = pixels(3.0);
    const QColor accent = chromeAccent();
    for (const UniqueId &id : selectedIds) {
        auto *scene = qobject_cast<SceneObject *>(document->findObject(id));
        if (!scene)
            continue;
        for (const QPointF &point : scene->keyPoints()) {
            QPainterPath disc;
            disc.addEllipse(transform.map(point), radius, radius);
            shapes.append(chromeFill(disc, accent, 1.0));
        }
    }
}

void Canvas2DView::setGuidesVisible(bool visible)
{
    guidesVisible = visible;
    scheduleRepaint();
    emit overlayChanged();
}

} // namespace Vorn
