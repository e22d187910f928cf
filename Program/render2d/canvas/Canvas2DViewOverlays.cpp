#include "render2d/canvas/Canvas2DView.h"

#include "render2d/FillGradient.h"
#include "render2d/RenderDiagnostics.h"
#include "render2d/canvas/CanvasChromeShapes.h"
#include "render2d/canvas/CanvasPalette.h"
#include "render2d/canvas/PaperworkTypes.h"
#include "scene/data/Asset.h"
#include "scene/data/DataTagQueries.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/Viewport.h"
#include "tools/ChordSnapProvider.h"
#include "tools/Tool.h"
#include "tools/rigging/DataTagsTool.h"
#include "tools/rigging/DataTagsToolNotifier.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

QPainterPath overlayCircle(const QPointF &centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// overlayGradientColour: the gradient's colour at t along its stops.
QColor overlayGradientColour(const QGradientStops &stops, double t)
{
    if (t <= stops.first().first)
        return stops.first().second;
    if (t >= stops.last().first)
        return stops.last().second;
    for (int i = 1; i < stops.size(); ++i) {
        if (t > stops[i].first)
            continue;
        const double p0 = stops[i - 1].first;
        const double span = stops[i].first - p0;
        const double f = span <= 1e-9 ? 0.0 : (t - p0) / span;
        const QColor a = stops[i - 1].second;
        const QColor b = stops[i].second;
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f), float(a.greenF() + (b.greenF() - a.greenF()) * f),
                                float(a.blueF() + (b.blueF() - a.blueF()) * f), 1.0f);
    }
    return stops.last().second;
}

} // namespace

void Canvas2DView::appendToolTargetChrome(ChromeShapeList &shapes)
{
    appendChordSnap(shapes);
    appendDataTagTargets(shapes);
}

void Canvas2DView::appendChordSnap(ChromeShapeList &shapes) const
{
    auto *provider = dynamic_cast<ChordSnapProvider *>(activeTool);
    if (!provider)
        return;
    const std::optional<RigChordHit> &state = provider->chordSnapState();
    if (!state || !state->valid)
        return;
    const QColor blue(0, 174, 255);
    if (state->footprint.size() >= 3) {
        QPainterPath polygon;
        polygon.addPolygon(QPolygonF(state->footprint));
        polygon.closeSubpath();
        shapes.append(chromeFill(polygon, blue, 0.2));
        shapes.append(chromeStroke(polygon, blue, 2.5));
    }
    shapes.append(chromeStroke(chromeSegment(state->segmentStart, state->segmentEnd), kChromeSnapOrange, 3.0));
    const QPointF point(state->worldPoint.x, state->worldPoint.y);
    const double r = std::max(pixels(8.0), 1.5 * state->radius);
    shapes.append(chromeFill(overlayCircle(point, r), kChromeSnapOrange, 0.35));
    shapes.append(chromeStroke(overlayCircle(point, r), kChromeSnapOrange, 2.0));
}

void Canvas2DView::appendDataTagTargets(ChromeShapeList &shapes)
{
    auto *tags = qobject_cast<DataTagsTool *>(activeTool);
    if (!tags || !document)
        return;
    const UniqueId styleId = DataTagsToolNotifier::activeStyleId();
    auto *style = styleId.isNull() ? nullptr : qobject_cast<Asset *>(document->findObject(styleId));
    if (!isDataTagStyle(style))
        return;
    const QRectF visible = camera.visibleWorldRect();
    DataTagTargetCache &cache = dataTagTargetCache;
    const bool reusable = !cache.dirty && cache.styleId == styleId && cache.covered.contains(visible)
                          && cache.age.isValid() && cache.age.elapsed() <= 750;
    if (!reusable)
        rebuildDataTagTargets(style, visible);

    const QColor tint = canvasPaletteRole(9);
    QColor outline = tint;
    if (!cache.path.isEmpty()) {
        outline.setAlpha(110);
        shapes.append(chromeFill(cache.path, tint, 0.12));
        shapes.append(chromeStroke(cache.path, outline, 1.0));
    }
    const bool placing = tags->waitingForSecondClick();
    const UniqueId targetId = placing ? tags->pickedTargetId() : tags->hoveredTargetId();
    Viewport *viewport = placing ? tags->pickedViewport() : tags->hoveredViewport();
    DocumentObject *target = targetId.isNull() ? nullptr : document->findObject(targetId);
    const QRectF bounds = dataTagTargetBounds(target, viewport);
    if (!(bounds.width() > 0.0 && bounds.height() > 0.0))
        return;
    QPainterPath box;
    box.addRect(bounds);
    outline.setAlpha(255);
    shapes.append(chromeFill(box, tint, 0.35));
    shapes.append(chromeStroke(box, outline, 2.5));
}

void Canvas2DView::rebuildDataTagTargets(const Asset *style, const QRectF &visible)
{
    const QRectF query = visible.adjusted(-visible.width() / 2.0, -visible.height() / 2.0, visible.width() / 2.0,
                                          visible.height() / 2.0);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    int count = 0;
    const auto offer = [&](DocumentObject *object, Viewport *viewport) {
        if (count >= 4000 || !object || isPaperworkTypeName(object->typeName()) || !tagStyleAppliesTo(style, object))
            return;
        const QRectF bounds = dataTagTargetBounds(object, viewport);
        if (bounds.width() > 0.0 && bounds.height() > 0.0 && bounds.intersects(query)) {
            path.addRect(bounds);
            ++count;
        }
    };
    if (sheetMode) {
        refreshViewportIdCache();
        for (const UniqueId &id : std::as_const(viewportIdCache)) {
            auto *viewport = qobject_cast<Viewport *>(document->findObject(id));
            const auto found = viewport ? renderer.renderables.find(id) : renderer.renderables.end();
            if (found == renderer.renderables.end() || !found->second->visible
                || !found->second->bounds.intersects(query))
                continue;
            for (const Viewport::IndexEntry &entry : viewport->visibleObjectIndex())
                offer(document->findObject(entry.objectId), viewport);
        }
    } else {
        QSet<UniqueId> offered;
        for (const UniqueId &id : renderer.spatialIndex().queryRect(query)) {
            DocumentObject *object = document->findObject(id);
            DocumentObject *target = object ? pickTarget(object) : nullptr;
            if (target && !offered.contains(target->id())) {
                offered.insert(target->id());
                offer(target, nullptr);
            }
        }
    }
    DataTagTargetCache &cache = dataTagTargetCache;
    cache.path = path;
    cache.styleId = style->id();
    cache.covered = query;
    cache.count = count;
    cache.dirty = false;
    cache.age.start();
}

QRectF Canvas2DView::dataTagTargetBounds(DocumentObject *object, Viewport *viewport) const
{
    auto *scene = qobject_cast<SceneObject *>(object);
    if (!scene)
        return QRectF();
    QRectF box = scene->boundingRect().normalized();
    if (viewport) {
        // The projection is affine: the projected corners bound the projected points.
        const QPointF corners[4] = {viewport->modelToSheet(box.topLeft()), viewport->modelToSheet(box.topRight()),
                                    viewport->modelToSheet(box.bottomLeft()),
                                    viewport->modelToSheet(box.bottomRight())};
        double left = corners[0].x();
        double right = left;
        double top = corners[0].y();
        double bottom = top;
        for (const QPointF &c : corners) {
            left = std::min(left, c.x());
            right = std::max(right, c.x());
            top = std::min(top, c.y());
            bottom = std::max(bottom, c.y());
        }
        box = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    const double grow = pixels(3.0);
    return box.adjusted(-grow, -grow, grow, grow);
}

void Canvas2DView::appendGradientHandles(ChromeShapeList &shapes) const
{
    SceneObject2D *object = nullptr;
    FillGradient gradient;
    QPointF a;
    QPointF b;
    if (!gradientHandles(&object, &gradient, &a, &b))
        return;
    const QColor underlay(255, 255, 255, 220);
    if (gradient.type == 1)
        shapes.append(chromeStroke(overlayCircle(a, QLineF(a, b).length()), underlay, 1.0));
    shapes.append(chromeStroke(chromeSegment(a, b), underlay, 3.0));
    for (int k = 0; k < 24; ++k) {
        const QPointF from = a + (b - a) * (k / 24.0);
        const QPointF to = a + (b - a) * ((k + 1) / 24.0);
        shapes.append(chromeStroke(chromeSegment(from, to), overlayGradientColour(gradient.stops, (k + 0.5) / 24.0), 1.5));
    }
    const QColor handleColours[2] = {gradient.stops.first().second, gradient.stops.last().second};
    const QPointF handles[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        const QPainterPath disc = overlayCircle(handles[i], pixels(6.0));
        shapes.append(chromeFill(disc, handleColours[i], 1.0));
        shapes.append(chromeStroke(disc, handleColours[i].lightnessF() > 0.5 ? QColor(20, 20, 20, 235)
                                                                            : QColor(240, 240, 240, 235),
                                   1.5));
    }
}

void Canvas2DView::appendNumberingRoute(ChromeShapeList &shapes) const
{
    if (numberingPreviewIds.size() < 2 || !document)
        return;
    QList<QPointF> centres;
    for (const UniqueId &id : numberingPreviewIds) {
        auto *scene = qobject_cast<SceneObject *>(document->findObject(id));
        const QRectF bounds = scene ? scene->boundingRect() : QRectF();
        if (bounds.width() > 0.0 && bounds.height() > 0.0) {
            centres.append(bounds.center());
            continue;
        }
        const auto found = renderer.renderables.find(id);
        if (found != renderer.renderables.end() && found->second->bounds.width() > 0.0
            && found->second->bounds.height() > 0.0)
            centres.append(found->second->bounds.center());
    }
    if (centres.size() < 2)
        return;
    const QColor colour(235, 90, 200);
    QPainterPath route(centres.first());
    for (int i = 1; i < centres.size(); ++i)
        route.lineTo(centres[i]);
    shapes.append(chromeStroke(route, colour, 4.0));
    QPainterPath arrows;
    const double length = pixels(11.0);
    const double half = pixels(5.0);
    for (int i = 1; i < centres.size(); ++i) {
        const QPointF d = centres[i] - centres[i - 1];
        const double n = std::hypot(d.x(), d.y());
        if (n < 1e-6)
            continue;
        const QPointF u = d / n;
        const QPointF tip = (centres[i] + centres[i - 1]) / 2.0 + u * length / 2.0;
        const QPointF base = tip - u * length;
        const QPointF normal(-u.y(), u.x());
        arrows.addPolygon(QPolygonF({tip, base + normal * half, base - normal * half, tip}));
        arrows.closeSubpath();
    }
    if (!arrows.isEmpty())
        shapes.append(chromeFill(arrows, colour, 1.0));
    shapes.append(chromeStroke(overlayCircle(centres.first(), pixels(6.0)), colour, 2.0));
}

void Canvas2DView::appendTileDebug(ChromeShapeList &shapes) const
{
    if (!tileDebugEnabled)
        return;
    const TileDebugInfo info = renderer.tileDebugInfo();
    if (info.tileSize <= 0.0)
        return;
    for (const TileDebugEntry &tile : info.tiles) {
        if (tile.bounds.width() == 0.0 && tile.bounds.height() == 0.0)
            continue;
        const TileFlash flash = tile.oversized ? oversizedFlash : tileFlashes.value(tile.key);
        QPainterPath box;
        box.addRect(tile.bounds);
        if (flash.framesLeft > 0)
            shapes.append(chromeFill(box, flash.fullRebuild ? QColor(220, 60, 60) : QColor(240, 160, 40),
                                     flash.framesLeft * 0.4 / 18.0));
        if (tile.oversized)
            shapes.append(chromeStroke(box, QColor(230, 80, 230, 200), 2.0, 1));
        else if (tile.visible)
            shapes.append(chromeStroke(box, QColor(120, 200, 255, 180), 1.5));
        else
            shapes.append(chromeStroke(box, QColor(120, 120, 120, 90), 1.0));
    }
}

void Canvas2DView::updateTileFlashes()
{
    const TileDebugInfo info = renderer.tileDebugInfo();
    for (const TileDebugEntry &tile : info.tiles) {
        if (!tile.rebuilt)
            continue;
        const TileFlash flash{18, info.lastRebuildFull};
        if (tile.oversized)
            oversizedFlash = flash;
        else
            tileFlashes.insert(tile.key, flash);
    }
    tileFlashPending = false;
    for (auto it = tileFlashes.begin(); it != tileFlashes.end();) {
        if (it->framesLeft >= 2) {
            --it->framesLeft;
            tileFlashPending = true;
            ++it;
        } else {
            it = tileFlashes.erase(it);
        }
    }
    if (oversizedFlash.framesLeft > 0) {
        if (oversizedFlash.framesLeft >= 2)
            tileFlashPending = true;
        --oversizedFlash.framesLeft;
    }
}

} // namespace Vorn
