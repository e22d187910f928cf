#include "render2d/Scene2DRenderer.h"

#include "render2d/BakeRules.h"
#include "render2d/RhiObjectRelease.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Vorn {

namespace {

// Copies regenerated vertices over r's slice in a batch's CPU copy and, when
// the batch has its GPU range, queues the same bytes into it (the slice's
// offset counts from the range's first vertex in the page).
template <typename Vertex>
void tileUpdateWriteSlice(QList<Vertex> &cpu, QRhiBuffer *gpu, const TileBufferPool::Range &range,
                          QRhiResourceUpdateBatch *updates, qint32 offset, const std::vector<Vertex> &vertices,
                          qint64 &uploadedBytes)
{
    std::copy(vertices.begin(), vertices.end(), cpu.begin() + offset);
    if (gpu && updates) {
        const quint32 bytes = quint32(vertices.size() * sizeof(Vertex));
        const qsizetype first = qsizetype(range.firstVertex) + offset;
        updates->uploadStaticBuffer(gpu, quint32(first * qsizetype(sizeof(Vertex))), bytes, vertices.data());
        uploadedBytes += bytes;
    }
}

// Zeroes r's slice in a batch (CPU copy and GPU range): its triangles
// collapse to a point and the record vanishes from the tile without a re-bake.
template <typename Vertex>
void tileUpdateZeroSlice(QList<Vertex> &cpu, QRhiBuffer *gpu, const TileBufferPool::Range &range,
                         QRhiResourceUpdateBatch *updates, const Renderable2D::Slice &slice)
{
    if (slice.count <= 0 || !slice.inTile || slice.offset < 0)
        return;
    if (qsizetype(slice.offset) + slice.count <= cpu.size())
        std::fill(cpu.begin() + slice.offset, cpu.begin() + slice.offset + slice.count, Vertex{});
    if (gpu && updates) {
        const QByteArray zeros(qsizetype(slice.count) * qsizetype(sizeof(Vertex)), '\0');
        const qsizetype first = qsizetype(range.firstVertex) + slice.offset;
        updates->uploadStaticBuffer(gpu, quint32(first * qsizetype(sizeof(Vertex))), quint32(zeros.size()),
                                    zeros.constData());
    }
}

template <typename Vertex>
bool tileUpdateSliceInside(const QList<Vertex> &cpu, const Renderable2D::Slice &slice)
{
    return slice.offset >= 0 && qsizetype(slice.offset) + slice.count <= cpu.size();
}

// Resets the bake state of a member that is not drawn any more.
void tileUpdateDropBakeState(Renderable2D *r)
{
    r->fillSlice.offset = -1;
    r->fillSlice.count = 0;
    r->strokeSlice.offset = -1;
    r->strokeSlice.count = 0;
    r->fillIndexHash = 0;
}

// Hands the lists of a tile about to be re-baked to its new geometry,
// emptied but with their memory: a re-bake of similar size then writes into
// pages it already has instead of faulting in fresh ones.
template <typename List>
void tileUpdateRecycle(List &from, List &to)
{
    if (to.isEmpty() && from.capacity() > to.capacity()) {
        to = std::move(from);
        to.clear();
    }
}

void tileUpdateRecycleLists(TileBatch &old, TileGeometry &geometry)
{
    tileUpdateRecycle(old.fillVertices, geometry.fillVertices);
    tileUpdateRecycle(old.fillIndices, geometry.fillIndices);
    tileUpdateRecycle(old.strokeVertices, geometry.strokeVertices);
    tileUpdateRecycle(old.strokeIndices, geometry.strokeIndices);
}

} // namespace

bool Scene2DRenderer::patchStrokeArena(Renderable2D *r, const std::vector<StrokeBatchVertex> &vertices)
{
    if (r->strokeArenaOffset < 0 || r->strokeArenaCount != qint32(vertices.size()))
        return false;
    std::copy(vertices.begin(), vertices.end(), strokeArena.begin() + r->strokeArenaOffset);
    markStrokeArenaDirty(r->strokeArenaOffset, r->strokeArenaCount);
    return true;
}

bool Scene2DRenderer::rewriteInPlace(Renderable2D *r, TileBatch &batch, QRhiResourceUpdateBatch *updates,
                                     double devicePixelRatio)
{
    const float code = bakeDepthCode(*r);
    bool fits = true;
    if (r->fillSlice.count > 0) {
        std::vector<FillBatchVertex> vertices;
        std::vector<quint32> indices;
        if (r->fillSlice.inTile) {
            // A part whose batch holds no such range has nothing to rewrite.
            if (tileUpdateSliceInside(batch.fillVertices, r->fillSlice)) {
                appendFillVertices(*r, vertices, indices, code);
                if (qint32(vertices.size()) == r->fillSlice.count) {
                    tileUpdateWriteSlice(batch.fillVertices, batch.fillVertexBuffer, batch.fillRange, updates,
                                         r->fillSlice.offset, vertices, frameStats.uploadedBytes);
                } else {
                    fits = false;
                }
            }
        } else {
            appendFillVertices(*r, vertices, indices, code);
            if (r->fillArenaOffset >= 0 && r->fillArenaCount == qint32(vertices.size())) {
                // Slices stay where they are, so the arena index buffers stay valid.
                std::copy(vertices.begin(), vertices.end(), fillArena.begin() + r->fillArenaOffset);
                markFillArenaDirty(r->fillArenaOffset, r->fillArenaCount);
            } else {
                fits = false;
            }
        }
    }
    if (r->strokeSlice.count > 0) {
        std::vector<StrokeBatchVertex> vertices;
        std::vector<quint32> indices;
        if (r->strokeSlice.inTile) {
            if (tileUpdateSliceInside(batch.strokeVertices, r->strokeSlice)) {
                appendStrokeVertices(*r, vertices, indices, code, devicePixelRatio);
                if (qint32(vertices.size()) == r->strokeSlice.count) {
                    tileUpdateWriteSlice(batch.strokeVertices, batch.strokeVertexBuffer, batch.strokeRange, updates,
                                         r->strokeSlice.offset, vertices, frameStats.uploadedBytes);
                } else {
                    fits = false;
                }
            }
        } else {
            appendStrokeVertices(*r, vertices, indices, code, devicePixelRatio);
            fits = patchStrokeArena(r, vertices) && fits;
        }
    }
    ++frameStats.incrementalUpdates;
    return fits;
}

void Scene2DRenderer::patchMovedRenderables(QRhiResourceUpdateBatch *updates, double devicePixelRatio)
{
    touchDrawList();
    QElapsedTimer timer;
    timer.start();
    for (Renderable2D *r : inPlaceMoved) {
        TileBatch *batch = batchOf(r);
        if (!batch)
            continue;
        uniteBounds(batch->bounds, r->bounds);
        if (!rewriteInPlace(r, *batch, updates, devicePixelRatio))
            markTileOfDirty(r);
    }
    frameStats.tileRebuildNs += timer.nsecsElapsed();
}

void Scene2DRenderer::updateOversizedInPlace(QRhiResourceUpdateBatch *updates, double devicePixelRatio)
{
    touchDrawList();
    QElapsedTimer timer;
    timer.start();
    const auto giveUp = [this] {
        oversizedChanged = true;
        changedOversized.clear();
    };
    if (oversizedChanged || noInPlace) {
        giveUp();
        frameStats.tileRebuildNs += timer.nsecsElapsed();
        return;
    }
    for (Renderable2D *r : changedOversized) {
        traceTessellation(r);
        if (!slicesStillValid(r)) {
            giveUp();
            frameStats.tileRebuildNs += timer.nsecsElapsed();
            return;
        }
    }
    for (Renderable2D *r : changedOversized)
        (void)rewriteInPlace(r, oversizedTile, updates, devicePixelRatio);
    changedOversized.clear();
    frameStats.tileRebuildNs += timer.nsecsElapsed();
}

void Scene2DRenderer::rebuildDirtyTiles(QRhiResourceUpdateBatch *updates, double devicePixelRatio)
{
    touchDrawList();
    QElapsedTimer total;
    total.start();
    // The reserved keys are no tiles: a centre so far out that its key
    // collides with the oversized key is re-baked with that bucket.
    if (dirtyTiles.erase(kTileOversized) > 0)
        oversizedChanged = true;
    dirtyTiles.erase(kTileNotPlaced);
    if (tileDebugEnabled) {
        rebuiltTileKeys.insert(dirtyTiles.begin(), dirtyTiles.end());
        if (oversizedChanged)
            oversizedRebuilt = true;
    }
    frameStats.rebuiltTiles = qint32(dirtyTiles.size());
    QElapsedTimer stage;
    stage.start();

    rebuildScratch.clear();
    const auto collect = [this](const std::vector<Renderable2D *> &members) {
        for (Renderable2D *r : members) {
            ++frameStats.visitedObjects;
            if (r->isDrawable()) {
                if (!r->lifted)
                    rebuildScratch.push_back(r);
            } else {
                releaseArenaSlices(r);
                tileUpdateDropBakeState(r);
            }
        }
    };
    for (qint64 key : dirtyTiles) {
        const auto members = tileMembers.find(key);
        if (members != tileMembers.end())
            collect(members->second);
    }
    const auto oversizedMembers = tileMembers.find(kTileOversized);
    if (oversizedMembers != tileMembers.end()) {
        frameStats.oversizedMembers = qint32(oversizedMembers->second.size());
        if (oversizedChanged)
            collect(oversizedMembers->second);
    }

    // Larger depth first is stacking order, bottom first; depths are distinct.
    std::sort(rebuildScratch.begin(), rebuildScratch.end(),
              [](const Renderable2D *a, const Renderable2D *b) { return a->depth > b->depth; });

    std::unordered_map<qint64, BakeSize> sizes;
    for (Renderable2D *r : rebuildScratch) {
        traceTessellation(r);
        sizes[r->tileKey].add(*r);
    }
    TileGeometry oversizedGeometry;
    std::unordered_map<qint64, TileGeometry> geometries;
    geometries.reserve(sizes.size());
    for (const auto &entry : sizes) {
        // Every key here is re-baked in this call (a dirty tile, or the
        // oversized bucket when it changed), so its old lists are free.
        TileGeometry &geometry = entry.first == kTileOversized ? oversizedGeometry : geometries[entry.first];
        TileBatch *old = entry.first == kTileOversized ? &oversizedTile : nullptr;
        if (!old) {
            const auto found = tiles.find(entry.first);
            old = found == tiles.end() ? nullptr : &found->second;
        }
        if (old)
            tileUpdateRecycleLists(*old, geometry);
        entry.second.reserveIn(geometry);
    }
    for (Renderable2D *r : rebuildScratch) {
        if (r->tileKey == kTileOversized) {
            bakeRenderable(r, oversizedGeometry, devicePixelRatio);
            ++frameStats.oversizedRebuiltObjects;
        } else {
            bakeRenderable(r, geometries[r->tileKey], devicePixelRatio);
        }
        ++frameStats.rebuiltObjects;
    }
    frameStats.bakeNs = stage.nsecsElapsed();
    stage.restart();

    for (qint64 key : dirtyTiles) {
        TileBatch fresh;
        const auto geometry = geometries.find(key);
        if (geometry != geometries.end())
            uploadTileGeometry(updates, geometry->second, fresh, devicePixelRatio);
        const auto existing = tiles.find(key);
        if (fresh.hasContent()) {
            if (existing != tiles.end()) {
                existing->second.release();
                existing->second = std::move(fresh);
            } else {
                tiles.emplace(key, std::move(fresh));
                tileListStale = true;
            }
        } else if (existing != tiles.end()) {
            existing->second.release();
            tiles.erase(existing);
            tileListStale = true;
        }
    }
    frameStats.tileUploadNs = stage.nsecsElapsed();
    stage.restart();

    if (oversizedChanged) {
        oversizedTile.release();
        uploadTileGeometry(updates, oversizedGeometry, oversizedTile, devicePixelRatio);
        frameStats.oversizedUploadNs = stage.nsecsElapsed();
    }

    dirtyTiles.clear();
    ++arenaGeneration;
    oversizedChanged = false;
    tilesDeferred = false;
    frameStats.partialRebuild = 1;
    frameStats.tileRebuildNs += total.nsecsElapsed();
}

void Scene2DRenderer::eraseFromTile(Renderable2D *r, QRhiResourceUpdateBatch *updates)
{
    TileBatch *batch = batchOf(r);
    if (!batch)
        return;
    tileUpdateZeroSlice(batch->fillVertices, batch->fillVertexBuffer, batch->fillRange, updates, r->fillSlice);
    tileUpdateZeroSlice(batch->strokeVertices, batch->strokeVertexBuffer, batch->strokeRange, updates,
                        r->strokeSlice);
}

bool Scene2DRenderer::isLiftBakeable(const Renderable2D *r)
{
    if (r->fillMode == 3 || r->hasProjectedContent())
        return false;
    const bool fill = fillBakeable(*r);
    const bool stroke = strokeBakeable(*r);
    if (!fill && !stroke)
        return false;
    if ((fill && !fillOpaque(*r)) || (stroke && !strokeOpaque(*r)))
        return false;
    return r->fillSlice.offset >= 0 || r->strokeSlice.offset >= 0;
}

void Scene2DRenderer::applyPreviewLift(QRhiResourceUpdateBatch *updates, double devicePixelRatio)
{
    touchDrawList();
    liftPending = false;
    if (liftedRenderables.empty())
        return;
    for (Renderable2D *r : liftedRenderables) {
        eraseFromTile(r, updates);
        releaseArenaSlices(r);
    }
    TileGeometry geometry;
    for (Renderable2D *r : liftedRenderables) {
        if (!isLiftBakeable(r))
            continue;
        traceTessellation(r);
        bakeRenderable(r, geometry, devicePixelRatio);
    }
    liftedBatch.release();
    uploadTileGeometry(updates, geometry, liftedBatch, devicePixelRatio);
    for (Renderable2D *r : liftedRenderables) {
        r->lifted = true;
        r->fillSlice.offset = -1;
        r->fillSlice.count = 0;
        r->strokeSlice.offset = -1;
        r->strokeSlice.count = 0;
    }
    liftApplied = true;
}

} // namespace Vorn
