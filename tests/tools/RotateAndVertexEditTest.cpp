// Invariants checked here:
// - Rotate: pivot, reference and cursor clicks give the plan angle (readout
//   counter-clockwise positive, wrapping at 180), snapped to the step; a typed
//   angle with the tool idle rotates about the bounds' centre; erasing a
//   keyboard-started rotation rolls it back; each rotation is one step.
// - Vertex edit: vertices of every selected 2D object are handles (unlike the
//   select tool); a vertex drag edits only its own object; a double click on an
//   edge inserts a vertex without selecting it; Shift+Delete removes the
//   selected vertex; a right press on an idle tool stays with the canvas.

#include "tools/CreationCommands.h"
#include "tools/RotateTool.h"
#include "tools/SelectTool.h"
#include "tools/VertexEditTool.h"

#include "scene/data/CircleObject.h"
#include "scene/data/PolylineObject.h"

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

QList<QPointF> rotateEditPoints(const PolylineObject *p)
{
    QList<QPointF> out;
    for (const glm::dvec3 &v : p->pointsAttribute().get())
        out.append(p->mapToScene(QPointF(v.x, v.y)));
    return out;
}

class RotateAndVertexEditTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }
    Document doc;
    ToolUnitScope units;
};

TEST_F(RotateAndVertexEditTest, RotateByThreeClicks)
{
    CircleObject *c = drawCircle(&doc, {1000, 0}, 100);
    const int steps = int(doc.undoTexts().size());
    RotateTool tool;
    tool.selectionChanged({c});
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    EXPECT_EQ(tool.state(), RotateTool::State::PivotPlaced);
    drive.click({0, 0}); // on the pivot: ignored
    EXPECT_EQ(tool.state(), RotateTool::State::PivotPlaced);
    drive.click({100, 0});
    EXPECT_EQ(tool.state(), RotateTool::State::Rotating);
    drive.move({0, -100}); // 10 mm up the plan
    EXPECT_DOUBLE_EQ(tool.angle(), -90.0);
    EXPECT_EQ(tool.readoutText(), QString::fromUtf8("+90.0\u00b0"));
    QPointF pivot;
    EXPECT_TRUE(tool.pivotPoint(&pivot));
    drive.press({0, -100});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Rotate"));
    EXPECT_EQ(int(doc.undoTexts().size()), steps + 1);
    const glm::dvec3 l = c->locationAttribute().get();
    EXPECT_NEAR(l.x, 0.0, 1e-9);
    EXPECT_NEAR(l.y, -1000.0, 1e-9);
}

TEST_F(RotateAndVertexEditTest, RotateAnglesWrapAndSnap)
{
    CircleObject *c = drawCircle(&doc, {1000, 0}, 100);
    RotateTool tool;
    tool.selectionChanged({c});
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    const double ref = qDegreesToRadians(170.0);
    drive.click({100 * std::cos(ref), 100 * std::sin(ref)});
    const double cur = qDegreesToRadians(-170.0);
    drive.move({100 * std::cos(cur), 100 * std::sin(cur)});
    EXPECT_NEAR(tool.angle(), 20.0, 1e-9);
    drive.escape();
    EXPECT_EQ(c->locationAttribute().get(), glm::dvec3(1000, 0, 0));

    tool.setSnapEnabled(true);
    tool.setSnapIncrement(15);
    drive.click({0, 0});
    drive.click({100, 0});
    const double a = qDegreesToRadians(22.0);
    drive.move({100 * std::cos(a), 100 * std::sin(a)});
    EXPECT_EQ(tool.readoutText(), QString::fromUtf8("-15.0\u00b0"));
    EXPECT_TRUE(drive.press({0, 0}, Qt::RightButton));
    EXPECT_EQ(tool.state(), RotateTool::State::Idle);
    EXPECT_TRUE(drive.press({0, 0}, Qt::RightButton)); // idle: used, nothing else
}

TEST_F(RotateAndVertexEditTest, TypedAnglesRotateAboutTheBoundsCentre)
{
    CircleObject *c = drawCircle(&doc, {1000, 0}, 100);
    CircleObject *d = drawCircle(&doc, {3000, 0}, 100);
    RotateTool tool;
    tool.selectionChanged({c, d});
    ToolDriver drive(tool, &doc);
    drive.type(QStringLiteral("90"));
    EXPECT_EQ(tool.state(), RotateTool::State::Rotating);
    drive.enter();
    EXPECT_EQ(doc.undoText(), QStringLiteral("Rotate"));
    // Centre (2000, 0); +90 in the plan is -90 on the scene's y-down axes.
    glm::dvec3 l = c->locationAttribute().get();
    EXPECT_NEAR(l.x, 2000.0, 1e-9);
    EXPECT_NEAR(l.y, 1000.0, 1e-9);
    EXPECT_NEAR(c->rotationAttribute().get().z, -M_PI / 2, 1e-12);

    const int steps = int(doc.undoTexts().size());
    drive.type(QStringLiteral("4"));
    drive.key(Qt::Key_Backspace);
    drive.key(Qt::Key_Backspace);
    EXPECT_EQ(tool.state(), RotateTool::State::Idle);
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
    l = c->locationAttribute().get();
    EXPECT_NEAR(l.y, 1000.0, 1e-9);
}

TEST_F(RotateAndVertexEditTest, VertexEditHandlesEverySelectedShape)
{
    PolylineObject *a = drawPolyline(&doc, {{0, 0}, {1000, 0}, {1000, 1000}}, false);
    PolylineObject *b = drawPolyline(&doc, {{3000, 0}, {4000, 0}, {4000, 1000}}, false);
    VertexEditTool edit;
    SelectTool select;
    edit.selectionChanged({a, b});
    select.selectionChanged({a, b});
    EXPECT_TRUE(edit.hasHandleAt({4000, 0}));
    EXPECT_FALSE(select.hasHandleAt({4000, 0}));

    ToolDriver drive(edit, &doc);
    drive.press({4000, 0});
    drive.move({4200, 100}, Qt::LeftButton);
    drive.release({4200, 100});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Edit Vertex"));
    EXPECT_EQ(rotateEditPoints(b).at(1), QPointF(4200, 100));
    EXPECT_EQ(rotateEditPoints(a).at(1), QPointF(1000, 0));

    EXPECT_TRUE(drive.doubleClick({500, 0}));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Insert Vertex"));
    EXPECT_EQ(a->pointsAttribute().get().size(), 4u);
    EXPECT_FALSE(drive.key(Qt::Key_Delete)); // inserted, not selected
    drive.press({500, 0});
    drive.release({500, 0});
    EXPECT_TRUE(drive.key(Qt::Key_Delete, QString(), Qt::ShiftModifier));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Remove Vertex"));
    EXPECT_EQ(a->pointsAttribute().get().size(), 3u);

    EXPECT_FALSE(drive.press({9000, 9000}, Qt::RightButton));
    drive.press({1000, 1000});
    drive.move({1500, 1500}, Qt::LeftButton);
    EXPECT_TRUE(drive.escape());
    EXPECT_EQ(rotateEditPoints(a).at(2), QPointF(1000, 1000));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Remove Vertex"));
}

} // namespace
} // namespace Vorn::Testing
