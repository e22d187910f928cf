// Invariants checked here (the fixture tool and its host's signals):
// - Without a fixture a click asks for the picker and requests no placement;
//   Tab asks for it too; the two-minute reminder runs only without a fixture.
// - Activating with a fixture and no ghost asks for a ghost once; setFixture
//   discards the old ghost and asks for a new one.
// - The ghost follows the cursor, snaps onto a chord (the click then places at
//   the snap point), turns with the placement rotation about its anchor without
//   accumulating, and a ghost deleted by the host leaves the tool harmless.
// - Duplicate mode: right click discards, placements carry empty ids.

#include "RiggingToolTestSupport.h"

#include "scene/data/RectangleObject.h"

#include "tools/rigging/LightingDeviceTool.h"

#include <QSignalSpy>
#include <QtMath>

namespace Vorn::Testing {
namespace {

class LightingDeviceToolTest : public RiggingToolTest
{
protected:
    RectangleObject *ghostAt(QPointF at)
    {
        auto *r = doc.createObject<RectangleObject>();
        r->locationAttribute().set(at.x(), at.y(), 0.0);
        r->corner1Attribute().set(-100, -50, 0);
        r->corner2Attribute().set(100, 50, 0);
        return r;
    }
    static QPointF location(const SceneObject *o) { return plan(o->locationAttribute().get()); }

    LightingDeviceTool tool;
    ToolDriver drive{tool, &doc};
};

TEST_F(LightingDeviceToolTest, WithoutAFixtureTheToolAsksForThePicker)
{
    QSignalSpy picker(&tool, &LightingDeviceTool::fixturePickerRequested);
    QSignalSpy placement(&tool, &LightingDeviceTool::fixturePlacementRequested);
    QSignalSpy ghost(&tool, &LightingDeviceTool::ghostRequested);
    tool.activate(&doc);
    EXPECT_TRUE(tool.pickerReminderActive());
    EXPECT_EQ(ghost.count(), 0);
    EXPECT_FALSE(drive.move({0, 0})); // nothing to follow yet
    drive.click({100, 100});
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(placement.count(), 0);
    EXPECT_TRUE(drive.key(Qt::Key_Tab));
    EXPECT_EQ(picker.count(), 2);
    EXPECT_EQ(steps(), 0);

    tool.setFixture(QStringLiteral("user"), QStringLiteral("item-7"), QStringLiteral("Spot"));
    EXPECT_FALSE(tool.pickerReminderActive());
    EXPECT_EQ(ghost.count(), 1);
    tool.deactivate();
    ghost.clear();
    tool.activate(&doc);
    EXPECT_EQ(ghost.count(), 1); // a fixture and no ghost: one request
    tool.setGhost(ghostAt({0, 0}), {0, 0});
    tool.deactivate();
    ghost.clear();
    tool.activate(&doc);
    EXPECT_EQ(ghost.count(), 0); // the ghost is live
}

TEST_F(LightingDeviceToolTest, GhostFollowsSnapsTurnsAndPlaces)
{
    RigMemberObject *pipe = member({0, 5000, 30000}, 0.0, 20000, QStringLiteral("Lighting Position (Pipe)"));
    ASSERT_TRUE(pipe);
    tool.activate(&doc);
    tool.setFixture(QStringLiteral("user"), QStringLiteral("item-7"), QStringLiteral("Spot"));
    RectangleObject *ghost = ghostAt({0, 0});
    tool.setGhost(ghost, {0, 0});
    EXPECT_EQ(location(ghost), QPointF(0, 0)); // rotation 0: not moved

    drive.move({-3000, -8000});
    EXPECT_FALSE(tool.isSnapped());
    EXPECT_EQ(location(ghost), QPointF(-3000, -8000));
    drive.move({2000, 5400});
    ASSERT_TRUE(tool.isSnapped());
    ASSERT_TRUE(tool.chordSnapState());
    EXPECT_EQ(tool.chordSnapState()->memberId, pipe->id());
    EXPECT_NEAR(location(ghost).x(), 2000, 1e-6);
    EXPECT_NEAR(location(ghost).y(), 5000, 1e-6);

    // Turning re-places at the last cursor (the snap point), from the snapshot.
    for (int i = 0; i < 3; ++i)
        tool.wheelEvent(1, Qt::ControlModifier, &doc);
    EXPECT_NEAR(ghost->rotationAttribute().get().z, M_PI / 4.0, 1e-12);
    EXPECT_NEAR(location(ghost).x(), 2000, 1e-6);
    EXPECT_NEAR(location(ghost).y(), 5000, 1e-6);

    QSignalSpy placement(&tool, &LightingDeviceTool::fixturePlacementRequested);
    drive.move({2100, 5300});
    drive.click({2100, 5300});
    ASSERT_EQ(placement.count(), 1);
    EXPECT_EQ(placement.first().at(0).toPointF(), QPointF(2100, 5000));
    EXPECT_EQ(placement.first().at(1).toString(), QStringLiteral("user"));
    EXPECT_EQ(placement.first().at(2).toString(), QStringLiteral("item-7"));

    // The host removes the ghost behind the tool's back: nothing breaks.
    doc.removeObject(ghost->id());
    EXPECT_EQ(tool.ghost(), nullptr);
    drive.move({0, -9000});
    tool.wheelEvent(1, Qt::ControlModifier, &doc);
    drive.click({0, -9000});
    EXPECT_EQ(placement.count(), 2);
}

TEST_F(LightingDeviceToolTest, GhostWithRotationTurnsAtOnceAndDuplicateMode)
{
    tool.setPlacementRotation(M_PI / 2.0);
    RectangleObject *ghost = ghostAt({1000, 0});
    tool.setGhost(ghost, {0, 0});
    EXPECT_NEAR(location(ghost).x(), 0, 1e-9);
    EXPECT_NEAR(location(ghost).y(), 1000, 1e-9);
    tool.refreshGhost({500, 500});
    tool.refreshGhost({500, 500});
    EXPECT_NEAR(location(ghost).x(), 500, 1e-9);
    EXPECT_NEAR(location(ghost).y(), 1500, 1e-9);

    tool.duplicateMode = true;
    tool.activate(&doc);
    EXPECT_FALSE(tool.pickerReminderActive());
    QSignalSpy discard(&tool, &LightingDeviceTool::ghostDiscardRequested);
    QSignalSpy placement(&tool, &LightingDeviceTool::fixturePlacementRequested);
    EXPECT_TRUE(drive.press({0, 0}, Qt::RightButton));
    EXPECT_EQ(discard.count(), 1);
    drive.click({300, 300});
    ASSERT_EQ(placement.count(), 1);
    EXPECT_TRUE(placement.first().at(1).toString().isEmpty());
    EXPECT_TRUE(placement.first().at(2).toString().isEmpty());
    tool.deactivate();
    EXPECT_FALSE(tool.duplicateMode);
}

} // namespace
} // namespace Vorn::Testing
