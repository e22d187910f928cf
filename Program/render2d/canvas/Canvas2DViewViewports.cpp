#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/ViewportViewProvider.h"
#include "scene/data/Document.h"
#include "store/DocumentStore.h"
#include "store/SheetPreview.h"
#include "store/ViewportRender.h"

#include <QTimer>

#include <cmath>
#include "scene/data/Viewport.h"

namespace Vorn {

Viewport *Canvas2DView::selectedViewportAt(const QPointF &world) const
{
    if (!sheetMode || !document)
        return nullptr;
    for (const UniqueId &id : selectedIds) {
        auto *viewport = qobject_cast<Viewport *>(document->findObject(id));
        const auto found = viewport ? renderer.renderables.find(id) : renderer.renderables.end();
        if (found == renderer.renderables.end())
            continue;
        const Renderable2D *r = found->second;
        if (r->bounds.contains(world) && r->path.contains(world))
            return viewport;
    }
    return nullptr;
}

void Canvas2DView::refreshViewportIdCache()
{
    if (!viewportIdCacheDirty || !document)
        return;
    viewportIdCache.clear();
    for (const auto &object : document->objects()) {
        if (qobject_cast<Viewport *>(object.get()))
            viewportIdCache.append(object->id());
    }
    viewportIdCacheDirty = false;
}

Viewport *Canvas2DView::viewportAt(const QPointF &world)
{
    if (!sheetMode || !document)
        return nullptr;
    if (Viewport *selected = selectedViewportAt(world))
        return selected;
    refreshViewportIdCache();
    Viewport *best = nullptr;
    double bestZ = 0.0;
    for (const UniqueId &id : std::as_const(viewportIdCache)) {
        const auto found = renderer.renderables.find(id);
        if (found == renderer.renderables.end())
            continue;
        const Renderable2D *r = found->second;
        if (!r->visible || !r->bounds.contains(world) || !r->path.contains(world))
            continue;
        auto *viewport = qobject_cast<Viewport *>(document->findObject(id));
        if (viewport && (!best || r->z >= bestZ)) {
            best = viewport;
            bestZ = r->z;
        }
    }
    return best;
}

} // namespace Vorn

namespace Vorn {

// ---- Render host

void Canvas2DView::setViewportRenderHost(Canvas2DView *host)
{
    if (host == viewportRenderHost)
        return;
    viewportRenderHost = host;
    for (ViewProvider *provider : std::as_const(providers)) {
        if (auto *viewport = qobject_cast<ViewportViewProvider *>(provider))
            viewport->setCanvasView(host);
    }
    if (host && !host->registeredViewportProviders.isEmpty())
        host->scheduleViewportRenders();
}

void Canvas2DView::setViewport3DSource(Viewport3DRenderSource *source)
{
    if (source == viewport3DSource)
        return;
    // The camera editor came from the source being replaced.
    finishViewportCameraEdit(false);
    viewport3DSource = source;
    if (viewportRenderHost && viewportRenderHost != this)
        viewportRenderHost->setViewport3DSource(source);
    invalidateViewportRenders(false);
}

void Canvas2DView::registerViewportProvider(ViewportViewProvider *provider)
{
    if (!provider)
        return;
    registeredViewportProviders.insert(provider);
    const Viewport *viewport = provider->viewport();
    if (documentStore && viewport) {
        const QString key = viewport->id().toString();
        if (ViewportRender *stored = documentStore->assetStore().viewportRender(key)) {
            if (provider->applyRender(stored))
                return;
            documentStore->assetStore().removeViewportRender(key);
        }
    }
    provider->invalidateRender();
    viewportRetryCount = 0;
    viewportIdleTimer->start();
    QTimer::singleShot(0, this, &Canvas2DView::scheduleViewportRenders);
}

void Canvas2DView::unregisterViewportProvider(ViewportViewProvider *provider)
{
    if (!provider)
        return;
    registeredViewportProviders.remove(provider);
    viewportPassRendered.remove(provider);
    if (registeredViewportProviders.isEmpty()) {
        viewportIdleTimer->stop();
        viewportPumpTimer->stop();
        viewportPassRendered.clear();
    }
}

void Canvas2DView::scheduleViewportRenders()
{
    if (registeredViewportProviders.isEmpty())
        return;
    viewportIdleTimer->stop();
    if (!viewportPumpTimer->isActive())
        viewportPumpTimer->start();
}

void Canvas2DView::renderNextViewport()
{
    if (registeredViewportProviders.isEmpty()) {
        viewportPassRendered.clear();
        return;
    }
    const QSet<ViewportViewProvider *> snapshot = registeredViewportProviders;
    for (ViewportViewProvider *provider : snapshot) {
        if (!registeredViewportProviders.contains(provider) || !provider->needsRender
            || viewportPassRendered.contains(provider))
            continue;
        viewportPassRendered.insert(provider);
        provider->render();
        viewportPumpTimer->start();
        return;
    }
    viewportPassRendered.clear();
    bool stale = false;
    for (ViewportViewProvider *provider : std::as_const(registeredViewportProviders))
        stale = stale || provider->needsRender;
    if (!stale) {
        viewportRetryCount = 0;
        return;
    }
    viewportIdleTimer->start();
    if (!viewportRetryPending && viewportRetryCount <= 9) {
        viewportRetryPending = true;
        ++viewportRetryCount;
        QTimer::singleShot(50, this, [this] {
            viewportRetryPending = false;
            scheduleViewportRenders();
        });
    }
}

void Canvas2DView::invalidateViewportRenders(bool dropStored)
{
    if (dropStored && chromeSuppressed && documentStore) {
        for (ViewportViewProvider *provider : std::as_const(registeredViewportProviders)) {
            if (const Viewport *viewport = provider->viewport())
                documentStore->assetStore().removeViewportRender(viewport->id().toString());
        }
        documentStore->assetStore().retainSheetPreviews({});
    }
    for (ViewportViewProvider *provider : std::as_const(registeredViewportProviders))
        provider->invalidateRender();
    viewportRetryCount = 0;
    viewportIdleTimer->start();
}

int Canvas2DView::flushViewportRenders(bool force)
{
    const bool sheetView = viewportRenderHost != nullptr;
    const auto candidates = [this, sheetView] {
        QList<QPointer<ViewportViewProvider>> list;
        if (sheetView) {
            for (ViewProvider *provider : std::as_const(providers)) {
                if (auto *viewport = qobject_cast<ViewportViewProvider *>(provider))
                    list.append(viewport);
            }
        } else {
            for (ViewportViewProvider *provider : std::as_const(registeredViewportProviders))
                list.append(provider);
        }
        return list;
    };
    if (force) {
        for (const QPointer<ViewportViewProvider> &provider : candidates())
            provider->prepareForcedRender();
    }
    int rendered = 0;
    for (int pass = 0; pass < 64; ++pass) {
        int now = 0;
        for (const QPointer<ViewportViewProvider> &provider : candidates()) {
            if (!provider || !provider->needsRender)
                continue;
            if (!sheetView && !registeredViewportProviders.contains(provider.data()))
                continue;
            provider->render();
            ++now;
        }
        rendered += now;
        if (now == 0)
            break;
    }
    return rendered;
}

void Canvas2DView::adoptStoredViewportRenders()
{
    if (!documentStore)
        return;
    DocumentAssetStore &store = documentStore->assetStore();
    store.pruneViewportRenders();
    for (ViewportViewProvider *provider : std::as_const(registeredViewportProviders)) {
        const Viewport *viewport = provider->viewport();
        if (!viewport || !provider->needsRender || provider->hasRender)
            continue;
        const QString key = viewport->id().toString();
        if (ViewportRender *stored = store.viewportRender(key); stored && !provider->applyRender(stored))
            store.removeViewportRender(key);
    }
}

void Canvas2DView::notifyViewportSourceChanged(const UniqueId &id)
{
    if (documentStore && !rebuildingProviders) {
        QSet<QString> registered;
        for (ViewportViewProvider *provider : std::as_const(registeredViewportProviders)) {
            if (const Viewport *viewport = provider->viewport())
                registered.insert(viewport->id().toString());
        }
        DocumentAssetStore &store = documentStore->assetStore();
        const QString changed = id.toString();
        for (const QString &key : storedViewportRenderKeys()) {
            if (registered.contains(key))
                continue;
            ViewportRender *entry = store.viewportRender(key);
            if (!entry)
                continue;
            const auto depends = [entry, &changed](const UniqueId &) {
                return entry->dependencyIds.contains(changed) || entry->visibleIds.contains(changed);
            };
            if (ViewportViewProvider::changeAffectsRender(this, document, entry->sourceRect, depends, id))
                store.removeViewportRender(key);
        }
    }
    if (registeredViewportProviders.isEmpty())
        return;
    if (rebuildingProviders) {
        if (!bulkViewportInvalidated) {
            bulkViewportInvalidated = true;
            invalidateViewportRenders(false);
        }
        return;
    }
    const QSet<ViewportViewProvider *> snapshot = registeredViewportProviders;
    for (ViewportViewProvider *provider : snapshot) {
        if (registeredViewportProviders.contains(provider))
            provider->sourceObjectChanged(id);
    }
    viewportIdleTimer->start();
}

QStringList Canvas2DView::storedViewportRenderKeys() const
{
    QStringList keys;
    if (!document || !documentStore)
        return keys;
    for (const auto &object : document->objects()) {
        if (qobject_cast<Viewport *>(object.get()))
            keys.append(object->id().toString());
    }
    return keys;
}

void Canvas2DView::dropCachedViewportRender(const UniqueId &viewportId)
{
    if (documentStore)
        documentStore->assetStore().removeViewportRender(viewportId.toString());
}

void Canvas2DView::storeViewportRender(const UniqueId &viewportId, const ViewportRender &entry)
{
    if (documentStore)
        documentStore->assetStore().setViewportRender(viewportId.toString(), entry);
}

void Canvas2DView::storeSheetPreview(const UniqueId &sheetId, const QImage &image)
{
    if (!documentStore || image.isNull())
        return;
    SheetPreview preview;
    preview.setImage(image);
    documentStore->assetStore().setSheetPreview(sheetId.toString(), preview);
}

QImage Canvas2DView::storedSheetPreview(const UniqueId &sheetId) const
{
    if (!documentStore)
        return QImage();
    SheetPreview *preview = documentStore->assetStore().sheetPreview(sheetId.toString());
    return preview ? preview->image() : QImage();
}

QImage Canvas2DView::renderSheetThumbnail(int maxEdge)
{
    const QRectF area = paperRect();
    if (!paper || !(area.width() > 0.0) || !(area.height() > 0.0) || maxEdge <= 0)
        return QImage();
    const double scale = maxEdge / std::max(area.width(), area.height());
    const QSize size(std::max(1, int(std::lround(area.width() * scale))),
                     std::max(1, int(std::lround(area.height() * scale))));
    renderer.buildCpuGeometry(scale, area);
    return renderer.renderToImage(area, size, Qt::white);
}

bool Canvas2DView::viewportOutOfDate(DocumentObject *viewport) const
{
    auto *provider = viewport ? qobject_cast<ViewportViewProvider *>(providers.value(viewport->id())) : nullptr;
    return provider && provider->isOutOfDate();
}

} // namespace Vorn
