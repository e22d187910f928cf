// Viewport3D: the scene rebuild: scheduling, the renderable pass with its
// reuse decisions, the render origin rule, the chunk merge and push, the
// scene metrics and the diagnostics.

#include "view3d/host/Viewport3D.h"

#include "render2d/CategoryFilterSettings.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TextObject.h"
#include "view3d/host/Viewport3DRebuildLists.h"
#include "view3d/scene/HiddenLineBake.h"
#include "view3d/scene/AssetInstanceTable.h"
#include "view3d/scene/ChunkBytes.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/RenderableBake.h"
#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/TextAtlas.h"
#include "view3d/scene/TorusGeometry.h"
#include "view3d/scene/NavCubeFacetGeometry.h"
#include "view3d/scene/RenderFrameGuard.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace Vorn {

namespace {

// Viewport3DRebuildDiag: the diagnostic record of one rebuild (only while
// VORN_3D_REBUILD_DIAG is set).
class Viewport3DRebuildDiag
{
public:
    Viewport3DRebuildDiag(bool drag, qsizetype selected)
        : m_number(++counter())
        , m_drag(drag)
        , m_selected(selected)
    {
        m_clock.start();
    }

    void mark(const char *label)
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_text += QStringLiteral(" %1=%2ms").arg(QLatin1String(label)).arg(double(now - m_last) / 1e6, 0, 'f', 3);
        m_last = now;
    }
    void append(const QString &extra) { m_text += extra; }
    void print() const
    {
        qInfo().noquote().nospace() << "[3d-diag] rebuild #" << m_number << " drag=" << (m_drag ? 1 : 0)
                                    << " selected=" << m_selected << " total="
                                    << QString::number(double(m_clock.nsecsElapsed()) / 1e6, 'f', 3) << "ms"
                                    << m_text;
    }

private:
    static std::atomic<int> &counter()
    {
        static std::atomic<int> value{0};
        return value;
    }

    int m_number;
    bool m_drag;
    qsizetype m_selected;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    QString m_text;
};

// viewport3DRebuildBounds: the plan extent of what the view shows: the
// shown renderables' bounds, those far outside any drawing (or not numbers)
// left out. A renderable that draws nothing in plan yet but stands for a mesh
// (a truss member before the canvas painted it) counts with its mesh: the box
// of its kept entry, else the plan box of the mesh.
QRectF viewport3DRebuildBounds(const Scene2DRenderer &renderer, const Document *document,
                               const Viewport3DBakeCache &cache, const RenderOrigin &origin, bool *any)
{
    double lox = 0.0, loy = 0.0, hix = 0.0, hiy = 0.0;
    *any = false;
    const auto unite = [&](const QRectF &b) {
        if (!*any) {
            lox = b.left();
            loy = b.top();
            hix = b.right();
            hiy = b.bottom();
            *any = true;
            return;
        }
        lox = std::min(lox, b.left());
        loy = std::min(loy, b.top());
        hix = std::max(hix, b.right());
        hiy = std::max(hiy, b.bottom());
    };
    for (const auto &[id, r] : renderer.renderables) {
        if (!r->isDrawable() || r->noView3D || !renderableInRange(*r))
            continue;
        if (r->bounds.width() != 0.0 || r->bounds.height() != 0.0) {
            unite(r->bounds);
            continue;
        }
        const auto kept = cache.renderableEntries.find(id);
        if (kept != cache.renderableEntries.end() && (kept->second.box[3] > 0.0f || kept->second.box[5] > 0.0f)) {
            const float *box = kept->second.box;
            unite(QRectF(QPointF(double(box[0] - box[3]) + origin.x, double(box[2] - box[5]) + origin.y),
                         QPointF(double(box[0] + box[3]) + origin.x, double(box[2] + box[5]) + origin.y)));
            continue;
        }
        if (SceneObject3D *child = meshChildOf(Vorn::sceneObjectForRenderable(document, id, *r))) {
            const QRectF plan = child->boundingRect();
            if (plan.width() != 0.0 || plan.height() != 0.0)
                unite(plan);
        }
    }
    // Solids that draw nothing in plan still make a scene of their own.
    if (!*any && document) {
        for (const auto &owned : document->objects()) {
            auto *mesh = qobject_cast<SceneObject3D *>(owned.get());
            if (!mesh || !mesh->isVisibleInHierarchy())
                continue;
            const QRectF plan = mesh->boundingRect();
            const bool finite = std::isfinite(plan.left()) && std::isfinite(plan.top())
                && std::isfinite(plan.right()) && std::isfinite(plan.bottom());
            if (finite && std::max({std::abs(plan.left()), std::abs(plan.top()), std::abs(plan.right()),
                                    std::abs(plan.bottom())}) <= 1e12
                && (plan.width() != 0.0 || plan.height() != 0.0))
                unite(plan);
        }
    }
    return *any ? QRectF(QPointF(lox, loy), QPointF(hix, hiy)) : QRectF();
}

} // namespace

void Viewport3D::scheduleRebuild()
{
    if (!isVisible()) {
        rebuildPending = true;
        return;
    }
    if (canvasView && canvasView->renderer.view3DStructureChanged) {
        if (rebuildPending)
            return;
        rebuildPending = true;
        QTimer::singleShot(0, this, &Viewport3D::rebuildNow);
        return;
    }
    if (rebuildTimer->isActive() && lastRebuildMs <= 100) {
        if (!rebuildThrottle.isValid() || rebuildThrottle.elapsed() > 32) {
            rebuildThrottle.restart();
            rebuildNow();
        }
    }
    rebuildTimer->start();
}

bool Viewport3D::drainTextRasters(int budgetMs, const std::vector<UniqueId> *only)
{
    if (!canvasView)
        return false;
    QElapsedTimer clock;
    clock.start();
    Scene2DRenderer &renderer = canvasView->renderer;
    std::vector<UniqueId> rastered;
    const auto drain = [&](Renderable2D *r) {
        if (!r->zoomCallback || !r->isDrawable())
            return true;
        if (!r->image.isNull() && r->image.width() >= 3 && r->image.height() >= 3)
            return true;
        if (!qobject_cast<TextObject *>(sceneObjectForRenderable(r->id, *r)))
            return true;
        if (clock.elapsed() > budgetMs)
            return false;
        const double side = std::max(r->bounds.width(), r->bounds.height());
        r->zoomCallback(side > 0.0 ? double(TextAtlas::kMaxSide) / side : 1.0);
        rastered.push_back(r->id);
        return true;
    };
    bool more = false;
    if (only) {
        for (const UniqueId &id : *only) {
            const auto found = renderer.renderables.find(id);
            if (found != renderer.renderables.end() && !drain(found->second)) {
                more = true;
                break;
            }
        }
    } else {
        for (Renderable2D *r : renderer.zOrder) {
            if (!drain(r)) {
                more = true;
                break;
            }
        }
    }
    renderer.view3DChangedIds.insert(rastered.begin(), rastered.end());
    return more;
}

void Viewport3D::textDrainSlice()
{
    if (drainTextRasters(150))
        textDrainTimer->start();
    else
        rebuildTimer->start();
}

void Viewport3D::forceRebuildNow()
{
    for (int i = 0; i < 10000 && drainTextRasters(30); ++i) {
    }
    rebuildNow();
}

SceneObject *Viewport3D::sceneObjectForRenderable(const UniqueId &keyId, const Renderable2D &r) const
{
    return Vorn::sceneObjectForRenderable(document, keyId, r);
}

void Viewport3D::clearDocumentBuckets()
{
    for (int k = 0; k < kChunkCount; ++k) {
        for (int bucket = 0; bucket < 4; ++bucket) {
            if (SceneGeometry3D *item = chunkItem(bucket, k))
                item->clearData();
        }
    }
    for (SceneGeometry3D *item : {geomSelection, geomSelMaskFill, geomSelMaskLine}) {
        if (item)
            item->clearData();
    }
}

bool Viewport3D::hasBakedGeometry(const UniqueId &objectId) const
{
    const auto has = [](const Viewport3DBakeEntry &e) {
        return e.hasTextQuad || !e.fillsOpaque.indices.empty() || !e.fillsBlend.indices.empty()
            || !e.edges.indices.empty() || !e.edgeQuads.indices.empty() || !e.hlParts.empty();
    };
    if (suppressedMeshes.contains(objectId) || instancedChords.contains(objectId))
        return true;
    const auto renderable = bakeCache->renderableEntries.find(objectId);
    if (renderable != bakeCache->renderableEntries.end() && has(renderable->second))
        return true;
    const auto mesh = bakeCache->meshEntries.find(objectId);
    if (mesh != bakeCache->meshEntries.end() && has(mesh->second.entry))
        return true;
    // A composite is drawn by its geometry children, whose renderables and
    // meshes carry their own ids.
    auto *composite = document ? qobject_cast<ComputedGeometryObject *>(document->findObject(objectId)) : nullptr;
    if (!composite)
        return false;
    for (SceneObject *child : {static_cast<SceneObject *>(composite->object2D()),
                               static_cast<SceneObject *>(composite->object3D())}) {
        if (child && child->id() != objectId && hasBakedGeometry(child->id()))
            return true;
    }
    return false;
}

void Viewport3D::rebuildNow()
{
    std::unique_ptr<Viewport3DRebuildDiag> diag;
    if (qEnvironmentVariableIsSet("VORN_3D_REBUILD_DIAG")) {
        const qsizetype selected = canvasView ? qsizetype(canvasView->renderer.selectedIds.size()) : 0;
        diag = std::make_unique<Viewport3DRebuildDiag>(gizmoDragState.active(), selected);
    }
    const auto mark = [&diag](const char *label) {
        if (diag)
            diag->mark(label);
    };

    if (rebuilding) {
        if (!rebuildPending) {
            rebuildPending = true;
            QTimer::singleShot(0, this, &Viewport3D::rebuildNow);
        }
        if (diag)
            diag->print();
        return;
    }
    rebuildPending = false;
    rebuildTimer->stop();
    if (!canvasView) {
        if (diag)
            diag->print();
        return;
    }
    if (!geomFillsOpaque[0]) {
        resolveSceneItems();
        if (!geomFillsOpaque[0]) {
            if (diag)
                diag->print();
            return;
        }
    }

    const CategoryFilterSettings *categories = CategoryFilterSettings::instance();
    const bool fade = categories->mode(0) == 1 || categories->mode(1) == 1 || categories->mode(2) == 1;
    if (fade != categoryFadeActiveValue) {
        categoryFadeActiveValue = fade;
        Q_EMIT categoryFadeActiveChanged();
    }

    rebuilding = true;
    QElapsedTimer duration;
    duration.start();
    const bool graphLost = sceneGraphLost;
    sceneGraphLost = false;
    if (graphLost) {
        updateGrid();
        if (QObject *root = sceneRoot()) {
            for (TorusGeometry *torus : root->findChildren<TorusGeometry *>())
                torus->rebuild();
            for (NavCubeFacetGeometry *facet : root->findChildren<NavCubeFacetGeometry *>())
                facet->rebuild();
        }
    }

    Scene2DRenderer &renderer = canvasView->renderer;
    // After a few edits of records that keep their places in the stacking,
    // the pass starts from the last full walk and visits only those records.
    const KeptRenderablePass &kept = bakeCache->kept;
    bool fromChanges = kept.valid && !renderer.view3DStructureChanged && !graphLost && kept.renderMode == renderMode
        && bakeCache->pushedOnce;
    std::vector<UniqueId> changed;
    const auto takeChanged = [&renderer, &changed] {
        changed.assign(renderer.view3DChangedIds.begin(), renderer.view3DChangedIds.end());
        renderer.view3DChangedIds.clear();
        renderer.view3DStructureChanged = false;
    };
    // catchUpEveryRecord: every record's outline and pending text raster
    // brought up to date; the records rastered now count as changed.
    std::vector<UniqueId> rastered;
    const auto catchUpEveryRecord = [&] {
        renderer.buildCpuGeometry(1.0, QRectF(1e15, 1e15, 1.0, 1.0));
        if (drainTextRasters(30))
            textDrainTimer->start();
        rastered.assign(renderer.view3DChangedIds.begin(), renderer.view3DChangedIds.end());
        renderer.view3DChangedIds.clear();
    };
    if (fromChanges) {
        takeChanged();
        for (const UniqueId &id : changed) {
            const auto found = renderer.renderables.find(id);
            if (found != renderer.renderables.end() && found->second->geometryDirty)
                found->second->tessellate();
        }
        mark("cpuGeom");
        if (drainTextRasters(30, &changed))
            textDrainTimer->start();
        renderer.view3DChangedIds.clear();
        mark("textDrain");
    } else {
        catchUpEveryRecord();
        mark("cpuGeom+textDrain");
        takeChanged();
        changed.insert(changed.end(), rastered.begin(), rastered.end());
    }

    bool anyBounds = false;
    QRectF bounds;
    if (fromChanges) {
        // The kept plan extent grows with the changed records; the full walk
        // measures it afresh.
        anyBounds = kept.anyBounds;
        bounds = kept.bounds;
        for (const UniqueId &id : changed) {
            const auto found = renderer.renderables.find(id);
            if (found == renderer.renderables.end() || !renderableInRange(*found->second))
                continue;
            const QRectF b = found->second->bounds;
            if (b.width() != 0.0 || b.height() != 0.0) {
                bounds = anyBounds ? bounds.united(b) : b;
                anyBounds = true;
            }
        }
        bakeCache->kept.bounds = bounds;
        bakeCache->kept.anyBounds = anyBounds;
    } else {
        bounds = viewport3DRebuildBounds(renderer, document, *bakeCache, renderOrigin, &anyBounds);
    }
    const bool empty = !anyBounds
        || (bounds.width() == 0.0 && bounds.height() == 0.0);
    lastChunksRebuilt = 0;
    lastRebaked = 0;
    lastReused = 0;
    if (empty) {
        clearDocumentBuckets();
        bakeCache->clearEntries();
        bakeCache->clearChunks();
        if (!textQuadList.isEmpty()) {
            textQuadList.clear();
            rebuildTextPages({}, {});
            Q_EMIT textQuadsChanged();
        }
        suppressedActors.clear();
        suppressedMeshes.clear();
        instancedChords.clear();
        instancedChordRenderables.clear();
        if (!assetInstanceGroupList.isEmpty()) {
            assetInstanceGroupList.clear();
            Q_EMIT assetInstanceGroupsChanged();
        }
        if (rigBraceInstanceTableItem)
            rigBraceInstanceTableItem->setInstances({});
        if (rigBracesTranslucentValue) {
            rigBracesTranslucentValue = false;
            Q_EMIT rigBracesTranslucentChanged();
        }
        applyObjectDirt();
        rebuildMeshModels();
        std::vector<SceneBox> boxes;
        for (const auto &b : meshModelBoxes) {
            SceneBox box;
            for (int k = 0; k < 3; ++k) {
                box.c[k] = (b[size_t(k)] + b[size_t(k + 3)]) * 0.5f;
                box.h[k] = (b[size_t(k + 3)] - b[size_t(k)]) * 0.5f;
            }
            boxes.push_back(box);
        }
        float centre[3];
        float radius = 0.0f;
        computeSceneMetrics(boxes, centre, &radius);
        if (boxes.empty()) {
            centre[0] = centre[1] = centre[2] = 0.0f;
            radius = 0.0f;
        }
        sceneCentreValue = QVector3D(centre[0], centre[1], centre[2]);
        sceneRadiusValue = radius;
        Q_EMIT sceneMetricsChanged();
        rebuilding = false;
        lastRebuildMs = duration.elapsed();
        if (diag)
            diag->print();
        Q_EMIT rebuildFinished();
        return;
    }

    // Render origin: the centre of the drawing, moved only when the drawing
    // drifts by more than four times its half diagonal.
    const QPointF c = bounds.center();
    double r = std::hypot(bounds.width(), bounds.height()) / 2.0;
    if (r < 1.0)
        r = 1.0;
    const double drift = std::hypot(renderOrigin.x - c.x(), renderOrigin.y - c.y());
    if (!renderOriginSet || drift > 4.0 * r) {
        renderOrigin.x = c.x();
        renderOrigin.y = c.y();
        renderOriginSet = true;
        bakeCache->clearEntries();
        // The route's vertices are relative to the origin: they move with it.
        rebuildNumberingPreview();
    }

    RebuildLists lists;
    applyObjectDirt();
    mark("objectDirt");
    rebuildAssetInstanceGroups();
    mark("instancing");
    rebuildRigBraceInstances();
    mark("rigBraces");
    rebuildMeshModels();
    mark("meshModels");

    ChangedPass pass = ChangedPass::NotTaken;
    if (fromChanges)
        pass = renderablePassFromChanges(lists, changed);
    if (pass != ChangedPass::Done) {
        if (fromChanges) {
            // The other records were not caught up yet.
            catchUpEveryRecord();
            for (const UniqueId &id : rastered)
                bakeCache->eraseRenderableEntry(id);
        }
        // Records baked by the changed pass keep their fresh entries.
        if (pass == ChangedPass::NotTaken) {
            for (const UniqueId &id : changed)
                bakeCache->eraseRenderableEntry(id);
        }
        lists = RebuildLists();
        const size_t reserve = renderer.renderables.size() / kChunkCount + 8;
        for (int k = 0; k < kChunkCount; ++k) {
            lists.members[size_t(k)].reserve(reserve);
            lists.entries[size_t(k)].reserve(reserve);
        }
        renderablePassFull(lists, bounds, anyBounds);
    }
    mark("bake+merge");

    bakeVertexMeshPass(lists);
    mark("standalone");
    int patches = 0;
    int bakes = 0;
    if (renderMode == 1 && document && documentStore)
        bakeHiddenLineAssetPass(lists, &patches, &bakes);
    if (diag)
        diag->append(QStringLiteral(" hlPatch=%1 hlBake=%2").arg(patches).arg(bakes));
    sweepMeshEntries();
    mark("hlrMesh");

    if (renderMode == 1) {
        QList<Viewport3DBakeEntry *> pending;
        for (Viewport3DBakeEntry *entry : std::as_const(lists.all)) {
            if (!entry->hlParts.empty() && entry->edgeQuads.indices.empty())
                pending.append(entry);
        }
        expandEdgeQuads(renderOrigin, endpointFade, pending);
    }
    mark("hlQuads");

    // A chunk whose members are the same objects in the same order, each
    // changed one with the counts of its slot (a move), has those members
    // written over their slots in the chunk's items; any other changed chunk
    // is merged again.
    struct ChunkWork
    {
        int chunk = 0;
        bool patch = false;
        std::vector<std::pair<const Viewport3DBakeEntry *, const ChunkSlot *>> patches;
        ChunkBytes bytes;
    };
    std::vector<ChunkWork> work;
    lastPatchedEntries = 0;
    for (int k = 0; k < kChunkCount; ++k) {
        const Viewport3DBakeCache::ChunkMembers &fresh = lists.members[size_t(k)];
        const Viewport3DBakeCache::ChunkMembers &kept = bakeCache->chunkMembers[size_t(k)];
        const bool pushed = bakeCache->pushedOnce && !graphLost;
        if (pushed && fresh == kept)
            continue;
        ChunkWork chunk;
        chunk.chunk = k;
        const std::vector<ChunkSlot> &keptSlots = bakeCache->chunkSlots[size_t(k)];
        chunk.patch = pushed && fresh.size() == kept.size() && keptSlots.size() == kept.size();
        for (size_t i = 0; chunk.patch && i < fresh.size(); ++i) {
            if (fresh[i] == kept[i])
                continue;
            const Viewport3DBakeEntry *entry = lists.entries[size_t(k)][i];
            chunk.patch = fresh[i].first == kept[i].first && entryFitsSlot(*entry, keptSlots[i]);
            chunk.patches.emplace_back(entry, &keptSlots[i]);
        }
        // When most members of a large chunk changed (a full re-bake),
        // merging writes the chunk once where patching would copy it and
        // then write it again.
        if (!chunk.patch || (fresh.size() > 64 && chunk.patches.size() * 2 > fresh.size()))
            chunk.patches.clear();
        chunk.patch = chunk.patch && !chunk.patches.empty();
        work.push_back(std::move(chunk));
    }
    // Merges run in parallel, a chunk to a task; patches write straight into
    // the items' bytes, on this thread.
    std::vector<ChunkWork *> merges;
    for (ChunkWork &chunk : work) {
        if (!chunk.patch)
            merges.push_back(&chunk);
    }
    QtConcurrent::blockingMap(merges, [this, &lists](ChunkWork *chunk) {
        const size_t k = size_t(chunk->chunk);
        mergeChunkBytes(lists.entries[k], chunk->bytes, bakeCache->chunkSlots[k]);
    });
    int rebuiltChunks = 0;
    for (ChunkWork &chunk : work) {
        const size_t k = size_t(chunk.chunk);
        const std::array<SceneGeometry3D *, kChunkBuckets> items = {geomFillsOpaque[k], geomFillsBlend[k],
                                                                    geomEdges[k], geomEdgeQuads[k]};
        bakeCache->chunkMembers[k] = std::move(lists.members[k]);
        lastPatchedEntries += int(chunk.patches.size());
        if (chunk.patch) {
            patchChunkItems(items, chunk.patches, !frameGuard || frameGuard->idle());
            continue;
        }
        ++rebuiltChunks;
        for (int b = 0; b < kChunkBuckets; ++b) {
            if (b == 3)
                uploadEdgeQuadBytes(items[size_t(b)], chunk.bytes[size_t(b)]);
            else
                uploadMeshBytes(items[size_t(b)], chunk.bytes[size_t(b)], b == 2);
        }
        chunk.bytes = ChunkBytes();
    }
    bakeCache->pushedOnce = true;
    lastChunksRebuilt = rebuiltChunks;
    if (diag)
        diag->append(QStringLiteral(" chunks=%1/%2 patched=%3").arg(rebuiltChunks).arg(kChunkCount).arg(lastPatchedEntries));
    mark("push");

    for (const auto &b : meshModelBoxes) {
        SceneBox box;
        for (int k = 0; k < 3; ++k) {
            box.c[k] = (b[size_t(k)] + b[size_t(k + 3)]) * 0.5f;
            box.h[k] = (b[size_t(k + 3)] - b[size_t(k)]) * 0.5f;
        }
        lists.metrics.push_back(box);
    }
    float centre[3];
    float radius = 0.0f;
    computeSceneMetrics(lists.metrics, centre, &radius);
    sceneCentreValue = QVector3D(centre[0], centre[1], centre[2]);
    sceneRadiusValue = radius;
    if (pendingCamera.armed)
        applyPendingCameraRestore();
    Q_EMIT sceneMetricsChanged();

    // After a pass from the kept walk only the listed faces can differ; moved
    // ones are written over their places in the pages.
    if (!graphLost && lists.textFacesFromKept && lists.textQuads.size() == textQuadList.size()) {
        std::vector<int> moved;
        for (int i : lists.changedTextFaces) {
            if (i < textQuadList.size() && lists.textQuads[i] != textQuadList[i])
                moved.push_back(i);
        }
        if (moved.empty() || patchTextFaces(lists.textFaces, moved)) {
            if (!moved.empty())
                Q_EMIT textQuadsChanged();
            lists.textFacesFromKept = false;
            lists.textQuads = textQuadList;
        }
    }
    if (graphLost || (lists.textFacesFromKept || lists.textQuads != textQuadList)) {
        textQuadList = lists.textQuads;
        rebuildTextPages(lists.textFaces, lists.textFaceIsText);
        Q_EMIT textQuadsChanged();
    }
    mark("tail");
    mark("ghost");
    rebuildSelection();
    mark("selection");
    refreshGizmo();
    mark("gizmo");
    rebuildTransformPreview();

    rebuilding = false;
    lastRebuildMs = duration.elapsed();
    if (diag)
        diag->print();
    Q_EMIT rebuildFinished();
}

} // namespace Vorn
