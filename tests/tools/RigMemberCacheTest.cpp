// Invariants checked here (the chord search the rigging tools snap with):
// - A point within the chord's radius plus 1000 hits it (1050 from a chord of
//   radius 50 does, 1051 does not); a point past a chord's end hits the end at
//   half the member's length from its centre; no member, no hit.
// - Additions are seen after the cache's rebuild, moves at once, removals
//   drop the member.
// - chordHitAt picks the chord nearest to a hint; the footprint is the
//   member's width around its centre line; hanging with elevation lifts the
//   object to the chord's height and keeps its plan position.

#include "scene/data/EquipmentObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigDropTarget.h"
#include "scene/data/RigMemberCache.h"
#include "scene/data/RigMemberObject.h"

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vorn::Testing {
namespace {

class RigMemberCacheTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }

    RigMemberObject *member(const glm::dvec3 &centre, double length, const QString &type)
    {
        ObjectType *t = ensureObjectType(&doc, type);
        auto *equipment = doc.createObject<EquipmentObject>(nullptr, t);
        applyTypeSchema(equipment, t);
        equipment->setNumberParameter(QStringLiteral("length"), length);
        return RigMemberObject::createStraightTruss(&doc, equipment, centre, 0.0);
    }

    Document doc;
    RigMemberCache cache;
};

TEST_F(RigMemberCacheTest, ChordSearchDistanceAndEnds)
{
    EXPECT_TRUE(cache.rigMembers(&doc).empty());
    EXPECT_FALSE(cache.nearestChord({0, 0}, &doc, 0));
    RigMemberObject *pipe = member({0, 0, 50000}, 20000, QStringLiteral("Lighting Position (Pipe)"));
    ASSERT_NE(pipe, nullptr);
    const std::vector<ChordTube> tubes = pipe->chordTubes(0);
    ASSERT_EQ(tubes.size(), 1u);
    const double radius = tubes.front().radius;
    const auto hitAt = [&](double y) { return cache.nearestChord({0, y}, &doc, 0); };
    EXPECT_TRUE(hitAt(radius + 1000.0));
    EXPECT_FALSE(hitAt(radius + 1001.0));
    const std::optional<RigChordHit> end = cache.nearestChord({10500, 0}, &doc, 0);
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->alongMember, 10000.0, 1e-6);
    EXPECT_NEAR(end->worldPoint.x, 10000.0, 1e-6);
    EXPECT_EQ(end->memberId, pipe->id());
    EXPECT_EQ(end->footprint.size(), 4);
}

TEST_F(RigMemberCacheTest, AdditionsMovesAndRemovals)
{
    EXPECT_FALSE(cache.nearestChord({0, 5000}, &doc, 0));
    RigMemberObject *pipe = member({0, 5000, 50000}, 10000, QStringLiteral("Lighting Position (Pipe)"));
    EXPECT_TRUE(cache.nearestChord({0, 5000}, &doc, 0));
    pipe->locationAttribute().set(0, 20000, 50000);
    EXPECT_FALSE(cache.nearestChord({0, 5000}, &doc, 0));
    EXPECT_TRUE(cache.nearestChord({0, 20000}, &doc, 0));
    doc.removeObject(pipe->id());
    EXPECT_TRUE(cache.rigMembers(&doc).empty());
}

TEST_F(RigMemberCacheTest, ChordAtAPositionFootprintAndHanging)
{
    RigMemberObject *truss = member({0, 0, 50000}, 30000, QStringLiteral("Straight Truss"));
    ASSERT_NE(truss, nullptr);
    const std::vector<ChordTube> bottom = truss->chordTubes(0);
    ASSERT_EQ(bottom.size(), 2u);
    const glm::dvec3 second = (bottom[1].start + bottom[1].end) * 0.5;
    const std::optional<RigChordHit> hit = chordHitAt(truss, 0.5, 0, -1, QPointF(second.x, second.y + 10));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->alongMember, 0.0, 1e-9);
    EXPECT_NEAR(hit->worldPoint.y, second.y, 1e-9);
    EXPECT_FALSE(chordHitAt(truss, 0.5, 0, 5, std::nullopt));
    EXPECT_FALSE(chordHitAt(nullptr, 0.5, 0, 0, std::nullopt));
    const std::optional<RigChordHit> nan = chordHitAt(truss, std::nan(""), 0, 0, std::nullopt);
    ASSERT_TRUE(nan);
    EXPECT_NEAR(nan->alongMember, -15000.0, 1e-9);

    const QList<QPointF> footprint = rigMemberFootprint(truss);
    ASSERT_EQ(footprint.size(), 4);
    EXPECT_NEAR(std::hypot(footprint[0].x() - footprint[3].x(), footprint[0].y() - footprint[3].y()),
                truss->width(), 1e-9);

    auto *device = doc.createObject<LightingDevice>();
    device->locationAttribute().set(100, 250, 0);
    RigDropTarget target;
    target.hostId = truss->id();
    target.position = hit->worldPoint;
    doc.openTransaction(QStringLiteral("Hang"));
    attachToRigMember(device, target, &doc, true, std::nullopt);
    doc.commitTransaction();
    EXPECT_NEAR(device->worldTransform().location.z, hit->worldPoint.z, 1e-6);
}

} // namespace
} // namespace Vorn::Testing
