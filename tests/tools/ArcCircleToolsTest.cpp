// Invariants checked here:
// - The arc solver gives the expected arcs in every insertion mode (start, end
//   and a point; the larger arc for start-centre-end, the smaller for
//   centre-start-end; the tangent arc) and refuses degenerate points.
// - Three clicks draw one "Draw Arc" with Location at the centre; a typed R in
//   three-point mode never falls below half the chord.
// - The circle tool draws circles and ellipses in every mode, Shift making the
//   corner mode square; degenerate clicks keep the phase.

#include "tools/ArcTool.h"
#include "tools/CircleTool.h"

#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/EllipseObject.h"

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class ArcCircleToolsTest : public ToolDocumentTest
{
};

TEST_F(ArcCircleToolsTest, SolverCasesOfEveryMode)
{
    struct Case
    {
        int mode;
        QPointF p1, p2, q;
        QPointF centre;
        double radius, start, end;
    } cases[] = {
        {ArcTool::StartEndPoint, {0, 0}, {100, 0}, {50, -50}, {50, 0}, 50, M_PI, 0},
        {ArcTool::StartCenterEnd, {100, 0}, {0, 0}, {0, -100}, {0, 0}, 100, 0, -1.5 * M_PI},
        {ArcTool::CenterStartEnd, {0, 0}, {100, 0}, {0, -100}, {0, 0}, 100, 0, M_PI / 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const std::optional<ArcSolution> arc = ArcTool::solve(c.mode, c.p1, c.p2, c.q);
        ASSERT_TRUE(arc);
        EXPECT_NEAR(arc->centre.x(), c.centre.x(), 1e-9);
        EXPECT_NEAR(arc->centre.y(), c.centre.y(), 1e-9);
        EXPECT_NEAR(arc->radius, c.radius, 1e-9);
        EXPECT_NEAR(arc->startAngle, c.start, 1e-9);
        EXPECT_NEAR(arc->endAngle, c.end, 1e-9);
    }
    // The tangent pointing at the end: nothing; collinear points: nothing.
    EXPECT_FALSE(ArcTool::solve(ArcTool::StartEndTangent, {0, 0}, {100, 0}, {50, 0}));
    EXPECT_FALSE(ArcTool::solve(ArcTool::StartEndPoint, {0, 0}, {100, 0}, {50, 0}));
    // The tangent arc leaves the start towards q and ends at p2.
    const std::optional<ArcSolution> tangent = ArcTool::solve(ArcTool::StartEndTangent, {0, 0}, {100, 100}, {0, 50});
    ASSERT_TRUE(tangent);
    EXPECT_NEAR(tangent->centre.x(), 100.0, 1e-9);
    EXPECT_NEAR(tangent->radius, 100.0, 1e-9);
}

TEST_F(ArcCircleToolsTest, ThreeClicksDrawOneArc)
{
    ArcTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    drive.click({100, 0});
    EXPECT_TRUE(tool.previewLine().isNull());
    drive.move({50, -50});
    EXPECT_EQ(tool.measurementText(), QStringLiteral("R 5 mm"));
    EXPECT_FALSE(tool.previewPath().isEmpty());
    drive.click({50, 0}); // collinear: nothing, still in phase 2
    EXPECT_EQ(tool.phase(), 2);
    drive.click({50, -50});
    ASSERT_EQ(all<ArcObject>().size(), 1);
    ArcObject *arc = all<ArcObject>().front();
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Draw Arc")});
    EXPECT_EQ(arc->locationAttribute().get(), glm::dvec3(50, 0, 0));
    EXPECT_NEAR(arc->startAngleAttribute().get(), M_PI, 1e-12);
    EXPECT_NEAR(arc->endAngleAttribute().get(), 0.0, 1e-12);
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
}

TEST_F(ArcCircleToolsTest, TypedRadiusNeverFallsBelowHalfTheChord)
{
    ArcTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    drive.click({1000, 0});
    drive.move({500, -100});
    drive.type(QStringLiteral("10")); // 10 mm = 100 units, below half the chord (500)
    drive.enter();
    ASSERT_EQ(all<ArcObject>().size(), 1);
    EXPECT_NEAR(all<ArcObject>().front()->radiusAttribute().get(), 500.0, 1e-9);
}

TEST_F(ArcCircleToolsTest, CircleInEveryMode)
{
    CircleTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({100, 100});
    drive.click({100, 100}); // zero radius: ignored
    EXPECT_EQ(tool.phase(), 1);
    drive.click({400, 500});
    ASSERT_EQ(all<CircleObject>().size(), 1);
    EXPECT_EQ(all<CircleObject>().front()->radiusAttribute().get(), 500.0);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Circle"));

    tool.setInsertionMode(CircleTool::Corner);
    drive.click({0, 0});
    drive.click({400, 400}); // a perfect square: an ellipse with equal semi-axes
    ASSERT_EQ(all<EllipseObject>().size(), 1);
    EXPECT_EQ(all<EllipseObject>().front()->semiMinorAttribute().get(), 200.0);
    drive.click({0, 0});
    drive.click({200, 600}); // taller than wide: turned a quarter
    ASSERT_EQ(all<EllipseObject>().size(), 2);
    EXPECT_EQ(all<EllipseObject>().back()->semiMajorAttribute().get(), 300.0);
    EXPECT_NEAR(all<EllipseObject>().back()->rotationAttribute().get().z, M_PI / 2, 1e-12);
    drive.press({0, 0}, Qt::LeftButton, Qt::ShiftModifier);
    drive.release({0, 0}, Qt::LeftButton, Qt::ShiftModifier);
    drive.press({300, -100}, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(all<CircleObject>().size(), 2);
    EXPECT_EQ(all<CircleObject>().back()->radiusAttribute().get(), 150.0);
    EXPECT_EQ(all<CircleObject>().back()->locationAttribute().get(), glm::dvec3(150, -150, 0));

    tool.setInsertionMode(CircleTool::AxisEnds);
    drive.click({0, -1000});
    drive.click({0, 0}); // a vertical axis: angle pi/2
    EXPECT_EQ(tool.phase(), 2);
    drive.click({700, -500});
    ASSERT_EQ(all<EllipseObject>().size(), 3);
    EllipseObject *e = all<EllipseObject>().back();
    EXPECT_EQ(e->semiMajorAttribute().get(), 500.0); // the first axis, though the width is larger
    EXPECT_NEAR(e->semiMinorAttribute().get(), 700.0, 1e-9);
    EXPECT_NEAR(e->rotationAttribute().get().z, M_PI / 2, 1e-12);
}

} // namespace
} // namespace Vorn::Testing
