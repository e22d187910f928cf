// Invariants checked here:
// - Linear dimensions turn horizontal or vertical by the offset point (a tie
//   is horizontal); the preview follows the cursor and the readout shows whole
//   millimetres; the third point creates one "Linear Dimension" step; cancel
//   after two points leaves nothing. Aligned and radius dimensions likewise.
// - Points placed through a sheet viewport carry the model object under them
//   into the dimension's ends.
// - The tape measure shows length and bearing, measures model lengths through
//   a 1:50 viewport, restarts on the third click and records no step.
// - Annotations: "Box" at once; "Arrow" waits for its target ("Insert
//   Annotation", then "Set Callout Target"). Scale bars follow the unit system.
//   The title block tool refuses model space and a missing layout window.

#include "tools/DimensionTools.h"
#include "tools/PaperworkTools.h"
#include "tools/TapeMeasureTool.h"
#include "tools/ViewportPicking.h"

#include "scene/data/Annotation.h"
#include "scene/data/CircleObject.h"
#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ScaleBar.h"
#include "scene/data/TitleBlockLayout.h"
#include "scene/data/Viewport.h"

#include "tools/CreationCommands.h"

#include "ToolTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace Vorn::Testing {
namespace {

class PaperworkToolsTest : public ToolDocumentTest
{
protected:
    void TearDown() override { setViewportPickServices({}); }

    // A viewport whose sheet point (x, y) shows the model at 50 (x - 1000, y - 1000).
    Viewport *installViewport()
    {
        auto *viewport = doc.createObject<Viewport>();
        ViewportPickServices services;
        services.sheetToModel = [](const Viewport *, QPointF p) {
            return std::optional<QPointF>(50.0 * (p - QPointF(1000, 1000)));
        };
        services.scaleValue = [](const Viewport *) { return 50.0; };
        setViewportPickServices(services);
        return viewport;
    }

};

TEST_F(PaperworkToolsTest, LinearDimensionTurnsByTheOffsetPoint)
{
    LinearDimensionTool tool;
    ToolDriver drive(tool, &doc);
    EXPECT_EQ(tool.dimensionAngle({0, 0}, {1000, 0}, {500, 300}), 0.0);
    EXPECT_EQ(tool.dimensionAngle({0, 0}, {1000, 0}, {1200, 100}), M_PI / 2);
    EXPECT_EQ(tool.dimensionAngle({0, 0}, {1000, 0}, {800, 300}), 0.0); // |dx| = |dy|
    drive.click({0, 0});
    drive.move({1000, 0});
    EXPECT_EQ(tool.measurementText(), QStringLiteral("100"));
    EXPECT_EQ(tool.readoutPosition(), QPointF(500, 0));
    drive.click({1000, 0});
    drive.move({500, 300});
    EXPECT_EQ(tool.measurementText(), QStringLiteral("100"));
    EXPECT_EQ(tool.readoutPosition(), QPointF(500, 300));
    drive.move({1200, 100});
    EXPECT_EQ(tool.measurementText(), QStringLiteral("0"));
    drive.click({500, 300});
    ASSERT_EQ(all<DimensionLinearObject>().size(), 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Linear Dimension"));
    EXPECT_EQ(all<DimensionLinearObject>().front()->linePointAttribute().get(), glm::dvec3(0, 300, 0));
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);

    const int steps = int(doc.undoTexts().size());
    drive.click({0, 0});
    drive.click({100, 0});
    drive.escape();
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
    EXPECT_TRUE(tool.placedPoints().isEmpty());
}

TEST_F(PaperworkToolsTest, AlignedAndRadiusDimensions)
{
    AlignedDimensionTool aligned;
    ToolDriver a(aligned, &doc);
    a.click({0, 0});
    a.click({300, 400});
    a.move({0, 100});
    EXPECT_EQ(aligned.measurementText(), QStringLiteral("50"));
    a.click({0, 100});
    EXPECT_EQ(all<DimensionAlignedObject>().size(), 1);

    RadiusDimensionTool radius;
    ToolDriver r(radius, &doc);
    r.click({100, 100});
    r.move({600, 100});
    EXPECT_EQ(radius.measurementText(), QStringLiteral("R50"));
    EXPECT_EQ(radius.readoutPosition(), QPointF(600, 100));
    EXPECT_FALSE(radius.previewPathForScale(1.0).isEmpty());
    r.click({600, 100});
    ASSERT_EQ(all<DimensionRadiusObject>().size(), 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Radius Dimension"));
}

TEST_F(PaperworkToolsTest, DimensionsPickedThroughAViewportAttachToTheModel)
{
    Viewport *viewport = installViewport();
    CircleObject *target = drawCircle(&doc, {5000, 0}, 500);
    viewport->setVisibleIndex({target->id()});
    AlignedDimensionTool tool;
    ToolDriver drive(tool, &doc);
    tool.viewportUnderCursor = viewport;
    drive.click({1100, 1000}); // model (5000, 0): on the circle's centre
    tool.viewportUnderCursor = nullptr;
    drive.click({1200, 1000});
    drive.click({1150, 1100});
    ASSERT_EQ(all<DimensionAlignedObject>().size(), 1);
    DimensionAlignedObject *d = all<DimensionAlignedObject>().front();
    EXPECT_EQ(d->endpoint(0).viewport.target(), viewport);
    EXPECT_EQ(d->endpoint(0).sourceObjectId.get(), target->id().toString());
    EXPECT_TRUE(d->endpoint(0).valid.get());
    EXPECT_EQ(d->endpoint(0).sourceCoordinate.get(), glm::dvec3(5000, 0, 0));
    EXPECT_EQ(d->endpoint(1).viewport.target(), nullptr);
}

TEST_F(PaperworkToolsTest, TapeMeasureReadsLengthAndBearing)
{
    TapeMeasureTool tool;
    ToolDriver drive(tool, &doc);
    drive.click({0, 0});
    drive.click({1000, 0});
    EXPECT_EQ(tool.measurementText(), QString::fromUtf8("100 mm   90.0\u00b0"));
    EXPECT_EQ(tool.readoutPosition(), QPointF(1000, 0));
    EXPECT_EQ(tool.measure({0, 0}, {0, -10}), QString::fromUtf8("1 mm   0.0\u00b0"));
    EXPECT_EQ(tool.measure({0, 0}, {0, 10}), QString::fromUtf8("1 mm   180.0\u00b0"));
    EXPECT_EQ(tool.measure({0, 0}, {-10, 0}), QString::fromUtf8("1 mm   270.0\u00b0"));
    drive.click({50, 50});
    EXPECT_EQ(tool.placedPoints().size(), 1);
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(PaperworkToolsTest, TapeMeasureMeasuresTheModelThroughAViewport)
{
    Viewport *viewport = installViewport();
    TapeMeasureTool tool;
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    tool.viewportUnderCursor = viewport;
    drive.click({1100, 1000});
    tool.viewportUnderCursor = nullptr;
    drive.click({1300, 1000}); // 200 sheet units further: 10000 in the model
    EXPECT_EQ(tool.measurementText(), QString::fromUtf8("1000 mm   90.0\u00b0"));
    doc.removeObject(viewport->id());
    EXPECT_TRUE(tool.placedPoints().isEmpty());
    tool.deactivate();
}

TEST_F(PaperworkToolsTest, AnnotationsAndCalloutTargets)
{
    AnnotationTool tool;
    EXPECT_EQ(tool.insertionMode, 1);
    ToolDriver drive(tool, &doc);
    QSignalSpy inserted(&tool, &Tool::objectInserted);
    drive.click({100, 100});
    ASSERT_EQ(all<Annotation>().size(), 1);
    EXPECT_EQ(all<Annotation>().front()->shapeAttribute().get(), 1);
    EXPECT_EQ(inserted.count(), 1);

    tool.setInsertionMode(3);
    drive.click({1000, 1000});
    EXPECT_TRUE(tool.calloutPending());
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Insert Annotation"));
    drive.click({1500, 800});
    EXPECT_EQ(doc.undoText(), QStringLiteral("Set Callout Target"));
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(all<Annotation>().back()->leaderTargetAttribute().get(), glm::dvec3(500, -200, 0));
}

TEST_F(PaperworkToolsTest, ScaleBarsFollowTheUnitSystem)
{
    ScaleBarTool tool;
    ToolDriver drive(tool, &doc);
    {
        ToolUnitScope feet(SceneUnits::Feet);
        drive.click({0, 0});
    }
    {
        ToolUnitScope centimetres(SceneUnits::Centimetres);
        drive.click({0, 1000});
    }
    ASSERT_EQ(all<ScaleBar>().size(), 2);
    EXPECT_EQ(all<ScaleBar>().at(0)->unitFormatAttribute().get(), QStringLiteral("Imperial"));
    EXPECT_EQ(all<ScaleBar>().at(1)->unitFormatAttribute().get(), QStringLiteral("Metric"));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Insert Scale Bar"));
}

TEST_F(PaperworkToolsTest, TitleBlockNeedsASheetAndALayout)
{
    TitleBlockTool tool;
    ToolDriver drive(tool, &doc);
    QSignalSpy errors(&tool, &Tool::errorRaised);
    EXPECT_TRUE(drive.press({0, 0}));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("Title Block: click on a sheet."));

    auto *paper = doc.createObject<PaperProperties>();
    auto *sheet = doc.createObject<GeneralSceneDescription>();
    sheet->paperSetupAttribute().set(paper);
    doc.setActiveContainer(sheet);
    drive.press({0, 0});
    EXPECT_EQ(errors.at(1).at(0).toString(), QStringLiteral("Title Block: pick a layout in the Title Block window."));

    auto *layout = doc.createObject<TitleBlockLayout>();
    tool.layoutProvider = [layout](Document *) { return layout; };
    int assigned = 0;
    TitleBlockTool::setAssigner([&assigned](Document *, PaperProperties *, const QVariantMap &) { ++assigned; });
    drive.press({0, 0});
    EXPECT_EQ(paper->titleBlockLayoutAttribute().target(), layout);
    EXPECT_EQ(assigned, 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Sheet Title Block"));
    TitleBlockTool::setAssigner({});
    EXPECT_FALSE(drive.press({0, 0}, Qt::RightButton));
}

} // namespace
} // namespace Vorn::Testing
