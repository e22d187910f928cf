// Invariants checked here:
// - transformMatrix composes T * Rz * Ry * Rx * S (hand-computed images of points),
//   and decomposeTransform gives a placement back that rebuilds the same matrix,
//   carrying a mirror in the x scale and never dividing by a collapsed axis.
// - worldMatrix / worldTransform follow AttachParent before ParentGroup, through
//   nested groups, rotated, scaled and mirrored parents, against hand-computed
//   placements; a parentless object reports its stored angles unwrapped; a cycle of
//   parents terminates.
// - Plan mapping: positive rotation turns local +x towards scene +y; mapFromScene
//   inverts mapToScene; mapToScene3D takes tilt into account, mapToScene ignores it.
// - Drag operations start every step from the snapshot and record only real changes;
//   a transform change of a parent undoes and redoes with the child's world placement.
// - layerLocked reads only the layer; isVisibleInHierarchy checks at most 256 objects.
// - Cloning bakes the parents into the copy's placement (same world placement, fresh
//   id and sort key), also into another document for whole groups; cloneNested drops
//   "ParentAsset"; removing an attach parent keeps the world placement.
// - SceneGroup: bounds and key points of its members, appendChild, descendants,
//   member removal; ComputedGeometryObject: factory names, extrusion, clone relinking.
// - SceneObject2D::shiftOrigin and the stretch behaviour values; Symdef's attributes
//   and its absence from the factory.

#include "scene/data/Actor.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SceneTransform.h"
#include "scene/data/Symdef.h"

#include "TestObjects.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace Vorn {
namespace {

constexpr double kSceneTestPi = std::numbers::pi;
constexpr double kSceneTestTol = 1e-9;

const QString kSceneTestShapeType = QStringLiteral("SceneTestShape");
const QString kSceneTestMeshType = QStringLiteral("SceneTestMesh");

// A local rectangle from the origin to "Size": bounds are its mapped corners.
class SceneTestShape : public SceneObject2D
{
public:
    SceneTestShape() { registerAttribute(&size, QStringLiteral("Size")); }
    QString typeName() const override { return kSceneTestShapeType; }
    QList<QPointF> outlinePoints(int) const override
    {
        const glm::dvec3 s = size.get();
        return {QPointF(0, 0), QPointF(s.x, 0), QPointF(s.x, s.y), QPointF(0, s.y)};
    }
    QRectF boundingRect() const override
    {
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (const QPointF &p : outlinePoints(0)) {
            const QPointF q = mapToScene(p);
            minX = std::min(minX, q.x());
            minY = std::min(minY, q.y());
            maxX = std::max(maxX, q.x());
            maxY = std::max(maxY, q.y());
        }
        return QRectF(minX, minY, maxX - minX, maxY - minY);
    }

    AttributeVector size;
};

// Stands in for a mesh object: receives the generated triangles and edges.
class SceneTestMesh : public SceneObject3D
{
public:
    QString typeName() const override { return kSceneTestMeshType; }
    AttributeVectorList &vertices = meshVerticesAttribute();
    AttributeVectorList &edges = meshEdgesAttribute();
};

void registerSceneTestTypes()
{
    registerDocumentObjectTypes();
    DocumentObjectFactory::registerClass<SceneTestShape>(kSceneTestShapeType);
    DocumentObjectFactory::registerClass<SceneTestMesh>(kSceneTestMeshType);
}

template <typename T>
T *addScene(Document &doc, const QString &label, const SceneTransform &placement = {})
{
    T *object = Testing::addTestObject<T>(doc, label);
    object->locationAttribute().setValue(QVariantList{placement.location.x, placement.location.y,
                                                      placement.location.z});
    object->rotationAttribute().setValue(QVariantList{placement.rotation.x, placement.rotation.y,
                                                      placement.rotation.z});
    object->scaleAttribute().setValue(QVariantList{placement.scale.x, placement.scale.y, placement.scale.z});
    return object;
}

SceneTransform place(glm::dvec3 location, glm::dvec3 rotation = {0, 0, 0}, glm::dvec3 scale = {1, 1, 1})
{
    return {location, rotation, scale};
}

::testing::AssertionResult nearVec(const glm::dvec3 &actual, const glm::dvec3 &expected)
{
    if (glm::length(actual - expected) <= kSceneTestTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") != (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ")";
}

::testing::AssertionResult nearPoint(const QPointF &actual, const QPointF &expected)
{
    if (std::hypot(actual.x() - expected.x(), actual.y() - expected.y()) <= kSceneTestTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") != (" << expected.x()
                                         << ", " << expected.y() << ")";
}

::testing::AssertionResult nearMatrix(const glm::dmat4 &actual, const glm::dmat4 &expected)
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (std::abs(actual[c][r] - expected[c][r]) > kSceneTestTol)
                return ::testing::AssertionFailure() << "element [" << c << "][" << r << "]: " << actual[c][r]
                                                     << " != " << expected[c][r];
        }
    }
    return ::testing::AssertionSuccess();
}

glm::dvec3 applyPoint(const glm::dmat4 &m, const glm::dvec3 &p)
{
    return glm::dvec3(m * glm::dvec4(p, 1.0));
}

// ---- Matrices ---------------------------------------------------------------

TEST(SceneObjectTest, TransformMatrixComposesTranslateRotateZYXScale)
{
    struct Case { const char *name; SceneTransform t; glm::dvec3 point; glm::dvec3 expected; };
    const Case cases[] = {
        {"translate only", place({10, 20, 30}), {1, 2, 3}, {11, 22, 33}},
        {"z turns x to y", place({0, 0, 0}, {0, 0, kSceneTestPi / 2}), {1, 0, 0}, {0, 1, 0}},
        {"y turns z to x", place({0, 0, 0}, {0, kSceneTestPi / 2, 0}), {0, 0, 1}, {1, 0, 0}},
        {"x turns y to z", place({0, 0, 0}, {kSceneTestPi / 2, 0, 0}), {0, 1, 0}, {0, 0, 1}},
        // x first, then y: y -> z -> x (the other order would leave it at z).
        {"x before y", place({0, 0, 0}, {kSceneTestPi / 2, kSceneTestPi / 2, 0}), {0, 1, 0}, {1, 0, 0}},
        // y first, then z: z -> x -> y.
        {"y before z", place({0, 0, 0}, {0, kSceneTestPi / 2, kSceneTestPi / 2}), {0, 0, 1}, {0, 1, 0}},
        {"scale before rotation", place({5, 0, 0}, {0, 0, kSceneTestPi / 2}, {2, 3, 4}), {1, 1, 1}, {2, 2, 4}},
        {"mirror", place({0, 0, 0}, {0, 0, kSceneTestPi / 2}, {-1, 1, 1}), {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(nearVec(applyPoint(transformMatrix(c.t), c.point), c.expected)) << c.name;
}

TEST(SceneObjectTest, DecompositionRebuildsTheMatrix)
{
    struct Case { const char *name; SceneTransform t; bool exact; };
    const Case cases[] = {
        {"plain", place({1, 2, 3}, {0.1, -0.2, 0.3}, {1, 1, 1}), true},
        {"scaled", place({-50, 0, 7}, {0.5, 0.4, -2.5}, {2, 0.5, 3}), true},
        {"mirrored x", place({0, 0, 0}, {0, 0, 0.3}, {-2, 1, 1}), true},
        // A mirror in y comes back as a mirror in x turned by a half turn.
        {"mirrored y", place({4, 5, 6}, {0, 0, 0.3}, {1, -1, 1}), false},
        {"tilted past a quarter turn", place({0, 0, 0}, {0, 2.0, 0}, {1, 1, 1}), false},
    };
    for (const Case &c : cases) {
        const glm::dmat4 m = transformMatrix(c.t);
        const SceneTransform back = decomposeTransform(m);
        EXPECT_TRUE(nearMatrix(transformMatrix(back), m)) << c.name;
        if (c.exact) {
            EXPECT_TRUE(nearVec(back.location, c.t.location)) << c.name;
            EXPECT_TRUE(nearVec(back.rotation, c.t.rotation)) << c.name;
            EXPECT_TRUE(nearVec(back.scale, c.t.scale)) << c.name;
        }
    }
    const SceneTransform flat = decomposeTransform(transformMatrix(place({1, 0, 0}, {0, 0, 0.5}, {0, 1, 1})));
    EXPECT_EQ(flat.scale.x, 0.0);
    EXPECT_FALSE(std::isnan(flat.rotation.x) || std::isnan(flat.rotation.y) || std::isnan(flat.rotation.z));
}

// ---- World placement --------------------------------------------------------

TEST(SceneObjectTest, WorldPlacementFollowsTheParentRule)
{
    // Each case builds its own chain; `expected` is worked out by hand.
    struct Case {
        const char *name;
        std::function<SceneObject *(Document &)> build;
        SceneTransform expected;
        QPointF local;
        QPointF scene;
    };
    const Case cases[] = {
        {"group turned a quarter",
         [](Document &doc) {
             auto *group = addScene<SceneGroup>(doc, "g", place({1000, 0, 0}, {0, 0, kSceneTestPi / 2}));
             auto *child = addScene<SceneObject2D>(doc, "c", place({100, 0, 0}));
             group->appendChild(child);
             return child;
         },
         place({1000, 100, 0}, {0, 0, kSceneTestPi / 2}), QPointF(10, 0), QPointF(1000, 110)},
        {"attach parent wins over group",
         [](Document &doc) {
             auto *group = addScene<SceneGroup>(doc, "g", place({1000, 0, 0}, {0, 0, kSceneTestPi / 2}));
             auto *host = addScene<SceneObject2D>(doc, "h");
             auto *child = addScene<SceneObject2D>(doc, "c", place({100, 0, 0}));
             group->appendChild(child);
             child->attachParentLink().set(host);
             return child;
         },
         place({100, 0, 0}), QPointF(10, 0), QPointF(110, 0)},
        {"scaled parent",
         [](Document &doc) {
             auto *host = addScene<SceneObject2D>(doc, "h", place({0, 0, 0}, {0, 0, 0}, {2, 2, 2}));
             auto *child = addScene<SceneObject2D>(doc, "c", place({10, 0, 0}, {0, 0, kSceneTestPi / 2}));
             child->attachParentLink().set(host);
             return child;
         },
         place({20, 0, 0}, {0, 0, kSceneTestPi / 2}, {2, 2, 2}), QPointF(1, 0), QPointF(20, 2)},
        {"mirrored child",
         [](Document &doc) {
             auto *host = addScene<SceneObject2D>(doc, "h", place({5, 5, 0}));
             auto *child = addScene<SceneObject2D>(doc, "c", place({0, 0, 0}, {0, 0, 0.3}, {-2, 1, 1}));
             child->attachParentLink().set(host);
             return child;
         },
         place({5, 5, 0}, {0, 0, 0.3}, {-2, 1, 1}), QPointF(1, 0),
         QPointF(5 - 2 * std::cos(0.3), 5 - 2 * std::sin(0.3))},
        {"nested groups, host in a group",
         [](Document &doc) {
             auto *outer = addScene<SceneGroup>(doc, "outer", place({100, 0, 0}, {0, 0, kSceneTestPi / 2}));
             auto *inner = addScene<SceneGroup>(doc, "inner", place({0, 50, 0}, {0, 0, 0}, {2, 2, 2}));
             auto *host = addScene<SceneObject2D>(doc, "host", place({10, 0, 0}));
             auto *child = addScene<SceneObject2D>(doc, "c", place({0, 0, 3}));
             outer->appendChild(inner);
             inner->appendChild(host);
             child->attachParentLink().set(host);
             return child;
         },
         // inner maps (10, 0, 3) to (20, 50, 6); outer turns that to (-50, 20, 6) + (100, 0, 0).
         place({50, 20, 6}, {0, 0, kSceneTestPi / 2}, {2, 2, 2}), QPointF(1, 0), QPointF(50, 22)},
    };
    for (const Case &c : cases) {
        Document doc;
        SceneObject *child = c.build(doc);
        EXPECT_TRUE(nearMatrix(child->worldMatrix(), transformMatrix(c.expected))) << c.name;
        const SceneTransform world = child->worldTransform();
        EXPECT_TRUE(nearVec(world.location, c.expected.location)) << c.name;
        EXPECT_TRUE(nearVec(world.rotation, c.expected.rotation)) << c.name;
        EXPECT_TRUE(nearVec(world.scale, c.expected.scale)) << c.name;
        EXPECT_TRUE(nearPoint(child->mapToScene(c.local), c.scene)) << c.name;
        EXPECT_TRUE(nearPoint(child->mapFromScene(c.scene), c.local)) << c.name;
    }
}

TEST(SceneObjectTest, ParentlessObjectsKeepTheirStoredAnglesAndCyclesEnd)
{
    Document doc;
    auto *free = addScene<SceneObject2D>(doc, "free", place({1, 2, 3}, {0, 0, 7.0}));
    EXPECT_EQ(free->worldTransform().rotation.z, 7.0);
    EXPECT_EQ(free->placementParent(), nullptr);

    auto *a = addScene<SceneObject2D>(doc, "a", place({1, 0, 0}));
    auto *b = addScene<SceneObject2D>(doc, "b", place({0, 1, 0}));
    a->attachParentLink().set(b);
    b->parentGroupLink().set(a);
    EXPECT_TRUE(nearVec(applyPoint(a->worldMatrix(), {0, 0, 0}), {1, 1, 0})); // stops at the repeat

    // A parent link to something that is not a scene object is no parent.
    auto *layer = Testing::addTestObject<DesignLayer>(doc, QStringLiteral("layer"));
    free->attachParentLink().set(layer);
    EXPECT_EQ(free->placementParent(), nullptr);
    EXPECT_EQ(free->worldTransform().rotation.z, 7.0);
}

TEST(SceneObjectTest, PlanMappingSignConventionAndTilt)
{
    Document doc;
    auto *turned = addScene<SceneObject2D>(doc, "turned", place({0, 0, 0}, {0, 0, kSceneTestPi / 2}));
    EXPECT_TRUE(nearPoint(turned->mapToScene(QPointF(10, 0)), QPointF(0, 10))); // counter-clockwise

    auto *tilted = addScene<SceneObject2D>(doc, "tilted", place({100, 0, 50}, {kSceneTestPi / 2, kSceneTestPi / 3, 0}));
    EXPECT_TRUE(nearPoint(tilted->mapToScene(QPointF(10, 10)), QPointF(110, 10))); // tilt ignored
    // The x tilt stands local y up, then the y tilt leans it towards +x by sin(pi/3);
    // local x keeps cos(pi/3) of its length in plan.
    EXPECT_TRUE(nearPoint(tilted->mapToScene3D(QPointF(0, 10)), QPointF(100 + 10 * std::sin(kSceneTestPi / 3), 0)));
    EXPECT_TRUE(nearPoint(tilted->mapToScene3D(QPointF(10, 0)), QPointF(105, 0)));

    auto *flat = addScene<SceneObject2D>(doc, "flat", place({10, 0, 0}, {0, 0, kSceneTestPi / 2}, {0, 2, 1}));
    // Scale x of 0 is not divided by: the rotated offset's x comes back as it is.
    EXPECT_TRUE(nearPoint(flat->mapFromScene(QPointF(10, 5)), QPointF(5, 0)));
}

// ---- Drag operations and undo ----------------------------------------------

TEST(SceneObjectTest, DragStepsStartFromTheSnapshotAndRecordOnlyChanges)
{
    Document doc;
    auto *object = addScene<SceneObject2D>(doc, "o", place({100, 0, 7}, {0.1, 0.2, 0.5}, {1, 2, 3}));
    const SceneTransform snapshot = object->transformSnapshot();

    doc.openTransaction(QStringLiteral("Rotate"));
    object->rotateFrom(snapshot, kSceneTestPi / 4, 0, 0);
    object->rotateFrom(snapshot, kSceneTestPi / 2, 0, 0); // the second step replaces the first
    doc.commitTransaction();
    EXPECT_TRUE(nearVec(object->locationAttribute().get(), {0, 100, 7}));
    EXPECT_TRUE(nearVec(object->rotationAttribute().get(), {0.1, 0.2, 0.5 + kSceneTestPi / 2}));

    doc.openTransaction(QStringLiteral("Scale"));
    object->scaleFrom(object->transformSnapshot(), 2, 0, 50);
    doc.commitTransaction();
    EXPECT_TRUE(nearVec(object->locationAttribute().get(), {0, 150, 7}));
    EXPECT_TRUE(nearVec(object->scaleAttribute().get(), {2, 4, 6}));

    doc.openTransaction(QStringLiteral("Move"));
    object->translateFrom(object->transformSnapshot(), 0, 0);
    object->scaleFrom(object->transformSnapshot(), 1, 0, 0);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    object->translateFrom(object->transformSnapshot(), -5, 5);
    doc.commitTransaction();
    EXPECT_TRUE(nearVec(object->locationAttribute().get(), {-5, 155, 7}));

    doc.undo();
    doc.undo();
    doc.undo();
    EXPECT_EQ(object->localTransform(), snapshot);
}

TEST(SceneObjectTest, UndoAndRedoOfAParentTransformMoveTheChild)
{
    Document doc;
    auto *group = addScene<SceneGroup>(doc, "g", place({10, 0, 0}));
    auto *child = addScene<SceneObject2D>(doc, "c", place({5, 0, 0}));
    group->appendChild(child);
    const glm::dmat4 before = child->worldMatrix();

    doc.openTransaction(QStringLiteral("Rotate"));
    group->rotateFrom(group->transformSnapshot(), kSceneTestPi / 2, 0, 0);
    doc.commitTransaction();
    const glm::dmat4 after = child->worldMatrix();
    EXPECT_TRUE(nearVec(applyPoint(after, {0, 0, 0}), {0, 15, 0}));

    doc.undo();
    EXPECT_TRUE(nearMatrix(child->worldMatrix(), before));
    EXPECT_EQ(doc.redoText(), QStringLiteral("Rotate"));
    doc.redo();
    EXPECT_TRUE(nearMatrix(child->worldMatrix(), after));
}

// ---- Lock and visibility ----------------------------------------------------

TEST(SceneObjectTest, LayerLockReadsOnlyTheLayer)
{
    Document doc;
    auto *layer = Testing::addTestObject<DesignLayer>(doc, QStringLiteral("layer"));
    auto *object = addScene<SceneObject2D>(doc, "o");
    object->lockedAttribute().set(true);
    EXPECT_FALSE(object->layerLocked());
    object->designLayerLink().set(layer);
    EXPECT_FALSE(object->layerLocked());
    layer->lockedAttribute().set(true);
    EXPECT_TRUE(object->layerLocked());
}

TEST(SceneObjectTest, VisibilityChecksAtMost256ObjectsUpTheGroups)
{
    Document doc;
    auto *leaf = addScene<SceneObject2D>(doc, "leaf");
    std::vector<SceneGroup *> groups;
    SceneObject *below = leaf;
    for (int i = 0; i < 300; ++i) {
        auto *group = addScene<SceneGroup>(doc, QStringLiteral("g%1").arg(i));
        group->appendChild(below);
        groups.push_back(group);
        below = group;
    }
    auto *host = addScene<SceneObject2D>(doc, "host");
    leaf->attachParentLink().set(host);
    host->visibleAttribute().set(false); // attach parents do not count
    EXPECT_TRUE(leaf->isVisibleInHierarchy());

    groups[279]->visibleAttribute().set(false); // the 280th group up
    EXPECT_TRUE(leaf->isVisibleInHierarchy());
    groups[254]->visibleAttribute().set(false); // the 256th object checked
    EXPECT_FALSE(leaf->isVisibleInHierarchy());
    groups[254]->visibleAttribute().set(true);
    groups[0]->visibleAttribute().set(false);
    EXPECT_FALSE(leaf->isVisibleInHierarchy());
    leaf->visibleAttribute().set(false);
    EXPECT_FALSE(leaf->isVisibleInHierarchy());
}

// ---- Cloning and removal ----------------------------------------------------

TEST(SceneObjectTest, CloneOfAnAttachedObjectStandsAloneInTheSamePlace)
{
    registerSceneTestTypes();
    Document doc;
    auto *group = addScene<SceneGroup>(doc, "group", place({0, 0, 0}, {0, 0, 0.2}, {1, 1, 1}));
    auto *truss = addScene<SceneTestShape>(doc, "truss", place({500, 200, 300}, {0, 0, kSceneTestPi / 2}));
    auto *source = addScene<SceneTestShape>(doc, "source", place({10, 20, 0}, {0.1, 0, 0.4}, {1, 2, 1}));
    auto *layer = Testing::addTestObject<DesignLayer>(doc, QStringLiteral("layer"));
    group->appendChild(source);
    source->attachParentLink().set(truss);
    source->designLayerLink().set(layer);
    source->ensureSortKey();

    doc.openTransaction(QStringLiteral("Duplicate"));
    SceneObject *copy = source->clone(&doc);
    doc.commitTransaction();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->id(), source->id());
    EXPECT_EQ(copy->attachParentLink().targetId(), UniqueId());
    EXPECT_EQ(copy->parentGroupLink().targetId(), UniqueId());
    EXPECT_TRUE(nearMatrix(copy->worldMatrix(), source->worldMatrix()));
    EXPECT_FALSE(copy->sortKey().isEmpty());
    EXPECT_NE(copy->sortKey(), source->sortKey());
    EXPECT_EQ(group->childrenLinks().size(), 1); // the source's group did not gain the copy

    const UniqueId copyId = copy->id();
    doc.undo();
    EXPECT_EQ(doc.findObject(copyId), nullptr);
}

TEST(SceneObjectTest, CloneNestedDropsTheOwningAssetAndCloneKeepsIt)
{
    registerSceneTestTypes();
    Document doc;
    auto *asset = Testing::addTestObject<Actor>(doc, QStringLiteral("asset"));
    auto *source = addScene<SceneTestShape>(doc, "part");
    source->parentAssetLink().set(asset);

    SceneObject *plain = source->clone(&doc);
    SceneObject *nested = source->cloneNested(&doc);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(plain->parentAssetLink().target(), asset);
    EXPECT_EQ(nested->parentAssetLink().targetId(), UniqueId());
    SceneObject *after = source->clone(&doc); // the depth is back to zero
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->parentAssetLink().target(), asset);
    EXPECT_EQ(source->cloneNested(nullptr), nullptr);
}

TEST(SceneObjectTest, GroupCloneIntoAnotherDocumentHasFreshIdsAndTheSameWorldPlacement)
{
    registerSceneTestTypes();
    Document source;
    auto *group = addScene<SceneGroup>(source, "group", place({300, -40, 10}, {0, 0, 0.7}, {2, 2, 1}));
    auto *inner = addScene<SceneGroup>(source, "inner", place({5, 5, 0}, {0, 0, -0.3}, {1, -1, 1}));
    auto *a = addScene<SceneTestShape>(source, "a", place({10, 0, 0}, {0, 0, 0.5}));
    auto *b = addScene<SceneTestShape>(source, "b", place({-7, 3, 2}, {0.2, 0, 1.0}, {1, 3, 1}));
    a->size.set(4, 2, 0);
    b->size.set(1, 1, 0);
    group->appendChild(a);
    group->appendChild(inner);
    inner->appendChild(b);

    for (bool sameDocument : {true, false}) {
        Document other;
        Document &target = sameDocument ? source : other;
        target.openTransaction(QStringLiteral("Paste"));
        auto *copy = qobject_cast<SceneGroup *>(group->clone(&target));
        target.commitTransaction();
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->childrenLinks().size(), 2);
        auto *copyA = qobject_cast<SceneObject *>(copy->childrenLinks().targetAt(0));
        auto *copyInner = qobject_cast<SceneGroup *>(copy->childrenLinks().targetAt(1));
        ASSERT_NE(copyA, nullptr);
        ASSERT_NE(copyInner, nullptr);
        ASSERT_EQ(copyInner->childrenLinks().size(), 1);
        auto *copyB = qobject_cast<SceneObject *>(copyInner->childrenLinks().targetAt(0));
        ASSERT_NE(copyB, nullptr);

        const std::pair<SceneObject *, SceneObject *> pairs[] = {
            {group, copy}, {a, copyA}, {inner, copyInner}, {b, copyB}};
        for (const auto &[original, duplicate] : pairs) {
            EXPECT_NE(duplicate->id(), original->id()) << sameDocument;
            EXPECT_EQ(duplicate->document(), &target);
            EXPECT_TRUE(nearMatrix(duplicate->worldMatrix(), original->worldMatrix()))
                << original->label().toStdString() << " same document " << sameDocument;
        }
        EXPECT_EQ(copyA->parentGroupLink().target(), copy);
        EXPECT_EQ(copyB->parentGroupLink().target(), copyInner);
        EXPECT_EQ(copyInner->parentGroupLink().target(), copy);
        const QRectF expected = group->boundingRect();
        const QRectF actual = copy->boundingRect();
        EXPECT_TRUE(nearPoint(actual.topLeft(), expected.topLeft()));
        EXPECT_TRUE(nearPoint(actual.bottomRight(), expected.bottomRight()));

        const UniqueId copyBId = copyB->id();
        target.undo();
        EXPECT_EQ(target.findObject(copyBId), nullptr);
    }
    EXPECT_EQ(group->childrenLinks().size(), 2);
    EXPECT_EQ(a->parentGroupLink().target(), group);
}

TEST(SceneObjectTest, RemovingTheAttachParentKeepsTheWorldPlacement)
{
    registerSceneTestTypes();
    Document doc;
    auto *group = addScene<SceneGroup>(doc, "group", place({40, 0, 0}, {0, 0, 0.5}, {2, 2, 2}));
    auto *host = addScene<SceneTestShape>(doc, "host", place({100, 50, 30}, {0, 0, kSceneTestPi / 3}));
    auto *loose = addScene<SceneTestShape>(doc, "loose", place({10, 0, 0}, {0, 0, 0.25}));
    auto *grouped = addScene<SceneTestShape>(doc, "grouped", place({-5, 5, 0}, {0, 0, -0.5}));
    loose->attachParentLink().set(host);
    group->appendChild(grouped);
    grouped->attachParentLink().set(host);
    const glm::dmat4 looseWorld = loose->worldMatrix();
    const glm::dmat4 groupedWorld = grouped->worldMatrix();
    const SceneTransform looseLocal = loose->localTransform();

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(host->id());
    doc.commitTransaction();
    EXPECT_EQ(loose->attachParentLink().targetId(), UniqueId());
    EXPECT_TRUE(nearMatrix(loose->worldMatrix(), looseWorld));
    // Still in its group: the placement is now relative to the group, the world one unchanged.
    EXPECT_EQ(grouped->placementParent(), group);
    EXPECT_TRUE(nearMatrix(grouped->worldMatrix(), groupedWorld));

    doc.undo();
    auto *restored = qobject_cast<SceneObject *>(doc.findObject(loose->attachParentLink().targetId()));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(loose->localTransform(), looseLocal);
    EXPECT_TRUE(nearMatrix(loose->worldMatrix(), looseWorld));
    EXPECT_TRUE(nearMatrix(grouped->worldMatrix(), groupedWorld));
}

// ---- Groups -----------------------------------------------------------------

TEST(SceneObjectTest, GroupBoundsAreTheUnionOfNonEmptyMemberBounds)
{
    struct Member { double x, y, w, h; };
    struct Case { const char *name; std::vector<Member> members; QRectF expected; };
    const Case cases[] = {
        {"two members", {{0, 0, 10, 10}, {20, -5, 5, 5}}, QRectF(0, -5, 25, 15)},
        {"a point does not widen", {{0, 0, 10, 10}, {30, 30, 0, 0}}, QRectF(0, 0, 10, 10)},
        {"a zero-width member does", {{0, 0, 10, 10}, {3, 3, 0, 14}}, QRectF(0, 0, 10, 17)},
        {"only points", {{1, 1, 0, 0}, {2, 2, 0, 0}}, QRectF(0, 0, 0, 0)},
        {"no members", {}, QRectF(0, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        Document doc;
        auto *group = addScene<SceneGroup>(doc, "g", place({1000, 1000, 0}, {0, 0, 1.0}));
        group->appendChild(addScene<SceneGroup>(doc, "empty"));
        for (const Member &m : c.members) {
            // Bounds are taken in the scene; the members are top-level so their local box is the scene box.
            auto *shape = addScene<SceneTestShape>(doc, "s", place({m.x, m.y, 0}));
            shape->size.set(m.w, m.h, 0);
            group->childrenLinks().append(shape);
        }
        EXPECT_EQ(group->boundingRect(), c.expected) << c.name;
        const QRectF r = c.expected;
        const QList<QPointF> corners = r.width() == 0 && r.height() == 0
            ? QList<QPointF>{}
            : QList<QPointF>{r.topLeft(), QPointF(r.right(), r.top()), r.bottomRight(), QPointF(r.left(), r.bottom())};
        EXPECT_EQ(group->keyPoints(), corners) << c.name;
    }
}

TEST(SceneObjectTest, GroupMembershipDescendantsAndRemoval)
{
    registerSceneTestTypes();
    Document doc;
    auto *top = addScene<SceneGroup>(doc, "top");
    auto *a = addScene<SceneTestShape>(doc, "A");
    auto *g = addScene<SceneGroup>(doc, "G");
    auto *b = addScene<SceneTestShape>(doc, "B");
    auto *c = addScene<SceneTestShape>(doc, "C");
    auto *d = addScene<SceneTestShape>(doc, "D");
    doc.openTransaction(QStringLiteral("Group"));
    top->appendChild(a);
    top->appendChild(g);
    g->appendChild(b);
    g->appendChild(c);
    top->appendChild(d);
    top->appendChild(nullptr);
    doc.commitTransaction();
    EXPECT_EQ(a->parentGroupLink().target(), top);

    QStringList names;
    for (SceneObject *object : top->sceneDescendants())
        names.append(object->label());
    EXPECT_EQ(names, (QStringList{"A", "G", "B", "C", "D"}));
    g->childrenLinks().append(top); // a wrong cycle must not recurse forever
    EXPECT_EQ(top->sceneDescendants().size(), 6);

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(a->id());
    doc.commitTransaction();
    ASSERT_EQ(top->childrenLinks().size(), 2);
    EXPECT_EQ(top->childrenLinks().targetAt(0), g);
    EXPECT_EQ(top->childrenLinks().targetAt(1), d);
    doc.undo();
    ASSERT_EQ(top->childrenLinks().size(), 3);
    auto *restored = qobject_cast<SceneObject *>(top->childrenLinks().targetAt(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->label(), QStringLiteral("A"));
    EXPECT_EQ(restored->parentGroupLink().target(), top);
}

// ---- Computed geometry ------------------------------------------------------

TEST(SceneObjectTest, ComputedGeometryIsCreatedUnderBothNamesAndExtrudesItsPlan)
{
    registerSceneTestTypes();
    for (const char *name : {"ComputedGeometryObject", "SceneObject2D3D"}) {
        std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(QString::fromLatin1(name)));
        ASSERT_NE(qobject_cast<ComputedGeometryObject *>(made.get()), nullptr) << name;
        EXPECT_EQ(made->typeName(), QStringLiteral("ComputedGeometryObject"));
    }

    Document doc;
    auto *solid = addScene<ComputedGeometryObject>(doc, "solid", place({100, 200, 0}));
    auto *plan = addScene<SceneTestShape>(doc, "plan", place({0, 0, 50}));
    auto *mesh = addScene<SceneTestMesh>(doc, "mesh");
    plan->size.set(10, 20, 0);
    plan->extrudeHeightAttribute().set(300);
    solid->rebuildGeometry(); // members missing: nothing happens
    solid->setGeometryChildren(plan, mesh);
    EXPECT_EQ(solid->object2D(), plan);
    EXPECT_EQ(solid->childrenLinks().size(), 2);
    EXPECT_EQ(mesh->parentGroupLink().target(), solid);

    struct Case { const char *name; bool closed; double height; size_t vertices; size_t edges; };
    const Case cases[] = {
        // Walls 4 x 6 points, two cap triangles on top and bottom; 4 x 4 edge points and 4 corners.
        {"closed box", true, 300, 24 + 12, 16 + 8},
        // An open outline is a ribbon of three walls; its inner vertices are corners too.
        {"open ribbon", false, 300, 18, 12 + 8},
        {"no height", true, 0, 0, 0},
    };
    for (const Case &c : cases) {
        plan->strokeFill().isClosed.set(c.closed);
        plan->extrudeHeightAttribute().set(c.height);
        solid->rebuildGeometry();
        EXPECT_EQ(mesh->vertices.get().size(), c.vertices) << c.name;
        EXPECT_EQ(mesh->edges.get().size(), c.edges) << c.name;
        for (const glm::dvec3 &p : mesh->vertices.get()) {
            EXPECT_TRUE(p.z == 50 || p.z == 350) << c.name;
            EXPECT_TRUE(p.x >= 0 && p.x <= 10 && p.y >= 0 && p.y <= 20) << c.name;
        }
    }
}

TEST(SceneObjectTest, ComputedGeometryCapsAConcaveOutlineWithoutSpill)
{
    registerSceneTestTypes();

    // An L shape: ear clipping must keep every cap triangle inside it.
    class LShape : public SceneObject2D
    {
    public:
        QString typeName() const override { return QStringLiteral("SceneTestLShape"); }
        QList<QPointF> outlinePoints(int) const override
        {
            return {QPointF(0, 0), QPointF(0, 20), QPointF(20, 20), QPointF(20, 10), QPointF(10, 10), QPointF(10, 0)};
        }
    };
    Document doc;
    auto *solid = addScene<ComputedGeometryObject>(doc, "solid");
    auto *plan = Testing::addTestObject<LShape>(doc, QStringLiteral("plan"));
    auto *mesh = addScene<SceneTestMesh>(doc, "mesh");
    plan->strokeFill().isClosed.set(true);
    plan->extrudeHeightAttribute().set(-5); // downwards is allowed
    solid->setGeometryChildren(plan, mesh);
    solid->rebuildGeometry();

    const std::vector<glm::dvec3> &v = mesh->vertices.get();
    ASSERT_EQ(v.size(), size_t(6 * 6 + 2 * 4 * 3));
    double capArea = 0.0;
    for (size_t i = 36; i < 36 + 12; i += 3) {
        const glm::dvec3 e1 = v[i + 1] - v[i];
        const glm::dvec3 e2 = v[i + 2] - v[i];
        capArea += 0.5 * (e1.x * e2.y - e1.y * e2.x);
        EXPECT_EQ(v[i].z, 0.0); // the upper cap of the downward prism faces up
    }
    EXPECT_NEAR(capArea, 300.0, 1e-9); // the L's area, counter-clockwise, no overlap
}

TEST(SceneObjectTest, ComputedGeometryCloneNamesItsOwnMembers)
{
    registerSceneTestTypes();
    Document doc;
    auto *solid = addScene<ComputedGeometryObject>(doc, "solid", place({100, 0, 0}, {0, 0, 0.3}));
    auto *plan = addScene<SceneTestShape>(doc, "plan", place({0, 0, 5}));
    auto *mesh = addScene<SceneTestMesh>(doc, "mesh");
    solid->setGeometryChildren(plan, mesh);

    doc.openTransaction(QStringLiteral("Duplicate"));
    auto *copy = qobject_cast<ComputedGeometryObject *>(solid->clone(&doc));
    doc.commitTransaction();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->object2D(), nullptr);
    EXPECT_NE(copy->object2D(), plan);
    EXPECT_EQ(copy->object2D()->parentGroupLink().target(), copy);
    ASSERT_NE(copy->object3D(), nullptr);
    EXPECT_NE(copy->object3D(), mesh);
    EXPECT_EQ(copy->childrenLinks().targetAt(1), copy->object3D());
    EXPECT_TRUE(nearMatrix(copy->object2D()->worldMatrix(), plan->worldMatrix()));
}

// ---- 2D base and symbol definitions -----------------------------------------

TEST(SceneObjectTest, ShiftOriginMovesLocationThroughRotationAndScale)
{
    Document doc;
    auto *object = addScene<SceneObject2D>(doc, "o", place({7, 8, 9}, {0, 0, kSceneTestPi / 2}, {2, 2, 1}));
    doc.openTransaction(QStringLiteral("Edit Vertex"));
    object->shiftOrigin(QPointF(1e-13, -1e-13));
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    object->shiftOrigin(QPointF(10, 0));
    doc.commitTransaction();
    EXPECT_TRUE(nearVec(object->locationAttribute().get(), {7, 28, 9}));
    doc.undo();
    EXPECT_EQ(object->locationAttribute().get(), glm::dvec3(7, 8, 9));
}

TEST(SceneObjectTest, StretchBehaviourValues)
{
    SceneObject2D object;
    EXPECT_EQ(object.stretchBehaviorAttribute().get(), 0);
    EXPECT_EQ(object.extrudeHeightAttribute().get(), 0.0);
    EXPECT_EQ(SceneObject2D::stretchBehaviorLabels(),
              (QStringList{"Default", "Stretch", "Pin to start", "Pin to end", "Keep centred"}));
    const double expected[] = {0.0, 0.0, 0.0, 40.0, 20.0};
    for (qint32 value = 0; value < 5; ++value)
        EXPECT_EQ(SceneObject2D::stretchLocationShift(value, 40.0), expected[value]) << value;
}

TEST(SceneObjectTest, SymdefHoldsThreeTextsAndIsNotCreatable)
{
    registerSceneTestTypes();
    Symdef symdef;
    EXPECT_EQ(symdef.typeName(), QStringLiteral("Symdef"));
    QStringList names;
    for (const Attribute *attr : symdef.attributes())
        names.append(attr->name());
    EXPECT_EQ(names.mid(names.size() - 3), (QStringList{"DefName", "GeometryType", "GeometryParams"}));
    EXPECT_TRUE(symdef.defNameAttribute().get().isEmpty());
    EXPECT_EQ(qobject_cast<SceneObject *>(&symdef), nullptr);
    EXPECT_EQ(DocumentObjectFactory::create(QStringLiteral("Symdef")), nullptr);
}

} // namespace
} // namespace Vorn
