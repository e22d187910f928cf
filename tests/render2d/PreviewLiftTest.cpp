// Selection highlight and preview lift: the highlight set stores each id once
// and always marks the highlight dirty; a lift is requested only against
// built tiles and only for shown records; ending or replacing a lift, or
// removing any record, returns the lifted records to their tiles; the flags
// are never both set.

#include "RenderTestSupport.h"

#include "render2d/Scene2DRenderer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Vorn::Renderable2D;
using Vorn::Scene2DRenderer;
using Vorn::UniqueId;
using RenderTest::makeRecord;

TEST(SelectionHighlight, StoresIdsOnceAndAlwaysMarksDirty)
{
    Scene2DRenderer r;
    const UniqueId id = UniqueId::create();
    r.setSelectionHighlight({id, id, id}, QColor(10, 20, 30, 230), 2.0);
    EXPECT_EQ(r.selectedIds.size(), 1u);
    EXPECT_EQ(r.selectionColor, QColor(10, 20, 30, 230));
    r.selectionDirty = false;
    r.setSelectionHighlight({}, Qt::red, 3.0);
    EXPECT_TRUE(r.selectedIds.empty());
    EXPECT_TRUE(r.selectionDirty);
    EXPECT_EQ(r.selectionWidth, 3.0);
}

TEST(SelectionHighlight, ChangesOfSelectedRecordsMarkItDirty)
{
    Scene2DRenderer r;
    RenderTest::readyTiles(r);
    Renderable2D *sel = makeRecord(r, QRectF(0, 0, 10, 10));
    Renderable2D *other = makeRecord(r, QRectF(0, 0, 10, 10));
    r.setSelectionHighlight({sel->id}, Qt::blue, 2.0);

    const struct { const char *what; std::function<void()> action; bool dirty; } cases[] = {
        {"other changed", [&] { r.renderableChanged(other->id); }, false},
        {"selected changed", [&] { r.renderableChanged(sel->id); }, true},
        {"selected moved", [&] { r.transformRenderables({sel->id}, QTransform::fromTranslate(1, 0)); }, true},
    };
    for (const auto &c : cases) {
        r.selectionDirty = false;
        c.action();
        EXPECT_EQ(r.selectionDirty, c.dirty) << c.what;
    }
}

class PreviewLift : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RenderTest::readyTiles(r);
        a = makeRecord(r, QRectF(100, 100, 10, 10));
        b = makeRecord(r, QRectF(40000, 100, 10, 10));
        big = makeRecord(r, QRectF(0, 0, 50000, 50000));
        hidden = makeRecord(r, QRectF(0, 0, 1, 1));
        hidden->visible = false;
        clear = makeRecord(r, QRectF(0, 0, 1, 1));
        clear->opacity = 0.0;
        r.dirtyTiles.clear();
        r.oversizedChanged = false;
    }

    // Stands in for the tile update that applies a requested lift.
    void applyLift()
    {
        ASSERT_TRUE(r.liftPending);
        r.liftPending = false;
        for (Renderable2D *rec : r.liftedRenderables)
            rec->lifted = true;
        r.liftApplied = true;
    }

    Scene2DRenderer r;
    Renderable2D *a = nullptr, *b = nullptr, *big = nullptr, *hidden = nullptr, *clear = nullptr;
};

TEST_F(PreviewLift, NeedsBuiltTilesAndShownRecords)
{
    Scene2DRenderer fresh; // tileSize 0
    Renderable2D *rec = makeRecord(fresh, QRectF(0, 0, 1, 1));
    EXPECT_FALSE(fresh.beginPreviewLift({rec->id}));
    EXPECT_TRUE(fresh.liftedRenderables.empty());

    EXPECT_FALSE(r.beginPreviewLift({hidden->id, clear->id, UniqueId::create()}));
    EXPECT_FALSE(r.liftPending || r.liftApplied);

    EXPECT_TRUE(r.beginPreviewLift({a->id, hidden->id, a->id}));
    EXPECT_EQ(r.liftedRenderables, (std::vector<Renderable2D *>{a, a})); // listed twice, kept twice
    EXPECT_TRUE(r.liftPending);
    EXPECT_FALSE(r.liftApplied);
    EXPECT_FALSE(a->lifted); // flagged only when the tile update applies it
}

TEST_F(PreviewLift, EndReturnsRecordsToTheirTiles)
{
    r.endPreviewLift(); // idle: no tile, no flag
    EXPECT_TRUE(r.dirtyTiles.empty());
    EXPECT_FALSE(r.oversizedChanged);

    ASSERT_TRUE(r.beginPreviewLift({a->id, big->id}));
    applyLift();
    r.endPreviewLift();
    EXPECT_FALSE(a->lifted || big->lifted);
    EXPECT_TRUE(r.liftedRenderables.empty());
    EXPECT_FALSE(r.liftPending || r.liftApplied);
    EXPECT_EQ(r.dirtyTiles, std::unordered_set<qint64>{a->tileKey});
    EXPECT_TRUE(r.oversizedChanged);
}

TEST_F(PreviewLift, SecondBeginReturnsTheFirstLift)
{
    ASSERT_TRUE(r.beginPreviewLift({a->id}));
    applyLift();
    ASSERT_TRUE(r.beginPreviewLift({b->id}));
    EXPECT_FALSE(a->lifted);
    EXPECT_EQ(r.dirtyTiles, std::unordered_set<qint64>{a->tileKey});
    EXPECT_EQ(r.liftedRenderables, std::vector<Renderable2D *>{b});
    EXPECT_TRUE(r.liftPending);
    EXPECT_FALSE(r.liftApplied);
}

TEST_F(PreviewLift, LiftedRecordKeepsItsTileUntilTheLiftEnds)
{
    ASSERT_TRUE(r.beginPreviewLift({a->id}));
    applyLift();
    const qint64 home = a->tileKey;
    QPainterPath moved;
    moved.addRect(90000, 90000, 10, 10);
    a->setPath(moved);
    r.viewerChangedIds.clear();
    r.renderableChanged(a->id);
    EXPECT_EQ(a->tileKey, home);
    EXPECT_EQ(r.viewerChangedIds.count(a->id), 1u);
    EXPECT_EQ(r.spatialGrid.queryPoint(QPointF(90005, 90005)), QList<UniqueId>{a->id});
}

TEST_F(PreviewLift, RemovingAnyRecordEndsTheLift)
{
    ASSERT_TRUE(r.beginPreviewLift({a->id, b->id}));
    applyLift();
    r.removeRenderable(hidden->id);
    EXPECT_FALSE(a->lifted || b->lifted);
    EXPECT_FALSE(r.liftPending || r.liftApplied);
    EXPECT_EQ(r.dirtyTiles.count(a->tileKey) + r.dirtyTiles.count(b->tileKey), 2u);
}

TEST_F(PreviewLift, ClearAndTileResetDropTheLift)
{
    ASSERT_TRUE(r.beginPreviewLift({a->id}));
    applyLift();
    r.resetTiles();
    EXPECT_FALSE(a->lifted);
    EXPECT_TRUE(r.liftedRenderables.empty());
    EXPECT_FALSE(r.liftPending || r.liftApplied);
    EXPECT_TRUE(r.fullRebuild);
    EXPECT_NE(a->tileIndex, -1); // records keep their placement
}

} // namespace
