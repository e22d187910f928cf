// Invariants checked here:
// - hangInfo reads only "hanging" connections from a scene object to a rig
//   member: offset = length / 2 + "ToPoint".x, point = the member's world matrix
//   applied to "ToPoint"; hostOf and hungObjects agree with it, hungObjects
//   sorted by offset and blind to connections in which the member hangs.
// - connectedRun walks a face-joined run from its free end, flags pieces passed
//   from end face to start face, and stops on a ring; locateOnRun maps run
//   distances onto pieces, clamping beyond the ends.
// - nearestTrussEnd picks the nearest truss in reach (pipes never) and the
//   nearest free end face of its rig.
// - hangOnTruss, hangAtChord, unhang and placeHoist are each one named undo
//   step that undo restores and redo re-applies; bad input and nothing to do
//   open no transaction; inside a caller's transaction nothing commits.

#include "ops/RigHanging.h"

#include "scene/data/Connection.h"
#include "scene/data/HoistObject.h"
#include "scene/data/RigDropTarget.h"
#include "scene/data/RigMemberCache.h"
#include "scene/data/RiggingAttachment.h"

#include "EditOpsTestSupport.h"
#include "RigOpsTestSupport.h"

#include <glm/matrix.hpp>

#include <numbers>

namespace Vorn::Testing {
namespace {

constexpr double kRigPi = std::numbers::pi;

RigDropTarget rigTargetOn(RigMemberObject *member, const glm::dvec3 &local)
{
    RigDropTarget target;
    target.hostId = member->id();
    target.localPosition = local;
    target.position = glm::dvec3(member->worldMatrix() * glm::dvec4(local, 1.0));
    return target;
}

class RigHangingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerOpsTestTypes(); }

    // A 2 m truss along +X from (0, 0, 50000) to (20000, 0, 50000).
    RigMemberObject *truss()
    {
        if (!m_truss)
            m_truss = addRigMember(doc, {10000.0, 0.0, 50000.0}, 0.0, 20000.0);
        return m_truss;
    }

    void expectNoStep(int undoCount)
    {
        EXPECT_EQ(int(doc.undoTexts().size()), undoCount);
        EXPECT_FALSE(doc.hasOpenTransaction());
    }

    Document doc;
    RigMemberObject *m_truss = nullptr;
};

struct HangInfoCase
{
    const char *name;
    const char *type;
    bool toMember;
    bool valid;
};

TEST_F(RigHangingTest, HangInfoReadsOnlyHangingConnectionsToMembers)
{
    const HangInfoCase cases[] = {
        {"hanging", "hanging", true, true},
        {"clamp", "clamp", true, false},
        {"case differs", "Hanging", true, false},
        {"host is no member", "hanging", false, false},
    };
    RectangleObject *fixture = addRectangle(doc, QRectF(-10, -10, 20, 20));
    RectangleObject *other = addRectangle(doc, QRectF(-10, -10, 20, 20));
    for (const HangInfoCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto *connection = doc.createObject<Connection>();
        connection->connectionTypeAttribute().set(QString::fromLatin1(c.type));
        connection->fromObjectAttribute().set(fixture);
        connection->toObjectAttribute().set(c.toMember ? static_cast<DocumentObject *>(truss()) : other);
        connection->toPointAttribute().set(-5000.0, 0.0, 0.0);
        const Ops::HangInfo info = Ops::hangInfo(&doc, connection);
        EXPECT_EQ(info.valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(info.object, fixture);
            EXPECT_EQ(info.member, truss());
            EXPECT_NEAR(info.offset, 5000.0, 1e-9);
            expectRigVec(info.point, {5000.0, 0.0, 50000.0});
        }
    }
    EXPECT_FALSE(Ops::hangInfo(nullptr, nullptr).valid);
}

TEST_F(RigHangingTest, HungObjectsAreSortedByOffsetAndHostOfFindsTheMember)
{
    const double localX[] = {3000.0, -8000.0, 0.0};
    QList<RectangleObject *> fixtures;
    for (double x : localX) {
        RectangleObject *fixture = addRectangle(doc, QRectF(-10, -10, 20, 20), {x + 10000.0, 0.0, 40000.0});
        ASSERT_TRUE(Ops::hangOnTruss(&doc, fixture, rigTargetOn(truss(), {x, 0.0, 0.0})));
        fixtures.append(fixture);
    }
    // The member hanging on something itself is not hung on the member.
    RectangleObject *beam = addRectangle(doc, QRectF(-10, -10, 20, 20));
    auto *reverse = doc.createObject<Connection>();
    reverse->connectionTypeAttribute().set(QStringLiteral("hanging"));
    reverse->fromObjectAttribute().set(truss());
    reverse->toObjectAttribute().set(beam);

    const QList<Ops::HangInfo> hung = Ops::hungObjects(&doc, truss());
    ASSERT_EQ(hung.size(), 3);
    EXPECT_EQ(hung[0].object, fixtures[1]);
    EXPECT_EQ(hung[1].object, fixtures[2]);
    EXPECT_EQ(hung[2].object, fixtures[0]);
    EXPECT_NEAR(hung[0].offset, 2000.0, 1e-9);
    EXPECT_NEAR(hung[1].offset, 10000.0, 1e-9);
    EXPECT_NEAR(hung[2].offset, 13000.0, 1e-9);

    const Ops::HangInfo host = Ops::hostOf(&doc, fixtures[0]);
    ASSERT_TRUE(host.valid);
    EXPECT_EQ(host.member, truss());
    EXPECT_FALSE(Ops::hostOf(&doc, beam).valid);
    EXPECT_FALSE(Ops::hostOf(nullptr, fixtures[0]).valid);
    EXPECT_TRUE(Ops::hungObjects(&doc, nullptr).isEmpty());
}

struct RunCase
{
    const char *name;
    int start;
};

TEST_F(RigHangingTest, RunOfThreeIsListedFromTheSameFreeEndFromEveryPiece)
{
    RigMemberObject *a = addRigMember(doc, {10000.0, 0.0, 0.0}, 0.0, 20000.0);
    RigMemberObject *b = addRigMember(doc, {30000.0, 0.0, 0.0}, 0.0, 20000.0);
    RigMemberObject *c = addRigMember(doc, {50000.0, 0.0, 0.0}, 0.0, 20000.0);
    RigMemberObject::connectEnds(a, 1, b, 0);
    RigMemberObject::connectEnds(b, 1, c, 0);
    const RigMemberObject *pieces[] = {a, b, c};
    for (const RunCase &rc : {RunCase{"from a", 0}, RunCase{"from b", 1}, RunCase{"from c", 2}}) {
        SCOPED_TRACE(rc.name);
        const QList<Ops::RunPiece> run = Ops::connectedRun(&doc, const_cast<RigMemberObject *>(pieces[rc.start]));
        ASSERT_EQ(run.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(run[i].member, pieces[i]);
            EXPECT_FALSE(run[i].reversed);
            EXPECT_NEAR(run[i].offset, 20000.0 * i, 1e-9);
            EXPECT_NEAR(run[i].length, 20000.0, 1e-9);
        }
    }
}

TEST_F(RigHangingTest, PieceEnteredAtItsEndFaceIsReversed)
{
    RigMemberObject *a = addRigMember(doc, {10000.0, 0.0, 0.0}, 0.0, 20000.0);
    // Turned round: its end face (x = 20000) meets a's end face.
    RigMemberObject *b = addRigMember(doc, {30000.0, 0.0, 0.0}, kRigPi, 20000.0);
    RigMemberObject::connectEnds(a, 1, b, 1);
    const QList<Ops::RunPiece> run = Ops::connectedRun(&doc, a);
    ASSERT_EQ(run.size(), 2);
    EXPECT_FALSE(run[0].reversed);
    EXPECT_EQ(run[1].member, b);
    EXPECT_TRUE(run[1].reversed);

    struct LocateCase
    {
        double distance;
        const RigMemberObject *member;
        double t;
    };
    const LocateCase cases[] = {
        {-100.0, a, 0.0}, {5000.0, a, 0.25}, {20000.0, a, 1.0}, {30000.0, b, 0.5}, {90000.0, b, 0.0},
    };
    for (const LocateCase &c : cases) {
        SCOPED_TRACE(c.distance);
        const Ops::RunLocation at = Ops::locateOnRun(run, c.distance);
        ASSERT_TRUE(at.found);
        EXPECT_EQ(at.member, c.member);
        EXPECT_NEAR(at.t, c.t, 1e-12);
    }
    EXPECT_FALSE(Ops::locateOnRun({}, 0.0).found);
}

TEST_F(RigHangingTest, SingleMemberAndRingRuns)
{
    RigMemberObject *single = addRigMember(doc, {0.0, 50000.0, 0.0}, 0.0, 10000.0);
    const QList<Ops::RunPiece> one = Ops::connectedRun(&doc, single);
    ASSERT_EQ(one.size(), 1);
    EXPECT_FALSE(one[0].reversed);
    EXPECT_EQ(one[0].offset, 0.0);
    const Ops::RunLocation beyond = Ops::locateOnRun(one, 1e9);
    EXPECT_EQ(beyond.member, single);
    EXPECT_EQ(beyond.t, 1.0);

    RigMemberObject *a = addRigMember(doc, {0.0, 0.0, 0.0}, 0.0, 10000.0);
    RigMemberObject *b = addRigMember(doc, {0.0, 0.0, 0.0}, kRigPi, 10000.0);
    RigMemberObject::connectEnds(a, 1, b, 0);
    RigMemberObject::connectEnds(b, 1, a, 0);
    EXPECT_EQ(Ops::connectedRun(&doc, a).size(), 2);
    EXPECT_TRUE(Ops::connectedRun(nullptr, a).isEmpty());
    EXPECT_TRUE(Ops::connectedRun(&doc, nullptr).isEmpty());
}

TEST_F(RigHangingTest, NearestTrussEndSkipsPipesTrussesOutOfReachAndJoinedEnds)
{
    RigMemberCache cache;
    RigMemberObject *a = addRigMember(doc, {10000.0, 0.0, 0.0}, 0.0, 20000.0);
    RigMemberObject *b = addRigMember(doc, {30000.0, 0.0, 0.0}, 0.0, 20000.0);
    RigMemberObject::connectEnds(a, 1, b, 0);
    addRigMember(doc, {10000.0, 20000.0, 0.0}, 0.0, 20000.0, kRigPipeTypeName, 483.0);

    struct EndCase
    {
        const char *name;
        QPointF point;
        bool found;
        const RigMemberObject *member;
        int end;
    };
    const EndCase cases[] = {
        {"near a's start", {1000.0, 2000.0}, true, a, 0},
        {"near the joint: nearest free end of the rig", {21000.0, 1000.0}, true, b, 1},
        {"beyond half width + 500 mm", {10000.0, 6500.0}, false, nullptr, 0},
        {"on the pipe only", {10000.0, 20000.0}, false, nullptr, 0},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Ops::TrussEndHit hit = Ops::nearestTrussEnd(&doc, c.point, cache);
        EXPECT_EQ(hit.found, c.found);
        if (c.found) {
            EXPECT_EQ(hit.connector.memberId, c.member->id());
            EXPECT_EQ(hit.connector.end, c.end);
            EXPECT_TRUE(hit.connector.isFree);
        }
    }
    // Close the ring: no end is free any more.
    RigMemberObject::connectEnds(b, 1, a, 0);
    EXPECT_FALSE(Ops::nearestTrussEnd(&doc, {1000.0, 0.0}, cache).found);
}

TEST_F(RigHangingTest, HangOnTrussAndUnhangAreUndoableAndKeepWorldPosition)
{
    RectangleObject *fixture = addRectangle(doc, QRectF(-10, -10, 20, 20), {6000.0, 500.0, 40000.0});
    const RigDropTarget target = rigTargetOn(truss(), {-4000.0, 0.0, 0.0});
    expectUndoRoundTrip(doc, QStringLiteral("Hang on Truss"),
                        [&] { EXPECT_TRUE(Ops::hangOnTruss(&doc, fixture, target)); });
    EXPECT_EQ(fixture->attachParentLink().target(), truss());
    ASSERT_EQ(hangingConnectionsOf(&doc, fixture).size(), 1u);
    expectRigVec(fixture->worldTransform().location, {6000.0, 500.0, 40000.0});

    expectUndoRoundTrip(doc, QStringLiteral("Unhang"), [&] { EXPECT_TRUE(Ops::unhang(&doc, fixture)); });
    EXPECT_TRUE(hangingConnectionsOf(&doc, fixture).empty());
    EXPECT_EQ(fixture->attachParentLink().target(), nullptr);
    expectRigVec(fixture->localTransform().location, {6000.0, 500.0, 40000.0});

    const int steps = int(doc.undoTexts().size());
    EXPECT_FALSE(Ops::unhang(&doc, fixture)); // not hung
    EXPECT_FALSE(Ops::unhang(nullptr, fixture));
    RigDropTarget missing = target;
    missing.hostId = UniqueId::create();
    EXPECT_FALSE(Ops::hangOnTruss(&doc, fixture, missing));
    EXPECT_FALSE(Ops::hangOnTruss(&doc, nullptr, target));
    EXPECT_FALSE(Ops::hangAtChord(nullptr, fixture, target, false));
    EXPECT_FALSE(Ops::hangAtChord(&doc, fixture, missing, true));
    expectNoStep(steps);
}

TEST_F(RigHangingTest, RigObjectsHangAndUnhangByTheirHangPoint)
{
    HoistObject *hoist = createHoist(&doc, ensureObjectType(&doc, QStringLiteral("Hoist")), {10000.0, 0.0, 80000.0},
                                     10000.0);
    ASSERT_NE(hoist, nullptr);
    const UniqueId hoistId = hoist->id();
    const RigDropTarget target = rigTargetOn(truss(), {0.0, 0.0, 0.0});
    expectUndoRoundTrip(doc, QStringLiteral("Hang on Truss"),
                        [&] { EXPECT_TRUE(Ops::hangOnTruss(&doc, hoist, target)); });
    hoist = qobject_cast<HoistObject *>(doc.findObject(hoistId));
    ASSERT_NE(hoist, nullptr);
    ASSERT_NE(hoist->hangingConnection(), nullptr);
    EXPECT_EQ(hoist->hangingConnection()->toObject(), truss());
    EXPECT_EQ(hoist->attachParentLink().target(), nullptr);
    expectRigVec(hoist->chainEnd(), {0.0, 0.0, -30000.0});
    EXPECT_FALSE(hoist->connectionPoints().front().connectionId.isNull());

    expectUndoRoundTrip(doc, QStringLiteral("Unhang"), [&] { EXPECT_TRUE(Ops::unhang(&doc, hoist)); });
    hoist = qobject_cast<HoistObject *>(doc.findObject(hoistId));
    EXPECT_EQ(hoist->hangingConnection(), nullptr);
    expectRigVec(hoist->locationAttribute().get(), {10000.0, 0.0, 80000.0});
}

TEST_F(RigHangingTest, HangAtChordLiftsAndUsesTheGivenOffset)
{
    RectangleObject *fixture = addRectangle(doc, QRectF(-10, -10, 20, 20), {7000.0, 0.0, 0.0});
    const RigDropTarget target = rigTargetOn(truss(), {-3000.0, 0.0, 0.0});
    expectUndoRoundTrip(doc, QStringLiteral("Hang on Truss"), [&] {
        EXPECT_TRUE(Ops::hangAtChord(&doc, fixture, target, true, glm::dvec3(0.0, 0.0, 250.0)));
    });
    expectRigVec(fixture->worldTransform().location, {7000.0, 0.0, 50000.0});
    Connection *connection = hangingConnectionsOf(&doc, fixture).at(0);
    expectRigVec(connection->fromPointAttribute().get(), {0.0, 0.0, 250.0});
    const Ops::HangInfo info = Ops::hostOf(&doc, fixture);
    EXPECT_NEAR(info.offset, 7000.0, 1e-9);
}

TEST_F(RigHangingTest, PlaceHoistFreeStandingAndOnAChord)
{
    RigDropTarget nowhere;
    UniqueId freeId;
    expectUndoRoundTrip(doc, QStringLiteral("Place Hoist"), [&] {
        HoistObject *made = Ops::placeHoist(&doc, {1000.0, 2000.0}, 60000.0, nowhere, kRigPi / 2.0);
        ASSERT_NE(made, nullptr);
        freeId = made->id();
    });
    // Redo recreated the objects: look them up again.
    auto *free = qobject_cast<HoistObject *>(doc.findObject(freeId));
    ASSERT_NE(free, nullptr);
    expectRigVec(free->locationAttribute().get(), {1000.0, 2000.0, 60000.0});
    expectRigVec(free->rotationAttribute().get(), {0.0, 0.0, kRigPi / 2.0});
    ASSERT_NE(free->equipment(), nullptr);
    EXPECT_NEAR(free->equipment()->numberParameter(QStringLiteral("chainDrop"), -1.0), 60000.0, 1e-9);
    EXPECT_EQ(free->hangingConnection(), nullptr);

    struct ChordCase
    {
        const char *name;
        double insertHeight;
        double drop;
    };
    // A drop shorter than a free hoist's least chain (500 mm) is still the drop.
    for (const ChordCase &c : {ChordCase{"above the chord", 80000.0, 30000.0},
                               ChordCase{"just above the chord", 54000.0, 4000.0},
                               ChordCase{"below the chord", 40000.0, 0.0}}) {
        SCOPED_TRACE(c.name);
        const RigDropTarget target = rigTargetOn(truss(), {-5000.0, 0.0, 0.0});
        UniqueId hoistId;
        expectUndoRoundTrip(doc, QStringLiteral("Place Hoist"), [&] {
            HoistObject *made = Ops::placeHoist(&doc, {5000.0, 0.0}, c.insertHeight, target, 0.0);
            ASSERT_NE(made, nullptr);
            hoistId = made->id();
        });
        auto *hoist = qobject_cast<HoistObject *>(doc.findObject(hoistId));
        ASSERT_NE(hoist, nullptr);
        Connection *hanging = hoist->hangingConnection();
        ASSERT_NE(hanging, nullptr);
        EXPECT_EQ(hanging->toObject(), truss());
        expectRigVec(hanging->fromPointAttribute().get(), {0.0, 0.0, -c.drop});
        EXPECT_EQ(hoist->attachParentLink().target(), nullptr); // hoists hang by the connection only
        AttributeLinkList *attachments = asLinkList(hoist->equipment()->attribute(QStringLiteral("attachments")));
        ASSERT_NE(attachments, nullptr);
        EXPECT_TRUE(attachments->containsId(truss()->id()));
        EXPECT_NEAR(Ops::hostOf(&doc, hoist).offset, 5000.0, 1e-9);
        if (c.drop > 0.0) {
            // The chain ends where it hangs, and says so.
            expectRigVec(hoist->connectionPoints().front().position, target.position);
            EXPECT_NEAR(hoist->equipment()->numberParameter(QStringLiteral("chainDrop"), -1.0), c.drop, 1e-9);
            EXPECT_NEAR(hoist->equipment()->numberParameter(QStringLiteral("chainLength"), -1.0), c.drop, 1e-9);
        }
    }
    EXPECT_EQ(Ops::placeHoist(nullptr, {}, 1.0, nowhere, 0.0), nullptr);
}

TEST_F(RigHangingTest, PlaceHoistInsideCallersTransactionCommitsNothing)
{
    const int steps = int(doc.undoTexts().size());
    doc.openTransaction(QStringLiteral("Rig Setup"));
    HoistObject *hoist = Ops::placeHoist(&doc, {0.0, 0.0}, 50000.0, RigDropTarget(), 0.0);
    ASSERT_NE(hoist, nullptr);
    EXPECT_TRUE(doc.hasOpenTransaction());
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
    doc.commitTransaction();
    EXPECT_EQ(doc.undoText(), QStringLiteral("Rig Setup"));
}

} // namespace
} // namespace Vorn::Testing
