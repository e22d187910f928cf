#include "render2d/canvas/Canvas2DView.h"

#include "render2d/CategoryFilterSettings.h"
#include "render2d/CategoryFilter.h"
#include "render2d/GroupViewProvider.h"
#include "render2d/SceneObject2DViewProvider.h"
#include "render2d/SceneObject3DViewProvider.h"
#include "render2d/TextViewProvider.h"
#include "render2d/ViewProvider.h"
#include "render2d/ViewProviderFactory.h"
#include "render2d/canvas/SelectionModel.h"
#include "render2d/canvas/ViewportViewProvider.h"
#include "scene/data/Actor.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/Viewport.h"

#include "diagnostics/PerfCounters.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <memory>

#include <algorithm>

namespace Vorn {

void Canvas2DView::connectDocument()
{
    connect(document, &Document::objectAdded, this, [this](DocumentObject *o) { onObjectAdded(o); });
    connect(document, &Document::bulkObjectsAdded, this, &Canvas2DView::onBulkObjectsAdded);
    connect(document, &Document::aboutToRemoveObject, this, &Canvas2DView::onObjectAboutToBeRemoved);
    connect(document, &Document::objectRemoved, this, &Canvas2DView::onObjectRemoved);
    // A new active item only changes what a category mode other than All
    // Visible shows.
    const auto refreshFor = [this](int category) {
        if (CategoryFilterSettings::instance()->mode(category) != CategoryFilterSettings::AllVisible)
            refreshCategoryView();
    };
    connect(document, &Document::activeDesignLayerChanged, this, [refreshFor] { refreshFor(0); });
    connect(document, &Document::activeObjectTypeChanged, this, [refreshFor] { refreshFor(1); });
    connect(document, &Document::activeDepartmentChanged, this, [refreshFor] { refreshFor(2); });
}

void Canvas2DView::deleteProviders()
{
    const QList<ViewProvider *> doomed = providers.values();
    providers.clear();
    for (ViewProvider *provider : doomed)
        delete provider;
}

void Canvas2DView::applyStoreToProviders()
{
    for (ViewProvider *provider : std::as_const(providers)) {
        if (auto *flat = qobject_cast<SceneObject2DViewProvider *>(provider))
            flat->setDocumentStore(documentStore);
    }
}

void Canvas2DView::applyPaperModeToProviders()
{
    for (ViewProvider *provider : std::as_const(providers))
        provider->update2DRepresentation();
}

bool Canvas2DView::filterObject(DocumentObject *object) const
{
    if (!canvas || !canvas->containsChild(object))
        return true;
    if (auto *scene = qobject_cast<SceneObject *>(object))
        return !scene->parentAssetLink().targetId().isNull();
    return false;
}

ViewProvider *Canvas2DView::viewProviderFor(DocumentObject *object) const
{
    return object ? providers.value(object->id(), nullptr) : nullptr;
}

bool Canvas2DView::hasViewProvider(DocumentObject *object) const
{
    if (!object)
        return false;
    if (providers.contains(object->id()) || viewportPickedIds.contains(object->id()))
        return true;
    return belongsToView(object);
}

ViewProvider *Canvas2DView::makeProvider(DocumentObject *object)
{
    if (auto *viewport = qobject_cast<Viewport *>(object)) {
        auto *provider = new ViewportViewProvider(viewport, &renderer, viewportRenderHost);
        const QPointer<Viewport> guarded = viewport;
        connect(provider, &ViewportViewProvider::renderCompleted, this, [this, guarded] {
            scheduleRepaint();
            if (guarded)
                emit viewportRenderLanded(guarded);
        });
        return provider;
    }
    ViewProvider *provider = createViewProvider(object, &renderer, documentStore);
    if (!provider)
        return nullptr;
    if (auto *text = qobject_cast<TextViewProvider *>(provider))
        text->setTextEditor(textEditorForProviders());
    return provider;
}

void Canvas2DView::onObjectAdded(DocumentObject *object)
{
    if (!object)
        return;
    if (qobject_cast<Viewport *>(object))
        viewportIdCacheDirty = true;
    dataTagTargetCache.dirty = true;
    const UniqueId id = object->id();
    notifyViewportSourceChanged(id);
    if (!objectConnections.contains(id)) {
        objectConnections.insert(
            id, connect(object, &DocumentObject::objectChanged, this, [this, id] { onObjectChangedInView(id); }));
    }
    if (qobject_cast<ObjectType *>(object) || qobject_cast<DesignLayer *>(object)
        || qobject_cast<Department *>(object) || filterObject(object))
        return;
    // An earlier provider of the object goes first: its records are keyed by
    // the same id, and the renderer takes one provider per object.
    if (ViewProvider *earlier = providers.take(id)) {
        if (GroupViewProvider *group = earlier->parentGroup())
            group->removeChild(earlier);
        delete earlier;
    }
    ViewProvider *provider = makeProvider(object);
    if (!provider)
        return;
    providers.insert(id, provider);
    const bool refresh = !rebuildingProviders;
    if (auto *group = qobject_cast<GroupViewProvider *>(provider)) {
        if (auto *sceneGroup = qobject_cast<SceneGroup *>(object)) {
            for (DocumentObject *member : sceneGroup->childrenLinks().targets()) {
                if (ViewProvider *child = member ? providers.value(member->id()) : nullptr)
                    group->addChild(child, refresh);
            }
            if (sceneGroup->childrenLinks().size() == 0) {
                QTimer::singleShot(0, this, [this, id] {
                    if (!document)
                        return;
                    if (auto *g = qobject_cast<SceneGroup *>(document->findObject(id)))
                        linkGroupChildren({g});
                });
            }
        }
    }
    if (auto *scene = qobject_cast<SceneObject *>(object)) {
        DocumentObject *parent = scene->parentGroupLink().target();
        if (auto *parentProvider = qobject_cast<GroupViewProvider *>(parent ? providers.value(parent->id()) : nullptr))
            parentProvider->addChild(provider, refresh);
    }
    if (selectedIds.contains(id))
        provider->setSelected(true);
    requestRefresh();
}

void Canvas2DView::onObjectChangedInView(const UniqueId &id)
{
    notifyViewportSourceChanged(id);
    scheduleRepaint();
    scheduleContentChanged();
    // An object that joins an asset definition leaves the canvas (unless it
    // is drawn as a part of the asset being edited in place). Checked here, on
    // the one connection per object, so rebuilding the providers adds none.
    auto *scene = document ? qobject_cast<SceneObject *>(document->findObject(id)) : nullptr;
    if (!scene || !providers.contains(id))
        return;
    // A 3D object put into something drawn in 2D (a composite's part, a group
    // with a 2D member) is drawn by that; its own plan leaves the canvas too.
    if (qobject_cast<SceneObject3D *>(scene) && isIn2DContext(scene)) {
        onObjectRemoved(id);
        return;
    }
    if (qobject_cast<Actor *>(scene) || scene->parentAssetLink().targetId().isNull())
        return;
    if (!containerEditStack.isEmpty() && containerEditStack.last().scopeIds.contains(id))
        return;
    onObjectRemoved(id);
}

void Canvas2DView::onBulkObjectsAdded(const QList<DocumentObject *> &objects)
{
    renderer.beginBulkInsert();
    for (DocumentObject *object : objects)
        onObjectAdded(object);
    renderer.endBulkInsert();
    scheduleContentChanged();
    scheduleRepaint();
}

void Canvas2DView::onObjectAboutToBeRemoved(DocumentObject *object)
{
    notifyToolObjectAboutToBeRemoved(object);
}

void Canvas2DView::onObjectRemoved(const UniqueId &id)
{
    notifyViewportSourceChanged(id);
    if (id == cropEditViewportId)
        finishViewportCropEdit(false);
    if (id == cameraEditViewportId)
        finishViewportCameraEdit(false);
    if (viewportIdCache.contains(id))
        viewportIdCacheDirty = true;
    dataTagTargetCache.dirty = true;
    finishTextEditingOf(id);
    notifyToolObjectRemoved(id);
    if (moveDragActive && moveDragIds.contains(id))
        clearMoveDrag();
    acquireDwellTimer->stop();
    acquireCandidate = SnapResult();
    acquireCandidatePixel = QPoint(0, 0);
    dropAcquiredPointsOf(id);
    ViewProvider *provider = providers.take(id);
    disconnect(objectConnections.take(id));
    if (provider) {
        if (GroupViewProvider *group = provider->parentGroup())
            group->removeChild(provider);
        delete provider;
    }

    const bool wasSelected = selectedIds.remove(id);
    viewportPickedIds.remove(id);
    if (sharedSelection) {
        sharedSelectionBusy = true;
        if (sharedSelection->ids.remove(id))
            emit sharedSelection->changed();
        sharedSelectionBusy = false;
    }
    if (!containerEditStack.isEmpty()) {
        for (int i = 0; i < containerEditStack.size(); ++i) {
            const ContainerEditEntry &entry = containerEditStack[i];
            if (entry.containerId == id || (entry.kind == ContainerEditEntry::Asset && entry.instanceId == id)) {
                while (containerEditStack.size() > i)
                    exitContainerEdit();
                break;
            }
        }
    }
    if (wasSelected && !selectionPublishPending) {
        selectionPublishPending = true;
        QTimer::singleShot(0, this, [this] {
            selectionPublishPending = false;
            onSelectionChanged();
        });
    }
    requestRefresh();
}

void Canvas2DView::linkGroupChildren(const QList<SceneGroup *> &groups)
{
    for (SceneGroup *group : groups) {
        auto *provider = qobject_cast<GroupViewProvider *>(group ? providers.value(group->id()) : nullptr);
        if (!provider)
            continue;
        for (DocumentObject *member : group->childrenLinks().targets()) {
            if (ViewProvider *child = member ? providers.value(member->id()) : nullptr)
                provider->addChild(child, true);
        }
    }
}

void Canvas2DView::clearGroupProviderChildren(const QList<UniqueId> &ids)
{
    for (const UniqueId &id : ids) {
        if (auto *group = qobject_cast<GroupViewProvider *>(providers.value(id)))
            group->clearChildren();
    }
}

void Canvas2DView::setProviderSelected(const UniqueId &id, bool selected)
{
    if (ViewProvider *provider = providers.value(id))
        provider->setSelected(selected);
}

double Canvas2DView::objectCategoryOpacity(SceneObject *object) const
{
    return categoryFilterOpacity(object);
}

void Canvas2DView::applyEditScopeOpacity()
{
    const bool editing = !containerEditStack.isEmpty() && document;
    for (auto it = providers.constBegin(); it != providers.constEnd(); ++it) {
        ViewProvider *provider = it.value();
        if (!editing) {
            provider->setOpacityOverride(-1.0);
            provider->setZOffset(0.0);
            continue;
        }
        DocumentObject *object = document->findObject(it.key());
        if (qobject_cast<SceneGroup *>(object))
            continue;
        const ContainerEditEntry &entry = containerEditStack.last();
        const bool assetKind = entry.kind == ContainerEditEntry::Asset;
        auto *actor = qobject_cast<Actor *>(object);
        if (editScopeIds.contains(it.key())) {
            provider->setOpacityOverride(-1.0);
            provider->setZOffset(1e14);
        } else if (assetKind && it.key() == entry.instanceId) {
            // The edited instance gives way to its parts drawn in its place.
            provider->setOpacityOverride(0.0);
            provider->setZOffset(0.0);
        } else if (assetKind && actor && entry.asset && actor->assetDefLink().target() == entry.asset) {
            provider->setOpacityOverride(1.0);
            provider->setZOffset(0.0);
        } else {
            provider->setOpacityOverride(0.5);
            provider->setZOffset(0.0);
        }
    }
    renderer.zOrderChanged = true;
    renderer.markFullRebuild();
}

void Canvas2DView::refreshCategoryView()
{
    if (!containerEditStack.isEmpty())
        return;
    for (ViewProvider *provider : std::as_const(providers))
        provider->refreshVisibility();
    renderer.markFullRebuild();
    requestRefresh();
}

void Canvas2DView::rebuildViewProviders()
{
    // A hidden render view learns it is one after construction.
    updateInkGround();
    bulkViewportInvalidated = false;
    dataTagTargetCache.dirty = true;
    finishViewportCameraEdit(false);
    finishViewportCropEdit(false);
    exitAllContainerEdits();
    clearAcquiredPoints();
    const QList<ViewProvider *> doomed = providers.values();
    providers.clear();
    selectedIds.clear();
    viewportPickedIds.clear();
    clearSharedSelection();
    renderer.clear();
    for (ViewProvider *provider : doomed)
        delete provider;
    if (document) {
        bool traceOk = false;
        const bool trace = qEnvironmentVariableIntValue("VORN_TRACE_VPBUILD", &traceOk) != 0 && traceOk;
        struct TypeStats
        {
            qint64 count = 0;
            qint64 ns = 0;
        };
        QHash<QString, TypeStats> stats;
        renderer.beginBulkInsert();
        QElapsedTimer timer;
        timer.start();
        rebuildingProviders = true;
        qint64 previous = 0;
        if (canvas) {
            const std::vector<DocumentObject *> objects = canvas->objectsAttribute().targets();
            const int total = int(objects.size());
            const int step = total > 127 ? total / 64 : 1;
            int done = 0;
            for (DocumentObject *object : objects) {
                if (!object)
                    continue;
                onObjectAdded(object);
                const qint64 now = timer.nsecsElapsed();
                TypeStats &entry = stats[object->typeName()];
                ++entry.count;
                entry.ns += now - previous;
                previous = now;
                if (providerBuildProgressHook()) {
                    ++done;
                    if (done % step == 0)
                        providerBuildProgressHook()(done, total);
                }
            }
        }
        rebuildingProviders = false;
        QElapsedTimer indexTimer;
        indexTimer.start();
        renderer.endBulkInsert();
        const qint64 indexNs = indexTimer.nsecsElapsed();
        for (auto it = stats.constBegin(); it != stats.constEnd(); ++it)
            perf::addTiming(("vpbuild.type." + it.key().toLatin1()).constData(), it.value().ns, it.value().count);
        perf::addTiming("vpbuild.bulkindex", indexNs, 1);
        if (trace) {
            QTextStream out(stdout);
            out << "vpbuild per-type (total " << double(previous) / 1e6 << " ms):\n";
            QList<std::pair<QString, TypeStats>> rows;
            for (auto it = stats.constBegin(); it != stats.constEnd(); ++it)
                rows.append({it.key(), it.value()});
            std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second.ns > b.second.ns; });
            for (const auto &[name, entry] : rows) {
                out << QStringLiteral("  %1  x%2  %3 ms total  (%4 us/obj)\n")
                           .arg(name, -24)
                           .arg(entry.count, 6)
                           .arg(double(entry.ns) / 1e6, 8, 'f', 2)
                           .arg(double(entry.ns) / double(entry.count) / 1000.0, 7, 'f', 1);
            }
            out << QStringLiteral("vpbuild bulk-index pass: %1 ms  (cell size %2 su)\n")
                       .arg(double(indexNs) / 1e6, 0, 'f', 2)
                       .arg(renderer.spatialIndex().cellSize(), 0, 'f', 0);
            out.flush();
        }
        updatePaperRenderable();
    }
    scheduleRepaint();
}

std::function<void(int, int)> &providerBuildProgressHook()
{
    static std::function<void(int, int)> hook;
    return hook;
}

} // namespace Vorn
