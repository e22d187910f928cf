#include "render2d/Scene2DRenderer.h"

#include "render2d/BakeRules.h"
#include "render2d/RhiObjectRelease.h"

#include <algorithm>

namespace Vorn {

namespace {

// Arenas compact only when more than this many vertices are dead and they
// make up more than half of the arena: copying is then worth it.
constexpr qint64 kArenaCompactionMinimum = 65536;
// Arena and index buffers grow by half again, never below this many elements.
constexpr qint64 kArenaMinimumCapacity = 4096;

bool arenasWorthCompacting(qint64 freed, size_t size)
{
    return freed > kArenaCompactionMinimum && 2 * freed > qint64(size);
}

void arenasWidenDirty(qint64 &begin, qint64 &end, qint64 offset, qint64 count)
{
    if (begin < 0 || begin > offset)
        begin = offset;
    end = std::max(end, offset + count);
}

// Mirrors one arena into its GPU buffer: the whole arena after a (re)creation,
// else only the dirty range. A failed creation keeps the dirty range for the
// next frame.
template <typename Vertex>
void arenasUpload(QRhi *rhi, QRhiResourceUpdateBatch *updates, const std::vector<Vertex> &arena, QRhiBuffer *&buffer,
                  qint64 &capacity, qint64 &dirtyBegin, qint64 &dirtyEnd, qint64 &uploadedBytes)
{
    const qint64 n = qint64(arena.size());
    if (n == 0) {
        dirtyBegin = dirtyEnd = -1;
        return;
    }
    const qint64 stride = qint64(sizeof(Vertex));
    if (capacity < n) {
        releaseRhiObject(buffer);
        capacity = std::max(kArenaMinimumCapacity, n + n / 2);
        buffer = rhi->newBuffer(QRhiBuffer::Static, QRhiBuffer::VertexBuffer, quint32(capacity * stride));
        if (!buffer->create()) {
            releaseRhiObject(buffer);
            capacity = 0;
            return;
        }
        updates->uploadStaticBuffer(buffer, 0, quint32(n * stride), arena.data());
        uploadedBytes += n * stride;
    } else if (dirtyBegin >= 0 && dirtyBegin < dirtyEnd) {
        const qint64 end = std::min(dirtyEnd, n);
        if (dirtyBegin < end) {
            updates->uploadStaticBuffer(buffer, quint32(dirtyBegin * stride), quint32((end - dirtyBegin) * stride),
                                        arena.data() + dirtyBegin);
            uploadedBytes += (end - dirtyBegin) * stride;
        }
    }
    dirtyBegin = dirtyEnd = -1;
}

// Replaces an index buffer's content, growing it when needed; a failed
// creation leaves nothing to draw this frame.
void arenasUploadIndices(QRhi *rhi, QRhiResourceUpdateBatch *updates, const std::vector<quint32> &indices,
                         QRhiBuffer *&buffer, qint64 &capacity, qint32 &count, qint64 &uploadedBytes)
{
    const qint64 n = qint64(indices.size());
    count = qint32(n);
    if (n == 0)
        return;
    if (!rhi || !updates) {
        count = 0;
        return;
    }
    if (capacity < n) {
        releaseRhiObject(buffer);
        capacity = std::max(kArenaMinimumCapacity, n + n / 2);
        buffer = rhi->newBuffer(QRhiBuffer::Static, QRhiBuffer::IndexBuffer, quint32(capacity * 4));
        if (!buffer->create()) {
            releaseRhiObject(buffer);
            capacity = 0;
            count = 0;
            return;
        }
    }
    updates->uploadStaticBuffer(buffer, 0, quint32(n * 4), indices.data());
    uploadedBytes += n * 4;
}

void arenasAppendIndices(std::vector<quint32> &out, qint32 offset, const QList<quint32> &relative)
{
    if (offset >= 0)
        appendOffsetIndices(out, relative, offset);
}

} // namespace

void Scene2DRenderer::markFillArenaDirty(qint64 offset, qint64 count)
{
    arenasWidenDirty(fillDirtyBegin, fillDirtyEnd, offset, count);
}

void Scene2DRenderer::markStrokeArenaDirty(qint64 offset, qint64 count)
{
    arenasWidenDirty(strokeDirtyBegin, strokeDirtyEnd, offset, count);
}

void Scene2DRenderer::resetArenas()
{
    fillArena.clear();
    strokeArena.clear();
    ++arenaGeneration;
    arenaFillIndexCount = 0;
    arenaStrokeIndexCount = 0;
    freedFillCount = 0;
    freedStrokeCount = 0;
    fillDirtyBegin = fillDirtyEnd = -1;
    strokeDirtyBegin = strokeDirtyEnd = -1;
}

void Scene2DRenderer::compactArenas()
{
    std::vector<FillBatchVertex> fills;
    std::vector<StrokeBatchVertex> strokes;
    fills.reserve(size_t(std::max<qint64>(qint64(fillArena.size()) - freedFillCount, 0)));
    strokes.reserve(size_t(std::max<qint64>(qint64(strokeArena.size()) - freedStrokeCount, 0)));

    for (auto &entry : renderables) {
        Renderable2D *r = entry.second;
        if (r->fillArenaOffset >= 0) {
            const auto from = fillArena.begin() + r->fillArenaOffset;
            const qint32 offset = qint32(fills.size());
            fills.insert(fills.end(), from, from + r->fillArenaCount);
            r->fillArenaOffset = offset;
            if (!r->fillSlice.inTile)
                r->fillSlice.offset = offset;
        }
        if (r->strokeArenaOffset >= 0) {
            const auto from = strokeArena.begin() + r->strokeArenaOffset;
            const qint32 offset = qint32(strokes.size());
            strokes.insert(strokes.end(), from, from + r->strokeArenaCount);
            r->strokeArenaOffset = offset;
            if (!r->strokeSlice.inTile)
                r->strokeSlice.offset = offset;
        }
    }

    fillArena.swap(fills);
    strokeArena.swap(strokes);
    freedFillCount = 0;
    freedStrokeCount = 0;
    fillDirtyBegin = fillArena.empty() ? -1 : 0;
    fillDirtyEnd = fillArena.empty() ? -1 : qint64(fillArena.size());
    strokeDirtyBegin = strokeArena.empty() ? -1 : 0;
    strokeDirtyEnd = strokeArena.empty() ? -1 : qint64(strokeArena.size());
    ++arenaGeneration;
}

void Scene2DRenderer::uploadArenas(QRhiResourceUpdateBatch *updates)
{
    if (arenasWorthCompacting(freedFillCount, fillArena.size())
        || arenasWorthCompacting(freedStrokeCount, strokeArena.size()))
        compactArenas();
    if (!rhi || !updates)
        return;
    arenasUpload(rhi, updates, fillArena, fillArenaBuffer, fillArenaCapacity, fillDirtyBegin, fillDirtyEnd,
                 frameStats.uploadedBytes);
    arenasUpload(rhi, updates, strokeArena, strokeArenaBuffer, strokeArenaCapacity, strokeDirtyBegin, strokeDirtyEnd,
                 frameStats.uploadedBytes);
}

void Scene2DRenderer::arenaDrawIndices(const std::vector<const TileBatch *> &visibleTiles,
                                       std::vector<quint32> &fillIndices, std::vector<quint32> &strokeIndices)
{
    arenaMemberScratch.clear();
    const auto collect = [this](const TileBatch *tile) {
        for (Renderable2D *r : tile->arenaMembers) {
            if (!r->lifted && r->isDrawable() && holdsArenaSlice(*r))
                arenaMemberScratch.push_back(r);
        }
    };
    for (const TileBatch *tile : visibleTiles) {
        if (tile != &oversizedTile)
            collect(tile);
    }
    collect(&oversizedTile);

    // Depths fall as records stack higher: larger depth first draws the
    // lowest record first; equal depths keep creation order.
    std::sort(arenaMemberScratch.begin(), arenaMemberScratch.end(), [](const Renderable2D *a, const Renderable2D *b) {
        if (a->depth != b->depth)
            return a->depth > b->depth;
        return a->sequence < b->sequence;
    });
    // A record listed by two batches (moved between bakes) is drawn once.
    arenaMemberScratch.erase(std::unique(arenaMemberScratch.begin(), arenaMemberScratch.end()),
                             arenaMemberScratch.end());

    fillIndices.clear();
    strokeIndices.clear();
    for (const Renderable2D *r : arenaMemberScratch) {
        arenasAppendIndices(fillIndices, r->fillArenaOffset, r->fillArenaIndices);
        arenasAppendIndices(strokeIndices, r->strokeArenaOffset, r->strokeArenaIndices);
    }
}

void Scene2DRenderer::buildArenaIndexBuffers(QRhiResourceUpdateBatch *updates,
                                             const std::vector<const TileBatch *> &visibleTiles)
{
    std::vector<const void *> key;
    key.reserve(visibleTiles.size() + 1);
    for (const TileBatch *tile : visibleTiles)
        key.push_back(tile);
    key.push_back(&oversizedTile);
    std::sort(key.begin(), key.end());
    key.erase(std::unique(key.begin(), key.end()), key.end());
    if (arenaGeneration == indexedGeneration && key == indexedTiles)
        return;

    std::vector<quint32> strokeIndices;
    arenaDrawIndices(visibleTiles, arenaIndexScratch, strokeIndices);
    arenasUploadIndices(rhi, updates, arenaIndexScratch, arenaFillIndexBuffer, arenaFillIndexCapacity,
                        arenaFillIndexCount, frameStats.uploadedBytes);
    arenasUploadIndices(rhi, updates, strokeIndices, arenaStrokeIndexBuffer, arenaStrokeIndexCapacity,
                        arenaStrokeIndexCount, frameStats.uploadedBytes);

    indexedTiles.swap(key);
    indexedGeneration = arenaGeneration;
}

} // namespace Vorn
