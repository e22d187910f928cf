// Invariants checked here:
// - A stage object's four meshes follow its plan equipment at once (edits, undo,
//   redo), a switched-off part becomes an empty mesh, a clone owns its own
//   meshes, an empty plan link gives four empty meshes and drops the watch, and
//   every generated mesh is closed and faces outward.
// - Lighting devices clamp pan and tilt only while their limits are in force,
//   turn their joints, follow their DMX mode's channel count, hang by one point,
//   and their clones turn their own joints.

#include "scene/data/Connection.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ListAttributes.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/StageObject.h"

#include "MeshChecks.h"
#include "RiggingTestSupport.h"

#include <numbers>

namespace Vorn {
namespace {

using Testing::expectNearVec;

class StageAndLightingTest : public Testing::RiggingTest
{
protected:
    StageObject *deck(double width, double depth)
    {
        EquipmentObject *plan = equipmentOf(QStringLiteral("Stage Deck"));
        plan->setNumberParameter(QStringLiteral("width"), width);
        plan->setNumberParameter(QStringLiteral("depth"), depth);
        return StageObject::create(&doc, plan, {5000, 6000, 0});
    }
    static size_t vertexCount(SceneObject3D *mesh) { return mesh->meshVerticesAttribute().get().size(); }
};

TEST_F(StageAndLightingTest, StageMeshesFollowThePlanEquipment)
{
    EXPECT_EQ(StageObject::create(&doc, nullptr, {}), nullptr);
    EXPECT_EQ(StageObject::create(nullptr, equipmentOf(QStringLiteral("Stage Deck")), {}), nullptr);

    doc.openTransaction(QStringLiteral("Place Stage Deck"));
    StageObject *stage = deck(20000, 10000);
    doc.commitTransaction();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->planEquipment()->locationAttribute().get(), glm::dvec3(0.0));
    EXPECT_EQ(stage->childrenLinks().size(), 5);
    const std::vector<glm::dvec3> &slab = stage->deckMesh()->meshVerticesAttribute().get();
    EXPECT_EQ(Testing::meshZRange(slab), (std::pair<double, double>{5500.0, 6000.0}));
    EXPECT_TRUE(Testing::meshIsClosed(slab));
    EXPECT_NEAR(Testing::meshVolume(slab), 20000.0 * 10000.0 * 500.0, 1.0);
    EXPECT_GT(vertexCount(stage->legsMesh()), 0u);
    EXPECT_EQ(vertexCount(stage->railingMesh()), 0u); // the deck type has no railing flags
    EXPECT_EQ(vertexCount(stage->facadeMesh()), 0u);
    EXPECT_EQ(stage->boundingRect(), QRectF(-5000, 1000, 20000, 10000));

    doc.openTransaction(QStringLiteral("Width"));
    stage->planEquipment()->setNumberParameter(QStringLiteral("width"), 8000);
    doc.commitTransaction();
    EXPECT_NEAR(Testing::meshVolume(slab), 8000.0 * 10000.0 * 500.0, 1.0);
    doc.undo();
    EXPECT_NEAR(Testing::meshVolume(slab), 20000.0 * 10000.0 * 500.0, 1.0);
    doc.redo();
    EXPECT_NEAR(Testing::meshVolume(slab), 8000.0 * 10000.0 * 500.0, 1.0);

    stage->planEquipment()->setBoolParameter(QStringLiteral("skirted"), true);
    const std::vector<glm::dvec3> &facade = stage->facadeMesh()->meshVerticesAttribute().get();
    ASSERT_EQ(facade.size(), 4u * 36);
    for (size_t i = 0; i < facade.size(); i += 36)
        EXPECT_TRUE(Testing::meshIsClosed({facade.begin() + long(i), facade.begin() + long(i + 36)}));
    stage->planEquipment()->setBoolParameter(QStringLiteral("skirted"), false);
    EXPECT_EQ(vertexCount(stage->facadeMesh()), 0u);

    auto *copy = qobject_cast<StageObject *>(stage->clone(&doc));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->planEquipment(), nullptr);
    EXPECT_NE(copy->planEquipment(), stage->planEquipment());
    for (SceneObject3D *mesh : {copy->deckMesh(), copy->legsMesh(), copy->railingMesh(), copy->facadeMesh()}) {
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->parentGroupLink().target(), copy);
    }
    EXPECT_EQ(copy->deckMesh()->meshVerticesAttribute().get(), slab);
    copy->planEquipment()->setNumberParameter(QStringLiteral("depth"), 4000);
    EXPECT_NEAR(Testing::meshVolume(copy->deckMesh()->meshVerticesAttribute().get()), 8000.0 * 4000.0 * 500.0, 1.0);
    EXPECT_NEAR(Testing::meshVolume(slab), 8000.0 * 10000.0 * 500.0, 1.0); // the source keeps its own

    // No plan equipment: four empty meshes, and no more following.
    EquipmentObject *plan = stage->planEquipment();
    stage->planObjectLink().clear();
    stage->recompute();
    EXPECT_EQ(vertexCount(stage->deckMesh()), 0u);
    EXPECT_EQ(vertexCount(stage->legsMesh()), 0u);
    plan->setNumberParameter(QStringLiteral("width"), 30000);
    EXPECT_EQ(vertexCount(stage->deckMesh()), 0u);
}

TEST_F(StageAndLightingTest, CustomStagePieceFromItsOutline)
{
    EquipmentObject *piece = equipmentOf(QStringLiteral("Custom Stage Piece"));
    piece->setFootprint({{0, 0}, {12000, 0}, {12000, 4000}, {4000, 4000}, {4000, 9000}, {0, 9000}});
    piece->setNumberParameter(QStringLiteral("height"), 3000);
    piece->setBoolParameter(QStringLiteral("legs"), true);
    piece->setBoolParameter(QStringLiteral("facade"), true);
    StageObject *stage = StageObject::create(&doc, piece, {0, 0, 0});
    const std::vector<glm::dvec3> &slab = stage->deckMesh()->meshVerticesAttribute().get();
    EXPECT_TRUE(Testing::meshIsClosed(slab));
    EXPECT_NEAR(Testing::meshVolume(slab), (12000.0 * 4000.0 + 4000.0 * 5000.0) * 500.0, 1.0);
    const std::vector<glm::dvec3> &legs = stage->legsMesh()->meshVerticesAttribute().get();
    ASSERT_FALSE(legs.empty());
    for (size_t i = 0; i < legs.size(); i += 144)
        EXPECT_TRUE(Testing::meshIsClosed({legs.begin() + long(i), legs.begin() + long(i + 144)}));
    EXPECT_EQ(vertexCount(stage->facadeMesh()), 6u * 36);
}

TEST_F(StageAndLightingTest, PanTiltAndJoints)
{
    auto *device = doc.createObject<LightingDevice>();
    auto *yoke = doc.createObject<SceneGroup>();
    auto *head = doc.createObject<SceneGroup>();
    device->appendChild(yoke);
    yoke->appendChild(head);
    device->panJointLink().set(yoke);
    device->tiltJointLink().set(head);

    device->panAttribute().set(4.0); // no limits in force: free
    device->recompute();
    EXPECT_EQ(device->panAttribute().get(), 4.0);
    EXPECT_EQ(yoke->rotationAttribute().get().z, 4.0);
    EXPECT_FALSE(device->editableAttributes().at(0).hasRange);

    device->panMinAttribute().set(-3.0);
    device->panMaxAttribute().set(3.0);
    device->tiltMinAttribute().set(-1.0);
    device->tiltMaxAttribute().set(1.0);
    device->tiltAttribute().set(0.5);
    device->recompute();
    EXPECT_EQ(device->panAttribute().get(), 3.0);
    EXPECT_EQ(yoke->rotationAttribute().get().z, 3.0);
    EXPECT_EQ(head->rotationAttribute().get().x, 0.5);
    const QList<EditableAttribute> rows = device->editableAttributes();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].label, QStringLiteral("Pan"));
    EXPECT_EQ(rows[0].kind, int(EditableAttribute::Number));
    EXPECT_TRUE(rows[0].hasRange);
    EXPECT_EQ(rows[0].rangeMax, 3.0);

    // A value inside the limits records no change of "Pan".
    device->panAttribute().set(1.0);
    doc.openTransaction(QStringLiteral("Apply"));
    device->applyPanTilt();
    EXPECT_EQ(yoke->rotationAttribute().get().z, 1.0);
    doc.commitTransaction();
    doc.undo();
    EXPECT_EQ(device->panAttribute().get(), 1.0);
    EXPECT_EQ(yoke->rotationAttribute().get().z, 3.0);

    // Clones turn their own joints; a joint outside the device is not carried over.
    auto *outside = doc.createObject<SceneGroup>();
    device->tiltJointLink().set(outside);
    auto *copy = qobject_cast<LightingDevice *>(device->clone(&doc));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->panJointLink().target(), nullptr);
    EXPECT_NE(copy->panJointLink().target(), yoke);
    EXPECT_EQ(qobject_cast<SceneObject *>(copy->panJointLink().target())->parentGroupLink().target(), copy);
    EXPECT_TRUE(copy->tiltJointLink().targetId().isNull());

    device->panJointLink().clear(); // no joint: the value is still clamped
    device->panAttribute().set(9.0);
    device->applyPanTilt();
    EXPECT_EQ(device->panAttribute().get(), 3.0);
}

TEST_F(StageAndLightingTest, DmxFootprintFollowsTheMode)
{
    auto *device = doc.createObject<LightingDevice>();
    AttributeDefinition mode, modes, counts, footprint;
    mode.key = QStringLiteral("mode");
    mode.valueType = AttributeDefinition::Text;
    modes.key = QStringLiteral("dmxModes");
    modes.valueType = AttributeDefinition::Text;
    modes.shape = AttributeDefinition::List;
    counts.key = QStringLiteral("modeFootprints");
    counts.valueType = AttributeDefinition::Int;
    counts.shape = AttributeDefinition::List;
    footprint.key = QStringLiteral("footprint");
    footprint.valueType = AttributeDefinition::Int;
    device->syncFootprintToMode(); // nothing there: nothing happens
    device->applySchema({mode, modes, counts, footprint});
    auto *names = dynamic_cast<AttributeStringList *>(device->attribute(QStringLiteral("dmxModes")));
    auto *channels = dynamic_cast<AttributeIntList *>(device->attribute(QStringLiteral("modeFootprints")));
    auto *count = dynamic_cast<AttributeInt *>(device->attribute(QStringLiteral("footprint")));
    auto *current = dynamic_cast<AttributeString *>(device->attribute(QStringLiteral("mode")));
    ASSERT_TRUE(names && channels && count && current);
    names->set({QStringLiteral("Basic"), QStringLiteral("Extended"), QStringLiteral("Basic"), QStringLiteral("Pixel")});
    channels->set({8, 24, 99});
    count->set(5);
    const struct
    {
        const char *mode;
        qint32 footprint;
    } cases[] = {{"Extended", 24}, {"Basic", 8}, {"Pixel", 8}, {"Unknown", 8}, {"", 8}};
    for (const auto &c : cases) {
        current->set(QString::fromLatin1(c.mode));
        device->dmxFootprint();
        EXPECT_EQ(count->get(), c.footprint) << c.mode;
    }
    channels->set({0, 24});
    current->set(QStringLiteral("Basic"));
    device->syncFootprintToMode();
    EXPECT_EQ(count->get(), 8); // a count of 0 is not taken
}

TEST_F(StageAndLightingTest, DeviceHangsByOnePoint)
{
    RigMemberObject *pipe = member({0, 0, 50000}, 0.0, 30000, QStringLiteral("Lighting Position (Pipe)"));
    auto *device = doc.createObject<LightingDevice>();
    device->locationAttribute().set(100, 200, 300);
    std::vector<RigConnectionPoint> points = device->connectionPoints();
    ASSERT_EQ(points.size(), 1u);
    expectNearVec(points[0].position, {100, 200, 300});
    EXPECT_TRUE(points[0].connectionId.isNull());
    device->attachEnd(1, RigDropTarget{}, true); // only end 0

    RigDropTarget onPipe;
    onPipe.hostId = pipe->id();
    onPipe.position = {2000, 0, 50000};
    onPipe.localPosition = {2000, 0, 0};
    device->attachEnd(0, onPipe, true);
    ASSERT_NE(device->hangingConnection(), nullptr);
    EXPECT_EQ(device->attachParentLink().target(), pipe);
    expectNearVec(device->worldTransform().location, {2000, 0, 50000});
    points = device->connectionPoints();
    EXPECT_EQ(points[0].connectionId, device->hangingConnection()->id());

    // It follows its host, also through undo.
    doc.openTransaction(QStringLiteral("Move"));
    pipe->locationAttribute().set(0, 5000, 50000);
    doc.commitTransaction();
    expectNearVec(device->worldTransform().location, {2000, 5000, 50000});
    doc.undo();
    expectNearVec(device->worldTransform().location, {2000, 0, 50000});

    RigDropTarget away;
    away.position = {-3000, 0, 50000};
    device->attachEnd(0, away, false); // only moves
    expectNearVec(device->worldTransform().location, {-3000, 0, 50000});
    EXPECT_EQ(device->attachParentLink().target(), pipe);
}

} // namespace
} // namespace Vorn
