// Invariants checked here:
// - A member's kind follows its type name (any letter case of "truss"), its
//   sizes its equipment with the documented fallbacks; without equipment it has
//   no geometry at all.
// - Chord tubes, braces and the member mesh in world space; the mesh is closed
//   and faces outward; bad lengths fall back or give nothing, never NaNs.
// - Ends join on both sides, split and rejoin, drop a deleted partner (undo
//   brings the join back), copies are never joined; rigs are walked once per
//   member, also across clamp connections.
// - Drop targets: free ends within 3000, free hoist chain ends before chords,
//   the excluded object never the host, ties to the first candidate.

#include "scene/data/Connection.h"
#include "scene/data/HoistObject.h"
#include "scene/data/RigDropTargetSearch.h"
#include "scene/data/RigMemberCache.h"
#include "scene/data/SceneObject3D.h"

#include "MeshChecks.h"
#include "RiggingTestSupport.h"

#include <limits>
#include <numbers>

namespace Vorn {
namespace {

using Testing::expectNearVec;

class RigMembersTest : public Testing::RiggingTest
{
protected:
    // A ring of four 10000-long members round a square, joined end 1 to end 0.
    std::vector<RigMemberObject *> ring()
    {
        std::vector<RigMemberObject *> sides{
            member({0, -5000, 0}, 0.0, 10000), member({5000, 0, 0}, std::numbers::pi / 2, 10000),
            member({0, 5000, 0}, std::numbers::pi, 10000), member({-5000, 0, 0}, -std::numbers::pi / 2, 10000)};
        for (size_t i = 0; i < 4; ++i)
            RigMemberObject::connectEnds(sides[i], 1, sides[(i + 1) % 4], 0);
        return sides;
    }
};

TEST_F(RigMembersTest, KindAndSizesFollowTheEquipment)
{
    for (const char *name : {"Straight Truss", "Circular Truss", "Truss Corner"})
        EXPECT_EQ(member({0, 0, 0}, 0, 0)->memberKind(), RigMemberKind::Truss) << name;
    RigMemberObject *shouting = member({0, 0, 0}, 0, 0);
    shouting->equipment()->objectTypeLink().set(doc.addObjectType(QStringLiteral("MY TRUSS")));
    EXPECT_EQ(shouting->memberKind(), RigMemberKind::Truss);

    RigMemberObject *truss = member({0, 0, 0}, 0, 0); // no length set: the defaults
    EXPECT_EQ(truss->length(), 20000.0);
    EXPECT_EQ(truss->width(), 3000.0);
    EXPECT_EQ(truss->height(), 3000.0);
    EXPECT_EQ(truss->chordDiameter(), 500.0);
    EXPECT_EQ(truss->crossSection(), CrossSectionShape::Square);
    truss->equipment()->setStringParameter(QStringLiteral("crossSectionShape"), QStringLiteral("no such shape"));
    EXPECT_EQ(truss->crossSection(), CrossSectionShape::Square);

    RigMemberObject *pipe = member({0, 0, 0}, 0, 0, QStringLiteral("Lighting Position (Pipe)"));
    EXPECT_EQ(pipe->memberKind(), RigMemberKind::Pipe);
    EXPECT_EQ(pipe->width(), 483.0);
    EXPECT_EQ(pipe->height(), 483.0);
    EXPECT_EQ(pipe->chordDiameter(), 483.0);

    auto *bare = doc.createObject<RigMemberObject>();
    EXPECT_EQ(bare->memberKind(), RigMemberKind::Truss);
    EXPECT_EQ(bare->length(), 0.0);
    EXPECT_TRUE(bare->centreLine().empty());
    EXPECT_TRUE(bare->endConnectors().empty());
    EXPECT_TRUE(bare->connectionPoints().empty());
    EXPECT_TRUE(bare->chordTubes(0).empty());
    bare->attachEnd(1, RigDropTarget{}, true);
    bare->rebuildGeometry();
    EXPECT_EQ(bare->locationAttribute().get(), glm::dvec3(0.0));
}

TEST_F(RigMembersTest, ChordsBracesAndMeshInTheWorld)
{
    RigMemberObject *truss = member({1000, 2000, 8000}, std::numbers::pi / 2, 20000);
    const std::vector<ChordTube> top = truss->chordTubes(1);
    const std::vector<ChordTube> bottom = truss->chordTubes(0);
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(bottom.size(), 2u);
    // Heading +Y: local x runs along world +y, local y along world -x.
    expectNearVec(bottom[0].start, {1000 + 1500, 2000 - 10000, 8000 - 1500});
    expectNearVec(bottom[0].end, {1000 + 1500, 2000 + 10000, 8000 - 1500});
    expectNearVec(top[0].start, {1000 - 1500, 2000 - 10000, 8000 + 1500});
    EXPECT_EQ(top[0].radius, 250.0);
    EXPECT_EQ(bottom[1].crossX, 1500.0);
    EXPECT_EQ(bottom[1].crossY, -1500.0);

    const std::vector<TrussBrace> braces = truss->worldBraces();
    ASSERT_EQ(braces.size(), 16u);
    expectNearVec(braces[0].start, {1000 + 1500, 2000 - 10000, 8000 - 1500});

    const std::vector<glm::dvec3> &mesh = truss->object3D()->meshVerticesAttribute().get();
    EXPECT_EQ(mesh.size(), 4u * 96 * 3);
    EXPECT_TRUE(Testing::meshIsClosed(mesh));
    EXPECT_GT(Testing::meshVolume(mesh), 0.0);
    EXPECT_EQ(truss->object3D()->meshEdgesAttribute().get().size(), 4u * 104);

    RigMemberObject *pipe = member({0, 0, 0}, 0.0, 20000, QStringLiteral("Lighting Position (Pipe)"));
    const std::vector<ChordTube> tubes = pipe->chordTubes(1);
    ASSERT_EQ(tubes.size(), 1u);
    EXPECT_EQ(tubes[0].radius, 241.5);
    expectNearVec(tubes[0].start, {-10000, 0, 0});
    EXPECT_TRUE(pipe->worldBraces().empty());
    EXPECT_EQ(pipe->object3D()->meshVerticesAttribute().get().size(), 288u);
}

TEST_F(RigMembersTest, BadLengthsFallBackAndNeverMakeNaNs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double length : {0.0, -500.0, nan}) {
        SCOPED_TRACE(length);
        RigMemberObject *truss = member({0, 0, 0}, 0.0, 1.0);
        truss->equipment()->setNumberParameter(QStringLiteral("length"), length);
        truss->rebuildGeometry();
        EXPECT_EQ(truss->length(), 20000.0); // the documented fallback
        EXPECT_TRUE(Testing::allFinite(truss->object3D()->meshVerticesAttribute().get()));
    }
    RigMemberObject *truss = member({0, 0, 0}, 0.0, 1000);
    truss->equipment()->setNumberParameter(QStringLiteral("width"), nan);
    truss->equipment()->setNumberParameter(QStringLiteral("chordDiameter"), -3);
    truss->rebuildGeometry();
    EXPECT_TRUE(Testing::allFinite(truss->object3D()->meshVerticesAttribute().get()));
    EXPECT_EQ(truss->width(), 3000.0);
}

TEST_F(RigMembersTest, AttachEndMovesOneEnd)
{
    RigMemberObject *a = member({0, 0, 0}, 0.0, 20000);
    RigDropTarget target;
    target.position = {-10000, 50000, 0};
    a->attachEnd(1, target, false);
    expectNearVec(a->centreLine()[0], {-10000, 0, 0});
    expectNearVec(a->centreLine()[1], {-10000, 50000, 0});
    EXPECT_NEAR(a->length(), 50000.0, 1e-9);
    EXPECT_NEAR(a->rotationAttribute().get().z, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(a->rotationAttribute().get().y, 0.0, 1e-12);

    target.position = {-10000, 50000, 30000}; // end 0 moves instead, the member pitches up
    a->attachEnd(0, target, false);
    expectNearVec(a->centreLine()[1], {-10000, 50000, 0});
    expectNearVec(a->centreLine()[0], {-10000, 50000, 30000});
    const glm::dvec3 before = a->locationAttribute().get();
    target.position = a->centreLine()[1] + glm::dvec3(1e-7, 0, 0);
    a->attachEnd(0, target, false); // closer than 1e-6 to the fixed end: nothing
    EXPECT_EQ(a->locationAttribute().get(), before);
    a->attachEnd(2, target, true); // no such end
    EXPECT_EQ(a->locationAttribute().get(), before);
    target.position = {std::numeric_limits<double>::quiet_NaN(), 0, 0};
    a->attachEnd(1, target, false); // a damaged target changes nothing
    EXPECT_EQ(a->locationAttribute().get(), before);
}

TEST_F(RigMembersTest, JoinSplitRejoinAndDelete)
{
    RigMemberObject *a = member({0, 0, 0}, 0.0, 10000);
    RigMemberObject *b = member({10000, 0, 0}, 0.0, 10000);
    RigDropTarget onB;
    onB.hostId = b->id();
    onB.end = 0;
    onB.position = b->centreLine()[0];
    a->attachEnd(1, onB, true);
    EXPECT_EQ(a->connectedMember(1), b);
    EXPECT_EQ(b->connectedMember(0), a);
    EXPECT_FALSE(a->isEndFree(1));
    EXPECT_EQ(RigMemberObject::rigEndConnectors(&doc, a->id()).size(), 2u);

    // A third member cannot take B's end 0: it stays unjoined at that end.
    RigMemberObject *c = member({5000, 8000, 0}, 0.0, 10000);
    c->attachEnd(1, onB, true);
    EXPECT_TRUE(c->isEndFree(1));
    EXPECT_EQ(b->connectedMember(0), a);

    // Split, then join again.
    RigMemberObject::disconnectEnd(a, 1);
    EXPECT_TRUE(a->isEndFree(1));
    EXPECT_TRUE(b->isEndFree(0));
    EXPECT_EQ(collectRigMembers(&doc, a->id(), false).size(), 1u);
    RigMemberObject::connectEnds(a, 1, b, 0);
    EXPECT_EQ(collectRigMembers(&doc, a->id(), false).size(), 2u);

    // A copy is never joined.
    auto *copy = qobject_cast<RigMemberObject *>(a->clone(&doc));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->startConnectionLink().targetId().isNull());
    EXPECT_TRUE(copy->endConnectionLink().targetId().isNull());
    EXPECT_EQ(copy->object3D()->meshVerticesAttribute().get(), a->object3D()->meshVerticesAttribute().get());

    const UniqueId bId = b->id(); // the removal deletes b
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(bId);
    doc.commitTransaction();
    EXPECT_TRUE(a->endConnectionLink().targetId().isNull());
    doc.undo();
    auto *back = qobject_cast<RigMemberObject *>(doc.findObject(bId));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(a->connectedMember(1), back);
    EXPECT_EQ(back->connectedMember(0), a);
    EXPECT_FALSE(back->object3D()->meshVerticesAttribute().get().empty()); // brought back with its mesh
}

TEST_F(RigMembersTest, WalksOfARing)
{
    const std::vector<RigMemberObject *> sides = ring();
    for (RigMemberObject *start : sides) {
        const std::vector<UniqueId> walk = collectRigMembers(&doc, start->id(), false);
        ASSERT_EQ(walk.size(), 4u);
        EXPECT_EQ(walk.front(), start->id());
        EXPECT_EQ(QSet<UniqueId>(walk.begin(), walk.end()).size(), 4);
    }
    EXPECT_TRUE(RigMemberObject::rigEndConnectors(&doc, sides[0]->id()).empty()); // a ring has no free end
    EXPECT_TRUE(collectRigMembers(&doc, UniqueId::create(), false).empty());
    EXPECT_TRUE(collectRigMembers(nullptr, sides[0]->id(), false).empty());

    // A clamp connection joins another member only when asked to.
    RigMemberObject *side = member({0, 20000, 0}, 0.0, 10000);
    auto *clamp = doc.createObject<Connection>();
    clamp->connectionTypeAttribute().set(QStringLiteral("clamp"));
    clamp->fromObjectAttribute().set(side);
    clamp->toObjectAttribute().set(sides[2]);
    EXPECT_EQ(collectRigMembers(&doc, sides[0]->id(), false).size(), 4u);
    EXPECT_EQ(collectRigMembers(&doc, sides[0]->id(), true).size(), 5u);
    EXPECT_EQ(collectRigMembers(&doc, side->id(), true).size(), 5u);
    EXPECT_EQ(RigMemberObject::hangTargets(&doc).size(), 2u); // only the lone member's ends are free
}

TEST_F(RigMembersTest, DropTargets)
{
    RigMemberCache cache;
    RigMemberObject *a = member({0, 0, 10000}, 0.0, 10000);
    RigMemberObject *b = member({10000, 0, 10000}, 0.0, 10000);
    RigMemberObject::connectEnds(a, 1, b, 0);

    // Ends: only free ends count, within 3000 in 3D.
    RigDropTarget target = resolveRigDropTarget({-5000 - 2999, 0, 10000}, &doc, cache, RigDropMode::Ends, {}, false);
    EXPECT_EQ(target.hostId, a->id());
    EXPECT_EQ(target.end, 0);
    expectNearVec(target.position, {-5000, 0, 10000});
    target = resolveRigDropTarget({5000, 0, 10000}, &doc, cache, RigDropMode::Ends, {}, false);
    EXPECT_TRUE(target.hostId.isNull()); // the joined ends are not offered
    expectNearVec(target.position, {5000, 0, 10000});
    target = resolveRigDropTarget({-5000, 0, 13000}, &doc, cache, RigDropMode::Ends, {}, false);
    EXPECT_TRUE(target.hostId.isNull()); // exactly 3000 away
    target = resolveRigDropTarget({-5000, 0, 10000}, &doc, cache, RigDropMode::Ends, a->id(), false);
    EXPECT_TRUE(target.hostId.isNull()); // the excluded member is never the host

    // Hang: a free hoist chain end within 3000 in plan wins over a nearer chord.
    ObjectType *hoistType = ensureObjectType(&doc, QStringLiteral("Hoist"));
    HoistObject *hoist = createHoist(&doc, hoistType, {2999, 1500, 30000}, 3000.0);
    ASSERT_NE(hoist, nullptr);
    const glm::dvec3 nearChord(0, 1500, 8500);
    target = resolveRigDropTarget(nearChord, &doc, cache, RigDropMode::Hang, {}, true);
    EXPECT_EQ(target.hostId, hoist->id());
    expectNearVec(target.position, {2999, 1500, 25000});
    expectNearVec(target.localPosition, hoist->chainEnd());
    hoist->locationAttribute().set(3000, 1500, 30000);
    target = resolveRigDropTarget(nearChord, &doc, cache, RigDropMode::Hang, {}, true);
    ASSERT_EQ(target.hostId, a->id()); // at exactly 3000 the chord search runs
    ASSERT_TRUE(target.chordHit.has_value());
    EXPECT_TRUE(target.chordHit->valid);
    expectNearVec(target.position, {0, 1500, 8500});
    expectNearVec(target.localPosition, {0, 1500, -1500});
    EXPECT_EQ(target.end, -1);
    hoist->locationAttribute().set(0, 1500, 30000);
    EXPECT_EQ(resolveRigDropTarget(nearChord, &doc, cache, RigDropMode::Hang, {}, false).hostId, a->id());
    EXPECT_EQ(resolveRigDropTarget(nearChord, &doc, cache, RigDropMode::Hang, a->id(), false).hostId, UniqueId());

    // A hoist whose chain end hangs on something is never offered.
    RigDropTarget onA = target;
    hoist->attachEnd(0, onA, true);
    ASSERT_FALSE(hoist->connectionPoints().front().connectionId.isNull());
    EXPECT_EQ(resolveRigDropTarget(hoist->connectionPoints().front().position, &doc, cache, RigDropMode::Hang, {}, true)
                  .hostId,
              a->id());
    EXPECT_TRUE(resolveRigDropTarget({0, 0, 0}, nullptr, cache, RigDropMode::Hang, {}, true).hostId.isNull());

    // Two free ends at the same distance: the first member of the list wins.
    RigMemberObject *c = member({0, 32000, 0}, 0.0, 6000);
    RigMemberObject *d = member({8000, 32000, 0}, 0.0, 2000);
    ASSERT_EQ(glm::length(d->centreLine()[0] - glm::dvec3(5000, 32000, 0)), 2000.0);
    ASSERT_EQ(glm::length(c->centreLine()[1] - glm::dvec3(5000, 32000, 0)), 2000.0);
    target = resolveRigDropTarget({5000, 32000, 0}, &doc, cache, RigDropMode::Ends, {}, false);
    EXPECT_EQ(target.hostId, c->id());
}

} // namespace
} // namespace Vorn
