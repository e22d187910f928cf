// Invariants checked here (events fed as the canvas feeds them, one scene
// unit per pixel):
// - Dragging the selection starts at 6 pixels and is one "Move" step; 5
//   pixels change nothing.
// - A single 2D object offers vertex and edge handles: a vertex drag is "Edit
//   Vertex", an edge dragged mostly across moves only along its normal and one
//   dragged along itself translates; a double click on an edge inserts a vertex
//   and selects it, Delete removes it; Escape mid-drag puts everything back and
//   leaves no step. Two selected objects offer no vertex or edge handles; 301
//   offer no handles at all.
// - Typed values move a dragged vertex at once and a click commits them.
// - Dimension texts and a single lighting device's hang point are dragged as
//   their own named steps, the device snapping to a pipe's chord.

#include "tools/SelectTool.h"

#include "scene/data/DimensionLinearObject.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RigMemberObject.h"

#include "tools/CreationCommands.h"

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

QList<QPointF> selectScenePoints(const PolylineObject *p)
{
    QList<QPointF> out;
    for (const glm::dvec3 &v : p->pointsAttribute().get())
        out.append(p->mapToScene(QPointF(v.x, v.y)));
    return out;
}

class SelectToolTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }

    // A square polyline with corners (0,0), (1000,0), (1000,1000), (0,1000).
    PolylineObject *square()
    {
        PolylineObject *p = drawPolyline(&doc, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, true);
        const UniqueId id = p->id(); // undo deletes p; redo makes the object anew
        doc.undo(); // keep the undo history for the tool's own steps
        doc.redo();
        return qobject_cast<PolylineObject *>(doc.findObject(id));
    }

    void select(SelectTool &tool, const QList<DocumentObject *> &objects) { tool.selectionChanged(objects); }

    void pressOnSelection(SelectTool &tool, QPointF p)
    {
        QMouseEvent e = toolMouse(QEvent::MouseButtonPress, p);
        tool.beginPressOnSelection(&e, p, p);
    }

    Document doc;
    ToolUnitScope units;
};

TEST_F(SelectToolTest, MovingTheSelectionStartsAtSixPixels)
{
    LineObject *line = drawLine(&doc, {0, 0}, {500, 0});
    const int steps = int(doc.undoTexts().size());
    SelectTool tool;
    ToolDriver drive(tool, &doc);
    select(tool, {line});
    pressOnSelection(tool, {250, 0});
    drive.move({255, 0}, Qt::LeftButton);
    drive.release({255, 0});
    EXPECT_EQ(tool.moveState(), SelectTool::MoveState::None);
    EXPECT_EQ(int(doc.undoTexts().size()), steps);

    pressOnSelection(tool, {250, 0});
    drive.move({256, 0}, Qt::LeftButton);
    EXPECT_EQ(tool.moveState(), SelectTool::MoveState::Moving);
    EXPECT_TRUE(tool.previewPathForScale(1.0).isEmpty()); // no markers while moving
    drive.move({350, 40}, Qt::LeftButton);
    drive.release({350, 40});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Move"));
    EXPECT_EQ(line->locationAttribute().get(), glm::dvec3(350, 40, 0));
}

TEST_F(SelectToolTest, VertexDragIsOneStepAndEscapeRestores)
{
    PolylineObject *p = square();
    const QList<QPointF> before = selectScenePoints(p);
    const int steps = int(doc.undoTexts().size());
    SelectTool tool;
    ToolDriver drive(tool, &doc);
    select(tool, {p});
    EXPECT_TRUE(tool.hasHandleAt({1003, 2}));
    drive.move({1003, 2});
    ASSERT_FALSE(tool.inputHints().isEmpty());
    EXPECT_EQ(tool.inputHints().at(0).label, QStringLiteral("Move vertex"));
    EXPECT_TRUE(drive.press({1003, 2}));
    drive.move({1200, -300}, Qt::LeftButton);
    EXPECT_EQ(tool.dragMode(), SelectTool::DragMode::VertexDrag);
    EXPECT_TRUE(drive.escape());
    EXPECT_EQ(selectScenePoints(p), before);
    EXPECT_EQ(int(doc.undoTexts().size()), steps);

    drive.press({1000, 0});
    drive.move({1200, -300}, Qt::LeftButton);
    drive.release({1200, -300});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Edit Vertex"));
    const QList<QPointF> after = selectScenePoints(p);
    EXPECT_EQ(after.at(1), QPointF(1200, -300));
    EXPECT_EQ(after.at(0), QPointF(0, 0));
    doc.undo();
    EXPECT_EQ(selectScenePoints(p), before);
}

TEST_F(SelectToolTest, EdgeDragsAlongTheNormalUnlessDraggedAlongTheEdge)
{
    PolylineObject *p = square();
    SelectTool tool;
    ToolDriver drive(tool, &doc);
    select(tool, {p});
    // The bottom edge (0,0)-(1000,0): 3 along, 40 across moves it only across.
    drive.press({500, 0});
    EXPECT_EQ(tool.dragMode(), SelectTool::DragMode::EdgePressed);
    drive.move({503, 40}, Qt::LeftButton);
    drive.release({503, 40});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Offset Edge"));
    QList<QPointF> pts = selectScenePoints(p);
    EXPECT_EQ(pts.at(0), QPointF(0, 40));
    EXPECT_EQ(pts.at(1), QPointF(1000, 40));
    // 30 along: a free translation.
    drive.press({500, 40});
    drive.move({530, 60}, Qt::LeftButton);
    drive.release({530, 60});
    pts = selectScenePoints(p);
    EXPECT_EQ(pts.at(0), QPointF(30, 60));
    EXPECT_EQ(pts.at(1), QPointF(1030, 60));
}

TEST_F(SelectToolTest, DoubleClickInsertsAVertexAndDeleteRemovesIt)
{
    PolylineObject *p = square();
    SelectTool tool;
    ToolDriver drive(tool, &doc);
    select(tool, {p});
    EXPECT_TRUE(drive.doubleClick({1000, 500}));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Insert Vertex"));
    ASSERT_EQ(p->pointsAttribute().get().size(), 5u);
    EXPECT_EQ(selectScenePoints(p).at(2), QPointF(1000, 500));
    drive.release({1000, 500}); // the double click pressed the new vertex
    EXPECT_TRUE(drive.key(Qt::Key_Delete));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Remove Vertex"));
    EXPECT_EQ(p->pointsAttribute().get().size(), 4u);
    // Delete with no selected vertex is the canvas's (it deletes the selection).
    EXPECT_FALSE(drive.key(Qt::Key_Delete));
}

TEST_F(SelectToolTest, TypedValuesMoveTheDraggedVertexAndAClickCommits)
{
    PolylineObject *p = square();
    SelectTool tool;
    ToolDriver drive(tool, &doc);
    select(tool, {p});
    drive.press({0, 1000});
    drive.move({50, 1050}, Qt::LeftButton);
    drive.type(QStringLiteral("10,20"));
    EXPECT_EQ(selectScenePoints(p).at(3), QPointF(100, 1000 - 200));
    EXPECT_TRUE(tool.readoutText().startsWith(QString::fromUtf8("\u2192 X 10 mm")));
    drive.release({50, 1050});
    EXPECT_TRUE(tool.isTypedInputArmed());
    drive.press({7777, 7777});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Edit Vertex"));
    EXPECT_EQ(selectScenePoints(p).at(3), QPointF(100, 800));
    EXPECT_FALSE(tool.isTypedInputArmed());
}

TEST_F(SelectToolTest, HandlesNeedOneObjectAndAtMostThreeHundred)
{
    PolylineObject *p = square();
    LineObject *line = drawLine(&doc, {0, 2000}, {500, 2000});
    SelectTool tool;
    select(tool, {p, line});
    EXPECT_FALSE(tool.hasHandleAt({0, 0}));
    EXPECT_FALSE(tool.hasHandleAt({500, 0}));
    select(tool, {line});
    ToolDriver drive(tool, &doc);
    drive.press({0, 2000});
    QPointF anchor, delta;
    ASSERT_TRUE(tool.dragAnchor(&anchor, &delta));
    EXPECT_EQ(anchor, QPointF(500, 2000));
    drive.escape();

    QList<DocumentObject *> many;
    for (int i = 0; i < 301; ++i)
        many.append(drawLine(&doc, {0, double(3000 + i)}, {10, double(3000 + i)}));
    DimensionLinearObject *dim =
        insertLinearDimension(&doc, {0, 0}, {100, 0}, {50, 50}, 0, DimensionAttachment(), DimensionAttachment());
    many.append(dim);
    select(tool, many);
    EXPECT_TRUE(tool.previewPathForScale(1.0).isEmpty());
    EXPECT_FALSE(tool.hasHandleAt(SelectTool::dimensionHandlePosition(dim)));
}

TEST_F(SelectToolTest, DimensionTextDragIsItsOwnStep)
{
    DimensionLinearObject *dim =
        insertLinearDimension(&doc, {0, 0}, {1000, 0}, {500, 300}, 0, DimensionAttachment(), DimensionAttachment());
    SelectTool tool;
    ToolDriver drive(tool, &doc);
    select(tool, {dim});
    const QPointF handle = SelectTool::dimensionHandlePosition(dim);
    ASSERT_TRUE(tool.hasHandleAt(handle));
    const glm::dvec3 before = dim->textOffsetAttribute().get();
    drive.press(handle);
    drive.move(handle + QPointF(120, -40), Qt::LeftButton);
    drive.release(handle + QPointF(120, -40));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Move Dimension Text"));
    EXPECT_EQ(dim->textOffsetAttribute().get(), before + glm::dvec3(120, -40, 0));
    const QPointF moved = SelectTool::dimensionHandlePosition(dim);
    EXPECT_TRUE(drive.press(moved));
    drive.move(moved + QPointF(500, 0), Qt::LeftButton);
    EXPECT_TRUE(drive.escape());
    EXPECT_EQ(dim->textOffsetAttribute().get(), before + glm::dvec3(120, -40, 0));
}

TEST_F(SelectToolTest, ASingleFixtureIsReRiggedOntoAPipeChord)
{
    ObjectType *type = ensureObjectType(&doc, QStringLiteral("Lighting Position (Pipe)"));
    auto *equipment = doc.createObject<EquipmentObject>(nullptr, type);
    applyTypeSchema(equipment, type);
    equipment->setNumberParameter(QStringLiteral("length"), 30000);
    RigMemberObject *pipe = RigMemberObject::createStraightTruss(&doc, equipment, {0, 0, 50000}, 0.0);
    ASSERT_NE(pipe, nullptr);
    auto *device = doc.createObject<LightingDevice>();
    device->locationAttribute().set(2000, 5000, 0);
    const int steps = int(doc.undoTexts().size());

    SelectTool tool;
    ToolDriver drive(tool, &doc);
    select(tool, {device});
    pressOnSelection(tool, {2000, 5000});
    EXPECT_EQ(tool.dragMode(), SelectTool::DragMode::ConnectionPointPressed);
    drive.move({2003, 5000}, Qt::LeftButton); // below the threshold
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
    EXPECT_FALSE(doc.hasOpenTransaction());
    drive.move({3000, 300}, Qt::LeftButton);
    EXPECT_TRUE(tool.chordSnapState().has_value());
    drive.release({3000, 300});
    EXPECT_FALSE(tool.chordSnapState().has_value());
    EXPECT_EQ(doc.undoText(), QStringLiteral("Move Connection Point"));
    EXPECT_EQ(device->attachParentLink().target(), pipe);
    EXPECT_NEAR(device->worldTransform().location.y, 0.0, 1e-6);
    EXPECT_NEAR(device->worldTransform().location.x, 3000.0, 1e-6);
}

} // namespace
} // namespace Vorn::Testing
