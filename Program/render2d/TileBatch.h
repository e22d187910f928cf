#pragma once

#include "render2d/BatchVertex.h"
#include "render2d/TileBufferPool.h"

#include <QList>
#include <QRectF>

class QRhiBuffer;

namespace Vorn {

class Renderable2D;

// TileBatch: the GPU-side record of one screen tile (also of the oversized
// bucket and of the lifted batch): the tile's baked opaque fills and strokes,
// the members it draws from the arenas, the members it draws one by one, and
// the union of their bounds. Plain record. Its fills and strokes lie in ranges of
// the renderer's shared tile pages (TileBufferPool): the buffer pointers name the
// pages' buffers, which the batch does not own, and the ranges say where in them
// its vertices and indices are (indices count from the page's first vertex).
// release() hands the ranges back.
//
// Besides the GPU buffers the batch keeps the CPU copy of what they hold
// (the baked vertices and indices). In-place rewrites update both, so the
// copy always matches the buffers: diagnostics, the software path and the
// tests read the baked content from it without a GPU read-back, and a
// renderer without a QRhi still has complete, comparable tiles.
struct TileBatch
{
    QRhiBuffer *fillVertexBuffer = nullptr;
    QRhiBuffer *fillIndexBuffer = nullptr;
    QRhiBuffer *strokeVertexBuffer = nullptr;
    QRhiBuffer *strokeIndexBuffer = nullptr;
    qint32 fillIndexCount = 0;
    qint32 strokeIndexCount = 0;
    QList<Renderable2D *> arenaMembers;
    QList<Renderable2D *> liveRenderables;
    QRectF bounds{0.0, 0.0, 0.0, 0.0};
    // records: how many records the tile draws (baked, in an arena or
    // textured), as counted when it was last baked.
    qint32 records = 0;
    QList<FillBatchVertex> fillVertices;
    QList<qint32> fillIndices;
    QList<StrokeBatchVertex> strokeVertices;
    QList<qint32> strokeIndices;
    TileBufferPool *pool = nullptr; // the pool its ranges come from; null without GPU geometry
    TileBufferPool::Range fillRange;
    TileBufferPool::Range strokeRange;

    // hasContent: anything baked or listed (a tile without content is dropped).
    bool hasContent() const
    {
        return fillIndexCount > 0 || strokeIndexCount > 0 || !fillIndices.isEmpty() || !strokeIndices.isEmpty()
            || !arenaMembers.isEmpty() || !liveRenderables.isEmpty();
    }

    // release: hands the ranges back and forgets the four buffers, zeroes the
    // counts, empties the member lists (keeping their capacity) and the CPU
    // copies, and zeroes the bounds.
    void release();
};

} // namespace Vorn
