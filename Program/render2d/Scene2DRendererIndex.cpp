#include "render2d/Scene2DRenderer.h"

#include "render2d/BakeRules.h"
#include "render2d/GridCoordinates.h"
#include "render2d/RhiObjectRelease.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace Vorn {

namespace {

// Adds r to a tile record's individually drawn list; the tile's bounds only
// grow here, the tile bake recomputes them.
void indexAddLive(TileBatch &tile, Renderable2D *r)
{
    if (!tile.liveRenderables.contains(r))
        tile.liveRenderables.append(r);
    uniteBounds(tile.bounds, r->bounds);
}

void indexRemoveFromBatch(TileBatch &tile, const Renderable2D *r)
{
    tile.liveRenderables.removeAll(const_cast<Renderable2D *>(r));
    tile.arenaMembers.removeAll(const_cast<Renderable2D *>(r));
}

// indexHoldsBakedSlices: r still has vertices in its tile's batch or in an
// arena from an earlier bake, whether or not it is baked now.
bool indexHoldsBakedSlices(const Renderable2D *r)
{
    return r->fillSlice.count > 0 || r->strokeSlice.count > 0 || holdsArenaSlice(*r);
}

double indexMs(qint64 ns) { return double(ns) / 1.0e6; }

} // namespace

bool Scene2DRenderer::isBaked(const Renderable2D *r)
{
    if (r->hasProjectedContent())
        return false;
    if (r->geometryDirty)
        return r->fillMode == 1 || r->strokeEnabled;
    return (r->fillMode == 1 && !r->solidFill.indices.isEmpty())
        || (r->strokeEnabled && !r->strokeMesh.indices.isEmpty());
}

bool Scene2DRenderer::isBig(const Renderable2D *r) const
{
    return tileSize < r->bounds.width() || tileSize < r->bounds.height();
}

qint64 Scene2DRenderer::tileKeyForPoint(const QPointF &p) const
{
    return packGridKey(gridIndex(p.x(), tileSize), gridIndex(p.y(), tileSize));
}

qint64 Scene2DRenderer::centreTileKey(const Renderable2D *r) const
{
    const QRectF &b = r->bounds;
    return tileKeyForPoint(QPointF(b.x() + b.width() * 0.5, b.y() + b.height() * 0.5));
}

void Scene2DRenderer::markFullRebuild()
{
    touchDrawList();
    fullRebuild = true;
    tilesInvalid = true;
    if (projectionCount > 0)
        projectionDirty = true;
}

void Scene2DRenderer::returnToTile(const Renderable2D *r)
{
    touchDrawList();
    if (r->tileKey == kTileOversized)
        oversizedChanged = true;
    else
        dirtyTiles.insert(r->tileKey);
}

quint64 Scene2DRenderer::indexHash(const QList<quint32> &indices)
{
    quint64 hash = 0x14650fb0739d0383ull;
    for (quint32 i : indices)
        hash = (hash ^ quint64(i)) * 0x100000001b3ull;
    return hash;
}

Renderable2D *Scene2DRenderer::getRenderable(const UniqueId &id, bool create)
{
    const auto found = renderables.find(id);
    if (found != renderables.end())
        return found->second;
    if (!create)
        return nullptr;

    auto *r = new Renderable2D(id);
    r->sequence = nextSequence++;
    if (!freeSlots.empty()) {
        r->slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        r->slot = nextSlot++;
    }
    renderables.emplace(id, r);
    touchDrawList();
    zOrder.insert(r);

    if (tileSize > 0.0 && !fullRebuild && !tilesInvalid) {
        zOrderChanged = true;
    } else {
        fullRebuild = true;
        tilesInvalid = true;
    }
    if (projectionCount > 0)
        projectionDirty = true;
    quickFullSync = true;
    viewerFullSync = true;
    view3DStructureChanged = true;
    return r;
}

bool Scene2DRenderer::claimObject(const UniqueId &id, const void *provider)
{
    const auto [it, inserted] = objectClaims.emplace(id, provider);
    return inserted || it->second == provider;
}

void Scene2DRenderer::releaseObject(const UniqueId &id, const void *provider)
{
    const auto found = objectClaims.find(id);
    if (found != objectClaims.end() && found->second == provider)
        objectClaims.erase(found);
}

const void *Scene2DRenderer::objectClaimant(const UniqueId &id) const
{
    const auto found = objectClaims.find(id);
    return found == objectClaims.end() ? nullptr : found->second;
}

void Scene2DRenderer::renderableChanged(const UniqueId &id)
{
    const auto found = renderables.find(id);
    if (found == renderables.end())
        return;
    Renderable2D *r = found->second;
    touchDrawList();

    if ((r->hasProjectedContent() || r->inInk) && !projectionDirty)
        changedProjectionIds.insert(id);
    if (!quickFullSync)
        quickChangedIds.insert(id);
    viewerChangedIds.insert(id);
    view3DChangedIds.insert(id);

    if (bulkDepth <= 0)
        spatialGrid.update(id, r->bounds);
    else
        pendingGridIds.push_back(id);

    if (!selectedIds.empty() && selectedIds.count(id))
        selectionDirty = true;

    if (r->lifted || fullRebuild || tilesInvalid)
        return;
    if (tileSize <= 0.0) {
        markFullRebuild();
        return;
    }

    // Any value that does not compare equal moves the record, NaN included.
    if (!(r->z == r->zKey)) {
        eraseFromZOrder(r);
        r->zKey = r->z;
        zOrder.insert(r);
        zOrderChanged = true;
        if (projectionCount > 0)
            projectionDirty = true;
    }

    const qint64 old = r->tileKey;
    const bool big = isBig(r);
    if (old == kTileNotPlaced) {
        if (big) {
            setTileKey(r, kTileOversized);
            oversizedChanged = true;
        } else {
            const qint64 k = centreTileKey(r);
            setTileKey(r, k);
            if (k == kTileOversized)
                oversizedChanged = true;
            else
                dirtyTiles.insert(k);
        }
        return;
    }

    // A record that stopped being baked still has vertices in its tile or
    // the arenas; only a re-bake of its tile takes them out.
    if (isBaked(r) || indexHoldsBakedSlices(r)) {
        if (big) {
            if (old == kTileOversized) {
                changedOversized.push_back(r);
            } else {
                dirtyTiles.insert(old);
                setTileKey(r, kTileOversized);
                oversizedChanged = true;
            }
        } else if (old == kTileOversized) {
            oversizedChanged = true;
            const qint64 k = centreTileKey(r);
            setTileKey(r, k);
            dirtyTiles.insert(k);
        } else {
            const qint64 k = centreTileKey(r);
            if (k != old) {
                dirtyTiles.insert(old);
                setTileKey(r, k);
            }
            dirtyTiles.insert(k);
        }
        return;
    }

    // Individually drawn: only the live lists of the tile records change;
    // such records never make a tile dirty. Staying in its tile still lists
    // the record again (a bake while it was hidden left it out) and widens
    // the tile's bounds to its new extent, which culling relies on.
    const qint64 k = big ? kTileOversized : centreTileKey(r);
    if (k != old) {
        if (old == kTileOversized) {
            oversizedTile.liveRenderables.removeAll(r);
        } else {
            const auto oldTile = tiles.find(old);
            if (oldTile != tiles.end())
                oldTile->second.liveRenderables.removeAll(r);
        }
        setTileKey(r, k);
    }
    if (k == kTileOversized) {
        indexAddLive(oversizedTile, r);
    } else {
        const auto [tile, added] = tiles.try_emplace(k);
        if (added) {
            tileListStale = true;
            tile->second.liveRenderables.append(r);
            tile->second.bounds = r->bounds;
        } else {
            indexAddLive(tile->second, r);
        }
    }
}

void Scene2DRenderer::eraseFromZOrder(Renderable2D *r)
{
    // A record leaving its place in the stacking (removed or restacked)
    // changes the order the 3D view merges its chunks in.
    view3DStructureChanged = true;
    if (zOrder.erase(r) > 0)
        return;
    // A NaN stacking value breaks the ordering the lookup relies on.
    const auto it = std::find(zOrder.begin(), zOrder.end(), r);
    if (it != zOrder.end())
        zOrder.erase(it);
}

void Scene2DRenderer::setTileKey(Renderable2D *r, qint64 key)
{
    touchDrawList();
    if (key == r->tileKey && (key == kTileNotPlaced || r->tileIndex >= 0))
        return;
    if (key != r->tileKey) {
        if (r->tileKey != kTileNotPlaced && r->tileIndex >= 0) {
            const auto list = tileMembers.find(r->tileKey);
            if (list != tileMembers.end() && r->tileIndex < qint32(list->second.size())
                && list->second[size_t(r->tileIndex)] == r) {
                std::vector<Renderable2D *> &members = list->second;
                Renderable2D *last = members.back();
                members[size_t(r->tileIndex)] = last;
                last->tileIndex = r->tileIndex;
                members.pop_back();
                if (members.empty())
                    tileMembers.erase(list);
            }
        }
        r->tileKey = key;
        r->tileIndex = -1;
        if (key == kTileNotPlaced)
            return;
    }
    std::vector<Renderable2D *> &members = tileMembers[key];
    members.push_back(r);
    r->tileIndex = qint32(members.size()) - 1;
}

void Scene2DRenderer::removeRenderable(UniqueId id)
{
    touchDrawList();
    if (liftIsActive())
        returnLiftedRecords();

    quickFullSync = true;
    quickMembershipChanged = true;
    quickChangedIds.erase(id);
    viewerFullSync = true;
    viewerChangedIds.erase(id);
    view3DChangedIds.insert(id);
    view3DStructureChanged = true;

    const auto found = renderables.find(id);
    Renderable2D *r = found != renderables.end() ? found->second : nullptr;
    qint64 old = kTileNotPlaced;
    if (r) {
        old = r->tileKey;
        if (r->hasProjectedContent() || r->inInk)
            projectionDirty = true;
    }

    for (const Renderable2D *moved : inPlaceMoved)
        returnToTile(moved);
    inPlaceMoved.clear();
    if (!changedOversized.empty()) {
        oversizedChanged = true;
        changedOversized.clear();
    }

    if (r) {
        releaseArenaSlices(r);
        setTileKey(r, kTileNotPlaced);
        eraseFromZOrder(r);
        if (r->slot >= 0)
            freeSlots.push_back(r->slot);
        // Keep no dangling pointer in the batch lists until the next bake.
        if (old == kTileOversized) {
            indexRemoveFromBatch(oversizedTile, r);
        } else {
            const auto tile = tiles.find(old);
            if (tile != tiles.end())
                indexRemoveFromBatch(tile->second, r);
        }
        indexRemoveFromBatch(liftedBatch, r);
    }

    spatialGrid.remove(id);
    if (found != renderables.end())
        renderables.erase(found);
    delete r;

    if (r && tileSize > 0.0 && !fullRebuild && !tilesInvalid && old != kTileNotPlaced) {
        if (old == kTileOversized)
            oversizedChanged = true;
        else
            dirtyTiles.insert(old);
    } else {
        markFullRebuild();
    }

    if (selectedIds.erase(id) > 0)
        selectionDirty = true;
}

void Scene2DRenderer::transformRenderables(const QList<UniqueId> &ids, const QTransform &t)
{
    touchDrawList();
    if (t.type() == QTransform::TxNone)
        return;
    const bool inPlace = tileSize > 0.0 && !fullRebuild && !tilesInvalid;
    for (const UniqueId &id : ids) {
        const auto found = renderables.find(id);
        if (found == renderables.end())
            continue;
        Renderable2D *r = found->second;
        applyTransformInPlace(r, t);

        const bool keepsSlices = !noInPlace && inPlace && r->z == r->zKey && !r->geometryDirty
            && (isBig(r) ? kTileOversized : centreTileKey(r)) == r->tileKey && slicesStillValid(r);
        if (keepsSlices) {
            view3DChangedIds.insert(id);
            spatialGrid.update(id, r->bounds);
            if (selectedIds.count(id))
                selectionDirty = true;
            inPlaceMoved.push_back(r);
        } else {
            renderableChanged(id);
        }
    }
}

void Scene2DRenderer::applyTransformInPlace(Renderable2D *r, const QTransform &t)
{
    const QRectF b = r->bounds;
    if (r->path.isEmpty()) {
        r->bounds = t.mapRect(b);
    } else {
        r->path = t.map(r->path);
        r->bounds = r->path.boundingRect();
    }

    if (!r->geometryDirty) {
        // Move the cached meshes too, so that a pure move needs no re-tessellation.
        const auto mapPairs = [&t](QList<float> &xy) {
            for (qsizetype i = 0; i + 1 < xy.size(); i += 2) {
                const QPointF p = t.map(QPointF(xy[i], xy[i + 1]));
                xy[i] = float(p.x());
                xy[i + 1] = float(p.y());
            }
        };
        mapPairs(r->stencilFill.vertices);
        mapPairs(r->solidFill.vertices);
        for (StrokeVertex &v : r->strokeMesh.vertices) {
            const QPointF a = t.map(QPointF(v.segA[0], v.segA[1]));
            const QPointF e = t.map(QPointF(v.segB[0], v.segB[1]));
            v.segA[0] = float(a.x());
            v.segA[1] = float(a.y());
            v.segB[0] = float(e.x());
            v.segB[1] = float(e.y());
        }
        const QRectF sb = t.mapRect(r->stencilFill.bounds);
        r->stencilFill.bounds = sb;
        const float x = float(sb.x()), y = float(sb.y());
        const float w = float(sb.width()), h = float(sb.height());
        const float quad[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
        std::copy(&quad[0][0], &quad[0][0] + 8, &r->coverQuad[0][0]);
        r->gpuDirty = true;
    }

    if (t.m12() != 0.0 || t.m21() != 0.0) {
        if (r->hasImageQuad) {
            for (QPointF &corner : r->imageQuad)
                corner = t.map(corner);
        } else if (r->fillMode == 3) {
            r->imageQuad[0] = t.map(QPointF(b.x(), b.y()));
            r->imageQuad[1] = t.map(QPointF(b.x() + b.width(), b.y()));
            r->imageQuad[2] = t.map(QPointF(b.x(), b.y() + b.height()));
            r->imageQuad[3] = t.map(QPointF(b.x() + b.width(), b.y() + b.height()));
            r->hasImageQuad = true;
        }
    } else if (r->hasImageQuad) {
        for (QPointF &corner : r->imageQuad)
            corner = t.map(corner);
    }

    // A text drawn from its layout is placed by its own transform.
    r->textTransform = r->textTransform * t;

    if (r->hasSnapCenter)
        r->snapCenter = t.map(r->snapCenter);
    if (r->hasSnapPoints) {
        for (QPointF &p : r->snapPoints)
            p = t.map(p);
    }
    if (r->hasCenter) {
        r->center = t.map(r->center);
        r->bounds = rectUnitedWithPoint(r->bounds, r->center);
    }
}

bool Scene2DRenderer::slicesStillValid(const Renderable2D *r) const
{
    const double e = r->effectiveOpacity();
    if (!r->visible || !(e > 0.0))
        return false;
    bool fillValid = r->fillSlice.count == 0;
    if (fillBakeable(*r)) {
        fillValid = r->fillSlice.offset >= 0 && r->fillSlice.count == r->solidFill.vertices.size() / 2
            && r->fillSlice.inTile == fillOpaque(*r) && indexHash(r->solidFill.indices) == r->fillIndexHash;
    }

    bool strokeValid = r->strokeSlice.count == 0;
    if (strokeBakeable(*r)) {
        strokeValid = r->strokeSlice.offset >= 0 && r->strokeSlice.count == r->strokeMesh.vertices.size()
            && r->strokeSlice.inTile == strokeOpaque(*r);
    }
    return fillValid && strokeValid;
}

void Scene2DRenderer::beginBulkInsert()
{
    ++bulkDepth;
}

void Scene2DRenderer::endBulkInsert()
{
    if (bulkDepth == 0)
        return;
    if (--bulkDepth > 0)
        return;

    const bool trace = qEnvironmentVariableIntValue("VORN_TRACE_VPBUILD") != 0;
    QElapsedTimer timer;
    if (trace)
        timer.start();

    // The first bulk load into an empty grid sizes the cells to the content:
    // the upper median of the larger sides, clamped to [256, 1e6].
    if (spatialGrid.isEmpty() && !pendingGridIds.empty()) {
        std::vector<double> sizes;
        sizes.reserve(pendingGridIds.size());
        for (const UniqueId &id : pendingGridIds) {
            const auto found = renderables.find(id);
            if (found == renderables.end())
                continue;
            const double side = std::max(found->second->bounds.width(), found->second->bounds.height());
            if (side > 0.0)
                sizes.push_back(side);
        }
        if (!sizes.empty()) {
            const auto middle = sizes.begin() + std::ptrdiff_t(sizes.size() / 2);
            std::nth_element(sizes.begin(), middle, sizes.end());
            spatialGrid.setCellSize(std::clamp(*middle, 256.0, 1000000.0));
        }
    }
    const qint64 medianNs = trace ? timer.nsecsElapsed() : 0;

    spatialGrid.reserve(int(pendingGridIds.size()), int(pendingGridIds.size()));
    const qint64 reserveNs = trace ? timer.nsecsElapsed() : 0;

    for (const UniqueId &id : pendingGridIds) {
        const auto found = renderables.find(id);
        if (found != renderables.end())
            spatialGrid.update(id, found->second->bounds);
    }
    const qint64 insertNs = trace ? timer.nsecsElapsed() : 0;

    const size_t pendingCount = pendingGridIds.size();
    std::vector<UniqueId>().swap(pendingGridIds);

    if (trace) {
        const SpatialGridIndex::Stats s = spatialGrid.stats();
        const QString line = QStringLiteral("bulk-index decomp (x%1 objs, cell %2 su): median %3 ms, reserve %4 ms, "
                                            "insert %5 ms | cellRefs %6 (%7/obj), distinctCells %8, oversized %9, "
                                            "densestCell %10\n")
                                 .arg(pendingCount)
                                 .arg(spatialGrid.cellSize(), 0, 'f', 0)
                                 .arg(indexMs(medianNs), 0, 'f', 2)
                                 .arg(indexMs(reserveNs - medianNs), 0, 'f', 2)
                                 .arg(indexMs(insertNs - reserveNs), 0, 'f', 2)
                                 .arg(s.cellRefs)
                                 .arg(double(s.cellRefs) / double(std::max<size_t>(pendingCount, 1)), 0, 'f', 1)
                                 .arg(s.distinctCells)
                                 .arg(s.oversized)
                                 .arg(s.densestCell);
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
}

QRectF Scene2DRenderer::sceneBounds() const
{
    QRectF united(0.0, 0.0, 0.0, 0.0);
    for (const auto &entry : renderables) {
        const Renderable2D *r = entry.second;
        if (!r->isDrawable() || !(r->bounds.width() > 0.0) || !(r->bounds.height() > 0.0))
            continue;
        uniteBounds(united, r->bounds);
    }
    return united;
}

void Scene2DRenderer::clear()
{
    touchDrawList();
    spatialGrid.clear();
    zOrder.clear();
    tileMembers.clear();
    freeSlots.clear();
    nextSlot = 0;
    depthTable.clear();
    zOrderChanged = false;

    for (auto &entry : renderables)
        delete entry.second;
    renderables.clear();

    quickFullSync = true;
    quickMembershipChanged = true;
    quickChangedIds.clear();
    viewerFullSync = true;
    viewerChangedIds.clear();
    view3DChangedIds.clear();
    view3DStructureChanged = true;

    drawList.clear();
    sortScratch.clear();
    imageUniformSlots.clear();

    inPlaceMoved.clear();
    changedOversized.clear();
    liftedRenderables.clear();
    liftApplied = false;
    liftPending = false;

    resetTiles();

    selectedIds.clear();
    releaseRhiObjects(highlightVertexBuffer, highlightIndexBuffer);
    highlightIndexCount = 0;
    selectionDirty = false;

    releaseProjectionBuffers();
    inkRenderableCount = 0;
    projectionDirty = true;
    changedProjectionIds.clear();
    projDepthDebugSceneBuilt = false;
}

void Scene2DRenderer::resetTiles()
{
    touchDrawList();
    for (auto &entry : tiles)
        entry.second.release();
    tiles.clear();
    tileListStale = true;
    oversizedTile.release();
    liftedBatch.release();
    tilePool.releaseBuffers();

    for (Renderable2D *r : liftedRenderables)
        r->lifted = false;
    liftedRenderables.clear();
    liftApplied = false;
    liftPending = false;

    resetArenas();
    releaseArenaBuffers();

    bakedPixelRatio = 0.0;
    markFullRebuild();
}

void Scene2DRenderer::releaseArenaSlices(Renderable2D *r)
{
    if (r->fillArenaOffset < 0 && r->strokeArenaOffset < 0)
        return;
    if (r->fillArenaOffset >= 0)
        freedFillCount += r->fillArenaCount;
    if (r->strokeArenaOffset >= 0)
        freedStrokeCount += r->strokeArenaCount;
    r->fillArenaOffset = -1;
    r->fillArenaCount = 0;
    r->strokeArenaOffset = -1;
    r->strokeArenaCount = 0;
    r->fillArenaIndices.clear();
    r->strokeArenaIndices.clear();
    if (!r->fillSlice.inTile)
        r->fillSlice = Renderable2D::Slice{};
    if (!r->strokeSlice.inTile)
        r->strokeSlice = Renderable2D::Slice{};
    ++arenaGeneration;
}

void Scene2DRenderer::releaseArenaBuffers()
{
    releaseRhiObjects(fillArenaBuffer, strokeArenaBuffer, arenaFillIndexBuffer, arenaStrokeIndexBuffer);
    arenaFillIndexCount = 0;
    arenaStrokeIndexCount = 0;
    indexedGeneration = 0;
    fillArenaCapacity = 0;
    strokeArenaCapacity = 0;
    arenaFillIndexCapacity = 0;
    arenaStrokeIndexCapacity = 0;
    indexedTiles.clear();
}

void Scene2DRenderer::releaseProjectionBuffers()
{
    releaseRhiObjects(inkFillVertexBuffer, inkFillIndexBuffer, inkStrokeVertexBuffer, inkStrokeIndexBuffer);
    inkFillIndexCount = 0;
    inkStrokeIndexCount = 0;
    inkBuilt = false;
}

} // namespace Vorn
