// Invariants checked here (the transform base through the move tool and a
// bare test subclass; events fed as the canvas feeds them):
// - A transform is one named step; Alt at the press makes it "Move Copy" with
//   copies left at the old place (groups with their own members), undo takes
//   the copies away and puts the sources back; cancel removes the copies and
//   the connections made for them and restores the sources.
// - Alt pressed and released during a drag switches the copies on and off;
//   a tap of Alt with nothing running toggles the copy mode.
// - Only top-level 2D objects are lifted: they are written once, at commit,
//   and the lift signals come in pairs; locked layers take no part.
// - Increment snapping, the readouts, the gizmo drags and the Transform dialog
//   follow their rules; an object removed mid-transform is skipped.

#include "tools/MoveNudgeTool.h"

#include "scene/data/CircleObject.h"
#include "scene/data/Connection.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"

#include "ToolTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class TransformTestTool : public TransformTool
{
public:
    QString stepOptionsLabel() const override { return QStringLiteral("Snapping"); }
    QList<double> stepValues() const override { return {10.0}; }
    QList<QString> stepLabels() const override { return {QStringLiteral("1 mm")}; }
    double defaultStep() const override { return 10.0; }
    void applyTypedTransform(Document *doc) override { moveSelection(lastDelta, doc, false); }
    QPointF lastDelta;
};

glm::dvec3 transformLocation(const SceneObject *o)
{
    return o->locationAttribute().get();
}

class TransformToolTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }

    CircleObject *circle(double x, double y)
    {
        auto *c = doc.createObject<CircleObject>();
        c->locationAttribute().set(x, y, 0.0);
        c->radiusAttribute().set(50.0);
        return c;
    }

    template <typename T>
    int count() const
    {
        int n = 0;
        for (const auto &o : doc.objects())
            n += qobject_cast<T *>(o.get()) ? 1 : 0;
        return n;
    }

    Document doc;
    ToolUnitScope units;
};

TEST_F(TransformToolTest, MoveByDragIsOneStepWrittenOnceAtCommit)
{
    CircleObject *c = circle(0, 0);
    MoveNudgeTool tool;
    tool.selectionChanged({c});
    QSignalSpy began(&tool, &TransformTool::previewLiftBegan);
    QSignalSpy ended(&tool, &TransformTool::previewLiftEnded);
    QSignalSpy bulk(&tool, &TransformTool::bulkRenderTransform);
    ToolDriver drive(tool, &doc);
    drive.press({0, 0});
    drive.move({100, 50}, Qt::LeftButton);
    ASSERT_TRUE(tool.transformActive);
    EXPECT_EQ(began.count(), 1);
    EXPECT_EQ(transformLocation(c), glm::dvec3(0, 0, 0)); // lifted: not written during the drag
    EXPECT_EQ(tool.previewTransform, QTransform::fromTranslate(100, 50));
    EXPECT_EQ(tool.readoutText(), QStringLiteral("+10.0 mm\n-5.0 mm"));
    drive.release({300, 200});
    EXPECT_EQ(transformLocation(c), glm::dvec3(300, 200, 0));
    EXPECT_EQ(ended.count(), 1);
    ASSERT_EQ(bulk.count(), 1);
    EXPECT_EQ(bulk.at(0).at(0).value<QTransform>(), QTransform::fromTranslate(300, 200));
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Move")});
    doc.undo();
    EXPECT_EQ(transformLocation(c), glm::dvec3(0, 0, 0));
}

TEST_F(TransformToolTest, AltAtThePressCopiesAndUndoRemovesTheCopies)
{
    CircleObject *c = circle(0, 0);
    auto *group = doc.createObject<SceneGroup>();
    auto *member = doc.createObject<RectangleObject>();
    group->appendChild(member);
    MoveNudgeTool tool;
    tool.selectionChanged({c, group});
    ToolDriver drive(tool, &doc);
    const int before = int(doc.objects().size());
    drive.press({0, 0}, Qt::LeftButton, Qt::AltModifier);
    drive.move({1000, 0}, Qt::LeftButton, Qt::AltModifier);
    drive.release({1000, 0}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Move Copy")});
    EXPECT_EQ(int(doc.objects().size()), before + 3); // circle, group and its member
    EXPECT_EQ(transformLocation(c), glm::dvec3(1000, 0, 0));
    EXPECT_EQ(count<CircleObject>(), 2);
    // The group's copy holds its own member, not the source's.
    SceneGroup *copyGroup = nullptr;
    for (const auto &o : doc.objects()) {
        auto *g = qobject_cast<SceneGroup *>(o.get());
        if (g && g != group)
            copyGroup = g;
    }
    ASSERT_NE(copyGroup, nullptr);
    ASSERT_EQ(copyGroup->sceneDescendants().size(), 1);
    EXPECT_NE(copyGroup->sceneDescendants().front(), member);
    doc.undo();
    EXPECT_EQ(int(doc.objects().size()), before);
    EXPECT_EQ(transformLocation(c), glm::dvec3(0, 0, 0));
}

TEST_F(TransformToolTest, AltReleasedMidDragDropsTheCopiesAndCancelRestores)
{
    CircleObject *c = circle(0, 0);
    CircleObject *other = circle(500, 0);
    auto *connection = doc.createObject<Connection>();
    connection->fromObjectAttribute().set(c);
    connection->toObjectAttribute().set(other);
    MoveNudgeTool tool;
    tool.selectionChanged({c});
    ToolDriver drive(tool, &doc);
    const int before = int(doc.objects().size());
    drive.press({0, 0}, Qt::LeftButton, Qt::AltModifier);
    drive.move({200, 0}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(count<CircleObject>(), 3);
    drive.move({300, 0}, Qt::LeftButton); // Alt let go: the move goes on without copies
    EXPECT_EQ(count<CircleObject>(), 2);
    EXPECT_TRUE(tool.transformActive);
    EXPECT_FALSE(tool.copyActive);
    drive.move({400, 0}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(count<CircleObject>(), 3);
    EXPECT_TRUE(drive.escape());
    EXPECT_EQ(int(doc.objects().size()), before);
    EXPECT_EQ(transformLocation(c), glm::dvec3(0, 0, 0));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_EQ(tool.selectedObjects, QList<SceneObject *>{c});
}

TEST_F(TransformToolTest, ATapOfAltTogglesTheCopyMode)
{
    CircleObject *c = circle(0, 0);
    MoveNudgeTool tool;
    tool.selectionChanged({c});
    ToolDriver drive(tool, &doc);
    EXPECT_FALSE(tool.showsCopyCursor());
    EXPECT_TRUE(drive.key(Qt::Key_Alt, QString(), Qt::AltModifier));
    EXPECT_TRUE(drive.keyRelease(Qt::Key_Alt));
    EXPECT_TRUE(tool.copyMode);
    EXPECT_TRUE(tool.showsCopyCursor());
    drive.press({0, 0});
    drive.move({100, 0}, Qt::LeftButton);
    drive.release({100, 0});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Move Copy"));
    EXPECT_EQ(count<CircleObject>(), 2);
}

TEST_F(TransformToolTest, OnlyTopLevel2DObjectsAreLiftedAndLockedLayersStayOut)
{
    auto *line = doc.createObject<LineObject>();
    auto *mesh = doc.createObject<SceneObject3D>();
    auto *group = doc.createObject<SceneGroup>();
    auto *grouped = doc.createObject<RectangleObject>();
    group->appendChild(grouped);
    DesignLayer *locked = doc.addDesignLayer(QStringLiteral("Locked"));
    locked->lockedAttribute().set(true);
    auto *frozen = doc.createObject<CircleObject>(locked);
    TransformTestTool tool;
    tool.selectionChanged({line, mesh, grouped, frozen});
    EXPECT_EQ(tool.selectedObjects.size(), 3);
    QSignalSpy began(&tool, &TransformTool::previewLiftBegan);
    tool.beginTransform(QStringLiteral("Move"), 0, &doc);
    ASSERT_EQ(began.count(), 1);
    EXPECT_EQ(began.at(0).at(0).value<QList<UniqueId>>(), QList<UniqueId>{line->id()});
    tool.lastDelta = QPointF(10, 0);
    tool.moveSelection(tool.lastDelta, &doc, false);
    EXPECT_EQ(transformLocation(line), glm::dvec3(0, 0, 0));
    EXPECT_EQ(transformLocation(mesh), glm::dvec3(10, 0, 0));
    tool.commitTransform(&doc);
    EXPECT_EQ(transformLocation(line), glm::dvec3(10, 0, 0));
    EXPECT_EQ(transformLocation(frozen), glm::dvec3(0, 0, 0));

    TransformTestTool inPlace;
    inPlace.liftSuppressed = true;
    inPlace.selectionChanged({line});
    QSignalSpy none(&inPlace, &TransformTool::previewLiftBegan);
    inPlace.beginTransform(QStringLiteral("Edit"), 0, &doc);
    inPlace.moveSelection(QPointF(5, 0), &doc, false);
    EXPECT_EQ(transformLocation(line), glm::dvec3(15, 0, 0));
    inPlace.cancelTransform(&doc);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(transformLocation(line), glm::dvec3(10, 0, 0));
}

TEST_F(TransformToolTest, SnappingAndReadouts)
{
    TransformTestTool tool;
    QSignalSpy settings(&tool, &TransformTool::snapSettingsChanged);
    tool.setSnapEnabled(true);
    tool.setSnapIncrement(10);
    tool.setSnapIncrement(10);
    EXPECT_EQ(settings.count(), 2);
    EXPECT_EQ(tool.snapValue(14), 10);
    EXPECT_EQ(tool.snapValue(15), 20);
    EXPECT_EQ(tool.snapValue(-15), -20);
    tool.setSnapIncrement(0.1);
    EXPECT_DOUBLE_EQ(tool.snapPositiveValue(0.02), 0.1);

    EXPECT_EQ(TransformTool::deltaReadout(123, 0), QStringLiteral("+12.3 mm\n+0.0 mm"));
    EXPECT_EQ(TransformTool::deltaReadout(0, 50), QStringLiteral("+0.0 mm\n-5.0 mm"));
    tool.typedText = QStringLiteral("100,,5");
    EXPECT_EQ(tool.typedReadout(), QString::fromUtf8("\u2192 X 100 mm\n  Y _ mm\n  Z 5 mm"));
    tool.typedText.clear();
    tool.typedEntryActive = true;
    EXPECT_EQ(tool.typedReadout(), QString::fromUtf8("\u2192 X _ mm"));
}

TEST_F(TransformToolTest, AnObjectRemovedMidTransformIsSkipped)
{
    CircleObject *a = circle(0, 0);
    CircleObject *b = circle(100, 0);
    TransformTestTool tool;
    tool.activate(&doc);
    tool.liftSuppressed = true;
    tool.selectionChanged({a, b});
    tool.beginTransform(QStringLiteral("Move"), 0, &doc);
    doc.removeObject(b->id());
    EXPECT_EQ(tool.selectedObjects, QList<SceneObject *>{a});
    tool.moveSelection(QPointF(5, 5), &doc, false);
    tool.commitTransform(&doc);
    EXPECT_EQ(transformLocation(a), glm::dvec3(5, 5, 0));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Move"));
    tool.deactivate();
}

TEST_F(TransformToolTest, GizmoDragsSnapScaleAndRotate)
{
    CircleObject *c = circle(1000, 0);
    TransformTestTool tool;
    tool.selectionChanged({c});
    tool.setSnapEnabled(true);
    tool.setSnapIncrement(1000);
    tool.beginGizmoDrag(QStringLiteral("Move"), &doc, 0);
    ASSERT_TRUE(tool.gizmoDragActive);
    EXPECT_FALSE(tool.liftActive);
    tool.gizmoTranslate({1234, 0, 0}, true);
    EXPECT_EQ(transformLocation(c), glm::dvec3(2000, 0, 0));
    tool.gizmoTranslate({1234, 0, 0}, false);
    EXPECT_EQ(transformLocation(c), glm::dvec3(2234, 0, 0));
    tool.commitGizmoDrag(nullptr);
    EXPECT_FALSE(tool.gizmoDragActive);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Move"));

    tool.setSnapIncrement(0.1);
    tool.beginGizmoDrag(QStringLiteral("Scale"), &doc, 0);
    tool.gizmoScaleUniform(0.02, {0, 0, 0}, true);
    EXPECT_EQ(tool.gizmoReadout, QString::fromUtf8("\u00d70.10"));
    EXPECT_NEAR(c->scaleAttribute().get().x, 0.1, 1e-12);
    tool.gizmoScaleUniform(0.0, {0, 0, 0}, false); // ignored
    EXPECT_NEAR(c->scaleAttribute().get().x, 0.1, 1e-12);
    tool.cancelGizmoDrag(nullptr);
    EXPECT_EQ(c->scaleAttribute().get(), glm::dvec3(1, 1, 1));

    // Along n: a 2D object's height grows, its scale stays.
    c->extrudeHeightAttribute().set(100.0);
    tool.selectionChanged({c});
    tool.beginGizmoDrag(QStringLiteral("Scale"), &doc, 0);
    tool.gizmoScaleAxis({0, 0, 1}, 2, 3.0, {0, 0, 0}, false);
    EXPECT_EQ(c->extrudeHeightAttribute().get(), 300.0);
    EXPECT_EQ(c->scaleAttribute().get(), glm::dvec3(1, 1, 1));
    tool.gizmoScaleAxis({0, 0, 1}, 3, 5.0, {0, 0, 0}, false); // no such axis
    EXPECT_EQ(tool.gizmoReadout, QString::fromUtf8("\u00d73.00 n"));
    tool.commitGizmoDrag(&doc);
}

TEST_F(TransformToolTest, GizmoRotationOfAGroupMemberStaysInTheGroupFrame)
{
    auto *group = doc.createObject<SceneGroup>();
    group->rotationAttribute().set(0, 0, M_PI / 2);
    group->locationAttribute().set(100, 0, 0);
    auto *member = doc.createObject<RectangleObject>();
    group->appendChild(member);
    member->parentGroupLink().set(group);
    member->locationAttribute().set(10, 0, 0);
    const glm::dvec4 before = member->worldMatrix() * glm::dvec4(0, 0, 0, 1);
    TransformTestTool tool;
    tool.selectionChanged({member});
    tool.beginGizmoDrag(QStringLiteral("Rotate"), &doc, 0);
    tool.gizmoRotate({0, 0, 1}, M_PI / 2, {0, 0, 0}, false);
    const glm::dvec4 after = member->worldMatrix() * glm::dvec4(0, 0, 0, 1);
    // The world position turned a quarter about the origin.
    EXPECT_NEAR(after.x, -before.y, 1e-9);
    EXPECT_NEAR(after.y, before.x, 1e-9);
    EXPECT_EQ(member->scaleAttribute().get(), glm::dvec3(1, 1, 1));
    EXPECT_EQ(tool.gizmoReadout, QString::fromUtf8("90.0\u00b0"));
    tool.commitGizmoDrag(&doc);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Rotate"));
}

TEST_F(TransformToolTest, AltTwiceDuringAGizmoDragAddsAndRemovesCopies)
{
    CircleObject *c = circle(0, 0);
    TransformTestTool tool;
    tool.selectionChanged({c});
    glm::dvec3 last(0.0);
    tool.beginGizmoDrag(QStringLiteral("Move"), &doc, 0);
    tool.gizmoReapply = [&tool, &last] { tool.gizmoTranslate(last, false); };
    last = {500, 0, 0};
    tool.gizmoTranslate(last, false);
    QKeyEvent alt = toolKey(Qt::Key_Alt, QString(), Qt::AltModifier);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    tool.altKeyPressed(&alt, &doc);
    tool.altKeyReleased(&altUp);
    EXPECT_EQ(count<CircleObject>(), 2);
    EXPECT_EQ(transformLocation(c), glm::dvec3(500, 0, 0));
    tool.altKeyPressed(&alt, &doc);
    tool.altKeyReleased(&altUp);
    EXPECT_EQ(count<CircleObject>(), 1);
    EXPECT_EQ(transformLocation(c), glm::dvec3(500, 0, 0));
    tool.commitGizmoDrag(&doc);
    EXPECT_EQ(count<CircleObject>(), 1);
    EXPECT_FALSE(tool.copyMode);
}

TEST_F(TransformToolTest, TransformDialogRunsTheEditOperations)
{
    CircleObject *c = circle(0, 0);
    TransformTestTool tool;
    EXPECT_TRUE(tool.applyTransformDialog({c}, 1, {0, 0, 90}, false, &doc));
    EXPECT_NEAR(c->rotationAttribute().get().z, M_PI / 2, 1e-12);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Transform Rotate (Local)"));
    EXPECT_FALSE(tool.applyTransformDialog({c}, 2, {1, 0, 1}, true, &doc));
    EXPECT_FALSE(tool.applyTransformDialog({c}, 7, {1, 1, 1}, true, &doc));
    EXPECT_TRUE(tool.applyTransformDialog({c}, 0, {10, 20, 0}, true, &doc));
    EXPECT_EQ(transformLocation(c), glm::dvec3(10, 20, 0));
}

TEST_F(TransformToolTest, MoveByTwoClicksAndByTypedValues)
{
    CircleObject *c = circle(0, 0);
    MoveNudgeTool tool;
    tool.selectionChanged({c});
    tool.setSnapEnabled(true);
    ToolDriver drive(tool, &doc);
    // A click without a drag fixes the base point; the second click moves.
    drive.click({0, 0});
    EXPECT_EQ(tool.moveState, MoveNudgeTool::Placing);
    drive.move({1300, 0});
    EXPECT_EQ(tool.previewLine(), QLineF(0, 0, 1300, 0));
    drive.press({1300, 0});
    EXPECT_EQ(transformLocation(c), glm::dvec3(1000, 0, 0)); // snapped to the 10 cm step
    EXPECT_EQ(doc.undoTexts().size(), 1);

    // Idle: typing 500,200 then Enter moves 500 mm along x and 200 mm up the plan.
    tool.setSnapEnabled(false);
    drive.type(QStringLiteral("500,200"));
    EXPECT_EQ(tool.moveState, MoveNudgeTool::Placing);
    EXPECT_TRUE(drive.enter());
    EXPECT_EQ(transformLocation(c), glm::dvec3(6000, -2000, 0));
    EXPECT_EQ(doc.undoTexts().size(), 2);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Move"));

    // Typing then erasing back to nothing rolls the typed move back.
    drive.type(QStringLiteral("7"));
    EXPECT_TRUE(tool.transformActive);
    EXPECT_EQ(tool.previewTransform, QTransform::fromTranslate(70, 0)); // lifted, drawn moved
    drive.key(Qt::Key_Backspace);
    drive.key(Qt::Key_Backspace);
    EXPECT_EQ(tool.moveState, MoveNudgeTool::Idle);
    EXPECT_EQ(transformLocation(c), glm::dvec3(6000, -2000, 0));
    EXPECT_EQ(doc.undoTexts().size(), 2);

    // A right click during a drag puts the object back.
    drive.press({0, 0});
    drive.move({400, 0}, Qt::LeftButton);
    drive.press({400, 0}, Qt::RightButton);
    EXPECT_EQ(tool.moveState, MoveNudgeTool::Idle);
    EXPECT_EQ(transformLocation(c), glm::dvec3(6000, -2000, 0));
}

TEST_F(TransformToolTest, PressOnAnObjectDragsItAndAClickOnlySelects)
{
    CircleObject *c = circle(0, 0);
    MoveNudgeTool tool;
    tool.selectionChanged({c});
    ToolDriver drive(tool, &doc);
    QMouseEvent press = toolMouse(QEvent::MouseButtonPress, {0, 0});
    tool.pressOnObject(&press, {0, 0});
    drive.release({0, 0});
    EXPECT_EQ(tool.moveState, MoveNudgeTool::Idle);
    EXPECT_FALSE(doc.canUndo());
    tool.pressOnObject(&press, {0, 0});
    drive.move({250, 0}, Qt::LeftButton);
    drive.release({250, 0});
    EXPECT_EQ(transformLocation(c), glm::dvec3(250, 0, 0));
}

} // namespace
} // namespace Vorn::Testing
