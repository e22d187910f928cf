// Invariants checked here:
// - Polyline: A, B, C, then A again gives "Draw Polyline", "Extend Polyline",
//   "Close Polyline" with three points and two bulges; arc mode writes 0.5 and
//   key A toggles between segments; Delete removes the whole polyline in one
//   step that undo brings back; undo of the first step makes the tool idle.
// - Spline: a double click ends it with the double click's point as the last
//   fit point; with the closed default on it is closed from its first two points.
// - Freehand: "Points" keeps samples at least 10 units apart; "Fit to Curve"
//   keeps only the ends of a straight stroke; a click or a right press leaves
//   nothing.

#include "tools/FreehandTool.h"
#include "tools/PolylineTool.h"
#include "tools/SplineTool.h"

#include "scene/data/PolylineObject.h"
#include "scene/data/SplineObject.h"
#include "scene/data/ToolDefaults.h"

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class PathToolsTest : public ToolDocumentTest
{
};

TEST_F(PathToolsTest, PolylineGrowsAndClosesStepByStep)
{
    PolylineTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    EXPECT_TRUE(doc.objects().empty() || all<PolylineObject>().isEmpty());
    drive.click({1000, 0});
    drive.click({1000, 1000});
    drive.click({0, 0});
    EXPECT_EQ(doc.undoTexts(), (QStringList{QStringLiteral("Draw Polyline"), QStringLiteral("Extend Polyline"),
                                            QStringLiteral("Close Polyline")}));
    ASSERT_EQ(all<PolylineObject>().size(), 1);
    PolylineObject *p = all<PolylineObject>().front();
    EXPECT_EQ(p->pointsAttribute().get().size(), 3u);
    EXPECT_EQ(p->bulgesAttribute().get(), (std::vector<double>{0, 0}));
    EXPECT_TRUE(p->strokeFill().isClosed.get());
    EXPECT_EQ(tool.currentPolyline(), nullptr);
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
}

TEST_F(PathToolsTest, PolylineArcSegmentsAndModeToggle)
{
    PolylineTool tool;
    ToolDriver drive(tool, &doc);
    EXPECT_TRUE(drive.key(Qt::Key_A, QStringLiteral("a"))); // arc mode
    EXPECT_TRUE(tool.arcMode());
    drive.click({0, 0});
    drive.move({100, 0});
    // The bulge-0.5 arc over (0,0)-(100,0) passes through (50, -25).
    const QPainterPath arc = tool.previewPath();
    EXPECT_NEAR(arc.boundingRect().top(), -25.0, 1e-6);
    EXPECT_TRUE(tool.previewLine().isNull());
    drive.click({100, 0});
    drive.key(Qt::Key_A, QStringLiteral("a"));
    drive.click({200, 0});
    drive.key(Qt::Key_A, QStringLiteral("a"));
    drive.click({300, 0});
    EXPECT_EQ(all<PolylineObject>().front()->bulgesAttribute().get(), (std::vector<double>{0.5, 0, 0.5}));
}

TEST_F(PathToolsTest, PolylineDeleteAndUndoWhileDrawing)
{
    PolylineTool tool;
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    drive.click({100, 0});
    drive.click({100, 100});
    EXPECT_TRUE(drive.key(Qt::Key_Delete));
    EXPECT_TRUE(all<PolylineObject>().isEmpty());
    EXPECT_EQ(doc.undoText(), QStringLiteral("Cancel Polyline"));
    doc.undo();
    ASSERT_EQ(all<PolylineObject>().size(), 1);
    EXPECT_EQ(all<PolylineObject>().front()->pointsAttribute().get().size(), 3u);

    drive.click({500, 500});
    drive.click({600, 500});
    ASSERT_NE(tool.currentPolyline(), nullptr);
    doc.undo(); // "Draw Polyline" of the new one
    EXPECT_EQ(tool.currentPolyline(), nullptr);
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
    drive.escape();
    tool.deactivate();
}

TEST_F(PathToolsTest, SplineEndsByDoubleClickAndStartsClosedWithTheDefault)
{
    SplineTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    drive.click({100, 50});
    drive.click({200, 0});
    drive.press({300, 50});
    drive.release({300, 50});
    EXPECT_TRUE(drive.doubleClick({300, 50}));
    ASSERT_EQ(all<SplineObject>().size(), 1);
    EXPECT_EQ(all<SplineObject>().front()->fitPointsAttribute().get().size(), 4u);
    EXPECT_EQ(tool.currentSpline(), nullptr);

    ToolDefaults::instance().setClosed(true);
    drive.click({0, 1000});
    drive.click({100, 1000});
    drive.move({100, 1100});
    ASSERT_EQ(all<SplineObject>().size(), 2);
    EXPECT_TRUE(all<SplineObject>().back()->strokeFill().isClosed.get());
    EXPECT_FALSE(tool.previewPath().isEmpty());
    EXPECT_TRUE(drive.enter());
    EXPECT_EQ(tool.currentSpline(), nullptr);
    ToolDefaults::instance().setClosed(false);
}

TEST_F(PathToolsTest, FreehandPointsAndFittedCurves)
{
    FreehandTool tool;
    ToolDriver drive(tool, &doc);
    drive.press({0, 0});
    drive.move({5, 0}, Qt::LeftButton); // closer than 10: dropped
    drive.move({20, 0}, Qt::LeftButton);
    drive.move({40, 10}, Qt::LeftButton);
    EXPECT_TRUE(tool.isInteractionActive());
    drive.release({45, 10}); // 5 from the last sample: not recorded
    ASSERT_EQ(all<PolylineObject>().size(), 1);
    EXPECT_EQ(all<PolylineObject>().front()->pointsAttribute().get().size(), 3u);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Freehand"));

    tool.setInsertionMode(FreehandTool::FitToCurve);
    drive.press({0, 1000});
    for (int x = 20; x <= 400; x += 20)
        drive.move({double(x), 1000}, Qt::LeftButton);
    drive.release({400, 1000});
    ASSERT_EQ(all<SplineObject>().size(), 1);
    EXPECT_EQ(all<SplineObject>().front()->fitPointsAttribute().get().size(), 2u);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Freehand Spline"));

    const int steps = int(doc.undoTexts().size());
    drive.click({700, 700});
    drive.press({800, 800});
    drive.move({900, 900}, Qt::LeftButton);
    EXPECT_TRUE(drive.press({900, 900}, Qt::RightButton));
    EXPECT_FALSE(drive.release({900, 900}));
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
}

} // namespace
} // namespace Vorn::Testing
