// Invariants checked here:
// - translate, rotate and scale in world space move the selection as one piece
//   (about the given pivot or the mean of the world origins); in local space
//   each object changes on its own; results match hand-computed placements.
// - A selected group carries its selected children; objects on locked layers
//   are left alone; bad input (no targets, a factor not above 0, a zero mirror
//   normal, a count of 0) changes nothing and opens no step.
// - duplicate, array and mirror make copies with fresh ids and sort keys, keep
//   labels, come out of groups at the same world placement and re-create the rig
//   connections among the copies.
// - Every operation is one named undo step whose undo restores every attribute
//   and whose redo re-applies it; inside a caller's transaction nothing commits.

#include "ops/TransformOperations.h"

#include "scene/data/Connection.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneTransform.h"

#include "EditOpsTestSupport.h"
#include "RigOpsTestSupport.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace Vorn::Testing {
namespace {

constexpr double kTransformTestPi = std::numbers::pi;

void transformExpectVec(const glm::dvec3 &actual, const glm::dvec3 &expected, const char *what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// Angles compare modulo a full turn: pi and -pi are the same half turn.
void transformExpectAngles(const glm::dvec3 &actual, const glm::dvec3 &expected)
{
    SCOPED_TRACE("Rotation");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::remainder(actual[i] - expected[i], 2 * kTransformTestPi), 0.0, 1e-9) << "axis " << i;
}

void transformExpectPlacement(const SceneObject *object, const SceneTransform &expected)
{
    const SceneTransform t = object->localTransform();
    transformExpectVec(t.location, expected.location, "Location");
    transformExpectAngles(t.rotation, expected.rotation);
    transformExpectVec(t.scale, expected.scale, "Scale");
}

void transformExpectSameMatrix(const glm::dmat4 &a, const glm::dmat4 &b)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], 1e-9) << "column " << c << " row " << r;
}

class TransformOpsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerOpsTestTypes(); }

    RectangleObject *rect(const glm::dvec3 &location, const glm::dvec3 &rotation = {},
                          const glm::dvec3 &scale = {1.0, 1.0, 1.0})
    {
        RectangleObject *r = addRectangle(doc, QRectF(-50, -50, 100, 100), location);
        r->rotationAttribute().set(rotation);
        r->scaleAttribute().set(scale);
        return r;
    }

    Document doc;
};

struct TransformWorldCase
{
    const char *name;
    enum { Translate, Rotate, Scale } kind;
    glm::dvec3 value;
    std::optional<glm::dvec3> pivot;
    QList<SceneTransform> start;
    QList<SceneTransform> expected;
};

TEST_F(TransformOpsTest, WorldTransformsMatchHandComputedPlacements)
{
    const glm::dvec3 one(1.0);
    const QList<TransformWorldCase> cases = {
        {"translate", TransformWorldCase::Translate, {100, -50, 7}, std::nullopt,
         {{{10, 20, 0}, {0, 0, 0.3}, one}},
         {{{110, -30, 7}, {0, 0, 0.3}, one}}},
        {"quarter turn about the origin", TransformWorldCase::Rotate, {0, 0, kTransformTestPi / 2}, glm::dvec3(0.0),
         {{{1000, 0, 0}, {}, one}},
         {{{0, 1000, 0}, {0, 0, kTransformTestPi / 2}, one}}},
        {"quarter turn about a point", TransformWorldCase::Rotate, {0, 0, kTransformTestPi / 2}, glm::dvec3(500, 0, 0),
         {{{1000, 0, 0}, {}, one}},
         {{{500, 500, 0}, {0, 0, kTransformTestPi / 2}, one}}},
        {"half turn of two about their mean origin", TransformWorldCase::Rotate, {0, 0, kTransformTestPi}, std::nullopt,
         {{{0, 0, 0}, {}, one}, {{2000, 0, 0}, {}, one}},
         {{{2000, 0, 0}, {0, 0, kTransformTestPi}, one}, {{0, 0, 0}, {0, 0, kTransformTestPi}, one}}},
        {"tilt about x", TransformWorldCase::Rotate, {kTransformTestPi / 2, 0, 0}, glm::dvec3(0.0),
         {{{0, 100, 0}, {}, one}},
         {{{0, 0, 100}, {kTransformTestPi / 2, 0, 0}, one}}},
        {"uniform scale about a point", TransformWorldCase::Scale, {2, 2, 2}, glm::dvec3(100, 100, 0),
         {{{200, 100, 0}, {0, 0, 0.5}, one}},
         {{{300, 100, 0}, {0, 0, 0.5}, {2, 2, 2}}}},
        {"uneven scale of two about their mean", TransformWorldCase::Scale, {3, 1, 1}, std::nullopt,
         {{{0, 0, 0}, {}, one}, {{100, 50, 0}, {}, one}},
         {{{-100, 0, 0}, {}, {3, 1, 1}}, {{200, 50, 0}, {}, {3, 1, 1}}}},
        {"zero move normalises the angle", TransformWorldCase::Translate, {0, 0, 0}, std::nullopt,
         {{{5, 5, 0}, {0, 0, 7.0}, one}},
         {{{5, 5, 0}, {0, 0, 7.0 - 2 * kTransformTestPi}, one}}},
        {"the normalised angle lies within a half turn", TransformWorldCase::Translate, {0, 0, 0}, std::nullopt,
         {{{0, 0, 0}, {0, 0, -5.0}, one}},
         {{{0, 0, 0}, {0, 0, 2 * kTransformTestPi - 5.0}, one}}},
        {"zero move turns a negative y scale into x", TransformWorldCase::Translate, {0, 0, 0}, std::nullopt,
         {{{0, 0, 0}, {}, {1, -1, 1}}},
         {{{0, 0, 0}, {0, 0, kTransformTestPi}, {-1, 1, 1}}}},
    };
    for (const TransformWorldCase &c : cases) {
        SCOPED_TRACE(c.name);
        Document local;
        QList<DocumentObject *> selection;
        for (const SceneTransform &t : c.start) {
            RectangleObject *r = addRectangle(local, QRectF(0, 0, 10, 10));
            r->setLocalTransform(t);
            selection.append(r);
        }
        bool ok = false;
        switch (c.kind) {
        case TransformWorldCase::Translate:
            ok = Ops::translate(&local, selection, c.value, Ops::TransformSpace::World);
            break;
        case TransformWorldCase::Rotate:
            ok = Ops::rotate(&local, selection, c.value, Ops::TransformSpace::World, c.pivot);
            break;
        case TransformWorldCase::Scale:
            ok = Ops::scale(&local, selection, c.value, Ops::TransformSpace::World, c.pivot);
            break;
        }
        EXPECT_TRUE(ok);
        for (qsizetype i = 0; i < selection.size(); ++i) {
            const auto *object = static_cast<SceneObject *>(selection[i]);
            transformExpectPlacement(object, c.expected[i]);
            // World-space results are always written back normalised.
            const glm::dvec3 r = object->rotationAttribute().get();
            EXPECT_LE(std::abs(r.x), kTransformTestPi + 1e-12);
            EXPECT_LE(std::abs(r.y), kTransformTestPi / 2 + 1e-12);
            EXPECT_LE(std::abs(r.z), kTransformTestPi + 1e-12);
        }
    }
}

TEST_F(TransformOpsTest, LocalSpaceChangesEachObjectOnItsOwn)
{
    RectangleObject *a = rect({100, 0, 0}, {0, 0, 0.25}, {2, 1, 1});
    RectangleObject *b = rect({-300, 40, 5});
    const QList<DocumentObject *> both = {a, b};
    ASSERT_TRUE(Ops::translate(&doc, both, {10, 20, 30}, Ops::TransformSpace::Local));
    ASSERT_TRUE(Ops::rotate(&doc, both, {0, 0, 0.5}, Ops::TransformSpace::Local));
    ASSERT_TRUE(Ops::scale(&doc, both, {2, 3, 4}, Ops::TransformSpace::Local));
    transformExpectPlacement(a, {{110, 20, 30}, {0, 0, 0.75}, {4, 3, 4}});
    transformExpectPlacement(b, {{-290, 60, 35}, {0, 0, 0.5}, {2, 3, 4}});
    EXPECT_EQ(doc.undoTexts(), QStringList({QStringLiteral("Transform Translate (Local)"),
                                            QStringLiteral("Transform Rotate (Local)"),
                                            QStringLiteral("Transform Scale (Local)")}));
}

TEST_F(TransformOpsTest, EveryOperationUndoesAndRedoesAsOneStep)
{
    RectangleObject *a = rect({100, 200, 0}, {0.1, 0.2, 0.3}, {1, 2, 3});
    RectangleObject *b = rect({-40, 60, 10});
    const QList<DocumentObject *> both = {a, b};
    expectUndoRoundTrip(doc, QStringLiteral("Transform Translate"),
                        [&] { Ops::translate(&doc, both, {5, 6, 7}, Ops::TransformSpace::World); });
    expectUndoRoundTrip(doc, QStringLiteral("Transform Rotate"),
                        [&] { Ops::rotate(&doc, both, {0.1, 0.2, 0.3}, Ops::TransformSpace::World); });
    expectUndoRoundTrip(doc, QStringLiteral("Transform Scale"),
                        [&] { Ops::scale(&doc, both, {2, 2, 2}, Ops::TransformSpace::World); });
    expectUndoRoundTrip(doc, QStringLiteral("Duplicate"), [&] { Ops::duplicate(&doc, both, {1, 1, 0}); });
    expectUndoRoundTrip(doc, QStringLiteral("Array"), [&] { Ops::array(&doc, both, {500, 0, 0}, 2); });
    expectUndoRoundTrip(doc, QStringLiteral("Mirror"),
                        [&] { Ops::mirror(&doc, both, {0, 0, 0}, {1, 1, 0}, false); });
    expectUndoRoundTrip(doc, QStringLiteral("Mirror"),
                        [&] { Ops::mirror(&doc, both, {0, 0, 0}, {0, 1, 0}, true); });
}

TEST_F(TransformOpsTest, NothingToDoOpensNoStep)
{
    RectangleObject *a = rect({100, 0, 0});
    auto *locked = doc.addDesignLayer(QStringLiteral("Locked"));
    RectangleObject *onLocked = rect({0, 0, 0});
    onLocked->designLayerLink().set(locked);
    locked->lockedAttribute().set(true);
    const DocState before = capture(doc);

    EXPECT_FALSE(Ops::translate(nullptr, {a}, {1, 0, 0}, Ops::TransformSpace::World));
    EXPECT_FALSE(Ops::translate(&doc, {}, {1, 0, 0}, Ops::TransformSpace::World));
    EXPECT_FALSE(Ops::translate(&doc, {onLocked}, {1, 0, 0}, Ops::TransformSpace::World));
    EXPECT_FALSE(Ops::rotate(&doc, {locked}, {0, 0, 1}, Ops::TransformSpace::World));
    EXPECT_FALSE(Ops::scale(&doc, {a}, {2, 2, 0}, Ops::TransformSpace::World));
    EXPECT_FALSE(Ops::scale(&doc, {a}, {2, -1, 1}, Ops::TransformSpace::Local));
    EXPECT_TRUE(Ops::duplicate(&doc, {locked}, {1, 0, 0}).isEmpty());
    EXPECT_TRUE(Ops::array(&doc, {a}, {1, 0, 0}, 0).isEmpty());
    EXPECT_TRUE(Ops::mirror(&doc, {a}, {0, 0, 0}, {1e-13, 0, 0}, true).isEmpty());
    EXPECT_TRUE(Ops::mirror(nullptr, {a}, {0, 0, 0}, {1, 0, 0}, true).isEmpty());

    EXPECT_TRUE(differences(before, capture(doc)).isEmpty());
    EXPECT_TRUE(doc.undoTexts().isEmpty());
    EXPECT_FALSE(doc.hasOpenTransaction());

    // A locked object is skipped while another target still moves.
    EXPECT_TRUE(Ops::translate(&doc, {onLocked, a}, {1, 0, 0}, Ops::TransformSpace::World));
    transformExpectVec(onLocked->locationAttribute().get(), {0, 0, 0}, "locked");
    transformExpectVec(a->locationAttribute().get(), {101, 0, 0}, "free");
}

TEST_F(TransformOpsTest, ASelectedGroupCarriesItsSelectedChild)
{
    auto *group = doc.createObject<SceneGroup>();
    RectangleObject *child = rect({100, 0, 0});
    group->appendChild(child);
    group->locationAttribute().set(1000, 0, 0);

    RectangleObject *other = rect({0, 0, 0});
    const QList<SceneObject *> targets = Ops::transformTargets({child, group, group, other});
    EXPECT_EQ(targets, QList<SceneObject *>({group, other}));

    ASSERT_TRUE(Ops::translate(&doc, {child, group}, {0, 500, 0}, Ops::TransformSpace::World));
    transformExpectVec(group->locationAttribute().get(), {1000, 500, 0}, "group");
    transformExpectVec(child->locationAttribute().get(), {100, 0, 0}, "child stays in its group's frame");
    transformExpectVec(glm::dvec3(child->worldMatrix()[3]), {1100, 500, 0}, "child world");

    // Duplicate takes both entries: the child is copied inside the group copy and
    // once more on its own, out of the group at its world placement.
    const QList<SceneObject *> copies = Ops::duplicate(&doc, {child, group}, {0, 0, 0});
    ASSERT_EQ(copies.size(), 2);
    EXPECT_TRUE(copies[0]->parentGroupLink().targetId().isNull());
    transformExpectVec(copies[0]->locationAttribute().get(), {1100, 500, 0}, "lone child copy");
    auto *groupCopy = qobject_cast<SceneGroup *>(copies[1]);
    ASSERT_NE(groupCopy, nullptr);
    ASSERT_EQ(groupCopy->childrenLinks().size(), 1);
    EXPECT_NE(groupCopy->childrenLinks().targetAt(0), child);
}

TEST_F(TransformOpsTest, DuplicateGivesFreshIdentityAndKeepsEverythingElse)
{
    RectangleObject *a = rect({100, 0, 0}, {0, 0, 0.4}, {2, 2, 1});
    a->labelAttribute().set(QStringLiteral("Deck A"));
    a->strokeFill().strokeWidth.set(12.5);
    a->sortKeyAttribute().set(QStringLiteral("k0001"));

    const QList<SceneObject *> copies = Ops::duplicate(&doc, {a, a}, {0, 0, 0});
    ASSERT_EQ(copies.size(), 2);
    for (SceneObject *copy : copies) {
        EXPECT_NE(copy->id(), a->id());
        EXPECT_NE(copy->sortKey(), a->sortKey());
        EXPECT_EQ(copy->label(), QStringLiteral("Deck A"));
        EXPECT_EQ(qobject_cast<RectangleObject *>(copy)->strokeFill().strokeWidth.get(), 12.5);
        transformExpectPlacement(copy, a->localTransform());
    }
    EXPECT_NE(copies[0], copies[1]);

    const QList<SceneObject *> moved = Ops::duplicate(&doc, {a}, {10, -20, 5});
    ASSERT_EQ(moved.size(), 1);
    transformExpectVec(moved[0]->locationAttribute().get(), {110, -20, 5}, "offset copy");
}

TEST_F(TransformOpsTest, ArrayPlacesCopiesPassByPass)
{
    RectangleObject *a = rect({0, 0, 0});
    RectangleObject *b = rect({0, 300, 0});
    const QList<SceneObject *> copies = Ops::array(&doc, {a, b}, {1000, 0, 0}, 3);
    ASSERT_EQ(copies.size(), 6);
    const double xs[] = {1000, 1000, 2000, 2000, 3000, 3000};
    const double ys[] = {0, 300, 0, 300, 0, 300};
    for (int i = 0; i < 6; ++i)
        transformExpectVec(copies[i]->locationAttribute().get(), {xs[i], ys[i], 0}, "array copy");
    transformExpectVec(a->locationAttribute().get(), {0, 0, 0}, "source");
    EXPECT_EQ(doc.undoTexts(), QStringList(QStringLiteral("Array")));
}

TEST_F(TransformOpsTest, MirrorReflectsThePlacement)
{
    RectangleObject *a = rect({500, 200, 0});
    const QList<SceneObject *> inPlace = Ops::mirror(&doc, {a}, {0, 0, 0}, {1, 0, 0}, false);
    ASSERT_EQ(inPlace, QList<SceneObject *>({a}));
    transformExpectPlacement(a, {{-500, 200, 0}, {}, {-1, 1, 1}});

    RectangleObject *b = rect({500, 200, 0});
    const QList<SceneObject *> copies = Ops::mirror(&doc, {b}, {0, 0, 0}, {1, 0, 0}, true);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_NE(copies[0], b);
    transformExpectPlacement(b, {{500, 200, 0}, {}, {1, 1, 1}});
    transformExpectPlacement(copies[0], {{-500, 200, 0}, {}, {-1, 1, 1}});

    // Mirror axes as the Mirror tool builds them: through p, normal (-dy, dx, 0).
    struct AxisCase
    {
        glm::dvec3 point;
        glm::dvec3 normal;
        SceneTransform start;
    };
    const QList<AxisCase> axes = {
        {{0, 100, 0}, {0, 1, 0}, {{300, 500, 0}, {0, 0, kTransformTestPi / 4}, {1, 2, 1}}},
        {{0, 0, 0}, {-1, 1, 0}, {{100, 0, 0}, {0, 0, 0.3}, {1, 1, 1}}},
        {{50, 50, 0}, {-3, 4, 0}, {{-20, 70, 9}, {0.2, -0.1, 1.0}, {2, 3, 4}}},
    };
    for (const AxisCase &c : axes) {
        RectangleObject *r = rect(c.start.location, c.start.rotation, c.start.scale);
        const glm::dmat4 expected = Ops::reflectionMatrix(c.point, c.normal) * transformMatrix(c.start);
        ASSERT_EQ(Ops::mirror(&doc, {r}, c.point, c.normal, false).size(), 1);
        transformExpectSameMatrix(transformMatrix(r->localTransform()), expected);
        EXPECT_LT(r->scaleAttribute().get().x, 0.0);
    }
    // The line (0,0)-(1,1) reflected in x maps (100, 0) to (0, 100).
    transformExpectVec(glm::dvec3(Ops::reflectionMatrix({0, 0, 0}, {-1, 1, 0}) * glm::dvec4(100, 0, 0, 1)), {0, 100, 0},
              "diagonal reflection");
    transformExpectSameMatrix(Ops::reflectionMatrix({1, 2, 3}, {0, 0, 0}), glm::dmat4(1.0));
}

TEST_F(TransformOpsTest, CopiesHangAmongThemselves)
{
    const auto [truss, device] = addHungDevice(doc);
    ASSERT_EQ(asLink(device->attribute(QStringLiteral("position")))->target(), truss);
    ASSERT_EQ(connectionCount(doc), 1);

    QList<UniqueId> copyIds;
    expectUndoRoundTrip(doc, QStringLiteral("Duplicate"), [&] {
        for (SceneObject *copy : Ops::duplicate(&doc, {truss, device}, {0, 2000, 0}))
            copyIds.append(copy->id());
    });
    ASSERT_EQ(copyIds.size(), 2);
    // Undo and redo recreate the copies: find them again by id.
    auto *trussCopy = qobject_cast<SceneObject *>(doc.findObject(copyIds[0]));
    auto *deviceCopy = qobject_cast<SceneObject *>(doc.findObject(copyIds[1]));
    ASSERT_TRUE(trussCopy && deviceCopy);
    EXPECT_EQ(deviceCopy->attachParentLink().target(), trussCopy);
    EXPECT_EQ(asLink(deviceCopy->attribute(QStringLiteral("position")))->target(), trussCopy);
    transformExpectVec(glm::dvec3(deviceCopy->worldMatrix()[3]), {300, 2000, 5000}, "hung copy");
    ASSERT_EQ(connectionCount(doc), 2);
    const auto copied = connectionsOf(&doc, deviceCopy->id());
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0]->toObject(), trussCopy);
    EXPECT_EQ(copied[0]->connectionTypeAttribute().get(), QStringLiteral("hanging"));

    // Moved together with its host, the device moves once, with the host.
    ASSERT_TRUE(Ops::rotate(&doc, {device, truss}, {0, 0, kTransformTestPi / 2}, Ops::TransformSpace::World,
                            glm::dvec3(0, 0, 0)));
    transformExpectVec(glm::dvec3(device->worldMatrix()[3]), {0, 300, 5000}, "hung device turned once");
    transformExpectVec(device->locationAttribute().get(), {300, 0, 0}, "still on its host");
    doc.undo();

    // Copied without its host, the device comes off it at the same world placement.
    const QList<SceneObject *> alone = Ops::duplicate(&doc, {device}, {0, 0, 0});
    ASSERT_EQ(alone.size(), 1);
    EXPECT_TRUE(alone[0]->attachParentLink().targetId().isNull());
    transformExpectVec(alone[0]->locationAttribute().get(), {300, 0, 5000}, "unhung copy");

    // Each array pass hangs on its own truss copy.
    const QList<SceneObject *> passes = Ops::array(&doc, {truss, device}, {0, 1000, 0}, 2);
    ASSERT_EQ(passes.size(), 4);
    EXPECT_EQ(passes[1]->attachParentLink().target(), passes[0]);
    EXPECT_EQ(passes[3]->attachParentLink().target(), passes[2]);
    transformExpectVec(glm::dvec3(passes[3]->worldMatrix()[3]), {300, 2000, 5000}, "second pass");
}

TEST_F(TransformOpsTest, JoinedMembersStayJoinedAmongTheirCopies)
{
    RigMemberObject *first = addRigMember(doc, {0, 0, 5000}, 0.0, 2000.0);
    RigMemberObject *second = addRigMember(doc, {2000, 0, 5000}, 0.0, 2000.0);
    ASSERT_TRUE(first && second);
    RigMemberObject::connectEnds(first, 1, second, 0);

    const QList<SceneObject *> copies = Ops::duplicate(&doc, {first, second}, {0, 3000, 0});
    ASSERT_EQ(copies.size(), 2);
    auto *firstCopy = qobject_cast<RigMemberObject *>(copies[0]);
    auto *secondCopy = qobject_cast<RigMemberObject *>(copies[1]);
    ASSERT_TRUE(firstCopy && secondCopy);
    EXPECT_EQ(firstCopy->connectedMember(1), secondCopy);
    EXPECT_EQ(secondCopy->connectedMember(0), firstCopy);
    EXPECT_TRUE(firstCopy->isEndFree(0));
    EXPECT_EQ(first->connectedMember(1), second) << "the sources keep their own join";

    const QList<SceneObject *> alone = Ops::duplicate(&doc, {first}, {0, 6000, 0});
    ASSERT_EQ(alone.size(), 1);
    auto *aloneCopy = qobject_cast<RigMemberObject *>(alone[0]);
    ASSERT_NE(aloneCopy, nullptr);
    EXPECT_TRUE(aloneCopy->isEndFree(0));
    EXPECT_TRUE(aloneCopy->isEndFree(1));
}

TEST_F(TransformOpsTest, ACallersTransactionCollectsEverythingWithoutACommit)
{
    RectangleObject *a = rect({0, 0, 0});
    doc.openTransaction(QStringLiteral("Caller"));
    ASSERT_TRUE(Ops::translate(&doc, {a}, {1, 0, 0}, Ops::TransformSpace::World));
    ASSERT_TRUE(Ops::rotate(&doc, {a}, {0, 0, 1}, Ops::TransformSpace::Local));
    ASSERT_EQ(Ops::duplicate(&doc, {a}, {0, 0, 0}).size(), 1);
    ASSERT_EQ(Ops::mirror(&doc, {a}, {0, 0, 0}, {0, 1, 0}, false).size(), 1);
    EXPECT_TRUE(doc.hasOpenTransaction());
    EXPECT_TRUE(doc.undoTexts().isEmpty());
    doc.commitTransaction();
    EXPECT_EQ(doc.undoTexts(), QStringList(QStringLiteral("Caller")));
    doc.undo();
    transformExpectPlacement(a, {});
    EXPECT_EQ(doc.objects().size(), 1u);
}

} // namespace
} // namespace Vorn::Testing
