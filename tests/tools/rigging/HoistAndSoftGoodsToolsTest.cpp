// Invariants checked here (the hoist and soft goods tools):
// - A hoist click without a top chord near places a free hoist at the insert
//   height with that chain drop; near a top chord it lands above the chord
//   point, hangs on the member and drops to the chord; each is
//   one "Place Hoist" step; the preview stays at the cursor; no document, no hoist.
// - Soft goods: two clicks make one run between the points on the floor with
//   the tool's drop and fullness ("Place Soft Goods"); an end clicked on a chord
//   hangs there and the run is pulled onto it; ends under 500 apart make
//   nothing; a drop option not above 0 keeps the run's default.

#include "RiggingToolTestSupport.h"

#include "scene/data/Connection.h"
#include "scene/data/HoistObject.h"
#include "scene/data/SoftGoodsObject.h"

#include "tools/rigging/HoistTool.h"
#include "tools/rigging/SoftGoodsTool.h"

namespace Vorn::Testing {
namespace {

class HoistToolTest : public RiggingToolTest
{
protected:
    HoistTool tool;
    ToolDriver drive{tool, &doc};
};

TEST_F(HoistToolTest, FreeAndHungHoists)
{
    tool.activate(&doc);
    drive.move({1000, 1000});
    EXPECT_FALSE(tool.chordSnapState());
    drive.click({1000, 1000});
    ASSERT_EQ(all<HoistObject>().size(), 1);
    HoistObject *free = all<HoistObject>().first();
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place Hoist"));
    EXPECT_EQ(free->locationAttribute().get(), glm::dvec3(1000, 1000, 10000));
    EXPECT_NEAR(free->chainDrop(), 10000, 1e-9);
    EXPECT_EQ(free->hangingConnection(), nullptr);

    RigMemberObject *truss = member({0, 20000, 6000}, 0.0, 20000);
    const std::vector<ChordTube> top = truss->chordTubes(1);
    ASSERT_FALSE(top.empty());
    tool.setNumericOption(QStringLiteral("insertHeight"), 40000.0);
    tool.setPlacementRotation(M_PI / 4.0);
    const QPointF near(2000, top.front().start.y + 300);
    drive.move(near);
    ASSERT_TRUE(tool.chordSnapState());
    EXPECT_EQ(tool.chordSnapState()->memberId, truss->id());
    EXPECT_EQ(tool.previewPath().boundingRect().center(), near);
    const glm::dvec3 chord = tool.chordSnapState()->worldPoint;
    const int before = steps();
    drive.click(near);
    ASSERT_EQ(steps(), before + 1);
    HoistObject *hung = all<HoistObject>().last();
    EXPECT_NEAR(hung->locationAttribute().get().x, chord.x, 1e-6);
    EXPECT_NEAR(hung->locationAttribute().get().y, chord.y, 1e-6);
    EXPECT_NEAR(hung->locationAttribute().get().z, 40000, 1e-6);
    EXPECT_NEAR(hung->chainDrop(), 40000 - chord.z, 1e-6);
    EXPECT_NEAR(hung->rotationAttribute().get().z, M_PI / 4.0, 1e-12);
    ASSERT_NE(hung->hangingConnection(), nullptr);
    EXPECT_EQ(hung->hangingConnection()->toObjectAttribute().target(), truss);
    doc.undo();
    EXPECT_EQ(all<HoistObject>().size(), 1);

    // 400 mm above the chord, less than a free hoist's shortest chain: the
    // chain still ends on the chord it hangs on.
    tool.setNumericOption(QStringLiteral("insertHeight"), chord.z + 4000.0);
    drive.move(near);
    drive.click(near);
    HoistObject *shortDrop = all<HoistObject>().last();
    ASSERT_NE(shortDrop, all<HoistObject>().first());
    EXPECT_NEAR(shortDrop->chainDrop(), 4000.0, 1e-6);
    const glm::dvec3 chainEnd = shortDrop->connectionPoints().front().position;
    EXPECT_NEAR(chainEnd.x, chord.x, 1e-6);
    EXPECT_NEAR(chainEnd.y, chord.y, 1e-6);
    EXPECT_NEAR(chainEnd.z, chord.z, 1e-6);
    doc.undo();

    // Below the chord the hoist gets no drop (the model then shows its
    // shortest chain); it still stands at the insert height, hung.
    tool.setNumericOption(QStringLiteral("insertHeight"), 1000.0);
    drive.move(near);
    drive.click(near);
    HoistObject *low = all<HoistObject>().last();
    EXPECT_NEAR(low->locationAttribute().get().z, 1000, 1e-6);
    EXPECT_NE(low->hangingConnection(), nullptr);

    ToolDriver nowhere(tool, nullptr);
    const int count = int(all<HoistObject>().size());
    nowhere.click({0, 0});
    EXPECT_EQ(int(all<HoistObject>().size()), count);
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
}

class SoftGoodsToolTest : public RiggingToolTest
{
protected:
    SoftGoodsTool tool;
    ToolDriver drive{tool, &doc};
};

TEST_F(SoftGoodsToolTest, FreeRunsShortRunsAndOptions)
{
    tool.activate(&doc);
    tool.setNumericOption(QStringLiteral("fullness"), 0.0);
    tool.setNumericOption(QStringLiteral("drop"), 30000.0);
    drive.click({0, 0});
    drive.move({4000, 3000});
    EXPECT_FALSE(tool.previewPath().isEmpty()); // the band
    EXPECT_TRUE(tool.previewLine().isNull());
    drive.click({4000, 3000});
    ASSERT_EQ(all<SoftGoodsObject>().size(), 1);
    SoftGoodsObject *run = all<SoftGoodsObject>().first();
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place Soft Goods"));
    EXPECT_EQ(run->locationAttribute().get(), glm::dvec3(2000, 1500, 0));
    EXPECT_NEAR(run->rotationAttribute().get().z, std::atan2(3000.0, 4000.0), 1e-12);
    EXPECT_NEAR(run->goodsWidthAttribute().get(), 5000, 1e-9);
    EXPECT_EQ(run->dropAttribute().get(), 30000.0);
    EXPECT_EQ(run->fullnessAttribute().get(), 0.0);
    EXPECT_EQ(run->objectTypeName(), QStringLiteral("Drape"));

    const int before = steps();
    drive.click({0, 0});
    drive.click({300, 300});
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);

    tool.setNumericOption(QStringLiteral("drop"), -5.0);
    drive.click({0, 0});
    drive.click({0, 8000});
    EXPECT_EQ(all<SoftGoodsObject>().last()->dropAttribute().get(), 40000.0);
}

TEST_F(SoftGoodsToolTest, AnEndClickedOnAChordHangsThere)
{
    RigMemberObject *pipe = member({0, 0, 60000}, 0.0, 20000, QStringLiteral("Lighting Position (Pipe)"));
    tool.activate(&doc);
    drive.move({-5000, 400});
    ASSERT_TRUE(tool.chordSnapState());
    EXPECT_EQ(tool.currentTarget().hostId, pipe->id());
    drive.click({-5000, 400});
    EXPECT_EQ(tool.anchorPoint, QPointF(-5000, 0));
    drive.move({3000, -9000});
    EXPECT_FALSE(tool.chordSnapState());
    drive.click({3000, -9000});
    ASSERT_EQ(all<SoftGoodsObject>().size(), 1);
    SoftGoodsObject *run = all<SoftGoodsObject>().first();
    ASSERT_NE(run->hangingConnection(0), nullptr);
    EXPECT_EQ(run->hangingConnection(1), nullptr);
    EXPECT_EQ(run->hangingConnection(0)->toObjectAttribute().target(), pipe);
    const QList<QPointF> ends = run->pipeEnds();
    ASSERT_EQ(ends.size(), 2);
    EXPECT_NEAR(ends[0].x(), -5000, 1e-6);
    EXPECT_NEAR(ends[0].y(), 0, 1e-6);
    EXPECT_GT(run->locationAttribute().get().z, 50000.0); // lifted onto the pipe
    EXPECT_EQ(steps(), 2);
}

} // namespace
} // namespace Vorn::Testing
