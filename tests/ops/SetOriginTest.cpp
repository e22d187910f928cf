// Invariants checked here:
// - The nine anchor points of a rectangle, with clamped indices.
// - Asset bounds unite the children that have extent; none gives the null rectangle.
// - Set origin shifts the direct children against the new origin, raises
//   "GeometryRevision" by one and, with compensation, moves every instance by
//   the shift seen through its rotation and scale; it is always a step of its
//   own that undo and redo replay whole; a negligible shift does nothing.

#include "ops/SetOrigin.h"

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/SceneGroup.h"

#include "EditOpsTestSupport.h"

#include <numbers>

namespace Vorn::Testing {
namespace {

class SetOriginTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerOpsTestTypes(); }

    void SetUp() override
    {
        asset = doc.createObject<Asset>();
        left = addRectangle(doc, QRectF(-10, -20, 20, 40), {100, 0, 0});
        right = addRectangle(doc, QRectF(-10, -20, 20, 40), {300, 5, 7});
        asset->childObjectsAttribute().append(left);
        asset->childObjectsAttribute().append(right);
        plain = addInstance({1000, 0, 0}, 0.0);
        turned = addInstance({1000, 0, 0}, std::numbers::pi / 2);
    }

    Actor *addInstance(const glm::dvec3 &location, double turn)
    {
        auto *actor = doc.createObject<Actor>();
        actor->assetDefLink().set(asset);
        actor->locationAttribute().set(location);
        actor->rotationAttribute().set(0, 0, turn);
        actor->scaleAttribute().set(2, 2, 1);
        return actor;
    }

    Document doc;
    Asset *asset = nullptr;
    RectangleObject *left = nullptr;
    RectangleObject *right = nullptr;
    Actor *plain = nullptr;
    Actor *turned = nullptr;
};

TEST_F(SetOriginTest, AnchorPointsAndBounds)
{
    const QRectF r(-100, -50, 200, 100);
    struct Anchor
    {
        int i, j;
        QPointF expected;
    };
    for (const Anchor &a : {Anchor{0, 0, {-100, -50}}, Anchor{1, 1, {0, 0}}, Anchor{2, 2, {100, 50}},
                            Anchor{5, -3, {100, -50}}, Anchor{0, 2, {-100, 50}}})
        EXPECT_EQ(rectAnchorPoint(r, a.i, a.j), a.expected) << a.i << "," << a.j;

    EXPECT_EQ(Ops::assetBounds(asset), QRectF(90, -20, 220, 45));
    EXPECT_EQ(Ops::assetBounds(nullptr), QRectF(0, 0, 0, 0));
    auto *empty = doc.createObject<Asset>();
    empty->childObjectsAttribute().append(doc.createObject<SceneGroup>());
    EXPECT_EQ(Ops::assetBounds(empty), QRectF(0, 0, 0, 0));

    const QList<Actor *> instances = Ops::instancesOfAsset(&doc, asset);
    EXPECT_EQ(QSet<Actor *>(instances.cbegin(), instances.cend()), QSet<Actor *>({plain, turned}));
    EXPECT_TRUE(Ops::instancesOfAsset(&doc, empty).isEmpty());
    EXPECT_TRUE(Ops::instancesOfAsset(nullptr, asset).isEmpty());
}

TEST_F(SetOriginTest, MoveOriginKeepsInstancesInPlace)
{
    expectUndoRoundTrip(doc, QStringLiteral("Set Origin"), [&] { Ops::setOrigin(&doc, asset, {100, 0}, true); });
    EXPECT_EQ(left->locationAttribute().get(), glm::dvec3(0, 0, 0));
    EXPECT_EQ(right->locationAttribute().get(), glm::dvec3(200, 5, 7));
    EXPECT_EQ(asset->geometryRevisionAttribute().get(), 1);
    EXPECT_EQ(plain->locationAttribute().get(), glm::dvec3(1200, 0, 0));
    EXPECT_NEAR(turned->locationAttribute().get().x, 1000.0, 1e-9);
    EXPECT_NEAR(turned->locationAttribute().get().y, 200.0, 1e-9);
}

TEST_F(SetOriginTest, MoveContentsLeavesInstancesAlone)
{
    Ops::setOrigin(&doc, asset, {100, -40}, false);
    EXPECT_EQ(left->locationAttribute().get(), glm::dvec3(0, 40, 0));
    EXPECT_EQ(plain->locationAttribute().get(), glm::dvec3(1000, 0, 0));
    EXPECT_EQ(asset->geometryRevisionAttribute().get(), 1);
    EXPECT_EQ(doc.undoTexts(), QStringList(QStringLiteral("Set Origin")));
}

TEST_F(SetOriginTest, NegligibleShiftOrMissingInputDoesNothing)
{
    const DocState before = capture(doc);
    Ops::setOrigin(&doc, asset, {1e-10, -1e-10}, true);
    Ops::setOrigin(&doc, nullptr, {100, 0}, true);
    Ops::setOrigin(nullptr, asset, {100, 0}, true);
    EXPECT_TRUE(differences(before, capture(doc)).isEmpty());
    EXPECT_TRUE(doc.undoTexts().isEmpty());
    EXPECT_FALSE(doc.hasOpenTransaction());
}

TEST_F(SetOriginTest, AlwaysItsOwnStep)
{
    doc.openTransaction(QStringLiteral("Caller"));
    left->labelAttribute().set(QStringLiteral("changed"));
    Ops::setOrigin(&doc, asset, {10, 0}, true);
    EXPECT_FALSE(doc.hasOpenTransaction());
    EXPECT_EQ(doc.undoTexts(), QStringList({QStringLiteral("Caller"), QStringLiteral("Set Origin")}));
}

} // namespace
} // namespace Vorn::Testing
