// Invariants checked here:
// - The chain hangs straight down by at least 5000 without a stored end; the
//   mesh is the closed body box plus a closed six-sided chain tube.
// - Chain parameters follow the geometry and the geometry the parameters
//   ("insertHeight", else "trimHeight"; "chainDrop"), without feedback loops.
// - A hung hoist follows its host through moves, undo and redo: an ordinary one
//   slides with its load point, a house rigging point re-angles its chain.
// - A host removed, a hoist hung on itself or on what hangs on it: no crash, no
//   dangling link.

#include "scene/data/Connection.h"
#include "scene/data/HoistObject.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneObject3D.h"

#include "MeshChecks.h"
#include "RiggingTestSupport.h"

#include <cmath>
#include <limits>

namespace Vorn {
namespace {

using Testing::expectNearVec;

class HoistTest : public Testing::RiggingTest
{
protected:
    HoistObject *hoist(const glm::dvec3 &location, double drop)
    {
        return createHoist(&doc, ensureObjectType(&doc, QStringLiteral("Hoist")), location, drop);
    }
    double parameter(HoistObject *h, const char *key)
    {
        return h->equipment()->numberParameter(QLatin1String(key), -1.0);
    }
};

TEST_F(HoistTest, ChainAndMesh)
{
    HoistObject *short3000 = hoist({0, 0, 20000}, 3000.0);
    ASSERT_NE(short3000, nullptr);
    expectNearVec(short3000->chainEnd(), {0, 0, -5000});
    HoistObject *long12000 = hoist({0, 0, 20000}, 12000.0);
    expectNearVec(long12000->chainEnd(), {0, 0, -12000});
    const std::vector<glm::dvec3> &mesh = long12000->object3D()->meshVerticesAttribute().get();
    ASSERT_EQ(mesh.size(), 36u * 3); // 12 body triangles and 24 of the capped tube
    const std::vector<glm::dvec3> body(mesh.begin(), mesh.begin() + 36);
    const std::vector<glm::dvec3> chain(mesh.begin() + 36, mesh.end());
    EXPECT_TRUE(Testing::meshIsClosed(body));
    EXPECT_NEAR(Testing::meshVolume(body), 2000.0 * 2600.0 * 3500.0, 1e-3);
    EXPECT_TRUE(Testing::meshIsClosed(chain));
    EXPECT_TRUE(Testing::meshFacesAwayFromAxis(chain, {0, 0, -1750}, {0, 0, -12000}));
    EXPECT_EQ(long12000->object3D()->meshEdgesAttribute().get().size(), 13u * 2);

    // A chain end at the bottom of the body: no chain at all.
    long12000->chainEndAttribute().set(0, 0, -1750);
    long12000->rebuildGeometry();
    EXPECT_EQ(long12000->object3D()->meshVerticesAttribute().get().size(), 12u * 3);
    EXPECT_EQ(long12000->object3D()->meshEdgesAttribute().get().size(), 12u * 2);

    // Without equipment: straight down to the ground, at least 5000.
    auto *bare = doc.createObject<HoistObject>();
    bare->locationAttribute().set(0, 0, 7000);
    expectNearVec(bare->chainEnd(), {0, 0, -7000});
    bare->locationAttribute().set(0, 0, 100);
    expectNearVec(bare->chainEnd(), {0, 0, -5000});
    bare->attachEnd(1, RigDropTarget{}, true); // only end 0 exists
    RigDropTarget above;
    above.position = {50, 0, 900};
    bare->attachEnd(0, above, false);
    expectNearVec(bare->chainEndAttribute().get(), {50, 0, 0}); // never above the origin
    above.position.x = std::numeric_limits<double>::quiet_NaN();
    bare->attachEnd(0, above, false);
    expectNearVec(bare->chainEndAttribute().get(), {50, 0, 0}); // a damaged target changes nothing
}

TEST_F(HoistTest, ParametersBothWays)
{
    HoistObject *h = hoist({0, 0, 20000}, 5000.0);
    h->chainEndAttribute().set(3000, 4000, -10000);
    EXPECT_DOUBLE_EQ(parameter(h, "chainDrop"), 10000.0);
    EXPECT_NEAR(parameter(h, "chainLength"), std::sqrt(125000000.0), 1e-6);
    EXPECT_DOUBLE_EQ(parameter(h, "insertHeight"), 20000.0);

    // The equipment side: a new insert height moves the body, the load point stays.
    h->equipment()->setNumberParameter(QStringLiteral("insertHeight"), 25000.0);
    expectNearVec(h->locationAttribute().get(), {0, 0, 25000});
    expectNearVec(h->chainEndAttribute().get(), {3000, 4000, -15000});
    EXPECT_DOUBLE_EQ(parameter(h, "chainDrop"), 15000.0);
    // A new drop moves the chain end vertically, keeping its plan offset.
    h->equipment()->setNumberParameter(QStringLiteral("chainDrop"), 8000.0);
    expectNearVec(h->chainEndAttribute().get(), {3000, 4000, -8000});
    expectNearVec(h->locationAttribute().get(), {0, 0, 25000});

    // Equipment with "trimHeight" and no "insertHeight".
    auto *equipment = doc.createObject<EquipmentObject>();
    AttributeDefinition trim;
    trim.key = QStringLiteral("trimHeight");
    trim.valueType = AttributeDefinition::Float;
    AttributeDefinition drop = trim;
    drop.key = QStringLiteral("chainDrop");
    equipment->applySchema({trim, drop});
    auto *mesh = doc.createObject<SceneObject3D>();
    auto *trimmed = doc.createObject<HoistObject>();
    trimmed->locationAttribute().set(0, 0, 10000);
    trimmed->adoptGeometry(equipment, mesh);
    trimmed->recompute();
    EXPECT_DOUBLE_EQ(equipment->numberParameter(QStringLiteral("trimHeight"), -1), 10000.0);
    equipment->setNumberParameter(QStringLiteral("trimHeight"), 14000.0);
    EXPECT_DOUBLE_EQ(trimmed->worldTransform().location.z, 14000.0);

    // Neither height: a new drop still moves the chain end; the body stays.
    auto *dropOnly = doc.createObject<EquipmentObject>();
    dropOnly->applySchema({drop});
    auto *plain = doc.createObject<HoistObject>();
    plain->locationAttribute().set(0, 0, 9000);
    plain->adoptGeometry(dropOnly, doc.createObject<SceneObject3D>());
    dropOnly->setNumberParameter(QStringLiteral("chainDrop"), 6000.0);
    expectNearVec(plain->chainEnd(), {0, 0, -6000});
    expectNearVec(plain->locationAttribute().get(), {0, 0, 9000});
}

TEST_F(HoistTest, FollowsItsHostThroughUndoAndRedo)
{
    RigMemberObject *truss = member({0, 0, 8000}, 0.0, 20000);
    HoistObject *ordinary = hoist({2000, 1500, 15000}, 5000.0);
    HoistObject *house = hoist({-2000, 1500, 15000}, 5000.0);
    house->equipment()->setBoolParameter(QStringLiteral("houseRiggingPoint"), true);
    for (HoistObject *h : {ordinary, house}) {
        RigDropTarget target;
        target.hostId = truss->id();
        const glm::dvec3 location = h->locationAttribute().get();
        target.position = {location.x, location.y, 6500};
        target.localPosition = {location.x, location.y, -1500};
        h->attachEnd(0, target, true);
        ASSERT_NE(h->hangingConnection(), nullptr);
        EXPECT_FALSE(h->followsHost());
        EXPECT_TRUE(h->attachParentLink().targetId().isNull()); // hangs by its connection only
    }
    const glm::dvec3 ordinaryChain = ordinary->chainEndAttribute().get();
    expectNearVec(ordinaryChain, {0, 0, -8500});

    doc.openTransaction(QStringLiteral("Move Truss"));
    truss->locationAttribute().set(1000, 0, 8000);
    doc.commitTransaction();
    expectNearVec(ordinary->locationAttribute().get(), {3000, 1500, 15000}); // slid along
    expectNearVec(ordinary->chainEndAttribute().get(), ordinaryChain);
    expectNearVec(house->locationAttribute().get(), {-2000, 1500, 15000}); // stayed
    expectNearVec(house->chainEndAttribute().get(), {1000, 0, -8500});     // re-angled

    doc.undo();
    expectNearVec(ordinary->locationAttribute().get(), {2000, 1500, 15000});
    expectNearVec(house->chainEndAttribute().get(), {0, 0, -8500});
    doc.redo();
    expectNearVec(ordinary->locationAttribute().get(), {3000, 1500, 15000});
    expectNearVec(house->chainEndAttribute().get(), {1000, 0, -8500});

    // A hoist brought back by undo follows its host again.
    const UniqueId id = ordinary->id();
    const UniqueId equipmentId = ordinary->equipment()->id();
    const UniqueId meshId = ordinary->object3D()->id();
    const UniqueId connectionId = ordinary->hangingConnection()->id();
    doc.openTransaction(QStringLiteral("Delete Hoist"));
    doc.removeObjects({connectionId, meshId, equipmentId, id});
    doc.commitTransaction();
    EXPECT_EQ(doc.findObject(id), nullptr);
    doc.undo();
    auto *back = qobject_cast<HoistObject *>(doc.findObject(id));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->object3D()->meshVerticesAttribute().get().empty());
    truss->locationAttribute().set(4000, 0, 8000);
    expectNearVec(back->locationAttribute().get(), {6000, 1500, 15000});
}

TEST_F(HoistTest, RemovedHostsAndCyclesOfHosts)
{
    RigMemberObject *truss = member({0, 0, 8000}, 0.0, 20000);
    HoistObject *h = hoist({0, 1500, 15000}, 5000.0);
    RigDropTarget target;
    target.hostId = truss->id();
    target.position = {0, 1500, 6500};
    target.localPosition = {0, 1500, -1500};
    h->attachEnd(0, target, true);
    Connection *connection = h->hangingConnection();
    ASSERT_NE(connection, nullptr);

    // The truss hangs on the hoist it lifts: moving either settles without a loop.
    const Connection *cycle = setRiggingAttachment(&doc, truss, [&] {
        RigDropTarget onHoist;
        onHoist.hostId = h->id();
        onHoist.position = h->connectionPoints().front().position;
        onHoist.localPosition = h->chainEnd();
        return onHoist;
    }(), glm::dvec3(0, 1500, -1500), false, {});
    EXPECT_NE(cycle, nullptr);
    truss->locationAttribute().set(500, 0, 8000);
    h->locationAttribute().set(700, 1500, 15000);
    EXPECT_TRUE(std::isfinite(h->locationAttribute().get().x));
    EXPECT_TRUE(std::isfinite(truss->worldTransform().location.x));

    // A hoist never hangs on itself.
    RigDropTarget self;
    self.hostId = h->id();
    EXPECT_EQ(setRiggingAttachment(&doc, h, self, {}, false, {}), nullptr);

    // Removing the host leaves no dangling link and the hoist where it is.
    const glm::dvec3 before = h->locationAttribute().get();
    const UniqueId trussId = truss->id();
    doc.openTransaction(QStringLiteral("Delete Truss"));
    doc.removeObject(trussId);
    doc.commitTransaction();
    EXPECT_TRUE(connection->toObjectAttribute().targetId().isNull());
    h->recompute();
    EXPECT_EQ(h->locationAttribute().get(), before);
    EXPECT_TRUE(h->attachParentLink().targetId().isNull());
    doc.undo();
    EXPECT_EQ(connection->toObjectAttribute().targetId(), trussId);
}

TEST_F(HoistTest, AStrayAttachParentIsBakedIn)
{
    RigMemberObject *truss = member({1000, 0, 8000}, 0.5, 20000);
    HoistObject *h = hoist({0, 0, 0}, 5000.0);
    h->attachParentLink().set(truss);
    h->locationAttribute().set(100, 200, 3000);
    const glm::dvec3 world = h->worldTransform().location;
    h->recompute();
    EXPECT_TRUE(h->attachParentLink().targetId().isNull());
    expectNearVec(h->worldTransform().location, world);
}

} // namespace
} // namespace Vorn
