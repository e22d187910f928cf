// Invariants checked here:
// - Each creation command refuses degenerate or non-finite input before
//   anything is recorded, and otherwise creates one object with its geometry
//   relative to a centred "Location", the active layer and the tool defaults
//   where they apply, as one named undo step that undo removes whole.
// - Inside a transaction the caller holds open, the object joins it.
// - Dimension commands write the viewport attachments of both ends (or leave
//   them at their defaults without a viewport) and create the parts.
// - The stage deck command builds the "Stage Deck" equipment in a stage object.

#include "tools/CreationCommands.h"

#include "scene/data/CircleObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/StageObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/ToolDefaults.h"
#include "scene/data/Viewport.h"

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Vorn::Testing {
namespace {

glm::dvec3 creationV(double x, double y)
{
    return {x, y, 0.0};
}

class CreationCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }
    void SetUp() override
    {
        layer = doc.addDesignLayer(QStringLiteral("Plan"));
        doc.setActiveDesignLayer(layer);
        ToolDefaults::instance().setStrokeColor(0xff102030u);
        ToolDefaults::instance().setClosed(true);
    }
    void TearDown() override
    {
        ToolDefaults::instance().setStrokeColor(0xff000000u);
        ToolDefaults::instance().setClosed(false);
    }

    Document doc;
    DesignLayer *layer = nullptr;
};

TEST_F(CreationCommandsTest, LinesAreRefusedForEqualEndsByTheRelativeRule)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(drawLine(&doc, {0, 0}, {1e-13, 0}), nullptr);
    EXPECT_EQ(drawLine(&doc, {1000, 0}, {1000 + 1e-10, 0}), nullptr);
    EXPECT_EQ(drawLine(&doc, {nan, 0}, {10, 0}), nullptr);
    EXPECT_EQ(drawLine(nullptr, {0, 0}, {10, 0}), nullptr);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_NE(drawLine(&doc, {1000, 0}, {1000.001, 0}), nullptr);

    LineObject *line = drawLine(&doc, {0, 0}, {100, 50});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->locationAttribute().get(), creationV(50, 25));
    EXPECT_EQ(line->startPointAttribute().get(), creationV(-50, -25));
    EXPECT_EQ(line->endPointAttribute().get(), creationV(50, 25));
    EXPECT_EQ(line->designLayerLink().target(), layer);
    EXPECT_EQ(quint32(line->strokeFill().strokeColor.get()), 0xff102030u);
    EXPECT_FALSE(line->strokeFill().isClosed.get()); // the closed default is never taken here
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Line"));
    const UniqueId id = line->id();
    doc.undo();
    EXPECT_EQ(doc.findObject(id), nullptr);
}

TEST_F(CreationCommandsTest, ShapesGetCentredGeometry)
{
    EXPECT_EQ(drawRectangle(&doc, {10, 10}, {10, 20}), nullptr);
    RectangleObject *rect = drawRectangle(&doc, {30, 40}, {10, 20});
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->locationAttribute().get(), creationV(20, 30));
    EXPECT_EQ(rect->corner1Attribute().get(), creationV(-10, -10));
    EXPECT_EQ(rect->corner2Attribute().get(), creationV(10, 10));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Rectangle"));

    EXPECT_EQ(drawCircle(&doc, {0, 0}, 0.0), nullptr);
    EXPECT_EQ(drawCircle(&doc, {0, 0}, std::numeric_limits<double>::quiet_NaN()), nullptr);
    CircleObject *circle = drawCircle(&doc, {5, 6}, 7);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->locationAttribute().get(), creationV(5, 6));
    EXPECT_EQ(circle->radiusAttribute().get(), 7.0);

    EXPECT_EQ(drawEllipse(&doc, {0, 0}, 5, 0, 0), nullptr);
    EllipseObject *ellipse = drawEllipse(&doc, {1, 2}, 30, 10, 0.5);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->rotationAttribute().get(), glm::dvec3(0, 0, 0.5));
    EXPECT_EQ(ellipse->semiMajorAttribute().get(), 30.0);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Ellipse"));
}

TEST_F(CreationCommandsTest, PolylinesNeedEnoughDistinctPoints)
{
    EXPECT_EQ(drawPolyline(&doc, {{0, 0}, {10, 0}}, true), nullptr);
    EXPECT_EQ(drawPolyline(&doc, {{3, 3}, {3, 3}, {3, 3}}, false), nullptr);
    PolylineObject *polyline = drawPolyline(&doc, {{0, 0}, {10, 0}, {20, 0}}, false);
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->locationAttribute().get(), creationV(10, 0));
    EXPECT_EQ(polyline->pointsAttribute().get(),
              (std::vector<glm::dvec3>{creationV(-10, 0), creationV(0, 0), creationV(10, 0)}));
    EXPECT_FALSE(polyline->strokeFill().isClosed.get());
    PolylineObject *closed = drawPolyline(&doc, {{0, 0}, {10, 0}, {0, 10}}, true);
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->strokeFill().isClosed.get());
    EXPECT_TRUE(closed->bulgesAttribute().get().empty());
}

TEST_F(CreationCommandsTest, TextTakesTheNormalisedRectangleAndTheStrokeColour)
{
    EXPECT_EQ(drawText(&doc, QRectF(5, 5, 0, 0), QStringLiteral("x")), nullptr);
    TextObject *thin = drawText(&doc, QRectF(5, 5, 0, 30), QStringLiteral("<p>a</p>"));
    ASSERT_NE(thin, nullptr);
    TextObject *text = drawText(&doc, QRectF(100, 50, -40, -20), QStringLiteral("<p>b</p>"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->locationAttribute().get(), creationV(60, 30));
    EXPECT_EQ(text->widthAttribute().get(), 40.0);
    EXPECT_EQ(text->heightAttribute().get(), 20.0);
    EXPECT_EQ(text->richTextAttribute().get(), QStringLiteral("<p>b</p>"));
    EXPECT_EQ(quint32(text->textColorAttribute().get()), 0xff102030u);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Draw Text"));
}

TEST_F(CreationCommandsTest, CommandsJoinATransactionTheCallerHoldsOpen)
{
    doc.openTransaction(QStringLiteral("Script"));
    LineObject *line = drawLine(&doc, {0, 0}, {10, 0});
    CircleObject *circle = drawCircle(&doc, {0, 0}, 5);
    ASSERT_TRUE(line && circle);
    const UniqueId lineId = line->id();
    EXPECT_TRUE(doc.hasOpenTransaction());
    doc.commitTransaction();
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Script")});
    doc.undo();
    EXPECT_EQ(doc.findObject(lineId), nullptr);
}

TEST_F(CreationCommandsTest, DimensionsCarryTheirAttachments)
{
    auto *viewport = doc.createObject<Viewport>();
    DimensionAttachment picked;
    picked.viewport = viewport;
    picked.objectId = UniqueId::create();
    picked.featureId = QStringLiteral("edge-3");
    picked.modelPoint = QPointF(1200, -300);
    picked.hit = true;

    DimensionLinearObject *linear =
        insertLinearDimension(&doc, {0, 0}, {1000, 0}, {500, 300}, 0.0, picked, DimensionAttachment());
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Linear Dimension"));
    EXPECT_EQ(linear->locationAttribute().get(), creationV(500, 0));
    EXPECT_EQ(linear->point1Attribute().get(), creationV(-500, 0));
    EXPECT_EQ(linear->linePointAttribute().get(), creationV(0, 300));
    EXPECT_EQ(linear->endpoint(0).viewport.target(), viewport);
    EXPECT_EQ(linear->endpoint(0).sourceObjectId.get(), picked.objectId.toString());
    EXPECT_EQ(linear->endpoint(0).featureId.get(), QStringLiteral("edge-3"));
    EXPECT_EQ(linear->endpoint(0).sourceCoordinate.get(), creationV(1200, -300));
    EXPECT_TRUE(linear->endpoint(0).valid.get());
    EXPECT_EQ(linear->endpoint(1).viewport.target(), nullptr);
    EXPECT_EQ(linear->endpoint(1).sourceObjectId.get(), QString());
    EXPECT_NE(linear->labelObject(), nullptr);

    DimensionAlignedObject *aligned =
        insertAlignedDimension(&doc, {0, 0}, {300, 400}, {0, 100}, DimensionAttachment(), DimensionAttachment());
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Aligned Dimension"));

    DimensionRadiusObject *radius =
        insertRadiusDimension(&doc, {100, 100}, {150, 100}, DimensionAttachment(), DimensionAttachment());
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->locationAttribute().get(), creationV(100, 100));
    EXPECT_EQ(radius->arcPointAttribute().get(), creationV(50, 0));
    EXPECT_EQ(doc.undoText(), QStringLiteral("Radius Dimension"));
    const UniqueId id = radius->id();
    doc.undo();
    EXPECT_EQ(doc.findObject(id), nullptr);
}

TEST_F(CreationCommandsTest, StageDecksAreEquipmentInAStageObject)
{
    StageDeckParameters parameters;
    parameters.width = 20000;
    parameters.depth = 10000;
    parameters.height = 6000;
    parameters.deckShape = QStringLiteral("Rectangular");
    parameters.rotation = 0.25;
    StageObject *stage = placeStageDeck(&doc, parameters, {5000, 2000});
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place Stage Deck"));
    EXPECT_EQ(stage->locationAttribute().get(), creationV(5000, 2000));
    EXPECT_EQ(stage->rotationAttribute().get(), glm::dvec3(0, 0, 0.25));
    EquipmentObject *deck = stage->planEquipment();
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->label(), QStringLiteral("Stage Deck"));
    EXPECT_EQ(deck->numberParameter(QStringLiteral("width"), 0), 20000.0);
    EXPECT_EQ(deck->representation2DAttribute().get(), 3);
    EXPECT_TRUE(deck->strokeFill().isClosed.get());
    EXPECT_TRUE(deck->strokeFill().useClassFillColor.get());
    EXPECT_EQ(placeStageDeck(nullptr, parameters, {}), nullptr);

    EXPECT_TRUE(lightingDevicesIn(&doc).isEmpty());
    auto *device = doc.createObject<LightingDevice>();
    EXPECT_EQ(lightingDevicesIn(&doc), QList<QObject *>{device});
}

} // namespace
} // namespace Vorn::Testing
