#include "render2d/TileBatch.h"

namespace Vorn {

void TileBatch::release()
{
    if (pool) {
        pool->release(TileBufferPool::Part::Fill, fillRange);
        pool->release(TileBufferPool::Part::Stroke, strokeRange);
        pool = nullptr;
    }
    fillVertexBuffer = fillIndexBuffer = strokeVertexBuffer = strokeIndexBuffer = nullptr;
    fillIndexCount = 0;
    strokeIndexCount = 0;
    arenaMembers.clear();
    liveRenderables.clear();
    bounds = QRectF(0.0, 0.0, 0.0, 0.0);
    records = 0;
    fillVertices.clear();
    fillIndices.clear();
    strokeVertices.clear();
    strokeIndices.clear();
}

} // namespace Vorn
