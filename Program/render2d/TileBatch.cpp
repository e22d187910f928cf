#include "render2d/TileBatch.h"

#include "render2d/RhiObjectRelease.h"

namespace Vorn {

void TileBatch::release()
{
    releaseRhiObjects(fillVertexBuffer, fillIndexBuffer, strokeVertexBuffer, strokeIndexBuffer);
    fillIndexCount = 0;
    strokeIndexCount = 0;
    arenaMembers.clear();
    liveRenderables.clear();
    bounds = QRectF(0.0, 0.0, 0.0, 0.0);
    fillVertices.clear();
    fillIndices.clear();
    strokeVertices.clear();
    strokeIndices.clear();
}

} // namespace Vorn
