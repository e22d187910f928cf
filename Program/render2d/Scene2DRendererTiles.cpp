#include "render2d/Scene2DRenderer.h"

#include <algorithm>

namespace Vorn {

double Scene2DRenderer::standardTileSize() const
{
    // Sixteen grid cells per tile keeps the tile count (and the draws per
    // frame) low; the clamp keeps tiny or huge cells from giving absurd tiles.
    return std::clamp(16.0 * spatialGrid.cellSize(), 4096.0, 100000000.0);
}

TileBatch *Scene2DRenderer::batchOf(const Renderable2D *r)
{
    if (r->tileKey == kTileOversized)
        return &oversizedTile;
    if (r->tileKey == kTileNotPlaced)
        return nullptr;
    const auto found = tiles.find(r->tileKey);
    return found == tiles.end() ? nullptr : &found->second;
}

const std::vector<std::pair<qint64, TileBatch *>> &Scene2DRenderer::tileList()
{
    // A count that differs also catches an entry made where nobody said so.
    if (tileListStale || tileListCache.size() != tiles.size()) {
        tileListCache.clear();
        tileListCache.reserve(tiles.size());
        for (auto &entry : tiles)
            tileListCache.emplace_back(entry.first, &entry.second);
        tileListStale = false;
    }
    return tileListCache;
}

} // namespace Vorn
