#include "render2d/Scene2DRenderer.h"

#include "render2d/BakeRules.h"
#include "render2d/RhiObjectRelease.h"

#include <algorithm>

namespace Vorn {

namespace {

// Places one part (fill or stroke) of r in its arena, reusing the old slice
// when the vertex count is unchanged, otherwise counting the old one as
// freed and appending a new one at the end.
template <typename Vertex>
void bakePlacePart(std::vector<Vertex> &arena, const std::vector<Vertex> &vertices, qint32 &arenaOffset,
                   qint32 &arenaCount, qint64 &freedCount)
{
    const qint32 n = qint32(vertices.size());
    if (arenaOffset < 0 || arenaCount != n) {
        if (arenaOffset >= 0)
            freedCount += arenaCount;
        arenaCount = n;
        arenaOffset = qint32(arena.size());
        arena.resize(arena.size() + size_t(n));
    }
    std::copy(vertices.begin(), vertices.end(), arena.begin() + arenaOffset);
}

// Places a baked part in the shared tile pages and queues its upload; a part
// that finds no page is dropped and has nothing to draw. Without a QRhi no frame
// is ever recorded, so the count then tells what the tile would draw
// (diagnostics read it).
template <typename Vertex>
void bakePlaceInPool(QRhi *rhi, QRhiResourceUpdateBatch *updates, TileBufferPool &pool, TileBufferPool::Part part,
                     const QList<Vertex> &vertices, const QList<qint32> &indices, TileBufferPool::Range &range,
                     QRhiBuffer *&vertexBuffer, QRhiBuffer *&indexBuffer, qint32 &indexCount, qint64 &uploadedBytes)
{
    indexCount = 0;
    if (indices.isEmpty())
        return;
    if (!rhi || !updates) {
        indexCount = qint32(indices.size());
        return;
    }
    if (pool.place(rhi, updates, part, vertices.constData(), qint32(vertices.size()), indices, &range,
                   &uploadedBytes)) {
        vertexBuffer = pool.vertexBuffer(part, range.page);
        indexBuffer = pool.indexBuffer(part, range.page);
        indexCount = qint32(indices.size());
    }
}

} // namespace

void Scene2DRenderer::bakeRenderable(Renderable2D *r, TileGeometry &geometry, double devicePixelRatio)
{
    const bool fill = fillBakeable(*r);
    const bool stroke = strokeBakeable(*r);
    r->fillIndexHash = 0;
    r->fillSlice.offset = -1;
    r->fillSlice.count = 0;
    r->strokeSlice.offset = -1;
    r->strokeSlice.count = 0;

    if (!fill && !stroke && r->fillMode != 3) {
        // Nothing to draw; an old arena slice is released by the arena placement.
        if (holdsArenaSlice(*r))
            geometry.arenaMembers.append(r);
        return;
    }

    uniteBounds(geometry.bounds, r->bounds);
    ++geometry.records;

    const float code = bakeDepthCode(*r);
    bool needsArena = false;
    if (fill) {
        const bool opaque = fillOpaque(*r);
        r->fillSlice.inTile = opaque;
        r->fillSlice.count = qint32(r->solidFill.vertices.size() / 2);
        r->fillIndexHash = indexHash(r->solidFill.indices);
        if (opaque) {
            r->fillSlice.offset = qint32(geometry.fillVertices.size());
            appendFillVertices(*r, geometry.fillVertices, geometry.fillIndices, code);
        } else {
            needsArena = true;
        }
    }
    if (stroke) {
        const bool opaque = strokeOpaque(*r);
        r->strokeSlice.inTile = opaque;
        r->strokeSlice.count = qint32(r->strokeMesh.vertices.size());
        if (opaque) {
            r->strokeSlice.offset = qint32(geometry.strokeVertices.size());
            appendStrokeVertices(*r, geometry.strokeVertices, geometry.strokeIndices, code, devicePixelRatio);
        } else {
            needsArena = true;
        }
    }
    if (needsArena || holdsArenaSlice(*r))
        geometry.arenaMembers.append(r);
    if (r->fillMode == 3)
        geometry.liveRenderables.append(r);
}

void Scene2DRenderer::placeInArena(Renderable2D *r, double devicePixelRatio)
{
    const float code = bakeDepthCode(*r);
    if (r->fillSlice.count > 0 && !r->fillSlice.inTile) {
        std::vector<FillBatchVertex> vertices;
        QList<quint32> indices;
        appendFillVertices(*r, vertices, indices, code);
        bakePlacePart(fillArena, vertices, r->fillArenaOffset, r->fillArenaCount, freedFillCount);
        markFillArenaDirty(r->fillArenaOffset, r->fillArenaCount);
        r->fillArenaIndices = std::move(indices);
        r->fillSlice.offset = r->fillArenaOffset;
    } else if (r->fillArenaOffset >= 0) {
        freedFillCount += r->fillArenaCount;
        r->fillArenaOffset = -1;
        r->fillArenaCount = 0;
        r->fillArenaIndices.clear();
    }

    if (r->strokeSlice.count > 0 && !r->strokeSlice.inTile) {
        std::vector<StrokeBatchVertex> vertices;
        QList<quint32> indices;
        appendStrokeVertices(*r, vertices, indices, code, devicePixelRatio);
        bakePlacePart(strokeArena, vertices, r->strokeArenaOffset, r->strokeArenaCount, freedStrokeCount);
        markStrokeArenaDirty(r->strokeArenaOffset, r->strokeArenaCount);
        r->strokeArenaIndices = std::move(indices);
        r->strokeSlice.offset = r->strokeArenaOffset;
    } else if (r->strokeArenaOffset >= 0) {
        freedStrokeCount += r->strokeArenaCount;
        r->strokeArenaOffset = -1;
        r->strokeArenaCount = 0;
        r->strokeArenaIndices.clear();
    }
    ++arenaGeneration;
}

void Scene2DRenderer::placeArenaMembers(TileGeometry &geometry, double devicePixelRatio)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < geometry.arenaMembers.size(); ++i) {
        Renderable2D *r = geometry.arenaMembers[i];
        placeInArena(r, devicePixelRatio);
        if (holdsArenaSlice(*r))
            geometry.arenaMembers[kept++] = r;
    }
    geometry.arenaMembers.resize(kept);
}

void Scene2DRenderer::uploadTileGeometry(QRhiResourceUpdateBatch *updates, TileGeometry &geometry, TileBatch &tile,
                                         double devicePixelRatio)
{
    placeArenaMembers(geometry, devicePixelRatio);
    tile.bounds = geometry.bounds;
    tile.records = geometry.records;
    tile.arenaMembers = geometry.arenaMembers;
    tile.liveRenderables = geometry.liveRenderables;
    // The geometry is spent after this call: its baked lists become the
    // tile's CPU copy without being copied.
    tile.fillVertices = std::move(geometry.fillVertices);
    tile.fillIndices = std::move(geometry.fillIndices);
    tile.strokeVertices = std::move(geometry.strokeVertices);
    tile.strokeIndices = std::move(geometry.strokeIndices);
    tile.pool = &tilePool;
    bakePlaceInPool(rhi, updates, tilePool, TileBufferPool::Part::Fill, tile.fillVertices, tile.fillIndices,
                    tile.fillRange, tile.fillVertexBuffer, tile.fillIndexBuffer, tile.fillIndexCount,
                    frameStats.uploadedBytes);
    bakePlaceInPool(rhi, updates, tilePool, TileBufferPool::Part::Stroke, tile.strokeVertices, tile.strokeIndices,
                    tile.strokeRange, tile.strokeVertexBuffer, tile.strokeIndexBuffer, tile.strokeIndexCount,
                    frameStats.uploadedBytes);
}

} // namespace Vorn
