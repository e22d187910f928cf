// Invariants checked here:
// - insertTruss writes the profile onto the new piece's equipment (a length not
//   above 0 takes the profile's), places it free at the point, or butts it onto
//   a free end face: pointing away from the face, starting exactly at it, at its
//   elevation, face-joined both ways; one "Insert Truss" step that undo
//   restores and redo re-applies.
// - connectTrussEnds clamps crossings and side-by-side trusses within the plan
//   and height reach, with the closest points in each truss's own coordinates;
//   never pipes, face-joined neighbours or trusses already connected.
// - trussPairKey is symmetric.

#include "ops/TrussInsertion.h"

#include "scene/data/Connection.h"
#include "scene/data/RigMemberCache.h"
#include "scene/data/TrussProfile.h"

#include "EditOpsTestSupport.h"
#include "RigOpsTestSupport.h"

#include <numbers>

namespace Vorn::Testing {
namespace {

constexpr double kTrussPi = std::numbers::pi;

std::vector<Connection *> trussClamps(Document &doc)
{
    std::vector<Connection *> out;
    for (const auto &object : doc.objects()) {
        auto *connection = qobject_cast<Connection *>(object.get());
        if (connection && connection->connectionTypeAttribute().get() == QLatin1String("clamp"))
            out.push_back(connection);
    }
    return out;
}

TrussProfile trussTestProfile()
{
    TrussProfile profile;
    profile.name = QStringLiteral("F34");
    profile.shape = CrossSectionShape::Triangular;
    profile.width = 2900.0;
    profile.height = 2900.0;
    profile.chordDiameter = 500.0;
    profile.length = 30000.0;
    return profile;
}

class TrussInsertionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerOpsTestTypes(); }

    RigMemberObject *insertFree(double length, const QPointF &point, double elevation, double rotation,
                                bool connections = false, const TrussProfile &profile = trussTestProfile())
    {
        return Ops::insertTruss(&doc, profile, length, Ops::TrussEndHit(), point, elevation, connections, rotation);
    }

    Document doc;
};

TEST_F(TrussInsertionTest, FreePieceCarriesTheProfileAndIsOneUndoStep)
{
    struct LengthCase
    {
        double asked;
        double expected;
    };
    for (const LengthCase &c : {LengthCase{0.0, 30000.0}, LengthCase{-5.0, 30000.0}, LengthCase{12000.0, 12000.0}}) {
        SCOPED_TRACE(c.asked);
        UniqueId id;
        expectUndoRoundTrip(doc, QStringLiteral("Insert Truss"), [&] {
            RigMemberObject *made = insertFree(c.asked, {1000.0, 2000.0}, 45000.0, kTrussPi / 2.0);
            ASSERT_NE(made, nullptr);
            id = made->id();
        });
        auto *member = qobject_cast<RigMemberObject *>(doc.findObject(id));
        ASSERT_NE(member, nullptr);
        EXPECT_NEAR(member->length(), c.expected, 1e-9);
        expectRigVec(member->locationAttribute().get(), {1000.0, 2000.0, 45000.0});
        expectRigVec(member->rotationAttribute().get(), {0.0, 0.0, kTrussPi / 2.0});
        EXPECT_EQ(member->memberKind(), RigMemberKind::Truss);
        EquipmentObject *equipment = member->equipment();
        ASSERT_NE(equipment, nullptr);
        EXPECT_EQ(equipment->label(), QStringLiteral("F34"));
        EXPECT_EQ(equipment->stringParameter(QStringLiteral("crossSectionShape")), QStringLiteral("Triangular"));
        EXPECT_EQ(member->crossSection(), CrossSectionShape::Triangular);
        EXPECT_NEAR(member->width(), 2900.0, 1e-9);
        EXPECT_NEAR(member->chordDiameter(), 500.0, 1e-9);
    }
    TrussProfile unnamed;
    RigMemberObject *plain = insertFree(1000.0, {}, 0.0, 0.0, false, unnamed);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->equipment()->label(), QStringLiteral("Straight Truss"));
    EXPECT_EQ(Ops::insertTruss(nullptr, unnamed, 1.0, {}, {}, 0.0, false, 0.0), nullptr);
}

TEST_F(TrussInsertionTest, PieceOnAFreeEndFaceContinuesIt)
{
    struct FaceCase
    {
        const char *name;
        QPointF near;
        int end;
        double rotation;
        glm::dvec3 centre;
    };
    const FaceCase cases[] = {
        {"end face", {19500.0, 100.0}, 1, 0.0, {25000.0, 0.0, 30000.0}},
        {"start face", {500.0, 100.0}, 0, kTrussPi, {-5000.0, 0.0, 30000.0}},
    };
    for (const FaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        Document local;
        RigMemberObject *existing = addRigMember(local, {10000.0, 0.0, 30000.0}, 0.0, 20000.0);
        RigMemberCache cache;
        const Ops::TrussEndHit face = Ops::nearestTrussEnd(&local, c.near, cache);
        ASSERT_TRUE(face.found);
        ASSERT_EQ(face.connector.end, c.end);
        // The plan point, elevation and rotation given are overridden by the face.
        RigMemberObject *piece = Ops::insertTruss(&local, trussTestProfile(), 10000.0, face, {77.0, 88.0}, 5.0,
                                                  true, 1.0);
        ASSERT_NE(piece, nullptr);
        expectRigVec(piece->locationAttribute().get(), c.centre);
        EXPECT_NEAR(std::remainder(piece->rotationAttribute().get().z - c.rotation, 2.0 * kTrussPi), 0.0, 1e-12);
        expectRigVec(piece->centreLine().at(0), face.connector.position);
        EXPECT_EQ(piece->connectedMember(0), existing);
        EXPECT_EQ(existing->connectedMember(c.end), piece);
        EXPECT_TRUE(trussClamps(local).empty()); // the face neighbour is never clamped
    }
}

TEST_F(TrussInsertionTest, CrossingTrussesGetOneClampAtTheCrossing)
{
    RigMemberObject *across = addRigMember(doc, {0.0, 0.0, 0.0}, 0.0, 20000.0);
    UniqueId id;
    expectUndoRoundTrip(doc, QStringLiteral("Insert Truss"), [&] {
        RigMemberObject *made = insertFree(20000.0, {3000.0, 2000.0}, 0.0, kTrussPi / 2.0, true);
        ASSERT_NE(made, nullptr);
        id = made->id();
    });
    auto *piece = qobject_cast<RigMemberObject *>(doc.findObject(id));
    const std::vector<Connection *> clamps = trussClamps(doc);
    ASSERT_EQ(clamps.size(), 1u);
    Connection *clamp = clamps.front();
    EXPECT_EQ(clamp->label(), QStringLiteral("Truss Connection"));
    EXPECT_EQ(clamp->fromObject(), piece);
    EXPECT_EQ(clamp->toObject(), across);
    // The crossing (3000, 0) lies 2000 before the new piece's middle along its axis.
    expectRigVec(clamp->fromPointAttribute().get(), {-2000.0, 0.0, 0.0});
    expectRigVec(clamp->toPointAttribute().get(), {3000.0, 0.0, 0.0});

    // A second pass finds the pair connected already.
    Ops::connectTrussEnds(piece, &doc);
    EXPECT_EQ(trussClamps(doc).size(), 1u);
}

TEST_F(TrussInsertionTest, SideBySideTrussesAreClampedWithinReach)
{
    struct SideCase
    {
        const char *name;
        double planGap;
        double rise;
        bool clamped;
    };
    const SideCase cases[] = {
        {"touching reach in plan", 3400.0, 0.0, true},
        {"just beyond plan reach", 3401.0, 0.0, false},
        {"300 mm above", 1000.0, 3000.0, true},
        {"at the height limit", 1000.0, 4900.0, true},
        {"above the height limit", 1000.0, 4901.0, false},
    };
    for (const SideCase &c : cases) {
        SCOPED_TRACE(c.name);
        Document local;
        RigMemberObject *base = addRigMember(local, {0.0, 0.0, 0.0}, 0.0, 20000.0);
        RigMemberObject *beside = addRigMember(local, {5000.0, c.planGap, c.rise}, 0.0, 20000.0);
        Ops::connectTrussEnds(beside, &local);
        const std::vector<Connection *> clamps = trussClamps(local);
        ASSERT_EQ(clamps.size(), c.clamped ? 1u : 0u);
        if (c.clamped) {
            EXPECT_EQ(clamps.front()->toObject(), base);
            expectRigVec(clamps.front()->toPointAttribute().get(), {-5000.0, 0.0, 0.0});
        }
    }
}

TEST_F(TrussInsertionTest, PipesAreNeverClamped)
{
    addRigMember(doc, {0.0, 0.0, 0.0}, 0.0, 20000.0, kRigPipeTypeName, 483.0);
    RigMemberObject *truss = insertFree(20000.0, {0.0, 0.0}, 0.0, kTrussPi / 2.0, true);
    ASSERT_NE(truss, nullptr);
    EXPECT_TRUE(trussClamps(doc).empty());
}

TEST_F(TrussInsertionTest, PairKeyIsOrderFree)
{
    const UniqueId a = UniqueId::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000a"));
    const UniqueId b = UniqueId::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000b"));
    EXPECT_EQ(Ops::trussPairKey(a, b), Ops::trussPairKey(b, a));
    EXPECT_EQ(Ops::trussPairKey(b, a), a.toString() + QLatin1Char('|') + b.toString());
}

} // namespace
} // namespace Vorn::Testing
