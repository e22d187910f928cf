#include "render2d/Scene2DRenderer.h"

#include <algorithm>

namespace Vorn {

void Scene2DRenderer::assignDepths()
{
    touchDrawList();
    const qint32 n = qint32(zOrder.size());
    rankedCount = n;
    const float count = float(std::max(n, 1));
    const float step = 0.4f / count;
    depthTable.resize(size_t(2) * size_t(std::max(nextSlot, 0)), 0.0f);

    // Depths fall from just below 1 towards 0 as records stack higher; a
    // record's fill sits 0.4/N behind its own stroke and 0.6/N in front of
    // the stroke of the record below, so all parts interleave strictly.
    qint32 rank = 0;
    for (Renderable2D *r : zOrder) {
        const float depth = 1.0f - (float(rank) + 0.5f) / count;
        r->depth = depth;
        if (r->slot >= 0 && size_t(r->slot) * 2 + 1 < depthTable.size()) {
            depthTable[size_t(r->slot) * 2] = depth;
            depthTable[size_t(r->slot) * 2 + 1] = depth + step;
        }
        ++rank;
    }

    ++arenaGeneration;
    zOrderChanged = false;
    depthTableDirty = true;
}

int Scene2DRenderer::depthTableRows() const
{
    const qint64 texels = qint64(2) * nextSlot;
    return texels <= 0 ? 1 : int((texels + 4095) / 4096);
}

} // namespace Vorn
