#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/CanvasPalette.h"
#include "render2d/canvas/SelectionModel.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTimer>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

double selectionZoom(double zoom)
{
    return zoom > 1e-9 ? zoom : 1e-9;
}

bool selectionPointInTriangle(const QPointF &p, const QPointF &a, const QPointF &b, const QPointF &c)
{
    const auto side = [](const QPointF &p1, const QPointF &p2, const QPointF &p3) {
        return (p1.x() - p3.x()) * (p2.y() - p3.y()) - (p2.x() - p3.x()) * (p1.y() - p3.y());
    };
    const double d1 = side(p, a, b);
    const double d2 = side(p, b, c);
    const double d3 = side(p, c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

double selectionSegmentDistance(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double l2 = d.x() * d.x() + d.y() * d.y();
    QPointF q = a;
    if (l2 >= 1e-18) {
        const double t = std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / l2, 0.0, 1.0);
        q = a + d * t;
    }
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// selectionProjectedHit: the projected line art of a record near the point.
bool selectionProjectedHit(const Renderable2D *r, const QPointF &p, double t)
{
    const ProjectedGeometry *g = r->projected.get();
    if (!g)
        return false;
    const auto &vertices = g->vertices;
    const auto &indices = g->indices;
    const auto plan = [](const ProjectedVertex &v) { return QPointF(v.x, v.y); };
    if (indices.size() > 2) {
        for (qsizetype i = 0; i + 2 < indices.size(); i += 3) {
            const qsizetype a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
                continue;
            if (selectionPointInTriangle(p, plan(vertices[a]), plan(vertices[b]), plan(vertices[c])))
                return true;
        }
    }
    for (const auto &segment : g->lines) {
        if (selectionSegmentDistance(p, plan(segment.start), plan(segment.end)) <= t)
            return true;
    }
    return r->bounds.contains(p);
}

bool selectionImageHit(const Renderable2D *r, const QPointF &p, double zoom, double t)
{
    const QImage &image = r->image;
    const QPointF p0 = r->imageQuad[0];
    const QPointF p1 = r->imageQuad[1];
    const QPointF p2 = r->imageQuad[2];
    const QPointF e1 = p1 - p0;
    const QPointF e2 = p2 - p0;
    const double det = e1.x() * e2.y() - e1.y() * e2.x();
    if (std::abs(det) <= 1e-12)
        return false;
    const QPointF d = p - p0;
    const double u = (d.x() * e2.y() - d.y() * e2.x()) / det;
    const double v = (e1.x() * d.y() - e1.y() * d.x()) / det;
    if (u < 0.0 || u > 1.0 || v < 0.0 || v > 1.0)
        return false;
    const int w = image.width();
    const int h = image.height();
    const int c = int(std::round((w - 1) * u));
    const int row = int(std::round((h - 1) * v));
    const double T = 3.0 / zoom + t;
    const int n = std::clamp(int(std::round(0.04 * std::min(w, h))), 3, 24);
    const double su = std::hypot(e1.x(), e1.y()) / std::max(1, w);
    const double sv = std::hypot(e2.x(), e2.y()) / std::max(1, h);
    const int ru = su > 0.0 ? std::max(n, std::min(16, int(std::ceil(T / su)))) : n;
    const int rv = sv > 0.0 ? std::max(n, std::min(16, int(std::ceil(T / sv)))) : n;
    const auto ink = [&image](int x, int y) { return image.pixel(x, y) > 0x08FFFFFFu; };
    for (int y = std::max(0, row - rv); y <= std::min(h - 1, row + rv); ++y) {
        for (int x = std::max(0, c - ru); x <= std::min(w - 1, c + ru); ++x) {
            if (ink(x, y))
                return true;
        }
    }
    const int reach = 4 * std::max(ru, rv);
    const auto scan = [&](int dx, int dy) {
        int x = c, y = row;
        for (int step = 0; step <= reach; ++step, x += dx, y += dy) {
            if (x < 0 || y < 0 || x >= w || y >= h)
                return false;
            if (ink(x, y))
                return true;
        }
        return false;
    };
    return scan(-1, 0) && scan(1, 0) && scan(0, -1) && scan(0, 1);
}

} // namespace

bool Canvas2DView::hitRenderable(const Renderable2D *r, const QPointF &p, double zoom) const
{
    const double t = r->strokeWidthSet ? (4.0 + 0.5 * r->strokeWidth) / zoom : 4.0 / zoom;
    if (!r->bounds.adjusted(-t, -t, t, t).contains(p))
        return false;
    const bool strokeVisible = r->strokeEnabled && r->strokeWidth > 0.0 && r->strokeColor.alpha() > 0;
    const bool filled = r->fillMode != 0 && r->fillOpacity > 0.0;
    const bool hasProjected = r->projected != nullptr;
    const auto strokeTest = [&] {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * t);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        if (stroker.createStroke(r->path).contains(p))
            return true;
        return hasProjected && selectionProjectedHit(r, p, t);
    };
    const auto fallbackTest = [&] {
        if (hasProjected) {
            if (selectionProjectedHit(r, p, t))
                return true;
            if (r->projected->indices.isEmpty() && r->projected->lines.isEmpty())
                return r->path.contains(p);
            return false;
        }
        return r->path.contains(p);
    };
    if (filled && r->fillMode == 1 && r->fillColor.alpha() == 0)
        return strokeVisible ? strokeTest() : fallbackTest();
    if (filled) {
        bool fillHit = false;
        if (r->fillMode == 3 && r->imagePick && !r->image.isNull() && r->hasImageQuad) {
            fillHit = selectionImageHit(r, p, zoom, t);
        } else {
            QPainterPath outline = r->path;
            if (r->hasCenter) {
                outline.lineTo(r->center);
                outline.closeSubpath();
            }
            fillHit = outline.contains(p);
        }
        if (fillHit)
            return true;
        if (strokeVisible)
            return strokeTest();
        return hasProjected && selectionProjectedHit(r, p, t);
    }
    return strokeVisible ? strokeTest() : fallbackTest();
}

UniqueId Canvas2DView::pickObjectAt(const QPointF &world, UniqueId *blocked) const
{
    if (blocked)
        *blocked = UniqueId();
    const double zoom = selectionZoom(camera.zoom);
    const double half = 32.0 / zoom;
    const QList<UniqueId> candidates = renderer.spatialIndex().queryRect(
        QRectF(world.x() - half, world.y() - half, 2.0 * half, 2.0 * half));
    UniqueId best;
    double bestZ = -std::numeric_limits<double>::infinity();
    double bestBlockedZ = -std::numeric_limits<double>::infinity();
    for (const UniqueId &candidate : candidates) {
        const auto found = renderer.renderables.find(candidate);
        if (found == renderer.renderables.end())
            continue;
        const Renderable2D *r = found->second;
        if (!r || !r->visible || r->noPick || !(r->opacity * r->opacityFactor > 0.0))
            continue;
        UniqueId hitId = r->id;
        if (!r->ownerId.isNull()) {
            if (!r->picksAsOwner)
                continue;
            hitId = r->ownerId;
        }
        if (!containerEditStack.isEmpty() && !editScopeIds.contains(hitId))
            continue;
        const bool isBlocked = isSelectionBlocked(hitId);
        if (isBlocked && !blocked)
            continue;
        if (!hitRenderable(r, world, zoom))
            continue;
        if (isBlocked) {
            if (r->z > bestBlockedZ) {
                bestBlockedZ = r->z;
                *blocked = hitId;
            }
        } else if (r->z > bestZ) {
            bestZ = r->z;
            best = hitId;
        }
    }
    return best;
}

DocumentObject *Canvas2DView::pickTarget(DocumentObject *object) const
{
    auto *scene = qobject_cast<SceneObject *>(object);
    if (!scene)
        return object;
    const SceneGroup *edited = nullptr;
    if (!containerEditStack.isEmpty() && containerEditStack.last().kind == ContainerEditEntry::Group)
        edited = containerEditStack.last().group;
    SceneObject *current = scene;
    for (int guard = 0; guard < 256; ++guard) {
        auto *parent = qobject_cast<SceneGroup *>(current->parentGroupLink().target());
        if (!parent || parent == edited)
            break;
        current = parent;
    }
    return current;
}

bool Canvas2DView::belongsToView(DocumentObject *object) const
{
    if (!object)
        return false;
    if (viewportPickedIds.contains(object->id()))
        return true;
    auto *scene = qobject_cast<SceneObject *>(object);
    if (!scene || !canvas)
        return false;
    SceneObject *current = scene;
    for (int step = 0; current && step <= 63; ++step) {
        if (canvas->containsChild(current))
            return true;
        current = qobject_cast<SceneObject *>(current->parentGroupLink().target());
    }
    return false;
}

QList<DocumentObject *> Canvas2DView::selectedObjects() const
{
    QList<DocumentObject *> result;
    if (!document)
        return result;
    for (const UniqueId &id : selectedIds) {
        if (DocumentObject *o = document->findObject(id))
            result.append(o);
    }
    return result;
}

QList<DocumentObject *> Canvas2DView::directlySelectedObjects() const
{
    QList<DocumentObject *> result = selectedObjects();
    result.removeIf([this](DocumentObject *o) { return viewportPickedIds.contains(o->id()); });
    return result;
}

void Canvas2DView::setSelectedObjects(const QList<DocumentObject *> &objects)
{
    for (const UniqueId &id : std::as_const(selectedIds))
        setProviderSelected(id, false);
    selectedIds.clear();
    for (DocumentObject *object : objects) {
        if (!object)
            continue;
        if (providers.contains(object->id())) {
            selectedIds.insert(object->id());
            setProviderSelected(object->id(), true);
        } else if (belongsToView(object) || renderer.getRenderable(object->id(), false)) {
            selectedIds.insert(object->id());
        }
    }
    viewportPickedIds.removeIf([this](const UniqueId &id) { return !selectedIds.contains(id); });
    if (viewportPickedIds.isEmpty())
        pickViewportId = UniqueId();
    onSelectionChanged();
    scheduleRepaint();
    pushToSharedSelection();
}

void Canvas2DView::clearSharedSelection()
{
    if (!sharedSelection)
        return;
    sharedSelectionBusy = true;
    if (!sharedSelection->ids.isEmpty()) {
        sharedSelection->ids.clear();
        emit sharedSelection->changed();
    }
    sharedSelectionBusy = false;
}

void Canvas2DView::pushToSharedSelection()
{
    if (!sharedSelection || sharedSelectionBusy)
        return;
    sharedSelectionBusy = true;
    if (sharedSelection->ids != selectedIds) {
        sharedSelection->ids = selectedIds;
        emit sharedSelection->changed();
    }
    sharedSelectionBusy = false;
}

void Canvas2DView::onSelectionChanged()
{
    pushSelectionHighlight();
    notifyToolSelection();
    const QList<DocumentObject *> objects = selectedObjects();
    emit selectionChanged(objects);
    emit objectSelected(objects.isEmpty() ? nullptr : objects.first());
}

void Canvas2DView::onSharedSelectionChanged()
{
    if (sharedSelectionBusy || !sharedSelection || sharedSyncPending)
        return;
    sharedSyncPending = true;
    QTimer::singleShot(0, this, [this] {
        sharedSyncPending = false;
        if (!sharedSelectionBusy && sharedSelection)
            syncSharedSelectionNow();
    });
}

void Canvas2DView::syncSharedSelectionNow()
{
    if (!sharedSelection)
        return;
    for (const UniqueId &id : std::as_const(selectedIds))
        setProviderSelected(id, false);
    selectedIds.clear();
    if (document) {
        for (const UniqueId &id : std::as_const(sharedSelection->ids)) {
            DocumentObject *o = document->findObject(id);
            if (o && (providers.contains(id) || belongsToView(o) || renderer.getRenderable(id, false)))
                selectedIds.insert(id);
        }
    }
    for (const UniqueId &id : std::as_const(selectedIds))
        setProviderSelected(id, true);
    onSelectionChanged();
    scheduleRepaint();
}

void Canvas2DView::collectLeafIds(DocumentObject *object, QList<UniqueId> &ids) const
{
    if (!object)
        return;
    auto *group = qobject_cast<SceneGroup *>(object);
    if (!group) {
        ids.append(object->id());
        return;
    }
    for (DocumentObject *child : group->childrenLinks().targets()) {
        if (!child)
            continue;
        if (qobject_cast<SceneGroup *>(child))
            collectLeafIds(child, ids);
        else
            ids.append(child->id());
    }
}

void Canvas2DView::pushSelectionHighlight()
{
    QList<UniqueId> ids;
    if (previewLiftActive) {
        ids = previewLiftIds;
    } else {
        for (const UniqueId &id : std::as_const(selectedIds)) {
            DocumentObject *o = document ? document->findObject(id) : nullptr;
            if (o)
                collectLeafIds(o, ids);
            else
                ids.append(id);
        }
    }
    QColor colour = canvasPaletteRole(9);
    colour.setAlpha(230);
    renderer.setSelectionHighlight(ids, colour, 2.0);
}

QRectF Canvas2DView::selectionBounds() const
{
    QList<UniqueId> ids;
    for (const UniqueId &id : selectedIds) {
        DocumentObject *o = document ? document->findObject(id) : nullptr;
        if (o)
            collectLeafIds(o, ids);
        else
            ids.append(id);
    }
    QRectF bounds(0, 0, 0, 0);
    for (const UniqueId &id : std::as_const(ids)) {
        const auto found = renderer.renderables.find(id);
        if (found == renderer.renderables.end())
            continue;
        const QRectF b = found->second->bounds;
        if (b.width() == 0.0 && b.height() == 0.0)
            continue;
        uniteBounds(bounds, b);
    }
    return bounds;
}

QRectF Canvas2DView::selectedObjectsBounds() const
{
    QRectF bounds(0, 0, 0, 0);
    for (DocumentObject *o : selectedObjects()) {
        auto *scene = qobject_cast<SceneObject *>(o);
        if (!scene)
            continue;
        const QRectF b = scene->boundingRect();
        if (!(b.width() > 0.0) && !(b.height() > 0.0))
            continue;
        uniteBounds(bounds, b);
    }
    return bounds;
}

bool Canvas2DView::cursorScenePos(QPointF *world) const
{
    const QPoint local = mapFromGlobal(QCursor::pos());
    if (!rect().contains(local))
        return false;
    if (world)
        *world = camera.screenToWorld(QPointF(local));
    return true;
}

SceneObject *Canvas2DView::objectUnderCursor(QPointF *world) const
{
    QPointF at;
    if (!document || !cursorScenePos(&at))
        return nullptr;
    if (world)
        *world = at;
    const UniqueId hit = pickObjectAt(at);
    if (hit.isNull())
        return nullptr;
    return qobject_cast<SceneObject *>(pickTarget(document->findObject(hit)));
}

QImage Canvas2DView::renderObjectThumbnail(DocumentObject *object, int size)
{
    if (!object || size <= 0)
        return QImage();
    QList<UniqueId> ids;
    collectLeafIds(object, ids);
    QRectF bounds(0, 0, 0, 0);
    std::unordered_set<UniqueId> only;
    for (const UniqueId &id : std::as_const(ids)) {
        const auto found = renderer.renderables.find(id);
        if (found == renderer.renderables.end())
            continue;
        const Renderable2D *r = found->second;
        if (!r->visible || !(r->effectiveOpacity() > 0.0) || r->bounds.isEmpty())
            continue;
        uniteBounds(bounds, r->bounds);
        only.insert(id);
    }
    if (bounds.isEmpty())
        return QImage();
    const double m = std::max(1.0, 0.05 * std::max(bounds.width(), bounds.height()));
    if (bounds.width() < m)
        bounds.adjust(-(m - bounds.width()) / 2.0, 0, (m - bounds.width()) / 2.0, 0);
    if (bounds.height() < m)
        bounds.adjust(0, -(m - bounds.height()) / 2.0, 0, (m - bounds.height()) / 2.0);
    const double scale = std::max(1, size - 2) / std::max(bounds.width(), bounds.height());
    const QSize imageSize(std::max(1, int(std::round(bounds.width() * scale))),
                          std::max(1, int(std::round(bounds.height() * scale))));
    // A thumbnail shows the objects' own colours on its white, whatever the
    // screen's ground.
    const bool dark = renderer.darkGround;
    if (dark)
        restyleForGround(only, false);
    const QImage drawn = renderer.renderToImage(bounds, imageSize, Qt::white, &only);
    if (dark)
        restyleForGround(only, true);
    QImage result(size, size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage(QPointF((size - drawn.width()) / 2.0, (size - drawn.height()) / 2.0), drawn);
    return result;
}

} // namespace Vorn
