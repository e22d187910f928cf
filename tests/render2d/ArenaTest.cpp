// Batched vertex arenas: compaction waits for more than 65536 dead vertices
// making up more than half an arena, and afterwards every record's slice
// points at its own vertices and the whole arena is due for upload; the arena
// index lists draw the shown arena members of the given tiles back to front
// (larger depth first, equal depths in creation order) and leave out lifted,
// hidden and fully transparent records; the index build is skipped while
// neither the tile set nor the arena layout changed; dirty ranges only widen;
// a tile reset empties the arenas like any other arena reset.

#include "TileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Vorn::Renderable2D;
using Vorn::Scene2DRenderer;

Renderable2D *arenaTestRecord(Scene2DRenderer &r, quint32 n, QRectF rect)
{
    TileTest::RecordSpec s;
    s.kind = TileTest::TranslucentLine;
    s.rect = rect;
    s.colour = QColor(10 * int(n), 100, 200);
    return TileTest::addRecord(r, TileTest::fixedId(n), s);
}

// The indices of one record's arena fill or stroke, as the index lists hold them.
std::vector<quint32> arenaTestStrokeIndices(const Renderable2D *r)
{
    std::vector<quint32> out;
    for (quint32 i : r->strokeArenaIndices)
        out.push_back(quint32(r->strokeArenaOffset) + i);
    return out;
}

TEST(ArenaCompaction, WaitsForEnoughDeadVertices)
{
    const struct { qint64 freed; size_t size; bool compacts; } cases[] = {
        {65536, 100000, false}, {65537, 100000, true}, {65537, 200000, false}, {100000, 100000, true}};
    for (const auto &c : cases) {
        for (bool strokes : {false, true}) {
            Scene2DRenderer r;
            if (strokes) {
                r.strokeArena.resize(c.size);
                r.freedStrokeCount = c.freed;
            } else {
                r.fillArena.resize(c.size);
                r.freedFillCount = c.freed;
            }
            r.uploadArenas(nullptr);
            // Nobody owns these vertices, so a compaction empties the arena.
            EXPECT_EQ((strokes ? r.strokeArena.size() : r.fillArena.size()) == 0, c.compacts) << c.freed << "/" << c.size;
            EXPECT_EQ((strokes ? r.freedStrokeCount : r.freedFillCount) == 0, c.compacts);
        }
    }
}

TEST(ArenaCompaction, KeepsEveryRecordsVertices)
{
    Scene2DRenderer r;
    std::vector<Renderable2D *> recs;
    for (quint32 n = 1; n <= 12; ++n)
        recs.push_back(arenaTestRecord(r, n, QRectF(100.0 * n, 50, 40, 30)));
    Renderable2D *fill = TileTest::addRecord(r, TileTest::fixedId(99), {TileTest::TranslucentFill, QRectF(5, 5, 9, 9)});
    r.updateTiles(nullptr, 1.0, QRectF());
    std::vector<std::vector<Vorn::StrokeBatchVertex>> before;
    for (const Renderable2D *rec : recs) {
        before.emplace_back(r.strokeArena.begin() + rec->strokeArenaOffset,
                            r.strokeArena.begin() + rec->strokeArenaOffset + rec->strokeArenaCount);
    }
    for (size_t i = 0; i < recs.size(); i += 3)
        r.releaseArenaSlices(recs[i]);
    ASSERT_GT(r.freedStrokeCount, 0);
    const quint64 generation = r.arenaGeneration;

    r.compactArenas();
    EXPECT_EQ(r.freedStrokeCount, 0);
    EXPECT_GT(r.arenaGeneration, generation);
    EXPECT_EQ(r.strokeDirtyBegin, 0);
    EXPECT_EQ(r.strokeDirtyEnd, qint64(r.strokeArena.size()));
    qint64 live = 0;
    for (size_t i = 0; i < recs.size(); ++i) {
        if (i % 3 == 0)
            continue;
        const Renderable2D *rec = recs[i];
        live += rec->strokeArenaCount;
        EXPECT_EQ(rec->strokeSlice.offset, rec->strokeArenaOffset);
        const std::vector<Vorn::StrokeBatchVertex> now(r.strokeArena.begin() + rec->strokeArenaOffset,
                                                       r.strokeArena.begin() + rec->strokeArenaOffset
                                                           + rec->strokeArenaCount);
        ASSERT_EQ(now.size(), before[i].size());
        for (size_t v = 0; v < now.size(); ++v)
            EXPECT_TRUE(TileTest::sameVertex(now[v], before[i][v]));
    }
    EXPECT_EQ(qint64(r.strokeArena.size()), live);
    EXPECT_EQ(fill->fillArenaOffset, 0);
    EXPECT_EQ(r.fillArena.size(), size_t(fill->fillArenaCount));
}

TEST(ArenaIndices, DrawBackToFrontAndSkipUnshownRecords)
{
    Scene2DRenderer r;
    Renderable2D *a = arenaTestRecord(r, 1, QRectF(10, 10, 40, 30));
    Renderable2D *b = arenaTestRecord(r, 2, QRectF(60, 10, 40, 30));
    Renderable2D *c = arenaTestRecord(r, 3, QRectF(40000, 10, 40, 30)); // another tile
    r.updateTiles(nullptr, 1.0, QRectF());
    a->depth = 0.5f;
    b->depth = 0.5f; // same depth, created later
    c->depth = 0.9f;

    std::vector<quint32> fills, strokes, expected;
    r.arenaDrawIndices(TileTest::allBatches(r), fills, strokes);
    for (const Renderable2D *rec : {c, a, b}) {
        const std::vector<quint32> part = arenaTestStrokeIndices(rec);
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(strokes, expected);

    // Only the given tiles (and always the oversized bucket) are drawn.
    r.arenaDrawIndices({&r.tiles.at(c->tileKey)}, fills, strokes);
    EXPECT_EQ(strokes, arenaTestStrokeIndices(c));

    const struct { const char *what; void (*hide)(Renderable2D *); } cases[] = {
        {"lifted", [](Renderable2D *x) { x->lifted = true; }},
        {"hidden", [](Renderable2D *x) { x->visible = false; }},
        {"transparent", [](Renderable2D *x) { x->opacityFactor = 0.0; }},
    };
    for (const auto &k : cases) {
        Scene2DRenderer s;
        Renderable2D *x = arenaTestRecord(s, 1, QRectF(10, 10, 40, 30));
        Renderable2D *y = arenaTestRecord(s, 2, QRectF(60, 10, 40, 30));
        s.updateTiles(nullptr, 1.0, QRectF());
        k.hide(x);
        s.arenaDrawIndices(TileTest::allBatches(s), fills, strokes);
        EXPECT_EQ(strokes, arenaTestStrokeIndices(y)) << k.what;
        EXPECT_GE(x->strokeArenaOffset, 0) << k.what; // its vertices stay in the arena
    }
}

TEST(ArenaIndices, RebuiltOnlyWhenTilesOrLayoutChange)
{
    // The fill index list is built in the reusable scratch vector, which
    // shows whether a build ran.
    Scene2DRenderer r;
    TileTest::addRecord(r, TileTest::fixedId(1), {TileTest::HalfOpacity, QRectF(10, 10, 40, 30)});
    TileTest::addRecord(r, TileTest::fixedId(2), {TileTest::HalfOpacity, QRectF(40000, 10, 40, 30)});
    r.updateTiles(nullptr, 1.0, QRectF());
    std::vector<const Vorn::TileBatch *> visible = TileTest::allBatches(r);
    r.buildArenaIndexBuffers(nullptr, visible);
    EXPECT_EQ(r.indexedGeneration, r.arenaGeneration);
    EXPECT_EQ(r.indexedTiles.size(), visible.size() + 1);
    EXPECT_FALSE(r.arenaIndexScratch.empty());

    // Same tiles in another order (a pan that keeps them visible): no rebuild.
    r.arenaIndexScratch.clear();
    std::reverse(visible.begin(), visible.end());
    r.buildArenaIndexBuffers(nullptr, visible);
    EXPECT_TRUE(r.arenaIndexScratch.empty());

    // A re-bake moves the generation: rebuilt.
    r.placeInArena(r.getRenderable(TileTest::fixedId(1), false), 1.0);
    r.buildArenaIndexBuffers(nullptr, visible);
    EXPECT_FALSE(r.arenaIndexScratch.empty());
    // Fewer tiles: rebuilt.
    r.arenaIndexScratch.clear();
    r.buildArenaIndexBuffers(nullptr, {visible.front()});
    EXPECT_FALSE(r.arenaIndexScratch.empty());
}

TEST(ArenaDirtyRange, OnlyWidens)
{
    Scene2DRenderer r;
    const struct { qint64 offset, count, begin, end; } steps[] = {
        {10, 5, 10, 15}, {20, 2, 10, 22}, {4, 1, 4, 22}, {12, 1, 4, 22}};
    for (const auto &s : steps) {
        r.markFillArenaDirty(s.offset, s.count);
        r.markStrokeArenaDirty(s.offset, s.count);
        EXPECT_EQ(r.fillDirtyBegin, s.begin);
        EXPECT_EQ(r.fillDirtyEnd, s.end);
        EXPECT_EQ(r.strokeDirtyBegin, s.begin);
        EXPECT_EQ(r.strokeDirtyEnd, s.end);
    }
}

TEST(ArenaReset, TileResetEmptiesTheArenas)
{
    Scene2DRenderer r;
    Renderable2D *a = arenaTestRecord(r, 1, QRectF(100, 100, 50, 50));
    arenaTestRecord(r, 2, QRectF(300, 100, 50, 50));
    r.updateTiles(nullptr, 1.0, QRectF());
    r.releaseArenaSlices(a);
    r.markStrokeArenaDirty(0, 4);
    ASSERT_FALSE(r.strokeArena.empty());
    ASSERT_GT(r.freedStrokeCount, 0);
    const quint64 generation = r.arenaGeneration;

    r.resetTiles();
    EXPECT_TRUE(r.fillArena.empty() && r.strokeArena.empty());
    EXPECT_EQ(r.freedFillCount + r.freedStrokeCount, 0);
    EXPECT_EQ(r.strokeDirtyBegin, -1);
    EXPECT_EQ(r.strokeDirtyEnd, -1);
    EXPECT_EQ(r.arenaFillIndexCount + r.arenaStrokeIndexCount, 0);
    EXPECT_GT(r.arenaGeneration, generation);
    EXPECT_TRUE(r.fullRebuild && r.tilesInvalid);

    // The next update bakes everything into the emptied arenas again.
    r.updateTiles(nullptr, 1.0, QRectF());
    std::vector<quint32> fills, strokes;
    r.arenaDrawIndices(TileTest::allBatches(r), fills, strokes);
    EXPECT_FALSE(strokes.empty());
    EXPECT_EQ(r.freedStrokeCount, 0);
}

} // namespace
