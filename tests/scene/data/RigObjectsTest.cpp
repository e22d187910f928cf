// Invariants checked here:
// - Equipment parameters: readers fall back for missing, non-positive or
//   wrongly typed values; writers only touch existing attributes of their kind.
// - Rig members read their sizes from the equipment (truss or pipe by the type
//   name), give a centre line, end connectors and connection points in world
//   coordinates, join ends both ways, drop a join when the partner goes (and
//   undo brings it back), and copies are never joined.
// - attachEnd moves one end and keeps the other, joining only a free end.
// - collectRigMembers lists a ring once, start first.
// - Hoists: default chain end, chain parameters written back, chain end never
//   above the origin, and they hang by their connection only.
// - The new classes are created by type name and survive a values round trip.

#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigDropTarget.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/RiggingAttachment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Vorn {
namespace {

constexpr double kRigObjPi = std::numbers::pi;

void expectRigObjVec(const glm::dvec3 &actual, const glm::dvec3 &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

class RigObjectsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    RigMemberObject *member(const QString &typeName, const glm::dvec3 &centre, double heading, double length)
    {
        ObjectType *type = ensureObjectType(&doc, typeName);
        auto *equipment = doc.createObject<EquipmentObject>(nullptr, type);
        applyTypeSchema(equipment, type);
        if (length > 0.0)
            equipment->setNumberParameter(QStringLiteral("length"), length);
        return RigMemberObject::createStraightTruss(&doc, equipment, centre, heading);
    }

    Document doc;
};

TEST_F(RigObjectsTest, EquipmentParametersFallBackAndNeverCreateAttributes)
{
    ObjectType *type = ensureObjectType(&doc, QStringLiteral("Hoist"));
    auto *equipment = doc.createObject<EquipmentObject>(nullptr, type);
    applyTypeSchema(equipment, type);
    equipment->setNumberParameter(QStringLiteral("chainDrop"), 1234.0);
    EXPECT_EQ(equipment->numberParameter(QStringLiteral("chainDrop"), -1.0), 1234.0);
    equipment->setNumberParameter(QStringLiteral("chainDrop"), -5.0);
    EXPECT_EQ(equipment->numberParameter(QStringLiteral("chainDrop"), 7.0), 7.0);
    EXPECT_EQ(equipment->numberParameter(QStringLiteral("noSuchKey"), 7.0), 7.0);
    EXPECT_EQ(equipment->numberParameter(QStringLiteral("Label"), 7.0), 7.0); // a text, not a number
    equipment->setNumberParameter(QStringLiteral("noSuchKey"), 1.0);
    equipment->setBoolParameter(QStringLiteral("chainDrop"), true); // wrong kind: left alone
    EXPECT_EQ(equipment->attribute(QStringLiteral("noSuchKey")), nullptr);
    EXPECT_EQ(equipment->boolParameter(QStringLiteral("noSuchKey"), true), true);
    EXPECT_EQ(equipment->objectTypeName(), QStringLiteral("Hoist"));
    EXPECT_EQ(crossSectionShapeName(parseCrossSectionShape(QStringLiteral("lAdDeR"))), QStringLiteral("Ladder"));
    EXPECT_EQ(crossSectionShapeName(parseCrossSectionShape(QStringLiteral("other"))), QStringLiteral("Square"));
}

TEST_F(RigObjectsTest, MemberSizesComeFromTheEquipmentByKind)
{
    struct KindCase
    {
        const char *type;
        RigMemberKind kind;
        double width;
        double chord;
    };
    for (const KindCase &c : {KindCase{"Straight Truss", RigMemberKind::Truss, 3000.0, 500.0},
                              KindCase{"Truss Corner", RigMemberKind::Truss, 3000.0, 500.0},
                              KindCase{"Lighting Position (Pipe)", RigMemberKind::Pipe, 483.0, 483.0}}) {
        SCOPED_TRACE(c.type);
        RigMemberObject *m = member(QString::fromLatin1(c.type), {}, 0.0, 0.0);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->memberKind(), c.kind);
        EXPECT_EQ(m->length(), 20000.0);
        EXPECT_EQ(m->width(), c.width);
        EXPECT_EQ(m->height(), c.width);
        EXPECT_EQ(m->chordDiameter(), c.chord);
    }
    RigMemberObject bare;
    EXPECT_EQ(bare.length(), 0.0);
    EXPECT_TRUE(bare.centreLine().empty());
    EXPECT_TRUE(bare.connectionPoints().empty());
}

TEST_F(RigObjectsTest, EndConnectorsAndJoins)
{
    RigMemberObject *a = member(QStringLiteral("Straight Truss"), {0.0, 0.0, 100.0}, kRigObjPi / 2.0, 10000.0);
    RigMemberObject *b = member(QStringLiteral("Straight Truss"), {0.0, 10000.0, 100.0}, kRigObjPi / 2.0, 10000.0);
    const std::vector<RigEndConnector> ends = a->endConnectors();
    ASSERT_EQ(ends.size(), 2u);
    expectRigObjVec(ends[0].position, {0.0, -5000.0, 100.0});
    expectRigObjVec(ends[0].outward, {0.0, -1.0, 0.0});
    expectRigObjVec(ends[1].position, {0.0, 5000.0, 100.0});
    expectRigObjVec(ends[1].up, {0.0, 0.0, 1.0});
    EXPECT_EQ(a->connectionPoints().at(1).kind, RigPointKind::MemberEnd);

    doc.openTransaction(QStringLiteral("Join"));
    RigMemberObject::connectEnds(a, 1, b, 0);
    doc.commitTransaction();
    EXPECT_EQ(a->connectedMember(1), b);
    EXPECT_EQ(b->connectedMember(0), a);
    EXPECT_FALSE(a->endConnectors()[1].isFree);
    EXPECT_EQ(collectRigMembers(&doc, b->id(), false).size(), 2u);

    // A copy is never joined.
    doc.openTransaction(QStringLiteral("Copy"));
    auto *copy = qobject_cast<RigMemberObject *>(a->clone(&doc));
    doc.commitTransaction();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->endConnectionLink().targetId().isNull());

    // Deleting the partner drops the join; undo restores it.
    const UniqueId bId = b->id();
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjects({bId});
    doc.commitTransaction();
    EXPECT_TRUE(a->endConnectionLink().targetId().isNull());
    doc.undo();
    EXPECT_EQ(a->endConnectionLink().targetId(), bId);
}

TEST_F(RigObjectsTest, AttachEndMovesOneEndAndJoinsOnlyFreeEnds)
{
    RigMemberObject *a = member(QStringLiteral("Straight Truss"), {10000.0, 0.0, 0.0}, 0.0, 20000.0);
    RigDropTarget target;
    target.position = glm::dvec3(0.0, 50000.0, 0.0);
    doc.openTransaction(QStringLiteral("Reshape"));
    a->attachEnd(1, target, false);
    expectRigObjVec(a->centreLine().at(0), {0.0, 0.0, 0.0});
    expectRigObjVec(a->centreLine().at(1), {0.0, 50000.0, 0.0});
    EXPECT_NEAR(a->length(), 50000.0, 1e-6);
    EXPECT_NEAR(a->rotationAttribute().get().z, kRigObjPi / 2.0, 1e-12);

    const glm::dvec3 before = a->locationAttribute().get();
    target.position = glm::dvec3(0.0, 0.0, 1e-7); // closer than 1e-6 to the fixed start
    a->attachEnd(1, target, false);
    expectRigObjVec(a->locationAttribute().get(), before);

    RigMemberObject *b = member(QStringLiteral("Straight Truss"), {0.0, 60000.0, 0.0}, kRigObjPi / 2.0, 20000.0);
    RigMemberObject *c = member(QStringLiteral("Straight Truss"), {0.0, 90000.0, 0.0}, kRigObjPi / 2.0, 20000.0);
    RigMemberObject::connectEnds(b, 1, c, 0);
    RigDropTarget onB;
    onB.hostId = b->id();
    onB.end = 0;
    onB.position = b->centreLine().at(0);
    a->attachEnd(1, onB, true);
    EXPECT_EQ(a->connectedMember(1), b);
    RigDropTarget taken = onB;
    taken.end = 1; // joined to c already
    taken.position = b->centreLine().at(1);
    a->attachEnd(1, taken, true);
    EXPECT_EQ(a->connectedMember(1), nullptr);
    EXPECT_EQ(b->connectedMember(0), nullptr);
    doc.commitTransaction();
}

TEST_F(RigObjectsTest, CollectRigMembersListsARingOnceStartFirst)
{
    std::vector<RigMemberObject *> ring;
    for (int i = 0; i < 4; ++i)
        ring.push_back(member(QStringLiteral("Straight Truss"), {i * 1000.0, 0.0, 0.0}, 0.0, 1000.0));
    for (int i = 0; i < 4; ++i)
        RigMemberObject::connectEnds(ring[size_t(i)], 1, ring[size_t((i + 1) % 4)], 0);
    const std::vector<UniqueId> ids = collectRigMembers(&doc, ring[2]->id(), false);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.front(), ring[2]->id());
    EXPECT_EQ(QSet<UniqueId>(ids.begin(), ids.end()).size(), 4);
    EXPECT_TRUE(RigMemberObject::rigEndConnectors(&doc, ring[0]->id()).empty());
    EXPECT_TRUE(collectRigMembers(&doc, UniqueId::create(), false).empty());
}

TEST_F(RigObjectsTest, HoistChainEndAndParameters)
{
    ObjectType *type = ensureObjectType(&doc, QStringLiteral("Hoist"));
    doc.openTransaction(QStringLiteral("Hoist"));
    HoistObject *hoist = createHoist(&doc, type, {0.0, 0.0, 80000.0}, 3000.0);
    ASSERT_NE(hoist, nullptr);
    ASSERT_NE(hoist->equipment(), nullptr);
    EXPECT_FALSE(hoist->followsHost());
    expectRigObjVec(hoist->chainEnd(), {0.0, 0.0, -5000.0}); // at least 500 mm
    hoist->equipment()->setNumberParameter(QStringLiteral("chainDrop"), 12000.0);
    expectRigObjVec(hoist->chainEnd(), {0.0, 0.0, -12000.0});

    hoist->chainEndAttribute().set(3000.0, 4000.0, -10000.0);
    hoist->syncChainParameters();
    EXPECT_NEAR(hoist->equipment()->numberParameter(QStringLiteral("chainDrop"), 0.0), 10000.0, 1e-9);
    EXPECT_NEAR(hoist->equipment()->numberParameter(QStringLiteral("chainLength"), 0.0), std::sqrt(125e6), 1e-6);
    EXPECT_NEAR(hoist->equipment()->numberParameter(QStringLiteral("insertHeight"), 0.0), 80000.0, 1e-9);

    // The body moves to a new insert height; the chain end keeps its world position.
    hoist->equipment()->setNumberParameter(QStringLiteral("insertHeight"), 90000.0);
    hoist->applyInsertHeight();
    expectRigObjVec(hoist->locationAttribute().get(), {0.0, 0.0, 90000.0});
    expectRigObjVec(hoist->chainEnd(), {3000.0, 4000.0, -20000.0});

    RigDropTarget above;
    above.position = glm::dvec3(100.0, 0.0, 95000.0);
    hoist->attachEnd(1, above, false); // only end 0 exists
    expectRigObjVec(hoist->chainEnd(), {3000.0, 4000.0, -20000.0});
    hoist->attachEnd(0, above, false);
    expectRigObjVec(hoist->chainEnd(), {100.0, 0.0, 0.0});
    const std::vector<RigConnectionPoint> points = hoist->connectionPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].kind, RigPointKind::ChainEnd);
    EXPECT_TRUE(points[0].connectionId.isNull());
    doc.commitTransaction();
}

TEST_F(RigObjectsTest, NewClassesAreMadeByTypeName)
{
    for (const char *name : {"SceneObject3D", "EquipmentObject", "RigMemberObject", "HoistObject", "SpeakerObject",
                             "SpeakerArrayObject", "DataTagInstance"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(QString::fromLatin1(name)));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->typeName(), QString::fromLatin1(name));
        std::unique_ptr<DocumentObject> again(DocumentObjectFactory::create(made->typeName()));
        again->setValues(made->values());
        EXPECT_EQ(again->values(), made->values());
    }
}

} // namespace
} // namespace Vorn
