// Depth table invariants: depths follow the stacking order (topmost record
// smallest), each record's fill sits 0.4/N behind its own stroke, the table
// holds two texels per slot below nextSlot, and it is reassigned after
// inserts, removals, re-adds and z changes.

#include "RenderTestSupport.h"

#include "render2d/Scene2DRenderer.h"

#include <gtest/gtest.h>

namespace {

using Vorn::Renderable2D;
using Vorn::Scene2DRenderer;
using RenderTest::makeRecord;

float strokeDepth(const Scene2DRenderer &r, const Renderable2D *rec) { return r.depthTable[size_t(rec->slot) * 2]; }
float fillDepth(const Scene2DRenderer &r, const Renderable2D *rec) { return r.depthTable[size_t(rec->slot) * 2 + 1]; }

TEST(DepthTable, ThreeRecordsWithTiedZ)
{
    Scene2DRenderer r;
    RenderTest::readyTiles(r);
    Renderable2D *a = makeRecord(r, QRectF(0, 0, 1, 1), 0.0);
    Renderable2D *b = makeRecord(r, QRectF(0, 0, 1, 1), 5.0);
    Renderable2D *c = makeRecord(r, QRectF(0, 0, 1, 1), 5.0);
    EXPECT_TRUE(r.zOrderChanged);
    r.assignDepths();
    EXPECT_FALSE(r.zOrderChanged);
    EXPECT_TRUE(r.depthTableDirty);
    EXPECT_EQ(r.rankedCount, 3);
    const struct { Renderable2D *rec; float stroke, fill; } expected[] = {
        {a, 0.8333333f, 0.9666667f}, {b, 0.5f, 0.6333333f}, {c, 0.1666667f, 0.3f}};
    for (const auto &e : expected) {
        EXPECT_NEAR(e.rec->depth, e.stroke, 1e-6f);
        EXPECT_NEAR(strokeDepth(r, e.rec), e.stroke, 1e-6f);
        EXPECT_NEAR(fillDepth(r, e.rec), e.fill, 1e-6f);
    }
}

TEST(DepthTable, SingleRecordAndEmptyScene)
{
    Scene2DRenderer r;
    r.assignDepths();
    EXPECT_EQ(r.rankedCount, 0);
    EXPECT_TRUE(r.depthTable.empty());
    EXPECT_TRUE(r.depthTableDirty);
    EXPECT_EQ(r.depthTableRows(), 1); // an empty scene still uploads one row

    Renderable2D *only = makeRecord(r, QRectF(0, 0, 1, 1));
    r.assignDepths();
    EXPECT_FLOAT_EQ(only->depth, 0.5f);
    EXPECT_FLOAT_EQ(fillDepth(r, only), 0.9f);
}

TEST(DepthTable, RowsHoldTwoTexelsPerSlot)
{
    const struct { qint32 slotCount; int rows; } cases[] = {{0, 1}, {1, 1}, {2048, 1}, {2049, 2}, {4096, 2}, {4097, 3}};
    for (const auto &c : cases) {
        Scene2DRenderer r;
        r.nextSlot = c.slotCount;
        EXPECT_EQ(r.depthTableRows(), c.rows) << c.slotCount;
    }
}

TEST(DepthTable, FollowsInsertsRemovalsAndReAdds)
{
    Scene2DRenderer r;
    RenderTest::readyTiles(r);
    std::vector<Renderable2D *> recs;
    for (int i = 0; i < 6; ++i)
        recs.push_back(makeRecord(r, QRectF(i * 10, 0, 5, 5), double(5 - i)));
    const Vorn::UniqueId removed = recs[2]->id;
    r.removeRenderable(removed);
    recs.erase(recs.begin() + 2);
    Renderable2D *again = makeRecord(r, QRectF(0, 0, 5, 5), 3.0); // re-added on top of z 3 ties
    recs.push_back(again);
    EXPECT_EQ(again->slot, 2); // the freed slot
    r.assignDepths();
    EXPECT_EQ(r.depthTable.size(), size_t(2 * r.nextSlot));

    // Depths strictly fall along the stacking order, fills just behind their strokes.
    const std::vector<Renderable2D *> order = RenderTest::zOrderList(r);
    ASSERT_EQ(order.size(), 6u);
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_GT(order[i]->depth, order[i + 1]->depth);
        EXPECT_GT(fillDepth(r, order[i + 1]), strokeDepth(r, order[i + 1]));
        EXPECT_LT(fillDepth(r, order[i + 1]), strokeDepth(r, order[i]));
    }

    // A z change re-ranks: the bottom record moves to the top.
    Renderable2D *bottom = order.front();
    bottom->z = 100.0;
    r.renderableChanged(bottom->id);
    EXPECT_TRUE(r.zOrderChanged);
    r.assignDepths();
    EXPECT_EQ(RenderTest::zOrderList(r).back(), bottom);
    EXPECT_NEAR(bottom->depth, 1.0f - 5.5f / 6.0f, 1e-6f);
}

} // namespace
