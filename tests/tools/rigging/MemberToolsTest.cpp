// Invariants checked here (the linear member, truss and lighting pipe tools):
// - A first point near a truss rig starts the member on the rig's free end
//   nearest to the cursor, even on another piece; the new end 0 is joined
//   there. Pipes are chord targets, never end targets.
// - Ends closer than 500 make nothing; the member stands at the "elevation"
//   option, turned along the points, with "length" and "isGeneric"; "Insert
//   Connections" clamps crossings inside the member's own step.
// - The duplicate preview snaps onto truss ends, goes back to its own height
//   and turn elsewhere, is placed as one "Duplicate" step or thrown away with
//   no step at all; deleting a snapped member drops the snap at once.
// - The truss tool's Library mode asks for the picker, places profile pieces
//   that continue rigs at the end's height, and its Straight mode draws square
//   300 mm members whatever the profile; the picker reminder follows the mode.
// - The pipe tool's diameter reaches the member and the preview band.

#include "RiggingToolTestSupport.h"

#include "ops/RigHanging.h"
#include "scene/data/Connection.h"

#include "tools/rigging/LightingPipeTool.h"
#include "tools/rigging/TrussTool.h"

#include <QSignalSpy>

namespace Vorn::Testing {
namespace {

class MemberToolsTest : public RiggingToolTest
{
protected:
    // Three 20 m truss pieces joined end to end along x at 5 m: -10 m to 50 m.
    void buildRig()
    {
        a = member({0, 0, 5000}, 0.0, 20000);
        b = member({20000, 0, 5000}, 0.0, 20000);
        c = member({40000, 0, 5000}, 0.0, 20000);
        ASSERT_TRUE(a && b && c);
        doc.openTransaction(QStringLiteral("Join"));
        RigMemberObject::connectEnds(a, 1, b, 0);
        RigMemberObject::connectEnds(b, 1, c, 0);
        doc.commitTransaction();
    }
    RigMemberObject *newest() const
    {
        const QList<RigMemberObject *> members = all<RigMemberObject>();
        return members.isEmpty() ? nullptr : members.last();
    }
    static QList<QPointF> pathPoints(const QPainterPath &path)
    {
        QList<QPointF> out;
        for (int i = 0; i < path.elementCount(); ++i)
            out.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
        return out;
    }

    RigMemberObject *a = nullptr;
    RigMemberObject *b = nullptr;
    RigMemberObject *c = nullptr;
};

TEST_F(MemberToolsTest, MembersStartOnRigEndsAndStandAtTheElevation)
{
    buildRig();
    TrussTool tool;
    tool.setInsertionMode(1);
    tool.setNumericOption(QStringLiteral("elevation"), 2500.0);
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    QSignalSpy inserted(&tool, &Tool::objectInserted);
    const int before = steps();

    // Beside the middle piece, clear of its chords: A's free start is nearest.
    drive.move({11000, 4000});
    ASSERT_TRUE(tool.endSnap());
    EXPECT_EQ(tool.endSnap()->memberId, a->id());
    drive.click({11000, 4000});
    EXPECT_EQ(tool.startTarget().memberId, a->id());
    EXPECT_EQ(tool.drawingState, DrawingTool::Placing);
    EXPECT_EQ(tool.anchorPoint, QPointF(-10000, 0));
    drive.move({-10000, -20000});
    drive.click({-10000, -20000});
    ASSERT_EQ(inserted.count(), 1);
    RigMemberObject *made = newest();
    ASSERT_TRUE(made && made != c);
    EXPECT_EQ(doc.undoTexts().size(), before + 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place Straight Truss"));
    EXPECT_EQ(made->connectedMember(0), a);
    EXPECT_EQ(a->connectedMember(0), made);
    EXPECT_EQ(made->locationAttribute().get(), glm::dvec3(-10000, -10000, 2500));
    EXPECT_NEAR(made->rotationAttribute().get().z, -M_PI / 2.0, 1e-12);
    EXPECT_NEAR(made->length(), 20000, 1e-9);
    EXPECT_TRUE(made->equipment()->boolParameter(QStringLiteral("isGeneric"), false));
    EXPECT_EQ(made->crossSection(), CrossSectionShape::Square);
    EXPECT_NEAR(made->width(), 3000, 1e-9);
    EXPECT_EQ(made->equipment()->designLayerLink().target(), layer);
    doc.undo();
    EXPECT_TRUE(a->isEndFree(0));
}

TEST_F(MemberToolsTest, ShortMembersPipesAndConnections)
{
    buildRig();
    LightingPipeTool pipeTool;
    pipeTool.activate(&doc);
    ToolDriver drive(pipeTool, &doc);
    const int before = steps();
    drive.click({0, -20000});
    drive.move({499.9, -20000});
    drive.click({499.9, -20000});
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(pipeTool.drawingState, DrawingTool::Idle);
    drive.click({0, -20000});
    drive.click({500, -20000});
    ASSERT_EQ(steps(), before + 1);
    RigMemberObject *pipe = newest();
    EXPECT_EQ(doc.undoText(), QStringLiteral("Place Lighting Position (Pipe)"));
    EXPECT_EQ(pipe->memberKind(), RigMemberKind::Pipe);
    EXPECT_NEAR(pipe->length(), 500, 1e-9);
    EXPECT_NEAR(pipe->equipment()->numberParameter(QStringLiteral("diameter"), 0), 483, 1e-9);

    // A pipe is a chord target but never an end target.
    drive.move({0, -20300});
    EXPECT_FALSE(pipeTool.endSnap());
    EXPECT_TRUE(pipeTool.chordSnapState());
    drive.move({0, -40000});

    // Diameter option: 0 falls back to 483, 510 reaches the band and the pipe.
    pipeTool.setNumericOption(QStringLiteral("diameter"), 0.0);
    EXPECT_EQ(pipeTool.halfWidth(), 241.5);
    pipeTool.setNumericOption(QStringLiteral("diameter"), 510.0);
    EXPECT_EQ(pipeTool.halfWidth(), 255.0);
    drive.click({0, -40000});
    drive.move({4000, -40000});
    EXPECT_EQ(pipeTool.previewPath().boundingRect().height(), 510.0);
    // A horizontal pipe reads as lying at no angle.
    EXPECT_TRUE(pipeTool.measurementText().endsWith(QString::fromUtf8("\u2220 0.0\u00b0")))
        << pipeTool.measurementText().toStdString();
    pipeTool.setBoolOption(QStringLiteral("insertConnections"), true);
    drive.click({4000, -40000});
    EXPECT_NEAR(newest()->equipment()->numberParameter(QStringLiteral("diameter"), 0), 510, 1e-9);

    // A truss across A with "Insert Connections": the clamp is in its step.
    TrussTool trussTool;
    trussTool.setInsertionMode(1);
    trussTool.setNumericOption(QStringLiteral("elevation"), 5000.0);
    trussTool.setBoolOption(QStringLiteral("insertConnections"), true);
    ToolDriver truss(trussTool, &doc);
    const int connections = int(all<Connection>().size());
    const int pipeSteps = steps();
    truss.move({0, -9000});
    truss.click({0, -9000});
    truss.move({0, 9000});
    truss.click({0, 9000});
    ASSERT_EQ(steps(), pipeSteps + 1);
    EXPECT_EQ(int(all<Connection>().size()), connections + 1);
    doc.undo();
    EXPECT_EQ(int(all<Connection>().size()), connections);
}

TEST_F(MemberToolsTest, DuplicatePreviewSnapsPlacesOrThrowsAway)
{
    buildRig();
    TrussTool tool;
    tool.setInsertionMode(1);
    const auto makeCopy = [&](QList<UniqueId> *ids) {
        QMetaObject::Connection watch =
            QObject::connect(&doc, &Document::objectAdded, [ids](DocumentObject *o) { ids->append(o->id()); });
        doc.openTransaction(QStringLiteral("Duplicate Preview"));
        auto *copy = qobject_cast<RigMemberObject *>(c->clone(&doc));
        doc.dropOpenTransaction();
        QObject::disconnect(watch);
        return copy;
    };
    const int before = steps();
    const int objects = int(doc.objects().size());
    tool.payloadMode = true;
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    QSignalSpy finished(&tool, &LinearMemberPlacementTool::payloadFinished);

    QList<UniqueId> ids;
    RigMemberObject *copy = makeCopy(&ids);
    ASSERT_TRUE(copy);
    tool.setPayload(copy, ids, &doc);
    drive.move({-12000, 3000}); // beside A's free start
    EXPECT_EQ(copy->locationAttribute().get(), glm::dvec3(-20000, 0, 5000));
    EXPECT_NEAR(std::abs(copy->rotationAttribute().get().z), M_PI, 1e-12);
    drive.move({0, -30000}); // away: its own height and turn at the cursor
    EXPECT_EQ(copy->locationAttribute().get(), glm::dvec3(0, -30000, 5000));
    EXPECT_EQ(copy->rotationAttribute().get().z, 0.0);
    EXPECT_TRUE(drive.press({0, -30000}, Qt::RightButton));
    EXPECT_EQ(int(doc.objects().size()), objects);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(finished.count(), 1);

    ids.clear();
    copy = makeCopy(&ids);
    tool.setPayload(copy, ids, &doc);
    drive.move({-12000, 3000});
    EXPECT_TRUE(drive.press({-12000, 3000}));
    EXPECT_EQ(finished.count(), 2);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Duplicate"));
    EXPECT_EQ(a->connectedMember(0), copy);
    const UniqueId copyId = copy->id();
    doc.undo();
    EXPECT_EQ(doc.findObject(copyId), nullptr);
    EXPECT_EQ(int(doc.objects().size()), objects);
    EXPECT_TRUE(a->isEndFree(0));
    doc.redo();
    EXPECT_NE(doc.findObject(copyId), nullptr);

    // Without a payload member a left click does nothing.
    EXPECT_TRUE(drive.press({0, 0}));
    EXPECT_EQ(steps(), before + 1);
    tool.deactivate();
    EXPECT_FALSE(tool.payloadMode);
}

TEST_F(MemberToolsTest, DeletingTheSnappedMemberDropsTheSnap)
{
    buildRig();
    TrussTool tool;
    tool.setInsertionMode(1);
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    drive.move({-11000, 4000});
    ASSERT_TRUE(tool.endSnap());
    QSignalSpy preview(&tool, &Tool::previewChanged);
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(a->id());
    doc.commitTransaction();
    EXPECT_FALSE(tool.endSnap());
    EXPECT_GE(preview.count(), 1);
}

TEST_F(MemberToolsTest, TrussLibraryModePlacesProfilePieces)
{
    buildRig();
    TrussTool tool;
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    QSignalSpy picker(&tool, &TrussTool::trussPickerRequested);
    EXPECT_TRUE(tool.pickerReminderActive());
    EXPECT_TRUE(drive.press({0, -30000}));
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(all<RigMemberObject>().size(), 3);
    EXPECT_FALSE(drive.press({0, -30000}, Qt::RightButton));

    TrussProfile profile;
    profile.name = QStringLiteral("Tri 29");
    profile.shape = CrossSectionShape::Triangular;
    profile.width = 2900;
    profile.height = 2500;
    profile.length = 25000;
    tool.setProfile(QStringLiteral("lib"), QStringLiteral("tri29"), profile);
    EXPECT_FALSE(tool.pickerReminderActive());
    EXPECT_EQ(tool.numericOption(QStringLiteral("length")), 25000.0);
    tool.setNumericOption(QStringLiteral("length"), 0.0);
    tool.setPlacementRotation(M_PI / 2.0);

    // Away from the rig: centred on the click, turned, at elevation 0.
    drive.move({0, -30000});
    EXPECT_FALSE(tool.hoveredEnd());
    EXPECT_NEAR(tool.previewPath().boundingRect().height(), 25000, 1e-6);
    drive.click({0, -30000});
    RigMemberObject *piece = newest();
    EXPECT_EQ(doc.undoText(), QStringLiteral("Insert Truss"));
    EXPECT_EQ(piece->label(), QStringLiteral("Tri 29"));
    EXPECT_EQ(piece->locationAttribute().get(), glm::dvec3(0, -30000, 0));
    EXPECT_NEAR(piece->rotationAttribute().get().z, M_PI / 2.0, 1e-12);
    EXPECT_NEAR(piece->length(), 25000, 1e-9);
    EXPECT_EQ(piece->crossSection(), CrossSectionShape::Triangular);

    // Near the rig: continues C's free end at its height, joined to it.
    drive.move({52000, 2000});
    ASSERT_TRUE(tool.hoveredEnd());
    EXPECT_EQ(tool.hoveredEnd()->memberId, c->id());
    drive.click({52000, 2000});
    piece = newest();
    EXPECT_EQ(piece->locationAttribute().get(), glm::dvec3(62500, 0, 5000));
    EXPECT_EQ(piece->connectedMember(0), c);
    // The hovered end is searched again: now the new piece's free end.
    ASSERT_TRUE(tool.hoveredEnd());
    EXPECT_EQ(tool.hoveredEnd()->memberId, piece->id());

    // The snap diamond is 8 pixels at any zoom (800 units without a scale).
    const QPointF p(75000, 0);
    tool.viewScale = 2.0;
    EXPECT_TRUE(pathPoints(tool.previewPath()).contains(p + QPointF(0, -4)));
    tool.viewScale = 0.0;
    EXPECT_TRUE(pathPoints(tool.previewPath()).contains(p + QPointF(0, -800)));

    // Deleting the hovered member: the preview falls back to the outline.
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(piece->id());
    doc.commitTransaction();
    EXPECT_FALSE(tool.hoveredEnd());
}

TEST_F(MemberToolsTest, TrussStraightModeAndPickerReminder)
{
    TrussTool tool;
    tool.activate(&doc);
    ToolDriver drive(tool, &doc);
    QSignalSpy picker(&tool, &TrussTool::trussPickerRequested);
    EXPECT_TRUE(tool.pickerReminderActive());
    tool.setInsertionMode(1);
    EXPECT_FALSE(tool.pickerReminderActive());
    EXPECT_EQ(picker.count(), 0);
    EXPECT_FALSE(drive.key(Qt::Key_Tab));
    EXPECT_EQ(picker.count(), 0);
    tool.setInsertionMode(0);
    EXPECT_EQ(picker.count(), 1);
    EXPECT_TRUE(tool.pickerReminderActive());
    EXPECT_TRUE(drive.key(Qt::Key_Tab));
    EXPECT_EQ(picker.count(), 2);

    TrussProfile round;
    round.shape = CrossSectionShape::Circular;
    round.width = 5000;
    tool.setProfile(round);
    tool.setInsertionMode(1);
    drive.click({0, 0});
    drive.click({10000, 0});
    RigMemberObject *made = newest();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->crossSection(), CrossSectionShape::Square);
    EXPECT_NEAR(made->width(), 3000, 1e-9);
    EXPECT_NEAR(made->height(), 3000, 1e-9);
    EXPECT_NEAR(made->chordDiameter(), 500, 1e-9);
    EXPECT_FALSE(tool.canRotate());
    tool.deactivate();
    EXPECT_FALSE(tool.pickerReminderActive());
}

} // namespace
} // namespace Vorn::Testing
