// Screen tiles and tile baking: the tile size follows the grid's cell size;
// opaque solid fills and strokes are merged into their tile's own vertex and
// index lists in stacking order with colour, effective alpha, device-pixel
// half width and the slot's depth code in every vertex; translucent parts go
// to the arenas and the tile lists their records; textured fills are listed
// for individual drawing; records with projected content or nothing to draw
// are neither baked nor listed; a full rebuild still places hidden records.

#include "TileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using TileTest::RecordSpec;
using Vorn::Renderable2D;
using Vorn::Scene2DRenderer;
using Vorn::TileBatch;

Renderable2D *bakeTestRecord(Scene2DRenderer &r, quint32 n, TileTest::Kind kind, QRectF rect, double z = 0.0)
{
    RecordSpec s;
    s.kind = kind;
    s.rect = rect;
    s.z = z;
    return TileTest::addRecord(r, TileTest::fixedId(n), s);
}

const TileBatch &bakeTestTileOf(const Scene2DRenderer &r, const Renderable2D *rec)
{
    return r.tiles.at(rec->tileKey);
}

TEST(ScreenTiles, TileSizeFollowsTheGridCellSize)
{
    const struct { double cell; double tile; } cases[] = {{1000, 16000}, {100, 4096}, {300, 4800}, {1e7, 1e8}};
    for (const auto &c : cases) {
        Scene2DRenderer r;
        r.spatialGrid.setCellSize(c.cell);
        r.updateTiles(nullptr, 1.0, QRectF());
        EXPECT_EQ(r.tileSize, c.tile) << c.cell;
        EXPECT_FALSE(r.fullRebuild || r.tilesInvalid);
        // A later change of the tile size rule's result rebuilds in full.
        r.spatialGrid.setCellSize(c.cell * 4);
        const bool stale = r.standardTileSize() != c.tile;
        r.frameStats = {};
        r.updateTiles(nullptr, 1.0, QRectF());
        EXPECT_EQ(r.frameStats.fullRebuild, stale ? 1 : 0) << c.cell;
        EXPECT_EQ(r.tileSize, r.standardTileSize());
    }
}

TEST(ScreenTiles, FullRebuildPlacesEveryRecordButBakesOnlyShownOnes)
{
    Scene2DRenderer r;
    Renderable2D *shown = bakeTestRecord(r, 1, TileTest::OpaqueFill, QRectF(10, 10, 50, 50));
    Renderable2D *hidden = bakeTestRecord(r, 2, TileTest::OpaqueFill, QRectF(20000, 10, 50, 50));
    Renderable2D *big = bakeTestRecord(r, 3, TileTest::OpaqueFill, QRectF(0, 0, 16000.5, 10));
    Renderable2D *exact = bakeTestRecord(r, 4, TileTest::OpaqueFill, QRectF(0, 0, 16000, 10));
    hidden->visible = false;
    r.updateTiles(nullptr, 1.0, QRectF());

    EXPECT_EQ(r.tileSize, 16000.0);
    EXPECT_EQ(big->tileKey, Vorn::kTileOversized);
    EXPECT_EQ(exact->tileKey, r.centreTileKey(exact));
    EXPECT_EQ(r.tileMembers.at(hidden->tileKey), std::vector<Renderable2D *>{hidden});
    EXPECT_EQ(hidden->fillSlice.count, 0);
    EXPECT_EQ(r.tiles.count(hidden->tileKey), 0u); // nothing drawable: no tile
    EXPECT_TRUE(shown->fillSlice.inTile);
    EXPECT_EQ(shown->fillSlice.count, shown->solidFill.vertices.size() / 2);
    EXPECT_FALSE(r.oversizedTile.fillIndices.isEmpty());
    EXPECT_FALSE(r.tilesDeferred);

    // A change of the device pixel ratio re-bakes everything (half widths are in device pixels).
    r.frameStats = {};
    r.updateTiles(nullptr, 2.0, QRectF());
    EXPECT_EQ(r.frameStats.fullRebuild, 1);
    EXPECT_EQ(r.bakedPixelRatio, 2.0);
    r.frameStats = {};
    r.updateTiles(nullptr, 2.0, QRectF());
    EXPECT_EQ(r.frameStats.fullRebuild, 0);
}

TEST(TileBaking, OpaquePartsAreMergedInStackingOrder)
{
    Scene2DRenderer r;
    Renderable2D *a = bakeTestRecord(r, 1, TileTest::OpaqueFill, QRectF(10, 10, 50, 50), 1.0);
    Renderable2D *b = bakeTestRecord(r, 2, TileTest::OpaqueFill, QRectF(100, 10, 50, 50), 0.0);
    b->strokeEnabled = true;
    b->strokeWidth = 2.0;
    b->strokeColor = QColor(0, 0, 255);
    r.renderableChanged(b->id);
    r.updateTiles(nullptr, 1.5, QRectF());

    const TileBatch &tile = bakeTestTileOf(r, a);
    // b stacks below a, so it comes first; a's indices are offset by b's vertices.
    EXPECT_EQ(b->fillSlice.offset, 0);
    EXPECT_EQ(a->fillSlice.offset, b->fillSlice.count);
    ASSERT_EQ(tile.fillVertices.size(), a->fillSlice.count + b->fillSlice.count);
    EXPECT_EQ(tile.fillIndices.mid(b->solidFill.indices.size()).first(),
              qint32(a->solidFill.indices.first()) + b->fillSlice.count);
    const Vorn::FillBatchVertex &va = tile.fillVertices[a->fillSlice.offset];
    EXPECT_EQ(va.depth, -float(a->slot + 1));
    EXPECT_FLOAT_EQ(va.r, 200 / 255.0f);
    EXPECT_FLOAT_EQ(va.a, 1.0f);
    EXPECT_EQ(a->fillIndexHash, Scene2DRenderer::indexHash(a->solidFill.indices));

    ASSERT_FALSE(tile.strokeVertices.isEmpty());
    for (const Vorn::StrokeBatchVertex &v : tile.strokeVertices) {
        EXPECT_FLOAT_EQ(v.halfWidthPx, 1.5f); // width 2 at device pixel ratio 1.5
        EXPECT_FLOAT_EQ(v.b, 1.0f);
        EXPECT_EQ(v.depth, -float(b->slot + 1));
    }
    EXPECT_TRUE(tile.arenaMembers.isEmpty());
    EXPECT_TRUE(tile.bounds.contains(QRectF(10, 10, 140, 50)));
}

TEST(TileBaking, TranslucentPartsGoToTheArenas)
{
    const struct { const char *what; int fillAlpha; double fillOpacity; double opacity; bool strokeInTile; } cases[] = {
        {"fill alpha 250", 250, 1.0, 1.0, true},
        {"fill opacity 0.998", 255, 0.998, 1.0, true},
        {"record opacity 0.5", 255, 1.0, 0.5, false}, // the stroke is then translucent too
    };
    for (const auto &c : cases) {
        Scene2DRenderer r;
        Renderable2D *rec = bakeTestRecord(r, 1, TileTest::OpaqueFill, QRectF(10, 10, 50, 50));
        rec->fillColor.setAlpha(c.fillAlpha);
        rec->fillOpacity = c.fillOpacity;
        rec->opacity = c.opacity;
        rec->strokeEnabled = true;
        rec->strokeColor = Qt::black;
        r.renderableChanged(rec->id);
        r.updateTiles(nullptr, 1.0, QRectF());

        const TileBatch &tile = bakeTestTileOf(r, rec);
        EXPECT_FALSE(rec->fillSlice.inTile) << c.what;
        EXPECT_TRUE(tile.fillVertices.isEmpty()) << c.what;
        EXPECT_EQ(rec->fillArenaCount, rec->solidFill.vertices.size() / 2) << c.what;
        EXPECT_EQ(rec->fillSlice.offset, rec->fillArenaOffset) << c.what;
        EXPECT_EQ(r.fillArena.size(), size_t(rec->fillArenaCount)) << c.what;
        EXPECT_FLOAT_EQ(r.fillArena[0].a, float(c.fillAlpha / 255.0 * c.fillOpacity * c.opacity)) << c.what;
        EXPECT_EQ(rec->strokeSlice.inTile, c.strokeInTile) << c.what;
        EXPECT_EQ(tile.strokeVertices.isEmpty(), !c.strokeInTile) << c.what;
        EXPECT_EQ(tile.arenaMembers, QList<Renderable2D *>{rec}) << c.what;
    }
}

TEST(TileBaking, BecomingOpaqueFreesTheArenaSlice)
{
    Scene2DRenderer r;
    Renderable2D *rec = bakeTestRecord(r, 1, TileTest::TranslucentFill, QRectF(10, 10, 50, 50));
    r.updateTiles(nullptr, 1.0, QRectF());
    ASSERT_GE(rec->fillArenaOffset, 0);
    const qint64 generation = r.arenaGeneration;
    const qint32 count = rec->fillArenaCount;

    rec->fillColor.setAlpha(255);
    r.renderableChanged(rec->id);
    r.updateTiles(nullptr, 1.0, QRectF());
    EXPECT_EQ(r.frameStats.partialRebuild, 1);
    EXPECT_EQ(rec->fillArenaOffset, -1);
    EXPECT_TRUE(rec->fillArenaIndices.isEmpty());
    EXPECT_EQ(r.freedFillCount, count);
    EXPECT_TRUE(rec->fillSlice.inTile);
    EXPECT_TRUE(bakeTestTileOf(r, rec).arenaMembers.isEmpty());
    EXPECT_GT(r.arenaGeneration, quint64(generation));
}

TEST(TileBaking, ArenaSliceIsReusedWhenItsSizeStays)
{
    Scene2DRenderer r;
    Renderable2D *rec = bakeTestRecord(r, 1, TileTest::TranslucentFill, QRectF(10, 10, 50, 50));
    r.updateTiles(nullptr, 1.0, QRectF());
    const qint32 offset = rec->fillArenaOffset;
    r.fillDirtyBegin = r.fillDirtyEnd = -1;

    rec->fillColor = QColor(0, 255, 0, 128);
    r.renderableChanged(rec->id);
    r.updateTiles(nullptr, 1.0, QRectF());
    EXPECT_EQ(rec->fillArenaOffset, offset);
    EXPECT_EQ(r.fillArena.size(), size_t(rec->fillArenaCount));
    EXPECT_EQ(r.freedFillCount, 0);
    EXPECT_FLOAT_EQ(r.fillArena[size_t(offset)].g, 1.0f);
    EXPECT_EQ(r.fillDirtyBegin, offset);
    EXPECT_EQ(r.fillDirtyEnd, offset + rec->fillArenaCount);
}

TEST(TileBaking, TexturedProjectedAndEmptyRecords)
{
    Scene2DRenderer r;
    Renderable2D *textured = bakeTestRecord(r, 1, TileTest::Textured, QRectF(10, 10, 50, 50));
    Renderable2D *only = bakeTestRecord(r, 2, TileTest::TexturedOnly, QRectF(40000, 10, 50, 50));
    Renderable2D *projected = bakeTestRecord(r, 3, TileTest::OpaqueFill, QRectF(100, 10, 50, 50));
    projected->projected = std::make_shared<Vorn::ProjectedGeometry>();
    projected->projected->indices = {0, 1, 2};
    projected->projected->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Renderable2D *nothing = bakeTestRecord(r, 4, TileTest::Nothing, QRectF(200, 10, 50, 50));
    r.updateTiles(nullptr, 1.0, QRectF());

    const TileBatch &tile = bakeTestTileOf(r, textured);
    EXPECT_EQ(tile.liveRenderables, QList<Renderable2D *>{textured});
    EXPECT_TRUE(tile.fillVertices.isEmpty());
    EXPECT_FALSE(tile.strokeVertices.isEmpty()); // its stroke is baked
    EXPECT_EQ(textured->fillSlice.count, 0);
    EXPECT_TRUE(tile.bounds.contains(QRectF(10, 10, 50, 50)));
    EXPECT_FALSE(tile.bounds.intersects(projected->bounds)); // neither baked nor listed
    EXPECT_FALSE(tile.bounds.intersects(nothing->bounds));
    EXPECT_EQ(projected->fillSlice.count, 0);

    const TileBatch &onlyTile = bakeTestTileOf(r, only);
    EXPECT_EQ(onlyTile.liveRenderables, QList<Renderable2D *>{only});
    EXPECT_TRUE(onlyTile.fillIndices.isEmpty() && onlyTile.strokeIndices.isEmpty());
    EXPECT_EQ(onlyTile.fillIndexCount + onlyTile.strokeIndexCount, 0);
    EXPECT_EQ(onlyTile.bounds, only->bounds);
}

TEST(TileBaking, BakeWithoutQRhiCreatesNoBuffers)
{
    Scene2DRenderer r;
    Renderable2D *rec = bakeTestRecord(r, 1, TileTest::OpaqueFill, QRectF(10, 10, 50, 50));
    r.updateTiles(nullptr, 1.0, QRectF());
    const TileBatch &tile = bakeTestTileOf(r, rec);
    EXPECT_EQ(tile.fillVertexBuffer, nullptr);
    EXPECT_EQ(tile.fillIndexBuffer, nullptr);
    EXPECT_EQ(tile.fillIndexCount, tile.fillIndices.size()); // what it would draw
    EXPECT_EQ(tile.strokeIndexCount, 0);
}

} // namespace
