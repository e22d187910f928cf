// Invariants checked here:
// - Hanging an object that follows its host makes the host its AttachParent, keeps
//   its world placement (or puts its hang point on the target point), records one
//   "hanging" Connection labelled "Rigging Attachment" with both hang points, and
//   sets its "position" link; hanging again reuses that connection, hanging on
//   another host moves the object over in place; undo and redo restore all of it.
// - Unhanging removes the connections the filter accepts and, unless a rejected one
//   still holds the object, takes it off the rig (out of a rig group) in place and
//   clears "position"; a rejected connection is never touched.
// - Objects that hang by their connection alone (hoists) get a connection but no
//   AttachParent, and are first detached in place when they were attached.
// - connectionsOf lists every connection of an id in document order;
//   hangingConnectionsOf only those in which the object hangs.
// - Bad input (null document or object, unknown host, hanging on itself or below
//   itself) returns null and changes nothing; removing a host keeps the hung object
//   in place and the connection in the document.
// - placeLocalPointAt and detachKeepingWorldPlacement against hand-computed placements.

#include "scene/data/CompositeObject.h"
#include "scene/data/Connection.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"

#include "DocumentState.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace Vorn {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-9;

const QString kRigTrussType = QStringLiteral("RiggingTestTruss");
const QString kRigDeviceType = QStringLiteral("RiggingTestDevice");
const QString kRigHoistType = QStringLiteral("RiggingTestHoist");

// A rig member: a group of the rig that others hang on.
class RiggingTestTruss : public CompositeObject, public RigConnectable
{
public:
    QString typeName() const override { return kRigTrussType; }
    std::vector<RigConnectionPoint> connectionPoints() const override { return {}; }
    void attachEnd(int, const RigDropTarget &, bool) override {}
};

// A fixture that follows its host; its equipment type gives it a "position" link.
class RiggingTestDevice : public SceneObject2D, public RigConnectable
{
public:
    RiggingTestDevice()
    {
        AttributeDefinition position;
        position.key = QStringLiteral("position");
        position.label = QStringLiteral("Position");
        position.valueType = AttributeDefinition::Reference;
        applySchema({position});
    }
    QString typeName() const override { return kRigDeviceType; }
    std::vector<RigConnectionPoint> connectionPoints() const override { return {}; }
    void attachEnd(int, const RigDropTarget &, bool) override {}
};

class RiggingTestHoist : public SceneObject2D, public RigConnectable
{
public:
    QString typeName() const override { return kRigHoistType; }
    std::vector<RigConnectionPoint> connectionPoints() const override { return {}; }
    void attachEnd(int, const RigDropTarget &, bool) override {}
    bool followsHost() const override { return false; }
};

void registerRiggingTestTypes()
{
    registerDocumentObjectTypes();
    DocumentObjectFactory::registerClass<RiggingTestTruss>(kRigTrussType);
    DocumentObjectFactory::registerClass<RiggingTestDevice>(kRigDeviceType);
    DocumentObjectFactory::registerClass<RiggingTestHoist>(kRigHoistType);
}

template <typename T>
T *addRigObject(Document &doc, const QString &label, glm::dvec3 location, double turn = 0.0)
{
    T *object = Testing::addTestObject<T>(doc, label);
    object->locationAttribute().setValue(QVariantList{location.x, location.y, location.z});
    object->rotationAttribute().setValue(QVariantList{0.0, 0.0, turn});
    return object;
}

::testing::AssertionResult sameMatrix(const glm::dmat4 &actual, const glm::dmat4 &expected)
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (std::abs(actual[c][r] - expected[c][r]) > kTol)
                return ::testing::AssertionFailure() << "element [" << c << "][" << r << "]: " << actual[c][r]
                                                     << " != " << expected[c][r];
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameVec(const glm::dvec3 &actual, const glm::dvec3 &expected)
{
    if (glm::length(actual - expected) <= kTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

RigDropTarget dropOn(const SceneObject *host, const glm::dvec3 &hostPoint)
{
    RigDropTarget target;
    target.hostId = host->id();
    target.localPosition = hostPoint;
    target.position = glm::dvec3(host->worldMatrix() * glm::dvec4(hostPoint, 1.0));
    return target;
}

AttributeLink *positionOf(SceneObject *object)
{
    return asLink(object->attribute(QStringLiteral("position")));
}

std::vector<DocumentObject *> connectionsOfType(Document &doc)
{
    std::vector<DocumentObject *> out;
    for (const auto &object : doc.objects()) {
        if (qobject_cast<Connection *>(object.get()))
            out.push_back(object.get());
    }
    return out;
}

// Tells the two ends of a drape apart by the side of its hang point.
bool rigLeftEnd(Connection *c) { return c->fromPointAttribute().get().x < 0; }
bool rigRightEnd(Connection *c) { return c->fromPointAttribute().get().x > 0; }

class RiggingAttachmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerRiggingTestTypes();
        truss = addRigObject<RiggingTestTruss>(doc, QStringLiteral("truss"), {1000, 0, 5000}, kPi / 2);
        device = addRigObject<RiggingTestDevice>(doc, QStringLiteral("device"), {200, 300, 0}, 0.4);
    }

    Document doc;
    RiggingTestTruss *truss = nullptr;
    RiggingTestDevice *device = nullptr;
};

// ---- Hanging ----------------------------------------------------------------

TEST_F(RiggingAttachmentTest, HangKeepsWorldPlacementAndRecordsTheConnection)
{
    const glm::dmat4 world = device->worldMatrix();
    const Testing::DocState before = Testing::capture(doc);

    doc.openTransaction(QStringLiteral("Hang on Truss"));
    Connection *connection = setRiggingAttachment(&doc, device, dropOn(truss, {0, 250, 0}), {0, 0, 120}, false, {});
    doc.commitTransaction();

    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->label(), QStringLiteral("Rigging Attachment"));
    EXPECT_EQ(connection->connectionTypeAttribute().get(), QStringLiteral("hanging"));
    EXPECT_EQ(connection->fromObject(), device);
    EXPECT_EQ(connection->toObject(), truss);
    EXPECT_EQ(connection->fromPointAttribute().get(), glm::dvec3(0, 0, 120));
    EXPECT_EQ(connection->toPointAttribute().get(), glm::dvec3(0, 250, 0));
    EXPECT_EQ(device->attachParentLink().target(), truss);
    EXPECT_EQ(device->followedAttachParent(), truss);
    EXPECT_EQ(positionOf(device)->target(), truss);
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));
    const Testing::DocState hung = Testing::capture(doc);

    doc.undo();
    EXPECT_TRUE(Testing::differences(before, Testing::capture(doc)).isEmpty())
        << Testing::differences(before, Testing::capture(doc)).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));
    doc.redo();
    EXPECT_TRUE(Testing::differences(hung, Testing::capture(doc)).isEmpty());
    EXPECT_EQ(device->attachParentLink().target(), truss);
}

TEST_F(RiggingAttachmentTest, PlaceAtTargetPutsTheHangPointOnTheTarget)
{
    const RigDropTarget target = dropOn(truss, {0, 250, -30});
    const glm::dvec3 hangPoint(10, -20, 120);
    Connection *connection = setRiggingAttachment(&doc, device, target, hangPoint, true, {});
    ASSERT_NE(connection, nullptr);
    const glm::dvec3 landed(device->worldMatrix() * glm::dvec4(hangPoint, 1.0));
    EXPECT_TRUE(sameVec(landed, target.position));
    EXPECT_NEAR(device->worldTransform().rotation.z, 0.4, kTol); // the hang does not turn it
}

TEST_F(RiggingAttachmentTest, HangingAgainReusesTheConnectionAndAnotherHostTakesItOver)
{
    auto *second = addRigObject<RiggingTestTruss>(doc, QStringLiteral("second"), {-400, 800, 3000}, 0.3);
    Connection *first = setRiggingAttachment(&doc, device, dropOn(truss, {0, 100, 0}), {}, false, {});
    const glm::dmat4 world = device->worldMatrix();

    Connection *again = setRiggingAttachment(&doc, device, dropOn(truss, {0, 600, 0}), {0, 0, 5}, false, {});
    EXPECT_EQ(again, first);
    EXPECT_EQ(connectionsOfType(doc).size(), 1u);
    EXPECT_EQ(again->toPointAttribute().get(), glm::dvec3(0, 600, 0));
    EXPECT_EQ(again->fromPointAttribute().get(), glm::dvec3(0, 0, 5));

    doc.openTransaction(QStringLiteral("Hang on Truss"));
    Connection *moved = setRiggingAttachment(&doc, device, dropOn(second, {0, 0, 0}), {}, false, {});
    doc.commitTransaction();
    EXPECT_EQ(moved, first);
    EXPECT_EQ(moved->toObject(), second);
    EXPECT_EQ(device->attachParentLink().target(), second);
    EXPECT_EQ(positionOf(device)->target(), second);
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));
    EXPECT_TRUE(hangingConnectionsOf(&doc, truss).empty()); // hosts are not hung by it

    doc.undo();
    EXPECT_EQ(device->attachParentLink().target(), truss);
    EXPECT_EQ(first->toObject(), truss);
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));
}

TEST_F(RiggingAttachmentTest, HangingOutOfAGroupLeavesTheGroupInPlace)
{
    auto *group = addRigObject<SceneGroup>(doc, QStringLiteral("group"), {50, 50, 0}, 1.1);
    group->appendChild(device);
    const glm::dmat4 world = device->worldMatrix();

    setRiggingAttachment(&doc, device, dropOn(truss, {}), {}, false, {});
    EXPECT_FALSE(group->childrenLinks().containsId(device->id()));
    EXPECT_EQ(device->parentGroupLink().targetId(), UniqueId());
    EXPECT_EQ(device->attachParentLink().target(), truss);
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));
}

// ---- Unhanging --------------------------------------------------------------

TEST_F(RiggingAttachmentTest, UnhangRemovesTheConnectionAndKeepsTheWorldPlacement)
{
    setRiggingAttachment(&doc, device, dropOn(truss, {0, 100, 0}), {}, false, {});
    const glm::dmat4 world = device->worldMatrix();
    const Testing::DocState hung = Testing::capture(doc);

    doc.openTransaction(QStringLiteral("Unhang"));
    EXPECT_EQ(setRiggingAttachment(&doc, device, RigDropTarget{}, {}, false, {}), nullptr);
    doc.commitTransaction();
    EXPECT_TRUE(connectionsOfType(doc).empty());
    EXPECT_EQ(device->attachParentLink().targetId(), UniqueId());
    EXPECT_EQ(positionOf(device)->targetId(), UniqueId());
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));

    doc.undo();
    EXPECT_TRUE(Testing::differences(hung, Testing::capture(doc)).isEmpty());
    EXPECT_EQ(device->attachParentLink().target(), truss);
    ASSERT_EQ(hangingConnectionsOf(&doc, device).size(), 1u);
    EXPECT_EQ(hangingConnectionsOf(&doc, device).front()->toObject(), truss);
}

TEST_F(RiggingAttachmentTest, UnhangFromATrussGroupTakesTheObjectOutOfIt)
{
    truss->appendChild(device);
    const glm::dmat4 world = device->worldMatrix();

    setRiggingAttachment(&doc, device, RigDropTarget{}, {}, false, {});
    EXPECT_FALSE(truss->childrenLinks().containsId(device->id()));
    EXPECT_EQ(device->parentGroupLink().targetId(), UniqueId());
    EXPECT_EQ(device->attachParentLink().targetId(), UniqueId());
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));
}

TEST_F(RiggingAttachmentTest, UnhangWithPlacementPutsTheHangPointOnTheDropPoint)
{
    auto *group = addRigObject<SceneGroup>(doc, QStringLiteral("plain group"), {70, -30, 0}, 0.9);
    group->appendChild(device);
    RigDropTarget free;
    free.position = glm::dvec3(1234, 567, 0);
    const glm::dvec3 hangPoint(5, 5, 0);

    setRiggingAttachment(&doc, device, free, hangPoint, true, {});
    EXPECT_EQ(device->parentGroupLink().target(), group); // a plain group keeps it
    EXPECT_TRUE(sameVec(glm::dvec3(device->worldMatrix() * glm::dvec4(hangPoint, 1.0)), free.position));
}

TEST_F(RiggingAttachmentTest, ARejectedEndKeepsTheObjectHanging)
{
    Connection *left = setRiggingAttachment(&doc, device, dropOn(truss, {0, -500, 0}), {-100, 0, 0}, false, rigLeftEnd);
    Connection *right = setRiggingAttachment(&doc, device, dropOn(truss, {0, 500, 0}), {100, 0, 0}, false, rigRightEnd);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, right);
    const std::vector<Connection *> both = hangingConnectionsOf(&doc, device);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], left); // document order
    EXPECT_EQ(both[1], right);
    const QVariantMap leftBefore = left->values();
    const UniqueId rightId = right->id();

    setRiggingAttachment(&doc, device, RigDropTarget{}, {}, false, rigRightEnd);
    EXPECT_EQ(doc.findObject(rightId), nullptr);
    EXPECT_EQ(left->values(), leftBefore);
    EXPECT_EQ(device->attachParentLink().target(), truss);
    EXPECT_EQ(positionOf(device)->target(), truss);

    setRiggingAttachment(&doc, device, RigDropTarget{}, {}, false, rigLeftEnd);
    EXPECT_TRUE(connectionsOfType(doc).empty());
    EXPECT_EQ(device->attachParentLink().targetId(), UniqueId());
    EXPECT_EQ(positionOf(device)->targetId(), UniqueId());
}

// ---- Objects that hang by their connection alone ----------------------------

TEST_F(RiggingAttachmentTest, HoistGetsAConnectionButNoAttachParent)
{
    auto *hoist = addRigObject<RiggingTestHoist>(doc, QStringLiteral("hoist"), {10, 20, 30}, 0.2);
    hoist->attachParentLink().set(truss);
    const glm::dmat4 world = hoist->worldMatrix();

    Connection *connection = setRiggingAttachment(&doc, hoist, dropOn(truss, {0, 40, 0}), {}, false, {});
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->toObject(), truss);
    EXPECT_EQ(hoist->attachParentLink().targetId(), UniqueId());
    EXPECT_TRUE(sameMatrix(hoist->worldMatrix(), world)); // detached in place

    const RigDropTarget target = dropOn(truss, {0, -40, -100});
    setRiggingAttachment(&doc, hoist, target, {0, 0, 25}, true, {});
    EXPECT_EQ(hoist->attachParentLink().targetId(), UniqueId());
    EXPECT_TRUE(sameVec(glm::dvec3(hoist->worldMatrix() * glm::dvec4(0, 0, 25, 1)), target.position));
    EXPECT_EQ(connectionsOfType(doc).size(), 1u);
}

// ---- Queries ----------------------------------------------------------------

TEST_F(RiggingAttachmentTest, ConnectionQueriesSeparateHungObjectsFromHosts)
{
    auto *other = addRigObject<RiggingTestDevice>(doc, QStringLiteral("other"), {0, 0, 0});
    Connection *a = setRiggingAttachment(&doc, device, dropOn(truss, {}), {}, false, {});
    Connection *b = setRiggingAttachment(&doc, other, dropOn(truss, {}), {}, false, {});
    auto *clamp = Testing::addTestObject<Connection>(doc, QStringLiteral("clamp"));
    clamp->connectionTypeAttribute().set(QStringLiteral("clamp"));
    clamp->fromObjectAttribute().set(truss);
    clamp->toObjectAttribute().set(device);

    EXPECT_EQ(connectionsOf(&doc, truss->id()), (std::vector<Connection *>{a, b, clamp}));
    EXPECT_EQ(connectionsOf(&doc, device->id()), (std::vector<Connection *>{a, clamp}));
    EXPECT_TRUE(hangingConnectionsOf(&doc, truss).empty());
    EXPECT_EQ(hangingConnectionsOf(&doc, device), (std::vector<Connection *>{a}));
    EXPECT_TRUE(connectionsOf(nullptr, truss->id()).empty());
    EXPECT_TRUE(connectionsOf(&doc, UniqueId()).empty());
    EXPECT_TRUE(hangingConnectionsOf(&doc, nullptr).empty());
    EXPECT_EQ(asRigConnectable(truss), static_cast<RigConnectable *>(truss));
    EXPECT_EQ(asRigConnectable(clamp), nullptr);
    EXPECT_EQ(asRigConnectable(nullptr), nullptr);
}

// ---- Refusals and host removal ----------------------------------------------

TEST_F(RiggingAttachmentTest, BadTargetsChangeNothing)
{
    setRiggingAttachment(&doc, device, dropOn(truss, {}), {}, false, {});
    auto *below = addRigObject<RiggingTestTruss>(doc, QStringLiteral("below"), {0, 0, -100});
    below->attachParentLink().set(device);
    const Testing::DocState before = Testing::capture(doc);

    RigDropTarget unknown;
    unknown.hostId = UniqueId::create();
    RigDropTarget onLayer;
    onLayer.hostId = doc.addDesignLayer(QStringLiteral("layer"))->id();
    const Testing::DocState withLayer = Testing::capture(doc);

    doc.openTransaction(QStringLiteral("Hang on Truss"));
    EXPECT_EQ(setRiggingAttachment(&doc, device, unknown, {}, true, {}), nullptr);
    EXPECT_EQ(setRiggingAttachment(&doc, device, onLayer, {}, true, {}), nullptr);
    EXPECT_EQ(setRiggingAttachment(&doc, device, dropOn(device, {}), {}, true, {}), nullptr);
    EXPECT_EQ(setRiggingAttachment(&doc, device, dropOn(below, {}), {}, true, {}), nullptr);
    EXPECT_EQ(setRiggingAttachment(nullptr, device, dropOn(truss, {}), {}, true, {}), nullptr);
    EXPECT_EQ(setRiggingAttachment(&doc, nullptr, dropOn(truss, {}), {}, true, {}), nullptr);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.commitTransaction();
    EXPECT_TRUE(Testing::differences(withLayer, Testing::capture(doc)).isEmpty());
    EXPECT_EQ(before.size() + 1, withLayer.size());
}

TEST_F(RiggingAttachmentTest, RemovingTheHostKeepsTheObjectAndTheConnection)
{
    Connection *connection = setRiggingAttachment(&doc, device, dropOn(truss, {0, 100, 0}), {}, false, {});
    const glm::dmat4 world = device->worldMatrix();

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(truss->id());
    doc.commitTransaction();
    EXPECT_EQ(device->attachParentLink().targetId(), UniqueId());
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));
    EXPECT_EQ(doc.findObject(connection->id()), connection);
    EXPECT_EQ(connection->toObjectAttribute().targetId(), UniqueId());
    EXPECT_EQ(connection->fromObject(), device);

    doc.undo();
    ASSERT_NE(device->attachParentLink().target(), nullptr);
    EXPECT_EQ(connection->toObject(), device->attachParentLink().target());
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));
}

// ---- Placement helpers ------------------------------------------------------

TEST_F(RiggingAttachmentTest, PlacementHelpersMatchHandComputedPlacements)
{
    device->scaleAttribute().setValue(QVariantList{2.0, 2.0, 2.0});
    device->rotationAttribute().setValue(QVariantList{0.0, 0.0, kPi / 2});
    placeLocalPointAt(device, {10, 0, 3}, {100, 100, 0});
    // The local point is (20, 0, 6) after scaling, (0, 20, 6) after the quarter turn.
    EXPECT_TRUE(sameVec(device->locationAttribute().get(), {100, 80, -6}));
    EXPECT_TRUE(sameVec(device->rotationAttribute().get(), {0, 0, kPi / 2}));

    auto *plain = addRigObject<SceneGroup>(doc, QStringLiteral("plain"), {10, 0, 0}, kPi / 2);
    plain->appendChild(device);
    device->attachParentLink().set(truss);
    const glm::dmat4 world = device->worldMatrix();
    detachKeepingWorldPlacement(device);
    EXPECT_EQ(device->attachParentLink().targetId(), UniqueId());
    EXPECT_EQ(device->parentGroupLink().target(), plain); // not part of the rig: kept
    EXPECT_TRUE(plain->childrenLinks().containsId(device->id()));
    EXPECT_TRUE(sameMatrix(device->worldMatrix(), world));

    setPlacementFromMatrix(device, glm::dmat4(1.0));
    EXPECT_EQ(device->localTransform(), SceneTransform{});
}

} // namespace
} // namespace Vorn
