#include "render2d/Scene2DRenderer.h"

#include "render2d/FrameWalk.h"
#include "render2d/GridCoordinates.h"

#include <cmath>

namespace Vorn {

// What a frame draws one by one depends only on the camera, the lift and the
// records, tiles and lifts that drawRevision follows; each of those changes
// bumps it. A steady frame (a canvas repainted for a blinking caret, a hover,
// a tool's rubber band) then skips walking every record of every visible tile.
Scene2DRenderer::DrawView Scene2DRenderer::drawView(const QRectF &visible, double zoom) const
{
    return DrawView{visible, zoom, liftApplied, liftApplied ? liftTransform : QMatrix4x4(), noCull, noSort};
}

bool Scene2DRenderer::drawCollectionStands(const QRectF &visible, double zoom) const
{
    const DrawCollection &c = drawCollection;
    return c.valid && !tileDebugEnabled && c.revision == drawRevision && c.view == drawView(visible, zoom);
}

void Scene2DRenderer::collectVisibleTiles(const QRectF &visible)
{
    drawCollection.valid = false;
    std::vector<const TileBatch *> &keptTiles = drawCollection.keptTiles;
    keptTiles.clear();
    const auto keep = [&](qint64 key, const TileBatch &tile) {
        keptTiles.push_back(&tile);
        if (tileDebugEnabled)
            drawnTileKeys.insert(key);
    };
    if (tileSize > 0.0) {
        const std::vector<std::pair<qint64, TileBatch *>> &all = tileList();
        if (noCull) {
            for (const auto &[key, tile] : all)
                keep(key, *tile);
        } else {
            const QRectF v = visible.normalized();
            const qint64 x0 = qint64(std::floor(v.x() / tileSize)) - 1;
            const qint64 x1 = qint64(std::floor((v.x() + v.width()) / tileSize)) + 1;
            const qint64 y0 = qint64(std::floor(v.y() / tileSize)) - 1;
            const qint64 y1 = qint64(std::floor((v.y() + v.height()) / tileSize)) + 1;
            const double cells = double(x1 - x0 + 1) * double(y1 - y0 + 1);
            if (cells < 1.0 || cells > double(all.size())) {
                for (size_t i = 0; i < all.size(); ++i) {
                    if (i + kFramePrefetchAhead < all.size())
                        framePrefetch(&all[i + kFramePrefetchAhead].second->bounds, sizeof(QRectF));
                    const QRectF &b = all[i].second->bounds;
                    if ((b.width() == 0.0 && b.height() == 0.0) || frameMeets(b, v))
                        keep(all[i].first, *all[i].second);
                }
            } else {
                for (qint64 y = y0; y <= y1; ++y) {
                    for (qint64 x = x0; x <= x1; ++x) {
                        const qint64 key = packGridKey(qint32(x), qint32(y));
                        const auto found = tiles.find(key);
                        if (found != tiles.end())
                            keep(key, found->second);
                    }
                }
            }
        }
    }
    drawCollection.drawOversized = oversizedTile.fillIndexCount > 0 || oversizedTile.strokeIndexCount > 0
        || !oversizedTile.arenaMembers.isEmpty() || !oversizedTile.liveRenderables.isEmpty();
    qint32 records = drawCollection.drawOversized ? oversizedTile.records : 0;
    for (const TileBatch *tile : keptTiles)
        records += tile->records;
    drawCollection.recordsInView = records;
}

void Scene2DRenderer::collectDrawList(const QRectF &visible, double zoom)
{
    DrawCollection &cached = drawCollection;
    const std::vector<const TileBatch *> &keptTiles = cached.keptTiles;
    const bool drawOversized = cached.drawOversized;
    drawList.clear();
    const auto collect = [&](const TileBatch &tile, bool oversized) {
        const QList<Renderable2D *> &live = tile.liveRenderables;
        for (qsizetype i = 0; i < live.size(); ++i) {
            if (i + qsizetype(kFramePrefetchAhead) < live.size())
                framePrefetch(live[i + qsizetype(kFramePrefetchAhead)], sizeof(Renderable2D));
            Renderable2D *r = live[i];
            if (r->lifted)
                continue;
            if (!noCull && ((oversized && !frameMeets(r->bounds, visible)) || frameTooSmall(r->bounds, zoom))) {
                ++frameStats.culled;
                continue;
            }
            drawList.append(r);
        }
    };
    for (size_t i = 0; i < keptTiles.size(); ++i) {
        if (i + kFramePrefetchAhead < keptTiles.size())
            framePrefetch(&keptTiles[i + kFramePrefetchAhead]->liveRenderables, sizeof(QList<Renderable2D *>));
        collect(*keptTiles[i], false);
    }
    if (drawOversized)
        collect(oversizedTile, true);
    if (liftApplied) {
        for (Renderable2D *r : liftedRenderables) {
            if (r->fillMode != 3 || !r->isDrawable())
                continue;
            const QRectF mapped = liftTransform.mapRect(r->bounds);
            if (noCull || (frameMeets(mapped, visible) && !frameTooSmall(r->bounds, zoom)))
                drawList.append(r);
            else
                ++frameStats.culled;
        }
    }
    cached.culled = frameStats.culled;
    // The revision as collected: a zoom callback of this frame that changes a
    // record makes the next frame collect again.
    cached.revision = drawRevision;
    cached.view = drawView(visible, zoom);
}

} // namespace Vorn
