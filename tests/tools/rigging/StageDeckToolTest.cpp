// Invariants checked here (deck snapping, the stage object cache and the stage
// deck tool):
// - A deck beside an existing deck's edge, within its capture distance, is
//   moved flush onto that edge and lined up with the nearer end; an edge
//   whose outside a third deck covers is no target; an L of two decks pulls a
//   deck into its inside corner; a circular deck never attracts.
// - The cache rebuilds after a stage object comes (also through undo) and not
//   after a line; a query without a document returns nothing and keeps the
//   document followed; hidden decks are no targets.
// - The tool places a 20 x 10 m deck of height 6 m as one "Place Stage Deck"
//   step at the snapped spot; with snapping off it goes where the view says.

#include "RiggingToolTestSupport.h"

#include "scene/data/LineObject.h"
#include "scene/data/StageObject.h"

#include "tools/CreationCommands.h"
#include "tools/rigging/DeckSnapping.h"
#include "tools/rigging/StageDeckTool.h"

namespace Vorn::Testing {
namespace {

QPolygonF deckSnapRect(QPointF centre, double w = 20000, double d = 10000)
{
    return QPolygonF(QRectF(centre.x() - w / 2, centre.y() - d / 2, w, d));
}

QPointF deckSnapMoved(QPointF cursor, const QList<QPolygonF> &neighbours)
{
    const DeckSnapResult r = snapDeckToNeighbours(deckSnapRect(cursor), cursor, neighbours, 12.0);
    return r.snapped ? cursor + r.translation : cursor;
}

TEST(DeckSnappingTest, FlushEndsCoveredEdgesCornersAndCircles)
{
    const QPolygonF a = deckSnapRect({0, 0});
    EXPECT_EQ(outlineEdges(a).size(), 4);
    EXPECT_TRUE(outlineEdges(QPolygonF({{0, 0}, {1, 1}, {2, 2}})).isEmpty());
    EXPECT_DOUBLE_EQ(deckCaptureDistance(a, 12.0), 3500.0);
    EXPECT_DOUBLE_EQ(deckCaptureDistance(QPolygonF(), 12.0), 12.0);

    // Beside the right edge: flush on it and lined up with its lower end.
    EXPECT_EQ(deckSnapMoved({12000, 1000}, {a}), QPointF(20000, 0));
    // Out of reach: 3500 is the capture distance of a 10 m deep deck.
    EXPECT_FALSE(snapDeckToNeighbours(deckSnapRect({13600, 0}), {13600, 0}, {a}, 12.0).snapped);
    // A third deck covers the outside of the right edge: nothing pulls.
    const QPolygonF cover = deckSnapRect({20000, 0});
    EXPECT_FALSE(snapDeckToNeighbours(deckSnapRect({12000, 1000}), {12000, 1000}, {a, cover}, 12.0).snapped);
    // Inside corner of an L: a at the origin, b above a's right part.
    const QPolygonF b = deckSnapRect({5000, 10000}, 10000, 10000);
    const QPointF corner = deckSnapMoved({-3000, 7000}, {a, b});
    EXPECT_EQ(corner, QPointF(-10000, 10000));
    // A circular deck (64 points) never attracts.
    QPolygonF circle;
    for (int i = 0; i < 64; ++i)
        circle.append(QPointF(10000 * std::cos(i * M_PI / 32), 10000 * std::sin(i * M_PI / 32)));
    EXPECT_FALSE(snapDeckToNeighbours(deckSnapRect({12000, 0}), {12000, 0}, {circle}, 12.0).snapped);
    EXPECT_FALSE(snapDeckToNeighbours(deckSnapRect({12000, 1000}), {12000, 1000}, {a}, 0.0).snapped);
}

class StageDeckToolTest : public RiggingToolTest
{
protected:
    StageObject *deckAt(QPointF at)
    {
        StageDeckParameters p;
        p.width = 20000;
        p.depth = 10000;
        p.height = 6000;
        p.deckShape = QStringLiteral("Rectangular");
        return placeStageDeck(&doc, p, at);
    }

    StageDeckTool tool;
    ToolDriver drive{tool, &doc};
};

TEST_F(StageDeckToolTest, CacheFollowsStageObjectsOnly)
{
    StageObjectCache &cache = tool.cache();
    const QRectF everywhere(-1e6, -1e6, 2e6, 2e6);
    EXPECT_TRUE(cache.nearbyDeckOutlines(&doc, everywhere, 12).isEmpty());
    EXPECT_FALSE(cache.isDirty());
    StageObject *deck = deckAt({0, 0});
    ASSERT_TRUE(deck);
    EXPECT_TRUE(cache.isDirty());
    const QList<QPolygonF> outlines = cache.nearbyDeckOutlines(&doc, everywhere, 12);
    ASSERT_EQ(outlines.size(), 1);
    EXPECT_EQ(outlines.first().boundingRect(), QRectF(-10000, -5000, 20000, 10000));
    EXPECT_TRUE(cache.nearbyDeckOutlines(&doc, QRectF(50000, 50000, 10, 10), 12).isEmpty());

    doc.openTransaction(QStringLiteral("Line"));
    doc.createObject<LineObject>();
    doc.commitTransaction();
    EXPECT_FALSE(cache.isDirty());
    doc.undo();
    EXPECT_TRUE(cache.isDirty()); // a removal
    cache.nearbyDeckOutlines(&doc, everywhere, 12);
    doc.undo(); // the deck goes
    cache.nearbyDeckOutlines(&doc, everywhere, 12);
    doc.redo(); // and comes back through undo's redo
    EXPECT_TRUE(cache.isDirty());
    EXPECT_EQ(cache.nearbyDeckOutlines(&doc, everywhere, 12).size(), 1);

    EXPECT_TRUE(cache.nearbyDeckOutlines(nullptr, everywhere, 12).isEmpty());
    EXPECT_EQ(cache.stageIds().size(), 1u);
    auto *restored = qobject_cast<StageObject *>(doc.findObject(cache.stageIds().front()));
    ASSERT_TRUE(restored);
    doc.openTransaction(QStringLiteral("Hide"));
    restored->visibleAttribute().set(false);
    doc.commitTransaction();
    EXPECT_TRUE(cache.nearbyDeckOutlines(&doc, everywhere, 12).isEmpty());
}

TEST_F(StageDeckToolTest, DecksArePlacedSnappedAsOneStep)
{
    ASSERT_TRUE(deckAt({0, 0}));
    tool.activate(&doc);
    const int before = steps();
    drive.move({12000, 1000});
    EXPECT_EQ(tool.currentPoint, QPointF(20000, 0));
    EXPECT_EQ(tool.previewPath().boundingRect(), QRectF(10000, -5000, 20000, 10000));
    drive.click({12000, 1000});
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place Stage Deck"));
    StageObject *placed = all<StageObject>().last();
    EXPECT_EQ(placed->locationAttribute().get(), glm::dvec3(20000, 0, 0));
    ASSERT_TRUE(placed->planEquipment());
    EXPECT_EQ(placed->planEquipment()->numberParameter(QStringLiteral("height"), 0), 6000.0);
    EXPECT_EQ(placed->planEquipment()->label(), QStringLiteral("Stage Deck"));
    EXPECT_TRUE(placed->deckMesh() && placed->legsMesh());

    // Snapping off: the deck goes where the view puts it.
    tool.setNumericOption(QStringLiteral("width"), 5000);
    tool.snapEnabled = false;
    drive.move({-12000, 1000});
    EXPECT_EQ(tool.currentPoint, QPointF(-12000, 1000));
    EXPECT_EQ(tool.previewPath().boundingRect().width(), 5000);
    tool.snapEnabled = true;
    tool.planeIsHorizontal = false;
    drive.move({-12000, 1000});
    EXPECT_EQ(tool.currentPoint, QPointF(-12000, 1000));
    tool.planeIsHorizontal = true;
    drive.move({-12000, 1000});
    EXPECT_EQ(tool.currentPoint, QPointF(-12500, 0)); // 5 m wide now: flush at -12500, ends lined up
}

} // namespace
} // namespace Vorn::Testing
