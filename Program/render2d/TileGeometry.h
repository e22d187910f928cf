#pragma once

#include "render2d/BatchVertex.h"

#include <QList>
#include <QRectF>

namespace Vorn {

class Renderable2D;

// TileGeometry: the CPU-side content of one tile while it is being baked:
// the merged opaque fills and strokes, the members that draw from the
// translucent arenas and the members drawn one by one. Filled by
// Scene2DRenderer::bakeRenderable in stacking order and consumed by
// Scene2DRenderer::uploadTileGeometry; it never outlives the rebuild that
// made it. Baking threads each own their own record.
struct TileGeometry
{
    QList<FillBatchVertex> fillVertices;
    QList<qint32> fillIndices;
    QList<StrokeBatchVertex> strokeVertices;
    QList<qint32> strokeIndices;
    QList<Renderable2D *> arenaMembers;
    QList<Renderable2D *> liveRenderables;
    QRectF bounds{0.0, 0.0, 0.0, 0.0};
    // records: how many records left something to draw in this tile.
    qint32 records = 0;
};

} // namespace Vorn
