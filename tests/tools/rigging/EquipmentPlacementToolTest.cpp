// Invariants checked here (the base of the equipment tools):
// - Ctrl+wheel turns the placement rotation in 15° steps, Ctrl+Shift+wheel in
//   5° steps, on the step grid, normalised to (-180°, 180°]; a fraction of a
//   notch is a whole step; without Ctrl or without a delta nothing happens.
// - The readout shows the rotation once it is not 0; deactivation resets it.
// - Each click makes one equipment object of the named type, at z 0, facing
//   the rotation, with the type's schema, as one step "Place <type>"; on a sheet
//   it gets no layer, type or department; an unknown type leaves no step.

#include "RiggingToolTestSupport.h"

#include "tools/rigging/EquipmentPlacementTool.h"

#include <QtMath>

namespace Vorn::Testing {
namespace {

class EquipmentPlacementToolTest : public RiggingToolTest
{
protected:
    EquipmentPlacementTool tool{QStringLiteral("House Rigging Point")};
    ToolDriver drive{tool, &doc};
    bool wheel(double steps, Qt::KeyboardModifiers m = Qt::ControlModifier) { return tool.wheelEvent(steps, m, &doc); }
    double degrees() const { return qRadiansToDegrees(tool.placementRotation()); }
};

TEST_F(EquipmentPlacementToolTest, WheelStepsOnTheGrid)
{
    struct Case
    {
        const char *name;
        double startDegrees;
        double steps;
        Qt::KeyboardModifiers modifiers;
        double expected;
    };
    const Qt::KeyboardModifiers fine = Qt::ControlModifier | Qt::ShiftModifier;
    const QList<Case> cases = {
        {"one notch forward", 0, 1, Qt::ControlModifier, 15},
        {"one notch back", 0, -1, Qt::ControlModifier, -15},
        {"fine step", 0, 1, fine, 5},
        {"off grid snaps forward", 10, 1, Qt::ControlModifier, 30},
        {"off grid snaps back", 10, -1, Qt::ControlModifier, 0},
        {"past 180", 180, 1, Qt::ControlModifier, -165},
        {"a fraction is a whole step", 0, 0.3, Qt::ControlModifier, 15},
        {"a fraction back", 0, -0.3, Qt::ControlModifier, -15},
        {"one and a half notches", 0, 1.5, Qt::ControlModifier, 30},
        {"one and a half back", 0, -1.5, Qt::ControlModifier, -30},
        {"to -180 reads 180", -165, -1, Qt::ControlModifier, 180},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tool.setPlacementRotation(qDegreesToRadians(c.startDegrees));
        EXPECT_TRUE(wheel(c.steps, c.modifiers));
        EXPECT_NEAR(degrees(), c.expected, 1e-9);
    }
    EXPECT_EQ(EquipmentPlacementTool::normalizedRotation(-M_PI), M_PI);
    EXPECT_EQ(EquipmentPlacementTool::normalizedRotation(2 * M_PI + 1e-13), 0.0);

    int previews = 0;
    QObject::connect(&tool, &Tool::previewChanged, [&] { ++previews; });
    const double before = tool.placementRotation();
    EXPECT_FALSE(wheel(1, Qt::NoModifier));
    EXPECT_FALSE(wheel(1, Qt::ShiftModifier));
    EXPECT_FALSE(wheel(0));
    EXPECT_FALSE(wheel(std::nan("")));
    EXPECT_EQ(tool.placementRotation(), before);
    EXPECT_EQ(previews, 0);
}

TEST_F(EquipmentPlacementToolTest, ReadoutHintsAndDeactivation)
{
    tool.activate(&doc);
    drive.move({100, 100});
    EXPECT_TRUE(tool.readoutText().isEmpty());
    EXPECT_EQ(tool.promptText(), QStringLiteral("Place House Rigging Point"));
    ASSERT_TRUE(wheel(1));
    EXPECT_EQ(tool.readoutText(), QString(QChar(0x2220)) + QStringLiteral(" 15.0") + QChar(0x00b0));
    tool.setPlacementRotation(qDegreesToRadians(-45.0));
    EXPECT_EQ(tool.readoutText(), QString(QChar(0x2220)) + QStringLiteral(" -45.0") + QChar(0x00b0));
    const InputHints hints = tool.inputHints();
    ASSERT_EQ(hints.size(), 2);
    EXPECT_EQ(hints.first().bindings.size(), 1); // the click alone
    EXPECT_EQ(hints.last().label, QStringLiteral("Rotate 15°"));
    tool.deactivate();
    EXPECT_EQ(tool.placementRotation(), 0.0);
}

TEST_F(EquipmentPlacementToolTest, EachClickPlacesOneObjectAsOneStep)
{
    tool.activate(&doc);
    tool.setPlacementRotation(M_PI / 6.0);
    int inserted = 0;
    QObject::connect(&tool, &Tool::objectInserted, [&](DocumentObject *) { ++inserted; });
    drive.click({1000, -2000});
    drive.click({3000, 0});
    const QList<EquipmentObject *> made = all<EquipmentObject>();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(doc.undoTexts(), QStringList({QStringLiteral("Place House Rigging Point"),
                                            QStringLiteral("Place House Rigging Point")}));
    EquipmentObject *first = made.first();
    EXPECT_EQ(first->locationAttribute().get(), glm::dvec3(1000, -2000, 0));
    EXPECT_NEAR(first->rotationAttribute().get().z, M_PI / 6.0, 1e-12);
    EXPECT_EQ(first->label(), QStringLiteral("House Rigging Point"));
    EXPECT_EQ(first->objectTypeName(), QStringLiteral("House Rigging Point"));
    EXPECT_EQ(first->designLayerLink().target(), layer);
    EXPECT_NE(first->attribute(QStringLiteral("loadCapacity")), nullptr);
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
    doc.undo();
    EXPECT_EQ(all<EquipmentObject>().size(), 1);
}

TEST_F(EquipmentPlacementToolTest, OnASheetUnknownTypeAndNoDocument)
{
    GeneralSceneDescription *sheet = useSheet();
    drive.click({0, 0});
    ASSERT_EQ(all<EquipmentObject>().size(), 1);
    EquipmentObject *onSheet = all<EquipmentObject>().first();
    EXPECT_TRUE(sheet->containsChild(onSheet));
    EXPECT_EQ(onSheet->designLayerLink().target(), nullptr);
    EXPECT_EQ(onSheet->objectTypeLink().target(), nullptr);
    EXPECT_NE(onSheet->attribute(QStringLiteral("loadCapacity")), nullptr);

    EquipmentPlacementTool unknown(QStringLiteral("Warp Core"));
    ToolDriver other(unknown, &doc);
    const int before = steps();
    other.click({0, 0});
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(doc.hasOpenTransaction());
    EXPECT_EQ(unknown.drawingState, DrawingTool::Idle);

    ToolDriver nowhere(tool, nullptr);
    nowhere.click({0, 0});
    EXPECT_EQ(tool.drawingState, DrawingTool::Idle);
    EXPECT_EQ(all<EquipmentObject>().size(), 1);
}

} // namespace
} // namespace Vorn::Testing
