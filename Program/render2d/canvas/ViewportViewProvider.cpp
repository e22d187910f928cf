#include "render2d/canvas/ViewportViewProvider.h"

#include "render2d/PlacementTransform2D.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneObject.h"
#include "scene/data/Viewport.h"
#include "store/ViewportRender.h"
#include "render2d/canvas/Viewport3DRenderSource.h"
#include "scene/data/ViewportScopeSnapshot.h"

#include <QPainter>
#include <QPen>

#include <QPainterPath>

#include <cmath>

namespace Vorn {

namespace {

// Sheet pixels per sheet unit of a viewport picture (500 per inch at 0.1 mm),
// and the longest side of a picture.
constexpr double kViewportPixelsPerUnit = 1.9685039370078745;
constexpr int kViewportMaxSide = 2048;

} // namespace

ViewportViewProvider::ViewportViewProvider(Viewport *viewport, Scene2DRenderer *renderer, Canvas2DView *renderHost,
                                           QObject *parent)
    : SceneObject2DViewProvider(viewport, renderer, parent)
{
    update2DRepresentation();
    setCanvasView(renderHost);
    if (viewport)
        connect(viewport, &Viewport::manualRenderRequested, this, [this] {
            needsRender = true;
            if (host)
                host->scheduleViewportRenders();
        });
}

ViewportViewProvider::~ViewportViewProvider()
{
    if (host)
        host->unregisterViewportProvider(this);
}

Viewport *ViewportViewProvider::viewport() const
{
    return qobject_cast<Viewport *>(object());
}

QRectF ViewportViewProvider::sourceRect() const
{
    const Viewport *v = viewport();
    if (!v)
        return QRectF();
    const QRectF frame = v->frameRect();
    const double s = v->sourceScaleAttribute().get() > 0.0 ? v->sourceScaleAttribute().get() : 1.0;
    const glm::dvec3 c = v->sourceCenterAttribute().get();
    return QRectF(frame.left() * s + c.x, frame.top() * s + c.y, frame.width() * s, frame.height() * s);
}

QString ViewportViewProvider::stateKey() const
{
    const Viewport *v = viewport();
    if (!v)
        return QString();
    QStringList crop;
    for (const QPointF &p : v->cropPolygon())
        crop << QStringLiteral("%1,%2").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12);
    const QRectF r = sourceRect();
    if (v->isThreeD()) {
        const glm::dvec3 t = v->cameraTargetAttribute().get();
        return QStringLiteral("3d|%1|%2|%3|%4|%5|%6|%7|%8|%9")
            .arg(v->projectionAttribute().get())
            .arg(t.x, 0, 'g', 12)
            .arg(t.y, 0, 'g', 12)
            .arg(t.z, 0, 'g', 12)
            .arg(v->cameraYawAttribute().get(), 0, 'g', 12)
            .arg(v->cameraPitchAttribute().get(), 0, 'g', 12)
            .arg(v->cameraDistanceAttribute().get(), 0, 'g', 12)
            .arg(v->renderAsAttribute().get(), crop.join(QLatin1Char(';')));
    }
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(r.x(), 0, 'g', 12)
        .arg(r.y(), 0, 'g', 12)
        .arg(r.width(), 0, 'g', 12)
        .arg(r.height(), 0, 'g', 12)
        .arg(v->renderAsAttribute().get(), crop.join(QLatin1Char(';')));
}

void ViewportViewProvider::doUpdate2DRepresentation()
{
    const Viewport *v = viewport();
    Renderable2D *r = primaryRenderable();
    if (!v || !r)
        return;
    const QTransform t = worldTransform2D(v);
    QPainterPath outline;
    outline.addPolygon(QPolygonF(v->cropOutline()));
    outline.closeSubpath();
    r->setPath(t.map(outline));
    const QRectF frame = v->frameRect();
    // A new source region, scale or crop makes the held picture stale.
    if (hasRender && !needsRender && stateKey() != renderedKey) {
        invalidateRender();
        if (host)
            host->scheduleViewportRenders();
    }
    if (picture.isNull()) {
        r->fillMode = 0;
        r->hasImageQuad = false;
    } else {
        r->fillMode = 3;
        if (r->image.cacheKey() != picture.cacheKey())
            r->setImage(picture);
        r->hasImageQuad = true;
        r->fillOpacity = 1.0;
        r->imageQuad[0] = t.map(frame.topLeft());
        r->imageQuad[1] = t.map(frame.topRight());
        r->imageQuad[2] = t.map(frame.bottomLeft());
        r->imageQuad[3] = t.map(frame.bottomRight());
    }
    applyTheme();
}

void ViewportViewProvider::applyTheme()
{
    if (Renderable2D *r = primaryRenderable()) {
        r->strokeEnabled = true;
        r->strokeWidth = 1.0;
        r->strokeColor = QColor(128, 128, 128);
    }
}

void ViewportViewProvider::setCanvasView(Canvas2DView *renderHost)
{
    if (host)
        host->unregisterViewportProvider(this);
    host = renderHost;
    needsRender = true;
    if (host)
        host->registerViewportProvider(this);
}

void ViewportViewProvider::detachFromCanvas()
{
    if (!host)
        return;
    if (const Viewport *v = viewport())
        host->dropCachedViewportRender(v->id());
    host->unregisterViewportProvider(this);
    host = nullptr;
}

void ViewportViewProvider::invalidateRender()
{
    needsRender = true;
    Viewport *v = viewport();
    if (hasRender && host && v)
        host->dropCachedViewportRender(v->id());
    if (v) {
        v->renderStale = true;
        v->invalidateVisibleIndex();
    }
    if (renderer())
        renderer()->renderableChanged(objectId());
}

void ViewportViewProvider::refresh()
{
    update2DRepresentation();
    invalidateRender();
}

bool ViewportViewProvider::isOutOfDate() const
{
    const Viewport *v = viewport();
    return needsRender || !v || !v->hasActiveIndex();
}

bool ViewportViewProvider::prepareForcedRender()
{
    if (needsRender || !hasRender)
        return needsRender = true;
    return false;
}

void ViewportViewProvider::render()
{
    Viewport *v = viewport();
    Document *document = host ? host->document : nullptr;
    if (!v || !host || !document)
        return;
    if (v->isThreeD()) {
        if (host->viewport3DSource)
            render3D(*host->viewport3DSource);
        return;
    }
    const QRectF source = sourceRect();
    const QRectF frame = v->frameRect();
    if (!(source.width() > 0.0) || !(source.height() > 0.0))
        return;
    double w = frame.width() * kViewportPixelsPerUnit;
    double h = frame.height() * kViewportPixelsPerUnit;
    const double fit = std::min(1.0, std::min(kViewportMaxSide / w, kViewportMaxSide / h));
    const QSize size(std::max(1, int(std::ceil(w * fit))), std::max(1, int(std::ceil(h * fit))));
    Scene2DRenderer &hostRenderer = host->renderer;
    hostRenderer.buildCpuGeometry(size.width() / source.width(), source);
    picture = hostRenderer.renderToImage(source, size, Qt::transparent);

    QList<Viewport::IndexEntry> entries;
    QSet<UniqueId> seen;
    QSet<UniqueId> scope;
    ViewportRender entry;
    for (const UniqueId &rid : hostRenderer.spatialIndex().queryRect(source)) {
        scope.insert(rid);
        entry.dependencyIds.insert(rid.toString());
        const auto found = hostRenderer.renderables.find(rid);
        const UniqueId owner = found != hostRenderer.renderables.end() && !found->second->ownerId.isNull()
                                   ? found->second->ownerId
                                   : rid;
        auto *scene = qobject_cast<SceneObject *>(document->findObject(owner));
        if (!scene || seen.contains(owner))
            continue;
        seen.insert(owner);
        entries.append({owner, UniqueId(), QString(), {}});
        entry.visibleIds.insert(owner.toString());
    }
    takeRender(scope, entries, stateKey());
    entry.stateKey = renderedKey;
    entry.sourceRect = source;
    entry.setImage(picture);
    host->storeViewportRender(v->id(), entry);
    update2DRepresentation();
    emit renderCompleted();
}

void ViewportViewProvider::render3D(Viewport3DRenderSource &source)
{
    Viewport *v = viewport();
    const QRectF frame = v->frameRect();
    if (!(frame.width() > 0.0) || !(frame.height() > 0.0))
        return;
    double w = frame.width() * kViewportPixelsPerUnit;
    double h = frame.height() * kViewportPixelsPerUnit;
    const double fit = std::min(1.0, std::min(kViewportMaxSide / w, kViewportMaxSide / h));
    const QSize size(std::max(1, int(std::ceil(w * fit))), std::max(1, int(std::ceil(h * fit))));
    if (v->rendersAsLines()) {
        const ViewportLineArt art = source.computeLineArt(v);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.0));
        painter.scale(size.width() / frame.width(), size.height() / frame.height());
        painter.translate(-frame.topLeft());
        painter.drawLines(art.segments);
        painter.end();
        picture = image;
    } else {
        picture = source.renderImage(v, size);
    }
    const ViewportScopeSnapshot snapshot = source.computeScopeSnapshot(v);
    writeScopeSnapshot(v, snapshot);
    QSet<UniqueId> scope;
    QList<Viewport::IndexEntry> entries;
    for (const ViewportScopeRecord &record : snapshot.records) {
        scope.insert(record.objectId);
        entries.append({record.objectId, record.instanceId, record.featureId, record.footprint});
    }
    takeRender(scope, entries, stateKey());
    update2DRepresentation();
    emit renderCompleted();
}

void ViewportViewProvider::takeRender(const QSet<UniqueId> &scope, const QList<Viewport::IndexEntry> &entries,
                                      const QString &key)
{
    Viewport *v = viewport();
    dependencyIds = scope;
    v->setCompletedScopeIds(scope);
    v->setVisibleEntries(entries);
    v->renderComplete = true;
    v->renderStale = false;
    needsRender = false;
    hasRender = true;
    renderedKey = key;
}

bool ViewportViewProvider::applyRender(ViewportRender *entry)
{
    Viewport *v = viewport();
    if (!entry || !v || entry->stateKey != stateKey())
        return false;
    const QImage image = entry->image();
    if (image.isNull())
        return false;
    picture = image;
    QList<Viewport::IndexEntry> entries;
    for (const QString &id : std::as_const(entry->visibleIds))
        entries.append({UniqueId::fromString(id), UniqueId(), QString()});
    QSet<UniqueId> scope;
    for (const QString &id : std::as_const(entry->dependencyIds))
        scope.insert(UniqueId::fromString(id));
    takeRender(scope, entries, entry->stateKey);
    update2DRepresentation();
    return true;
}

bool ViewportViewProvider::changeAffectsRender(Canvas2DView *renderHost, Document *document, const QRectF &source,
                                               const std::function<bool(const UniqueId &)> &depends,
                                               const UniqueId &id)
{
    if (depends && depends(id))
        return true;
    DocumentObject *object = document ? document->findObject(id) : nullptr;
    // A 3D source sees the whole model through its camera.
    if (source.isNull())
        return true;
    if (object && object->inherits("Vorn::SceneGroup"))
        return !renderHost || (renderHost->canvas && renderHost->canvas->containsChild(object));
    if (!renderHost)
        return false;
    if (source.isEmpty())
        return true;
    QRectF bounds;
    if (const Renderable2D *r = renderHost->renderer.getRenderable(id, false))
        bounds = r->bounds;
    else if (auto *scene = qobject_cast<SceneObject *>(object);
             scene && renderHost->canvas && renderHost->canvas->containsChild(scene))
        bounds = scene->boundingRect();
    return !bounds.isEmpty() && bounds.left() <= source.right() && source.left() <= bounds.right()
           && bounds.top() <= source.bottom() && source.top() <= bounds.bottom();
}

void ViewportViewProvider::sourceObjectChanged(const UniqueId &id)
{
    Viewport *v = viewport();
    if (!v || !host)
        return;
    const auto depends = [this](const UniqueId &changed) { return dependencyIds.contains(changed); };
    if (changeAffectsRender(host, host->document, v->isThreeD() ? QRectF() : sourceRect(), depends, id))
        invalidateRender();
}

} // namespace Vorn
