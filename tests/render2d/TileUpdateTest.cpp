// Partial, in-place and lift tile updates: a pure move inside a tile
// rewrites the record's vertices over its slice (no re-bake) and widens the
// tile's bounds; a moved record whose tile is re-baked anyway is not patched;
// oversized records are rewritten in place while their layout and
// opaqueness hold, else the bucket is re-baked in the same update; dirty
// tiles without drawable members disappear, textured-only tiles stay; a
// lift zeroes the lifted vertices in their tiles, releases their arena
// slices and bakes only the opaque ones into the lifted batch. A record
// that stops being baked leaves its tile and the arenas at the next update;
// a textured record left out of a bake while hidden is listed again when
// shown, and growing inside its tile widens the tile's bounds.

#include "TileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using TileTest::RecordSpec;
using Vorn::Renderable2D;
using Vorn::Scene2DRenderer;
using Vorn::TileBatch;

class TileUpdate : public ::testing::Test
{
protected:
    Renderable2D *add(quint32 n, TileTest::Kind kind, QRectF rect)
    {
        RecordSpec s;
        s.kind = kind;
        s.rect = rect;
        return TileTest::addRecord(r, TileTest::fixedId(n), s);
    }

    void update()
    {
        r.frameStats = {};
        r.updateTiles(nullptr, 1.0, QRectF());
    }

    Scene2DRenderer r;
};

TEST_F(TileUpdate, MoveInsideATileRewritesVerticesInPlace)
{
    Renderable2D *a = add(1, TileTest::OpaqueFill, QRectF(100, 100, 50, 50));
    Renderable2D *b = add(2, TileTest::OpaqueFill, QRectF(300, 100, 50, 50));
    update();
    const TileBatch &tile = r.tiles.at(a->tileKey);
    const QList<Vorn::FillBatchVertex> before = tile.fillVertices;
    const QRectF oldBounds = tile.bounds;

    r.transformRenderables({a->id}, QTransform::fromTranslate(1000, 500));
    ASSERT_EQ(r.inPlaceMoved, std::vector<Renderable2D *>{a});
    update();
    EXPECT_EQ(r.frameStats.incrementalUpdates, 1);
    EXPECT_EQ(r.frameStats.partialRebuild, 0);
    EXPECT_TRUE(r.inPlaceMoved.empty());
    EXPECT_TRUE(r.dirtyTiles.empty());
    EXPECT_EQ(&r.tiles.at(a->tileKey), &tile); // same batch, not re-baked
    for (qint32 i = 0; i < a->fillSlice.count; ++i) {
        const Vorn::FillBatchVertex &v = tile.fillVertices[a->fillSlice.offset + i];
        EXPECT_EQ(v.x, before[a->fillSlice.offset + i].x + 1000.0f);
        EXPECT_EQ(v.y, before[a->fillSlice.offset + i].y + 500.0f);
    }
    for (qint32 i = 0; i < b->fillSlice.count; ++i)
        EXPECT_TRUE(TileTest::sameVertex(tile.fillVertices[b->fillSlice.offset + i], before[b->fillSlice.offset + i]));
    EXPECT_TRUE(tile.bounds.contains(oldBounds));
    EXPECT_TRUE(tile.bounds.contains(a->bounds));
}

TEST_F(TileUpdate, MovedRecordOfADirtyTileIsRebakedNotPatched)
{
    Renderable2D *a = add(1, TileTest::OpaqueFill, QRectF(100, 100, 50, 50));
    Renderable2D *b = add(2, TileTest::OpaqueFill, QRectF(300, 100, 50, 50));
    update();
    r.transformRenderables({a->id}, QTransform::fromTranslate(10, 0));
    b->fillColor = Qt::green;
    r.renderableChanged(b->id);
    update();
    EXPECT_EQ(r.frameStats.incrementalUpdates, 0);
    EXPECT_EQ(r.frameStats.partialRebuild, 1);
    EXPECT_EQ(r.frameStats.rebuiltObjects, 2);
    EXPECT_EQ(r.tiles.at(a->tileKey).fillVertices[a->fillSlice.offset].x, float(a->solidFill.vertices[0]));
}

TEST_F(TileUpdate, OversizedRecordsRewriteInPlaceWhileTheyStayOpaque)
{
    Renderable2D *big = add(1, TileTest::OpaqueFill, QRectF(0, 0, 40000, 100));
    update();
    ASSERT_EQ(big->tileKey, Vorn::kTileOversized);

    big->fillColor = QColor(0, 0, 255);
    r.renderableChanged(big->id);
    ASSERT_EQ(r.changedOversized, std::vector<Renderable2D *>{big});
    update();
    EXPECT_EQ(r.frameStats.incrementalUpdates, 1);
    EXPECT_EQ(r.frameStats.partialRebuild, 0);
    EXPECT_FLOAT_EQ(r.oversizedTile.fillVertices[big->fillSlice.offset].b, 1.0f);

    big->fillColor = QColor(0, 0, 255, 128);
    r.renderableChanged(big->id);
    update();
    EXPECT_EQ(r.frameStats.partialRebuild, 1); // re-baked in the same update
    EXPECT_FALSE(r.oversizedChanged);
    EXPECT_TRUE(r.changedOversized.empty());
    EXPECT_TRUE(r.oversizedTile.fillVertices.isEmpty());
    EXPECT_EQ(r.oversizedTile.arenaMembers, QList<Renderable2D *>{big});
}

TEST_F(TileUpdate, EmptiedTilesDisappearTexturedTilesStay)
{
    Renderable2D *a = add(1, TileTest::OpaqueFill, QRectF(100, 100, 50, 50));
    Renderable2D *b = add(2, TileTest::OpaqueFill, QRectF(40100, 100, 50, 50));
    Renderable2D *t = add(3, TileTest::TexturedOnly, QRectF(80100, 100, 50, 50));
    Renderable2D *u = add(4, TileTest::OpaqueFill, QRectF(80200, 100, 50, 50));
    update();
    const qint64 keyA = a->tileKey, keyB = b->tileKey, keyT = t->tileKey;
    r.removeRenderable(a->id);
    b->visible = false;
    r.renderableChanged(b->id);
    r.removeRenderable(u->id);
    update();
    EXPECT_EQ(r.tiles.count(keyA), 0u);
    EXPECT_EQ(r.tiles.count(keyB), 0u);
    ASSERT_EQ(r.tiles.count(keyT), 1u);
    const TileBatch &left = r.tiles.at(keyT);
    EXPECT_EQ(left.liveRenderables, QList<Renderable2D *>{t});
    EXPECT_TRUE(left.fillIndices.isEmpty());
    EXPECT_EQ(left.bounds, t->bounds);
}

TEST_F(TileUpdate, LiftTakesRecordsOutOfTheirTiles)
{
    Renderable2D *opaque = add(1, TileTest::OpaqueFill, QRectF(100, 100, 50, 50));
    Renderable2D *translucent = add(2, TileTest::TranslucentFill, QRectF(300, 100, 50, 50));
    Renderable2D *stay = add(3, TileTest::OpaqueFill, QRectF(500, 100, 50, 50));
    update();
    const TileBatch &tile = r.tiles.at(opaque->tileKey);
    const Renderable2D::Slice opaqueSlice = opaque->fillSlice;
    const Renderable2D::Slice translucentStroke = translucent->strokeSlice;
    const qint64 freedBefore = r.freedFillCount;

    ASSERT_TRUE(r.beginPreviewLift({opaque->id, translucent->id}));
    update();
    EXPECT_TRUE(r.liftApplied);
    EXPECT_FALSE(r.liftPending);
    EXPECT_TRUE(opaque->lifted && translucent->lifted);
    for (qint32 i = 0; i < opaqueSlice.count; ++i)
        EXPECT_TRUE(TileTest::sameVertex(tile.fillVertices[opaqueSlice.offset + i], Vorn::FillBatchVertex{}));
    for (qint32 i = 0; i < translucentStroke.count; ++i)
        EXPECT_TRUE(
            TileTest::sameVertex(tile.strokeVertices[translucentStroke.offset + i], Vorn::StrokeBatchVertex{}));
    EXPECT_EQ(translucent->fillArenaOffset, -1);
    EXPECT_GT(r.freedFillCount, freedBefore);
    EXPECT_EQ(r.liftedBatch.fillVertices.size(), opaqueSlice.count); // only the opaque one
    EXPECT_EQ(opaque->fillSlice.count, 0);
    EXPECT_EQ(stay->fillSlice.inTile, true);

    r.endPreviewLift();
    update();
    EXPECT_EQ(r.frameStats.partialRebuild, 1);
    EXPECT_FALSE(opaque->lifted);
    EXPECT_EQ(r.tiles.at(opaque->tileKey).arenaMembers, QList<Renderable2D *>{translucent});
    EXPECT_EQ(opaque->fillSlice.count, opaqueSlice.count);
}

TEST_F(TileUpdate, RecordThatStopsBeingBakedLeavesItsTile)
{
    using Change = void (*)(Renderable2D *);
    const struct
    {
        TileTest::Kind kind;
        Change change;
        bool listed; // drawn one by one afterwards
    } cases[] = {
        {TileTest::OpaqueFill, [](Renderable2D *x) { x->fillMode = 3; }, true},
        {TileTest::TranslucentFill, [](Renderable2D *x) { x->fillMode = 3; x->strokeEnabled = false; }, true},
        {TileTest::TranslucentFill, [](Renderable2D *x) { x->fillMode = 0; x->strokeEnabled = false; }, false},
        {TileTest::OpaqueLine, [](Renderable2D *x) { x->setPath(QPainterPath()); }, false},
        {TileTest::HalfOpacity, [](Renderable2D *x) { x->setPath(QPainterPath()); }, false},
    };
    for (const auto &c : cases) {
        r.clear();
        Renderable2D *a = add(1, c.kind, QRectF(100, 100, 50, 50));
        update();
        const qint64 key = a->tileKey;
        ASSERT_EQ(r.tiles.count(key), 1u);

        c.change(a);
        r.renderableChanged(a->id);
        update();
        EXPECT_EQ(r.frameStats.partialRebuild, 1) << int(c.kind);
        std::vector<quint32> fills, strokes;
        r.arenaDrawIndices(TileTest::allBatches(r), fills, strokes);
        EXPECT_TRUE(fills.empty() && strokes.empty()) << int(c.kind);
        EXPECT_FALSE(Vorn::holdsArenaSlice(*a));
        EXPECT_EQ(a->fillSlice.count + a->strokeSlice.count, 0);
        const auto tile = r.tiles.find(key);
        if (c.listed) {
            ASSERT_NE(tile, r.tiles.end());
            EXPECT_TRUE(tile->second.fillIndices.isEmpty() && tile->second.strokeIndices.isEmpty());
            EXPECT_TRUE(tile->second.arenaMembers.isEmpty());
            EXPECT_EQ(tile->second.liveRenderables, QList<Renderable2D *>{a});
        } else {
            EXPECT_EQ(tile, r.tiles.end()) << int(c.kind);
        }
    }
}

TEST_F(TileUpdate, TexturedRecordHiddenAtABakeIsListedAgainAndGrowsItsTile)
{
    for (bool neighbourRemoved : {false, true}) {
        r.clear();
        RecordSpec spec;
        spec.kind = TileTest::TexturedOnly;
        spec.rect = QRectF(100, 100, 50, 50);
        Renderable2D *t = TileTest::addRecord(r, TileTest::fixedId(1), spec);
        Renderable2D *o = add(2, TileTest::OpaqueFill, QRectF(300, 100, 50, 50));
        update();
        const qint64 key = t->tileKey;

        t->visible = false;
        r.renderableChanged(t->id);
        // The tile is re-baked while t is hidden (and dropped when nothing else is left).
        if (neighbourRemoved) {
            r.removeRenderable(o->id);
        } else {
            o->fillColor = Qt::blue;
            r.renderableChanged(o->id);
        }
        update();
        EXPECT_TRUE(r.tiles.count(key) == 0 || !r.tiles.at(key).liveRenderables.contains(t));

        t->visible = true;
        r.renderableChanged(t->id);
        update();
        ASSERT_EQ(r.tiles.count(key), 1u) << neighbourRemoved;
        EXPECT_EQ(r.tiles.at(key).liveRenderables, QList<Renderable2D *>{t});

        // Growing about its centre keeps it in the tile; the tile's bounds follow.
        spec.rect = QRectF(-400, -400, 1050, 1050);
        TileTest::addRecord(r, t->id, spec);
        ASSERT_EQ(t->tileKey, key);
        update();
        EXPECT_TRUE(TileTest::covers(r.tiles.at(key).bounds, t->bounds)) << neighbourRemoved;
        EXPECT_EQ(r.tiles.at(key).liveRenderables, QList<Renderable2D *>{t});
    }
}

} // namespace
