// The equipment, rigging and staging tools driven in the canvas as a person
// drives them: the canvas in a real window under the X server, synthesized
// moves, clicks, Ctrl+wheel turns and keys, and the objects and links each
// placement makes checked in the document, one undo step per placement (and on
// a grab at chosen pixels). The view shows 50 scene units (5 mm) per pixel,
// the origin in the middle: the window spans 32 x 24 m.

#include "CanvasWindowFixture.h"
#include "DocumentTestSupport.h"

#include "ops/RigHanging.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Connection.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SoftGoodsObject.h"
#include "scene/data/SpeakerArrayObject.h"
#include "scene/data/SpeakerObject.h"
#include "scene/data/StageObject.h"

#include "tools/CreationCommands.h"
#include "tools/ToolSet.h"
#include "tools/rigging/DataTagsTool.h"
#include "tools/rigging/DataTagsToolNotifier.h"
#include "tools/rigging/HoistTool.h"
#include "tools/rigging/LightingDeviceTool.h"
#include "tools/rigging/LightingPipeTool.h"
#include "tools/rigging/PlaceActorTool.h"
#include "tools/rigging/PlaceholderToolEntries.h"
#include "tools/rigging/RescaleTool.h"
#include "tools/rigging/SoftGoodsTool.h"
#include "tools/rigging/SpeakerArrayTool.h"
#include "tools/rigging/StageDeckTool.h"
#include "tools/rigging/StagePlugTool.h"
#include "tools/rigging/TrussTool.h"

#include <QSignalSpy>

namespace {

using namespace Vorn;

class CanvasWindowRiggingTools : public Vorn::CanvasWindowTesting::CanvasToolWindowFixture
{
protected:
    void SetUp() override
    {
        CanvasToolWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        view->setView(QPointF(0, 0), 0.02, 0.0);
        ASSERT_TRUE(shown());
    }
    void hover(const QPointF &world) { QTest::mouseMove(window, pixel(world)); }
    // Moves there first, as a hand does, then clicks.
    void clickAt(const QPointF &world)
    {
        hover(world);
        click(world);
    }
    void rightClick(const QPointF &world) { QTest::mouseClick(window, Qt::RightButton, {}, pixel(world)); }
    void ctrlWheel(const QPointF &world, int angle)
    {
        const QPoint at = pixel(world);
        QWindowSystemInterface::handleWheelEvent(window, at, window->mapToGlobal(at), QPoint(), QPoint(0, angle),
                                                 Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    template <typename T>
    QList<T *> all() const
    {
        return Vorn::Testing::objectsOf<T>(document);
    }
    int steps() const { return int(document.undoTexts().size()); }
    // Whether anything but the background shows within 2 pixels of the point.
    bool drawnNear(const QImage &shot, const QPointF &world) const
    {
        const QPoint c = pixel(world);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (!isBackground(shot.pixelColor(c + QPoint(dx, dy))))
                    return true;
            }
        }
        return false;
    }
    RigMemberObject *member(const glm::dvec3 &centre, double length, const QString &type)
    {
        document.openTransaction(QStringLiteral("Add Member"));
        ObjectType *t = ensureObjectType(&document, type);
        auto *equipment = document.createObject<EquipmentObject>(nullptr, t);
        applyTypeSchema(equipment, t);
        equipment->setNumberParameter(QStringLiteral("length"), length);
        RigMemberObject *m = RigMemberObject::createStraightTruss(&document, equipment, centre, 0.0);
        document.commitTransaction();
        return m;
    }
};

TEST_F(CanvasWindowRiggingTools, TrussAndPipeMembersAreDrawnAndJoined)
{
    TrussTool truss;
    truss.setInsertionMode(1);
    use(truss);
    clickAt(QPointF(-10000, 0));
    clickAt(QPointF(10000, 0));
    ASSERT_EQ(all<RigMemberObject>().size(), 1);
    RigMemberObject *first = all<RigMemberObject>().first();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Straight Truss"));
    EXPECT_NEAR(first->length(), 20000, 1e-6);
    EXPECT_EQ(first->memberKind(), RigMemberKind::Truss);
    EXPECT_EQ(selection(), QList<UniqueId>{first->id()}) << "the new member is selected";

    // A click beside the free end starts the next member on it.
    clickAt(QPointF(12000, 4500));
    clickAt(QPointF(10000, -9000));
    ASSERT_EQ(all<RigMemberObject>().size(), 2);
    RigMemberObject *second = all<RigMemberObject>().last();
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(second->connectedMember(0), first);
    EXPECT_EQ(first->connectedMember(1), second);
    EXPECT_NEAR(second->length(), 9000, 1e-6);

    // The same point twice makes nothing.
    clickAt(QPointF(-5000, -9000));
    click(QPointF(-5000, -9000));
    EXPECT_EQ(steps(), 2);

    LightingPipeTool pipe;
    use(pipe);
    clickAt(QPointF(-10000, 8000));
    clickAt(QPointF(10000, 8000));
    ASSERT_EQ(all<RigMemberObject>().size(), 3);
    RigMemberObject *barrel = all<RigMemberObject>().last();
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Lighting Position (Pipe)"));
    EXPECT_EQ(barrel->memberKind(), RigMemberKind::Pipe);
    EXPECT_NEAR(barrel->equipment()->numberParameter(QStringLiteral("diameter"), 0), 483, 1e-9);
    view->setActiveTool(nullptr);
    QTest::mouseMove(window, QPoint(5, 5));
    const QImage shot = grab();
    // Seen from above a top chord shows its outline: the tube's outer edge.
    const ChordTube chord = first->chordTubes(1).front();
    const double middleY = first->centreLine().front().y;
    const double outerY = chord.start.y + (chord.start.y >= middleY ? chord.radius : -chord.radius);
    EXPECT_TRUE(drawnNear(shot, QPointF(0, outerY))) << "the truss's chords are drawn";
    EXPECT_FALSE(drawnNear(shot, QPointF(0, 4500)));
    document.undo();
    EXPECT_EQ(all<RigMemberObject>().size(), 2);
}

TEST_F(CanvasWindowRiggingTools, TrussPiecesFromTheLibraryContinueTheRig)
{
    member({0, 0, 5000}, 20000, QStringLiteral("Straight Truss"));
    TrussTool tool;
    use(tool);
    QSignalSpy picker(&tool, &TrussTool::trussPickerRequested);
    clickAt(QPointF(0, -9000));
    EXPECT_EQ(picker.count(), 1) << "no profile: the picker is asked for";
    EXPECT_EQ(steps(), 1);
    TrussProfile profile;
    profile.name = QStringLiteral("Box 30");
    profile.length = 5000;
    tool.setProfile(profile);
    clickAt(QPointF(12000, 2000));
    ASSERT_EQ(steps(), 2);
    EXPECT_EQ(document.undoText(), QStringLiteral("Insert Truss"));
    RigMemberObject *piece = all<RigMemberObject>().last();
    EXPECT_EQ(piece->locationAttribute().get(), glm::dvec3(12500, 0, 5000));
    EXPECT_EQ(piece->connectedMember(0), all<RigMemberObject>().first());
    EXPECT_EQ(piece->label(), QStringLiteral("Box 30"));
}

TEST_F(CanvasWindowRiggingTools, HoistsTurnWithTheWheelAndHangOnTopChords)
{
    RigMemberObject *truss = member({0, 0, 2000}, 20000, QStringLiteral("Straight Truss"));
    HoistTool tool;
    use(tool);
    hover(QPointF(0, -9000));
    ctrlWheel(QPointF(0, -9000), 120);
    EXPECT_NEAR(tool.placementRotation(), M_PI / 12.0, 1e-12);
    EXPECT_EQ(view->camera.zoom, 0.02) << "the turn did not zoom";
    clickAt(QPointF(0, -9000));
    ASSERT_EQ(all<HoistObject>().size(), 1);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Hoist"));
    HoistObject *free = all<HoistObject>().first();
    EXPECT_EQ(free->locationAttribute().get(), glm::dvec3(0, -9000, 10000));
    EXPECT_NEAR(free->rotationAttribute().get().z, M_PI / 12.0, 1e-12);
    EXPECT_EQ(free->hangingConnection(), nullptr);

    const double chordY = truss->chordTubes(1).front().start.y;
    hover(QPointF(3000, chordY + 200));
    ASSERT_TRUE(tool.chordSnapState());
    const glm::dvec3 chord = tool.chordSnapState()->worldPoint;
    const QImage shot = grab();
    EXPECT_TRUE(drawnNear(shot, QPointF(chord.x, chord.y))) << "the snap marker";
    click(QPointF(3000, chordY + 200));
    ASSERT_EQ(all<HoistObject>().size(), 2);
    EXPECT_EQ(steps(), 3);
    HoistObject *hung = all<HoistObject>().last();
    EXPECT_NEAR(hung->locationAttribute().get().x, chord.x, 1e-6);
    EXPECT_NEAR(hung->locationAttribute().get().y, chord.y, 1e-6);
    EXPECT_NEAR(hung->chainDrop(), 10000 - chord.z, 1e-6);
    ASSERT_NE(hung->hangingConnection(), nullptr);
    EXPECT_EQ(hung->hangingConnection()->toObjectAttribute().target(), truss);
}

TEST_F(CanvasWindowRiggingTools, SoftGoodsHangFromAPipe)
{
    RigMemberObject *pipe = member({0, 4000, 50000}, 20000, QStringLiteral("Lighting Position (Pipe)"));
    SoftGoodsTool tool;
    use(tool);
    clickAt(QPointF(-6000, 4200));
    clickAt(QPointF(6000, -6000));
    ASSERT_EQ(all<SoftGoodsObject>().size(), 1);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Soft Goods"));
    SoftGoodsObject *run = all<SoftGoodsObject>().first();
    ASSERT_NE(run->hangingConnection(0), nullptr);
    EXPECT_EQ(run->hangingConnection(0)->toObjectAttribute().target(), pipe);
    EXPECT_EQ(run->hangingConnection(1), nullptr);
    const QList<QPointF> ends = run->pipeEnds();
    ASSERT_EQ(ends.size(), 2);
    EXPECT_NEAR(ends[0].x(), -6000, 1e-6);
    EXPECT_NEAR(ends[0].y(), 4000, 1e-6);
    document.undo();
    EXPECT_TRUE(all<SoftGoodsObject>().isEmpty());
    EXPECT_TRUE(all<Connection>().isEmpty());
}

TEST_F(CanvasWindowRiggingTools, SpeakersAndArraysFromChosenProfiles)
{
    SpeakerTool speaker;
    use(speaker);
    QSignalSpy picker(&speaker, &SpeakerTool::speakerPickerRequested);
    clickAt(QPointF(0, 0));
    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(steps(), 0);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(picker.count(), 2);
    SpeakerProfile cabinet;
    cabinet.name = QStringLiteral("K2");
    cabinet.width = 4000;
    cabinet.depth = 3000;
    speaker.setProfile(cabinet);
    clickAt(QPointF(-8000, 0));
    ASSERT_EQ(all<SpeakerObject>().size(), 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Speaker"));
    EXPECT_EQ(all<SpeakerObject>().first()->locationAttribute().get(), glm::dvec3(-8000, 0, 0));

    SpeakerArrayTool array;
    array.setProfile(cabinet);
    array.setNumericOption(QStringLiteral("count"), 6);
    use(array);
    clickAt(QPointF(8000, 0));
    ASSERT_EQ(all<SpeakerArrayObject>().size(), 1);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Speaker Array"));
    EXPECT_EQ(all<SpeakerArrayObject>().first()->locationAttribute().get(), glm::dvec3(8000, 0, 80000));
}

TEST_F(CanvasWindowRiggingTools, StageDecksSnapToTheirNeighbours)
{
    StageDeckParameters parameters{20000, 10000, 6000, QStringLiteral("Rectangular"), QString(), 0.0};
    ASSERT_TRUE(placeStageDeck(&document, parameters, QPointF(-4000, 0)));
    StageDeckTool tool;
    tool.setNumericOption(QStringLiteral("width"), 6000);
    view->snapSettings.enabled = true; // the deck snap is part of snapping
    use(tool);
    clickAt(QPointF(8500, 800));
    ASSERT_EQ(all<StageObject>().size(), 2);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Stage Deck"));
    EXPECT_EQ(all<StageObject>().last()->locationAttribute().get(), glm::dvec3(9000, 0, 0)) << "flush, ends lined up";
    view->setActiveTool(nullptr);
    QTest::mouseMove(window, QPoint(5, 5));
    const QImage shot = grab();
    EXPECT_TRUE(drawnNear(shot, QPointF(12000, 0))) << "the new deck's far edge is drawn";
    EXPECT_FALSE(drawnNear(shot, QPointF(14000, 0)));
}

TEST_F(CanvasWindowRiggingTools, AHoveredRectangleBecomesAStage)
{
    RectangleObject *shape = rectangle(QRectF(-5000, -3000, 10000, 6000), qRgb(220, 30, 30));
    StagePlugTool tool;
    use(tool);
    QSignalSpy errors(&tool, &Tool::errorRaised);
    clickAt(QPointF(12000, 9000));
    EXPECT_EQ(errors.count(), 1) << "nothing under the cursor";
    const UniqueId shapeId = shape->id();
    hover(QPointF(1000, 1000));
    EXPECT_EQ(tool.targetId(), shapeId);
    click(QPointF(1000, 1000));
    ASSERT_EQ(all<StageObject>().size(), 1);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(document.undoText(), QStringLiteral("Create Stage"));
    EXPECT_EQ(document.findObject(shapeId), nullptr);
    StageObject *stage = all<StageObject>().first();
    EXPECT_NEAR(stage->locationAttribute().get().x, 0, 1e-6);
    EXPECT_NEAR(stage->locationAttribute().get().y, 0, 1e-6);
    document.undo();
    EXPECT_NE(document.findObject(shapeId), nullptr);
    EXPECT_TRUE(all<StageObject>().isEmpty());
}

TEST_F(CanvasWindowRiggingTools, ActorsAndDataTagsByClicks)
{
    document.openTransaction(QStringLiteral("Assets"));
    auto *definition = document.createObject<Asset>();
    auto *style = document.createObject<Asset>();
    style->isDataTagStyleAttribute().set(true);
    style->dataTagStyleFormatAttribute().set(1);
    document.commitTransaction();
    PlaceActorTool actors;
    actors.setAsset(definition);
    use(actors);
    clickAt(QPointF(-6000, 5000));
    clickAt(QPointF(6000, 5000));
    ASSERT_EQ(all<Actor>().size(), 2);
    EXPECT_EQ(steps(), 3);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Actor"));
    EXPECT_EQ(all<Actor>().last()->locationAttribute().get(), glm::dvec3(6000, 5000, 0));
    EXPECT_EQ(all<Actor>().last()->assetDefLink().target(), definition);

    RectangleObject *target = rectangle(QRectF(-2000, -6000, 4000, 3000), qRgb(220, 30, 30));
    DataTagsToolNotifier::setActiveStyleId(style->id());
    DataTagsTool tags;
    use(tags);
    const int before = steps();
    clickAt(QPointF(0, -4500));
    EXPECT_TRUE(tags.waitingForSecondClick());
    EXPECT_EQ(tags.pickedTargetId(), target->id());
    clickAt(QPointF(6000, -9000));
    ASSERT_EQ(all<DataTagInstance>().size(), 1);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Data Tag"));
    EXPECT_EQ(all<DataTagInstance>().first()->targetObjectLink().target(), target);
    DataTagsToolNotifier::setActiveStyleId(UniqueId());
    QSignalSpy errors(&tags, &Tool::errorRaised);
    clickAt(QPointF(0, -4500));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().first().toString(), QStringLiteral("Choose a Data Tag Style first."));
}

// LightingDeviceHost: the main window's side of the fixture tool, as small as
// the test needs: a rectangle ghost made outside the undo history, adopted as
// one "Place Fixture" step and hung on the snapped chord.
class LightingDeviceHost : public QObject
{
public:
    LightingDeviceHost(LightingDeviceTool &tool, Document &document)
    {
        connect(&tool, &LightingDeviceTool::ghostRequested, this, [&tool, &document] {
            document.openTransaction(QStringLiteral("Fixture Preview"));
            auto *ghost = document.createObject<RectangleObject>();
            ghost->corner1Attribute().set(-300, -300, 0);
            ghost->corner2Attribute().set(300, 300, 0);
            ghost->locationAttribute().set(tool.ghostCursor().x(), tool.ghostCursor().y(), 0.0);
            document.dropOpenTransaction();
            tool.setGhost(ghost, tool.ghostCursor());
        });
        connect(&tool, &LightingDeviceTool::fixturePlacementRequested, this, [&tool, &document](QPointF) {
            SceneObject *ghost = tool.ghost();
            if (!ghost)
                return;
            document.openTransaction(QStringLiteral("Place Fixture"));
            document.recordCreation(ghost->id());
            if (tool.chordSnapState() && tool.chordSnapState()->valid)
                (void)Ops::hangAtChord(&document, ghost, rigDropTargetOnChord(*tool.chordSnapState()), true);
            document.commitTransaction();
            tool.clearGhost();
        });
    }
};

TEST_F(CanvasWindowRiggingTools, FixturesArePlacedThroughTheHostOnAChord)
{
    RigMemberObject *pipe = member({0, 0, 50000}, 20000, QStringLiteral("Lighting Position (Pipe)"));
    LightingDeviceTool tool;
    LightingDeviceHost host(tool, document);
    QSignalSpy picker(&tool, &LightingDeviceTool::fixturePickerRequested);
    use(tool);
    clickAt(QPointF(0, -9000));
    EXPECT_EQ(picker.count(), 1);
    tool.setFixture(QStringLiteral("user"), QStringLiteral("spot"), QStringLiteral("Spot"));
    hover(QPointF(-6000, -9000));
    ASSERT_NE(tool.ghost(), nullptr);
    EXPECT_EQ(steps(), 1) << "the ghost is no undo step";
    hover(QPointF(2000, 300));
    EXPECT_TRUE(tool.isSnapped());
    SceneObject *ghost = tool.ghost();
    EXPECT_NEAR(ghost->locationAttribute().get().y, 0, 1e-6) << "the ghost sits on the pipe";
    click(QPointF(2000, 300));
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(document.undoText(), QStringLiteral("Place Fixture"));
    const Ops::HangInfo hang = Ops::hostOf(&document, ghost);
    EXPECT_TRUE(hang.valid);
    EXPECT_EQ(hang.member, pipe);
}

TEST_F(CanvasWindowRiggingTools, RescalePickAndPlaceholdersRefused)
{
    // A press on an object picks a point: the rescale tool takes no preselection.
    rectangle(QRectF(-5500, -500, 1000, 1000), qRgb(220, 30, 30));
    RescaleTool rescale;
    use(rescale);
    QSignalSpy picked(&rescale, &RescaleTool::referenceDistancePicked);
    clickAt(QPointF(-5000, 0));
    EXPECT_TRUE(selection().isEmpty());
    clickAt(QPointF(5000, 0));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_NEAR(picked.first().first().toDouble(), 10000, 1e-6);
    RectangleObject *box = rectangle(QRectF(1000, 1000, 2000, 2000), qRgb(220, 30, 30));
    rescale.applyRescale(0.5, 1, true, &document, QPointF(0, 0));
    EXPECT_EQ(document.undoText(), QStringLiteral("Rescale Document"));
    EXPECT_EQ(box->locationAttribute().get(), glm::dvec3(1000, 1000, 0));

    // A tool set takes the working tools and refuses every placeholder: only
    // working tools reach the canvas.
    ToolSet set(QStringLiteral("Rigging"));
    QObject::connect(&set, &ToolSet::activeToolChanged, view.get(), [this](Tool *tool) { view->setActiveTool(tool); });
    set.addTool(std::make_unique<HoistTool>());
    for (std::unique_ptr<Tool> &entry : makePlaceholderToolEntries())
        set.addTool(std::move(entry));
    ASSERT_EQ(set.tools().size(), 1);
    set.tools().first()->trigger();
    QCoreApplication::processEvents();
    set.setActiveTool(set.tools().first(), &document);
    EXPECT_EQ(view->activeTool, set.tools().first());
}

} // namespace
