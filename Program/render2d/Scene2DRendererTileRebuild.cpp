#include "render2d/Scene2DRenderer.h"

#include "render2d/BakeRules.h"
#include "render2d/GridCoordinates.h"
#include "render2d/TessellationTrace.h"

#include "diagnostics/PerfCounters.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace Vorn {

namespace {

// VORN_PERF_FIRSTFRAME: every full rebuild prints its timing line.
bool tileRebuildFirstFrameTrace()
{
    static const bool on = qEnvironmentVariableIntValue("VORN_PERF_FIRSTFRAME") != 0;
    return on;
}

// Room in the arenas for every translucent part the baked geometries list,
// so the arenas grow once instead of doubling while a whole scene streams in.
void tileRebuildReserveArenas(const std::vector<TileGeometry> &geometries, const TileGeometry &oversized,
                              std::vector<FillBatchVertex> &fillArena, std::vector<StrokeBatchVertex> &strokeArena)
{
    size_t fills = fillArena.size(), strokes = strokeArena.size();
    const auto count = [&fills, &strokes](const TileGeometry &g) {
        for (const Renderable2D *r : g.arenaMembers) {
            if (r->fillSlice.count > 0 && !r->fillSlice.inTile)
                fills += size_t(r->fillSlice.count);
            if (r->strokeSlice.count > 0 && !r->strokeSlice.inTile)
                strokes += size_t(r->strokeSlice.count);
        }
    };
    for (const TileGeometry &g : geometries)
        count(g);
    count(oversized);
    fillArena.reserve(fills);
    strokeArena.reserve(strokes);
}

bool tileRebuildSameRatio(double a, double b)
{
    return a == b; // NaN never matches, so it always forces a rebuild
}

} // namespace

void Scene2DRenderer::updateTiles(QRhiResourceUpdateBatch *updates, double devicePixelRatio,
                                  const QRectF &visibleRect)
{
    if (liftPending)
        applyPreviewLift(updates, devicePixelRatio);

    const bool tileSizeStale = tileSize > 0.0 && tileSize != standardTileSize();
    if (fullRebuild || tilesInvalid || !tileRebuildSameRatio(devicePixelRatio, bakedPixelRatio) || tileSizeStale) {
        rebuildTilesFull(updates, devicePixelRatio, visibleRect);
        inPlaceMoved.clear();
        changedOversized.clear();
        uploadDepthTable(updates);
        return;
    }

    if (zOrderChanged)
        assignDepths();
    uploadDepthTable(updates);
    if (tilePool.anyDraining()) {
        // Parts left in pages that are mostly holes move out with a re-bake.
        const auto drains = [this](const TileBatch &batch) {
            return tilePool.draining(TileBufferPool::Part::Fill, batch.fillRange)
                || tilePool.draining(TileBufferPool::Part::Stroke, batch.strokeRange);
        };
        for (const auto &entry : tiles) {
            if (drains(entry.second))
                dirtyTiles.insert(entry.first);
        }
        if (drains(oversizedTile))
            oversizedChanged = true;
    }
    if (!changedOversized.empty())
        updateOversizedInPlace(updates, devicePixelRatio);
    if (!inPlaceMoved.empty() && (!dirtyTiles.empty() || oversizedChanged)) {
        // Records whose tile is re-baked anyway need no patch.
        std::erase_if(inPlaceMoved, [this](const Renderable2D *r) {
            return r->tileKey == kTileOversized ? oversizedChanged : dirtyTiles.count(r->tileKey) > 0;
        });
    }
    if (!dirtyTiles.empty() || oversizedChanged)
        rebuildDirtyTiles(updates, devicePixelRatio);
    if (!inPlaceMoved.empty()) {
        patchMovedRenderables(updates, devicePixelRatio);
        inPlaceMoved.clear();
    }
}

void Scene2DRenderer::rebuildTilesFull(QRhiResourceUpdateBatch *updates, double devicePixelRatio,
                                       const QRectF &visibleRect)
{
    touchDrawList();
    QElapsedTimer whole;
    whole.start();

    for (auto &entry : tiles)
        entry.second.release();
    tiles.clear();
    tileListStale = true;
    oversizedTile.release();
    dirtyTiles.clear();
    oversizedChanged = false;
    resetArenas();

    // The scene index leaves stacking changes to a pending full rebuild.
    for (auto &entry : renderables) {
        Renderable2D *r = entry.second;
        if (!(r->z == r->zKey)) {
            eraseFromZOrder(r);
            r->zKey = r->z;
            zOrder.insert(r);
        }
    }
    assignDepths();
    const qint32 ranked = rankedCount;

    tileMembers.clear();
    tileSize = standardTileSize();
    const double edge = tileSize;

    bool filtering = false;
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
    if (visibleRect.width() > 0.0 && visibleRect.height() > 0.0) {
        const QRectF v = visibleRect.normalized();
        x0 = std::floor(v.x() / edge) - 1.0;
        x1 = std::floor((v.x() + v.width()) / edge) + 1.0;
        y0 = std::floor(v.y() / edge) - 1.0;
        y1 = std::floor((v.y() + v.height()) / edge) + 1.0;
        filtering = true;
    }

    struct Work
    {
        Renderable2D *r;
        qint64 key;
        bool oversized;
    };
    std::vector<Work> work;
    work.reserve(zOrder.size());
    std::unordered_set<qint64> deferred;
    for (Renderable2D *r : zOrder) {
        const bool oversized = isBig(r);
        const qint64 key = oversized ? kTileOversized : centreTileKey(r);
        r->tileKey = key;
        std::vector<Renderable2D *> &members = tileMembers[key];
        members.push_back(r);
        r->tileIndex = qint32(members.size()) - 1;

        // The arenas are empty now: nothing to count as freed.
        r->fillArenaOffset = -1;
        r->fillArenaCount = 0;
        r->strokeArenaOffset = -1;
        r->strokeArenaCount = 0;
        r->fillArenaIndices.clear();
        r->strokeArenaIndices.clear();

        if (!r->isDrawable()) {
            r->fillIndexHash = 0;
            r->fillSlice.offset = -1;
            r->fillSlice.count = 0;
            r->strokeSlice.offset = -1;
            r->strokeSlice.count = 0;
            continue;
        }
        if (r->lifted)
            continue;
        if (filtering && !oversized) {
            const double ix = gridKeyColumn(key), iy = gridKeyRow(key);
            if (ix < x0 || ix > x1 || iy < y0 || iy > y1) {
                deferred.insert(key);
                continue;
            }
        }
        work.push_back(Work{r, key, oversized});
    }
    const qsizetype baked = qsizetype(work.size());
    const bool serial = serialTessellationRequested();

    QElapsedTimer stage;
    stage.start();
    QList<Renderable2D *> dirty;
    for (const Work &w : work) {
        if (w.r->geometryDirty)
            dirty.append(w.r);
    }
    if (tessellatesOnPool(dirty.size())) {
        QtConcurrent::blockingMap(dirty, [](Renderable2D *r) { r->tessellate(); });
    } else {
        for (Renderable2D *r : dirty)
            r->tessellate();
    }
    frameStats.tessellated += qint32(dirty.size());
    frameStats.tessellateNs += stage.nsecsElapsed();
    perf::addTiming("frame.fullrebuild.tessellate", stage.nsecsElapsed(), dirty.size());
    const qint64 tessMs = stage.elapsed();

    stage.restart();
    std::vector<Renderable2D *> oversizedList;
    std::vector<qint64> bucketKeys;
    std::vector<std::vector<Renderable2D *>> buckets;
    std::unordered_map<qint64, size_t> bucketOfKey;
    for (const Work &w : work) {
        if (w.oversized) {
            oversizedList.push_back(w.r);
            continue;
        }
        const auto [found, added] = bucketOfKey.try_emplace(w.key, buckets.size());
        if (added) {
            bucketKeys.push_back(w.key);
            buckets.emplace_back();
        }
        buckets[found->second].push_back(w.r);
    }
    std::vector<TileGeometry> geometries(buckets.size());
    const auto bakeBucket = [&buckets, &geometries, devicePixelRatio](int i) {
        BakeSize size;
        for (const Renderable2D *r : buckets[size_t(i)])
            size.add(*r);
        size.reserveIn(geometries[size_t(i)]);
        for (Renderable2D *r : buckets[size_t(i)])
            bakeRenderable(r, geometries[size_t(i)], devicePixelRatio);
    };
    if (tessellatesOnPool(qsizetype(buckets.size()))) {
        QList<int> numbers(qsizetype(buckets.size()));
        for (qsizetype i = 0; i < numbers.size(); ++i)
            numbers[i] = int(i);
        QtConcurrent::blockingMap(numbers, [&bakeBucket](int &i) { bakeBucket(i); });
    } else {
        for (size_t i = 0; i < buckets.size(); ++i)
            bakeBucket(int(i));
    }
    TileGeometry oversizedGeometry;
    BakeSize oversizedSize;
    for (const Renderable2D *r : oversizedList)
        oversizedSize.add(*r);
    oversizedSize.reserveIn(oversizedGeometry);
    for (Renderable2D *r : oversizedList)
        bakeRenderable(r, oversizedGeometry, devicePixelRatio);
    frameStats.rebuiltObjects += qint32(baked);
    frameStats.bakeNs += stage.nsecsElapsed();
    perf::addTiming("frame.fullrebuild.bake", stage.nsecsElapsed(), baked);
    const qint64 bakeMs = stage.elapsed();

    stage.restart();
    tileRebuildReserveArenas(geometries, oversizedGeometry, fillArena, strokeArena);
    tiles.reserve(buckets.size());
    for (size_t i = 0; i < buckets.size(); ++i)
        uploadTileGeometry(updates, geometries[i], tiles[bucketKeys[i]], devicePixelRatio);
    uploadTileGeometry(updates, oversizedGeometry, oversizedTile, devicePixelRatio);
    frameStats.tileUploadNs += stage.nsecsElapsed();
    perf::addTiming("frame.fullrebuild.upload", stage.nsecsElapsed(), qint64(buckets.size()) + 1);
    const qint64 uploadMs = stage.elapsed();

    if (tileRebuildFirstFrameTrace()) {
        QTextStream out(stdout);
        out << "[firstframe] full-rebuild n=" << ranked << " baked=" << baked << "  tess " << tessMs
            << " ms  bake " << bakeMs << " ms  upload " << uploadMs << " ms  (serial=" << (serial ? 1 : 0) << ")\n";
        out.flush();
    }
    if (tileDebugEnabled) {
        for (const auto &entry : tiles)
            rebuiltTileKeys.insert(entry.first);
        oversizedRebuilt = true;
    }

    fullRebuild = false;
    tilesInvalid = false;
    ++arenaGeneration;
    bakedPixelRatio = devicePixelRatio;
    dirtyTiles.swap(deferred);
    tilesDeferred = !dirtyTiles.empty();
    frameStats.fullRebuild = 1;
    frameStats.tileRebuildNs += whole.nsecsElapsed();
}

} // namespace Vorn
