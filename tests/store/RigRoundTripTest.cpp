// Invariants checked here, for every rigging and equipment class in one drawing
// (joined truss and pipe, hung hoists, speaker, flown array with flybar, soft
// goods hung by both ends, stage deck and custom stage piece, lighting device
// with joints and DMX mode, actor, asset instance, group, wrapped composite, a
// free mesh object):
// - Saved and loaded through the real project file, every object comes back
//   attribute for attribute, its generated geometry regenerated equal to the
//   geometry before (although the file does not hold it).
// - The loaded objects are live: parameter edits regenerate their geometry and
//   hung objects follow their hosts.
// - Deleting everything in one step and undoing it brings every object back
//   equal, meshes included; redo removes them again.

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Connection.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ListAttributes.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SoftGoodsObject.h"
#include "scene/data/SpeakerArrayLayout.h"
#include "scene/data/SpeakerArrayObject.h"
#include "scene/data/SpeakerObject.h"
#include "scene/data/StageObject.h"
#include "store/DocumentStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <glm/matrix.hpp>

namespace Vorn {
namespace {

using Testing::capture;
using Testing::differences;
using Testing::StoreScratch;
using Testing::storeText;

struct RigRoundTripIds
{
    UniqueId truss;
    UniqueId hoist;
    UniqueId speaker;
    UniqueId array;
    UniqueId goods;
    UniqueId stage;
};

RigMemberObject *rigRoundTripMember(Document &doc, const QString &type, const glm::dvec3 &centre, double length)
{
    ObjectType *objectType = ensureObjectType(&doc, type);
    auto *equipment = doc.createObject<EquipmentObject>(nullptr, objectType);
    applyTypeSchema(equipment, objectType);
    equipment->setNumberParameter(QStringLiteral("length"), length);
    equipment->setStringParameter(QStringLiteral("crossSectionShape"), QStringLiteral("Triangular"));
    return RigMemberObject::createStraightTruss(&doc, equipment, centre, 0.0);
}

RigDropTarget rigRoundTripTarget(const SceneObject &host, const glm::dvec3 &world)
{
    RigDropTarget target;
    target.hostId = host.id();
    target.position = world;
    target.localPosition = glm::dvec3(glm::inverse(host.worldMatrix()) * glm::dvec4(world, 1.0));
    return target;
}

// One drawing with every class, hung and joined.
RigRoundTripIds rigRoundTripScene(Document &doc)
{
    RigRoundTripIds ids;
    RigMemberObject *truss = rigRoundTripMember(doc, QStringLiteral("Straight Truss"), {0, 0, 60000}, 20000);
    RigMemberObject *next = rigRoundTripMember(doc, QStringLiteral("Straight Truss"), {20000, 0, 60000}, 20000);
    RigMemberObject::connectEnds(truss, 1, next, 0);
    RigMemberObject *pipe = rigRoundTripMember(doc, QStringLiteral("Lighting Position (Pipe)"), {0, 20000, 55000}, 30000);
    ids.truss = truss->id();

    HoistObject *hoist = createHoist(&doc, ensureObjectType(&doc, QStringLiteral("Hoist")), {-5000, 0, 80000}, 18000);
    hoist->attachEnd(0, rigRoundTripTarget(*truss, {-5000, 0, 58500}), true);
    HoistObject *house = createHoist(&doc, ensureObjectType(&doc, QStringLiteral("Hoist")), {25000, 0, 80000}, 18000);
    house->equipment()->setBoolParameter(QStringLiteral("houseRiggingPoint"), true);
    house->attachEnd(0, rigRoundTripTarget(*next, {25000, 0, 58500}), true);
    ids.hoist = hoist->id();

    SpeakerProfile cabinet;
    cabinet.name = QStringLiteral("Cabinet");
    cabinet.rearHeight = 2000;
    ids.speaker = SpeakerObject::create(&doc, ensureObjectType(&doc, QStringLiteral("Speaker")), cabinet,
                                        {30000, -20000, 0}, 0.3)->id();
    SpeakerArrayRequest request;
    request.cabinet = cabinet;
    request.cabinetCount = 6;
    request.topAngle = 0.05;
    request.splayAngles = {1, 2, 3.5};
    SpeakerProfile bar;
    bar.name = QStringLiteral("Bar");
    request.flybar = bar;
    ids.array = SpeakerArrayObject::create(&doc, ensureObjectType(&doc, QStringLiteral("Speaker Array")), request,
                                           {-30000, -20000, 90000}, -0.4)->id();

    auto *goods = doc.createObject<SoftGoodsObject>();
    goods->createGeometryChildren(&doc);
    goods->attachEnd(0, rigRoundTripTarget(*pipe, {-10000, 20000, 55000}), true);
    goods->attachEnd(1, rigRoundTripTarget(*pipe, {12000, 20000, 55000}), true);
    ids.goods = goods->id();

    EquipmentObject *deckPlan = doc.createObject<EquipmentObject>(nullptr, ensureObjectType(&doc, QStringLiteral("Stage Deck")));
    applyTypeSchema(deckPlan, ensureObjectType(&doc, QStringLiteral("Stage Deck")));
    deckPlan->setStringParameter(QStringLiteral("deckShape"), QStringLiteral("Circular"));
    ids.stage = StageObject::create(&doc, deckPlan, {0, -40000, 0})->id();
    ObjectType *pieceType = ensureObjectType(&doc, QStringLiteral("Custom Stage Piece"));
    auto *piecePlan = doc.createObject<EquipmentObject>(nullptr, pieceType);
    applyTypeSchema(piecePlan, pieceType);
    piecePlan->setFootprint({{0, 0}, {9000, 0}, {9000, 3000}, {0, 5000}});
    piecePlan->setBoolParameter(QStringLiteral("facade"), true);
    StageObject::create(&doc, piecePlan, {20000, -40000, 0});

    auto *device = doc.createObject<LightingDevice>();
    auto *yoke = doc.createObject<SceneGroup>();
    device->appendChild(yoke);
    device->panJointLink().set(yoke);
    device->panMinAttribute().set(-3);
    device->panMaxAttribute().set(3);
    device->panAttribute().set(1.25);
    AttributeDefinition mode;
    mode.key = QStringLiteral("mode");
    mode.valueType = AttributeDefinition::Text;
    device->applySchema({mode});
    device->attribute(QStringLiteral("mode"))->setValue(QStringLiteral("Extended"));
    device->recompute();
    device->attachEnd(0, rigRoundTripTarget(*pipe, {5000, 20000, 55000}), true);

    auto *symbol = doc.createObject<Asset>();
    auto *line = doc.createObject<RectangleObject>();
    line->corner2Attribute().set({400.0, 300.0, 0.0});
    symbol->childObjectsAttribute().append(line);
    auto *actor = doc.createObject<Actor>();
    actor->assetDefLink().set(symbol);
    actor->blockColorInheritedAttribute().set(true);
    auto *instance = doc.createObject<AssetInstance>();
    instance->symbolAssetLink().set(symbol);
    instance->representation2DAttribute().set(1);
    auto *group = doc.createObject<SceneGroup>();
    group->appendChild(actor);
    group->appendChild(instance);

    auto *plan = doc.createObject<RectangleObject>();
    plan->corner2Attribute().set({2000.0, 1000.0, 0.0});
    plan->strokeFill().isClosed.set(true);
    plan->extrudeHeightAttribute().set(-700.0);
    ComputedGeometryObject::wrap(plan, &doc);
    auto *free = doc.createObject<SceneObject3D>();
    free->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}});
    free->materialColorAttribute().set(0x334455);

    for (const auto &object : doc.objects())
        object->ensureSortKey();
    return ids;
}

double rigRoundTripTop(const std::vector<glm::dvec3> &points)
{
    double top = -1e300;
    for (const glm::dvec3 &p : points)
        top = std::max(top, p.z);
    return top;
}

TEST(RigRoundTripTest, EveryClassComesBackFromTheFileWithItsGeometry)
{
    registerDocumentObjectTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("rig.VORN"));
    Testing::DocState before;
    RigRoundTripIds ids;
    {
        Document doc;
        ids = rigRoundTripScene(doc);
        before = capture(doc);
        DocumentStore store;
        ASSERT_TRUE(store.open(path)) << storeText(store.lastError());
        ASSERT_TRUE(store.save(&doc)) << storeText(store.lastError());
    }
    Document loaded;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&loaded, true, true)) << storeText(store.lastError());
    EXPECT_EQ(storeText(differences(before, capture(loaded))), "");

    // Live after the load: edits regenerate, hung objects follow.
    auto *array = qobject_cast<SpeakerArrayObject *>(loaded.findObject(ids.array));
    ASSERT_NE(array, nullptr);
    dynamic_cast<AttributeInt *>(array->equipment()->attribute(QStringLiteral("cabinetCount")))->set(2);
    EXPECT_EQ(array->object3D()->meshVerticesAttribute().get().size(), 3u * 36);
    auto *truss = qobject_cast<RigMemberObject *>(loaded.findObject(ids.truss));
    auto *hoist = qobject_cast<HoistObject *>(loaded.findObject(ids.hoist));
    ASSERT_TRUE(truss && hoist);
    const glm::dvec3 hoistBefore = hoist->locationAttribute().get();
    truss->locationAttribute().set(0, 1000, 60000);
    EXPECT_NEAR(hoist->locationAttribute().get().y, hoistBefore.y + 1000, 1e-6);
    auto *stage = qobject_cast<StageObject *>(loaded.findObject(ids.stage));
    ASSERT_NE(stage, nullptr);
    const size_t slab = stage->deckMesh()->meshVerticesAttribute().get().size();
    stage->planEquipment()->setStringParameter(QStringLiteral("deckShape"), QStringLiteral("Rectangular"));
    EXPECT_NE(stage->deckMesh()->meshVerticesAttribute().get().size(), slab);
}

TEST(RigRoundTripTest, DeletingAndUndoingBringsEverythingBackWithItsGeometry)
{
    registerDocumentObjectTypes();
    Document doc;
    const RigRoundTripIds ids = rigRoundTripScene(doc);
    const Testing::DocState before = capture(doc);
    QList<UniqueId> all;
    for (const auto &object : doc.objects())
        all.append(object->id());

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjects(all);
    doc.commitTransaction();
    EXPECT_TRUE(doc.objects().empty());
    doc.undo();
    EXPECT_EQ(storeText(differences(before, capture(doc))), "");
    doc.redo();
    EXPECT_TRUE(doc.objects().empty());
    doc.undo();
    EXPECT_EQ(storeText(differences(before, capture(doc))), "");

    // What came back follows its parameters and hosts again.
    auto *goods = qobject_cast<SoftGoodsObject *>(doc.findObject(ids.goods));
    ASSERT_NE(goods, nullptr);
    goods->dropAttribute().set(10000);
    EXPECT_EQ(rigRoundTripTop(goods->object3D()->meshVerticesAttribute().get()), 10000.0);
    auto *truss = qobject_cast<RigMemberObject *>(doc.findObject(ids.truss));
    auto *hoist = qobject_cast<HoistObject *>(doc.findObject(ids.hoist));
    ASSERT_TRUE(truss && hoist);
    const double x = hoist->locationAttribute().get().x;
    truss->locationAttribute().set(2000, 0, 60000);
    EXPECT_NEAR(hoist->locationAttribute().get().x, x + 2000, 1e-6);
}

} // namespace
} // namespace Vorn
