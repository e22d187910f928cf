// SpatialGridIndex invariants: an entry lives in exactly the cells of its
// range or, beyond 1024 cells, in the oversized set; rectangle and point
// queries return exactly what a brute-force scan over the stored rectangles
// returns (closed intervals, each id once), through every mix of inserts,
// updates and removals; the cell size changes only by emptying the index.

#include "RenderTestSupport.h"

#include "render2d/SpatialGridIndex.h"

#include <gtest/gtest.h>

#include <QHash>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Vorn::SpatialGridIndex;
using Vorn::UniqueId;

TEST(SpatialGridIndex, CellRanges)
{
    SpatialGridIndex grid;
    const struct {
        QRectF rect;
        SpatialGridIndex::CellRange range;
    } cases[] = {
        {QRectF(0, 0, 1000, 1000), {0, 0, 1, 1}},        // far edge on a border reaches the next cell
        {QRectF(0, 0, 999.5, 999.5), {0, 0, 0, 0}},
        {QRectF(-0.5, -0.5, 0, 0), {-1, -1, -1, -1}},     // zero size: one cell, floored
        {QRectF(500, 500, -1000, -1000), {-1, -1, 0, 0}}, // normalised first
        {QRectF(1e15, 0, 1, 1), {std::numeric_limits<qint32>::min(), 0, std::numeric_limits<qint32>::min(), 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grid.cellRange(c.rect), c.range) << c.rect.x() << "," << c.rect.y();
}

TEST(SpatialGridIndex, OversizedThresholdIs1024Cells)
{
    SpatialGridIndex grid;
    const UniqueId fits = UniqueId::create(), tooBig = UniqueId::create();
    grid.insert(fits, QRectF(0, 0, 31999, 31999));    // 32 x 32 cells
    grid.insert(tooBig, QRectF(0, 0, 32000, 31999)); // 33 x 32 cells
    const SpatialGridIndex::Stats s = grid.stats();
    EXPECT_EQ(s.distinctCells, 1024);
    EXPECT_EQ(s.cellRefs, 1024);
    EXPECT_EQ(s.oversized, 1);
    EXPECT_EQ(s.densestCell, 1);
    EXPECT_EQ(grid.densestCells(5000).size(), 1024);
    EXPECT_EQ(RenderTest::sortedIds(grid.queryPoint(QPointF(5, 5))), RenderTest::sortedIds({fits, tooBig}));

    // Moving the big entry from 2000+ cells to 4 cells takes it into the cells.
    grid.update(tooBig, QRectF(40000, 40000, 1000, 1000));
    EXPECT_EQ(grid.stats().oversized, 0);
    EXPECT_EQ(grid.stats().distinctCells, 1028);
    grid.update(tooBig, QRectF(0, 0, 1e6, 1e6));
    EXPECT_EQ(grid.stats().oversized, 1);
    EXPECT_EQ(grid.stats().distinctCells, 1024);
}

TEST(SpatialGridIndex, EdgesAndPointsAreInclusive)
{
    SpatialGridIndex grid;
    const UniqueId a = UniqueId::create();
    grid.insert(a, QRectF(100, 100, 50, 50));
    const QRectF touching[] = {QRectF(150, 120, 10, 10), QRectF(90, 90, 10, 10), QRectF(125, 125, 0, 0),
                               QRectF(160, 160, -10, -10)};
    for (const QRectF &q : touching)
        EXPECT_EQ(grid.queryRect(q), QList<UniqueId>{a}) << q.x();
    EXPECT_TRUE(grid.queryRect(QRectF(151, 100, 10, 10)).isEmpty());
    EXPECT_EQ(grid.queryPoint(QPointF(150, 150)), QList<UniqueId>{a});
    EXPECT_TRUE(grid.queryPoint(QPointF(150.001, 150)).isEmpty());
}

TEST(SpatialGridIndex, StoresRectanglesAsPassedAndReportsEachIdOnce)
{
    SpatialGridIndex grid;
    const UniqueId wide = UniqueId::create();
    grid.insert(wide, QRectF(5000, 5000, -4000, -3000)); // indexed normalised
    EXPECT_EQ(grid.queryRect(QRectF(0, 0, 10000, 10000)), QList<UniqueId>{wide});
    EXPECT_EQ(grid.queryPoint(QPointF(2000, 3000)), QList<UniqueId>{wide});
    // Spans many cells inside the query, still reported once.
    grid.insert(UniqueId::create(), QRectF(0, 0, 1, 1)); // make a cell walk cheaper than a scan
    EXPECT_EQ(grid.queryRect(QRectF(1500, 2500, 3000, 2000)).count(wide), 1);
}

TEST(SpatialGridIndex, UpdateInsertRemoveFallBackOnEachOther)
{
    SpatialGridIndex grid;
    const UniqueId a = UniqueId::create();
    grid.update(a, QRectF(0, 0, 10, 10)); // unknown id: inserted
    EXPECT_TRUE(grid.contains(a));
    grid.insert(a, QRectF(5000, 0, 10, 10)); // known id: updated
    EXPECT_TRUE(grid.queryPoint(QPointF(5, 5)).isEmpty());
    EXPECT_EQ(grid.stats().distinctCells, 1);
    grid.update(a, QRectF(5001, 1, 10, 10)); // same cell
    EXPECT_EQ(grid.stats().cellRefs, 1);
    grid.remove(UniqueId::create());
    EXPECT_EQ(grid.size(), 1);
    grid.remove(a);
    EXPECT_EQ(grid.size(), 0);
    EXPECT_EQ(grid.stats().distinctCells, 0);
}

TEST(SpatialGridIndex, CellSizeChangesOnlyByEmptying)
{
    SpatialGridIndex grid;
    grid.insert(UniqueId::create(), QRectF(0, 0, 10, 10));
    for (double ignored : {0.0, -1.0, 1000.0}) {
        grid.setCellSize(ignored);
        EXPECT_EQ(grid.size(), 1) << ignored;
        EXPECT_EQ(grid.cellSize(), 1000.0);
    }
    grid.setCellSize(250.0);
    EXPECT_EQ(grid.cellSize(), 250.0);
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(grid.stats().distinctCells, 0);
    grid.insert(UniqueId::create(), QRectF(0, 0, 10, 10));
    grid.clear();
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(grid.cellSize(), 250.0);
}

TEST(SpatialGridIndex, EmptyIndexAnswersNothing)
{
    const SpatialGridIndex grid;
    EXPECT_TRUE(grid.queryRect(QRectF(-1e9, -1e9, 2e9, 2e9)).isEmpty());
    EXPECT_TRUE(grid.queryPoint(QPointF(0, 0)).isEmpty());
    EXPECT_TRUE(grid.densestCells(3).isEmpty());
    const SpatialGridIndex::Stats s = grid.stats();
    EXPECT_EQ(s.cellRefs + s.distinctCells + s.oversized + s.densestCell, 0);
}

TEST(SpatialGridIndex, DensestCellsFullestFirst)
{
    SpatialGridIndex grid;
    for (int i = 0; i < 3; ++i)
        grid.insert(UniqueId::create(), QRectF(2100, 3100, 10, 10)); // cell (2, 3)
    grid.insert(UniqueId::create(), QRectF(-500, -500, 1, 1));       // cell (-1, -1)
    EXPECT_TRUE(grid.densestCells(0).isEmpty());
    EXPECT_EQ(grid.densestCells(1), QList<QPointF>{QPointF(2500, 3500)});
    EXPECT_EQ(grid.densestCells(10), (QList<QPointF>{QPointF(2500, 3500), QPointF(-500, -500)}));
}

TEST(SpatialGridIndex, HugeAndNaNRectangles)
{
    SpatialGridIndex grid;
    const UniqueId huge = UniqueId::create(), nan = UniqueId::create(), small = UniqueId::create();
    // Beyond the 32-bit cell range on both ends: still found, never misfiled.
    grid.insert(huge, QRectF(0, 0, 1e300, 10));
    grid.insert(nan, QRectF(std::nan(""), 0, 10, 10));
    grid.insert(small, QRectF(3, 3, 1, 1));
    EXPECT_EQ(RenderTest::sortedIds(grid.queryPoint(QPointF(3.5, 3.5))), RenderTest::sortedIds({huge, small}));
    EXPECT_EQ(RenderTest::sortedIds(grid.queryRect(QRectF(2, 2, 3, 3))), RenderTest::sortedIds({huge, small}));
    EXPECT_EQ(RenderTest::sortedIds(grid.queryRect(QRectF(-1e300, -1e300, 2e300, 2e300))),
              RenderTest::sortedIds({huge, small}));
    grid.remove(huge);
    grid.remove(nan);
    EXPECT_EQ(grid.size(), 1);
    EXPECT_EQ(grid.stats().oversized, 0);
}

// The main invariant: over random scenes and random edits, every query gives
// the brute-force answer.
TEST(SpatialGridIndex, QueriesMatchBruteForceOverRandomScenes)
{
    for (unsigned seed : {1u, 7u, 42u}) {
        std::mt19937 rng(seed);
        SpatialGridIndex grid;
        grid.setCellSize(seed == 7u ? 256.0 : 1000.0);
        QHash<UniqueId, QRectF> truth;
        std::vector<UniqueId> ids;
        std::uniform_int_distribution<int> op(0, 9);
        for (int step = 0; step < 1500; ++step) {
            const int o = op(rng);
            if (o < 6 || ids.empty()) {
                const UniqueId id = UniqueId::create();
                const QRectF r = RenderTest::randomRect(rng, 20000.0);
                grid.insert(id, r);
                truth.insert(id, r);
                ids.push_back(id);
            } else {
                const size_t i = std::uniform_int_distribution<size_t>(0, ids.size() - 1)(rng);
                if (o < 9) {
                    const QRectF r = RenderTest::randomRect(rng, 20000.0);
                    grid.update(ids[i], r);
                    truth[ids[i]] = r;
                } else {
                    grid.remove(ids[i]);
                    truth.remove(ids[i]);
                    ids.erase(ids.begin() + std::ptrdiff_t(i));
                }
            }
        }
        ASSERT_EQ(grid.size(), truth.size());
        for (int q = 0; q < 300; ++q) {
            const QRectF query = RenderTest::randomRect(rng, 25000.0);
            QList<UniqueId> expected;
            for (auto it = truth.constBegin(); it != truth.constEnd(); ++it)
                if (RenderTest::overlaps(it.value(), query))
                    expected.append(it.key());
            ASSERT_EQ(RenderTest::sortedIds(grid.queryRect(query)), RenderTest::sortedIds(expected))
                << "seed " << seed << " query " << q;

            const QPointF p = query.topLeft();
            QList<UniqueId> under;
            for (auto it = truth.constBegin(); it != truth.constEnd(); ++it)
                if (RenderTest::overlaps(it.value(), QRectF(p, QSizeF(0, 0))))
                    under.append(it.key());
            ASSERT_EQ(RenderTest::sortedIds(grid.queryPoint(p)), RenderTest::sortedIds(under));
        }
        // cellRefs equals the sum of the cells every non-oversized entry occupies.
        qint64 refs = 0;
        qint32 oversized = 0;
        for (auto it = truth.constBegin(); it != truth.constEnd(); ++it) {
            const qint64 cells = grid.cellRange(it.value()).cellCount();
            if (cells > SpatialGridIndex::kMaxCellsPerEntry)
                ++oversized;
            else
                refs += cells;
        }
        EXPECT_EQ(grid.stats().cellRefs, refs);
        EXPECT_EQ(grid.stats().oversized, oversized);
    }
}

} // namespace
