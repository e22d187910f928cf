// Invariants checked here:
// - A hatch registers "Points" and "LoopSizes" after the 2D base, is labelled
//   "Hatch" and closed, and keeps every base default: no rows, key points, outline,
//   handles or edges, and edits that refuse and record nothing.
// - Loops are cut from the one vertex list by "LoopSizes": entries <= 0 take no
//   vertices, others are truncated; loops under 3 vertices or running past the end
//   are not drawn but still move on; vertices after the last loop belong to none.
// - Scene bounds cover all vertices (loops not distinguished) under rotation, scale
//   and mirroring; an empty hatch is a zero-size box at its scene origin.
// - The attribute map rebuilds an equal hatch through the factory, and an edit of
//   its loops undoes and redoes as one step.

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/DocumentTransaction.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/HatchObject.h"

#include <gtest/gtest.h>

#include <QRectF>

#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace Vorn {
namespace {

constexpr double kHatchTol = 1e-9;

// An outer square and an inner square, four vertices each.
const std::vector<glm::dvec3> kHatchSquares = {{0, 0, 0},   {100, 0, 0}, {100, 100, 0}, {0, 100, 0},
                                               {25, 25, 0}, {75, 25, 0}, {75, 75, 0},   {25, 75, 0}};

QList<QPointF> hatchPlan(const std::vector<glm::dvec3> &points, size_t from, size_t count)
{
    QList<QPointF> result;
    for (size_t i = from; i < from + count; ++i)
        result.append(QPointF(points[i].x, points[i].y));
    return result;
}

TEST(HatchObjectTest, RegistersItsAttributesAndKeepsTheBaseDefaults)
{
    HatchObject hatch;
    EXPECT_EQ(hatch.typeName(), QStringLiteral("HatchObject"));
    EXPECT_EQ(hatch.label(), QStringLiteral("Hatch"));
    EXPECT_TRUE(hatch.isClosed());
    const auto attributes = hatch.attributes();
    ASSERT_GE(attributes.size(), 3);
    const qsizetype n = attributes.size();
    EXPECT_EQ(attributes[n - 3]->name(), QStringLiteral("ExtrudeHeight"));
    EXPECT_EQ(attributes[n - 2], &hatch.pointsAttribute());
    EXPECT_EQ(attributes[n - 2]->name(), QStringLiteral("Points"));
    EXPECT_EQ(attributes[n - 1]->name(), QStringLiteral("LoopSizes"));

    Document doc;
    auto owned = std::make_unique<HatchObject>();
    owned->pointsAttribute().set(kHatchSquares);
    owned->loopSizesAttribute().set({4, 4});
    HatchObject *added = owned.get();
    doc.addObject(std::move(owned));
    doc.openTransaction(QStringLiteral("Edit Vertex"));
    EXPECT_TRUE(added->editableAttributes().isEmpty());
    EXPECT_TRUE(added->keyPoints().isEmpty());
    EXPECT_TRUE(added->outlinePoints(32).isEmpty());
    EXPECT_TRUE(added->editHandles().isEmpty());
    EXPECT_TRUE(added->edgeSegments().isEmpty());
    EXPECT_FALSE(added->moveHandle(0, {1, 1}));
    EXPECT_FALSE(added->moveEdge(0, {1, 1}, {2, 2}));
    EXPECT_FALSE(added->insertVertex(0, {1, 1}));
    EXPECT_FALSE(added->removeVertex(0));
    added->recenterOrigin();
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.abortTransaction();
}

TEST(HatchObjectTest, LoopSizesCutTheVertexListIntoDrawnLoops)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        size_t vertices;              // taken from the front of kHatchSquares
        std::vector<double> sizes;
        std::vector<std::pair<size_t, size_t>> loops; // (first vertex, count) of each drawn loop
    };
    const std::vector<Case> cases = {
        {"square with a square hole", 8, {4, 4}, {{0, 4}, {4, 4}}},
        {"a two-vertex loop is skipped but consumes", 6, {2, 4}, {{2, 4}}},
        {"a zero entry takes no vertices", 3, {0, 3}, {{0, 3}}},
        {"negative and NaN entries take no vertices", 4, {-2, nan, 4}, {{0, 4}}},
        {"3.9 is a loop of three", 4, {3.9}, {{0, 3}}},
        {"a loop past the end is not drawn", 4, {5}, {}},
        {"a long first loop pushes the next past the end", 8, {5, 4}, {{0, 5}}},
        {"vertices after the last loop belong to none", 8, {3}, {{0, 3}}},
        {"no loop sizes, no loops", 8, {}, {}},
        {"a huge entry is not drawn", 8, {1e300, 3}, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        HatchObject hatch;
        const std::vector<glm::dvec3> points(kHatchSquares.begin(), kHatchSquares.begin() + long(k.vertices));
        hatch.pointsAttribute().set(points);
        hatch.loopSizesAttribute().set(k.sizes);
        QList<QList<QPointF>> expected;
        for (const auto &[first, count] : k.loops)
            expected.append(hatchPlan(points, first, count));
        EXPECT_EQ(hatch.drawnLoops(), expected);
    }
}

TEST(HatchObjectTest, BoundsCoverAllVerticesUnderPlacement)
{
    const std::vector<glm::dvec3> triangleAndStray = {{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {-10, 50, 0}};
    struct Case
    {
        const char *name;
        std::vector<glm::dvec3> points;
        QPointF location;
        double rotationZ;
        QPointF scale;
        QRectF expected;
    };
    const std::vector<Case> cases = {
        {"empty sits at its origin", {}, {30, 40}, 0.5, {2, 2}, {30, 40, 0, 0}},
        {"loops not distinguished, strays included", triangleAndStray, {}, 0, {1, 1}, {-10, 0, 50, 50}},
        {"rotated a quarter turn", triangleAndStray, {1000, 0}, std::numbers::pi / 2, {1, 1}, {950, -10, 50, 50}},
        {"scaled", triangleAndStray, {}, 0, {2, 0.5}, {-20, 0, 100, 25}},
        {"mirrored in x", triangleAndStray, {5, 5}, 0, {-1, 1}, {-35, 5, 50, 50}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        HatchObject hatch;
        hatch.pointsAttribute().set(k.points);
        hatch.loopSizesAttribute().set({3});
        hatch.locationAttribute().set(k.location.x(), k.location.y(), 0);
        hatch.rotationAttribute().set(0, 0, k.rotationZ);
        hatch.scaleAttribute().set(k.scale.x(), k.scale.y(), 1);
        const QRectF r = hatch.boundingRect();
        EXPECT_NEAR(r.x(), k.expected.x(), kHatchTol);
        EXPECT_NEAR(r.y(), k.expected.y(), kHatchTol);
        EXPECT_NEAR(r.width(), k.expected.width(), kHatchTol);
        EXPECT_NEAR(r.height(), k.expected.height(), kHatchTol);
    }
}

TEST(HatchObjectTest, AttributeMapRebuildsAndLoopEditsUndo)
{
    registerDocumentObjectTypes();
    Document doc;
    auto owned = std::make_unique<HatchObject>();
    owned->pointsAttribute().set(kHatchSquares);
    owned->loopSizesAttribute().set({4, 4});
    owned->locationAttribute().set(7, 8, 0);
    owned->strokeFill().fillColor.set(int(0xFF00FF00));
    HatchObject *hatch = owned.get();
    doc.addObject(std::move(owned));

    const QVariantMap map = hatch->values();
    std::unique_ptr<DocumentObject> rebuilt(DocumentObjectFactory::create(QStringLiteral("HatchObject")));
    auto *copy = qobject_cast<HatchObject *>(rebuilt.get());
    ASSERT_NE(copy, nullptr);
    copy->setValues(map);
    EXPECT_EQ(copy->values(), map);
    EXPECT_EQ(copy->drawnLoops(), hatch->drawnLoops());
    EXPECT_EQ(copy->boundingRect(), hatch->boundingRect());

    const auto loopsBefore = hatch->drawnLoops();
    doc.openTransaction(QStringLiteral("Edit Hatch"));
    std::vector<glm::dvec3> points = kHatchSquares;
    points.erase(points.begin() + 4, points.end());
    hatch->pointsAttribute().set(points);
    hatch->loopSizesAttribute().set({4});
    doc.commitTransaction();
    ASSERT_EQ(hatch->drawnLoops().size(), 1);

    doc.undo();
    EXPECT_EQ(hatch->drawnLoops(), loopsBefore);
    EXPECT_EQ(hatch->loopSizesAttribute().get(), (std::vector<double>{4, 4}));
    doc.redo();
    EXPECT_EQ(hatch->pointsAttribute().get(), points);
    EXPECT_EQ(hatch->drawnLoops().size(), 1);
}

} // namespace
} // namespace Vorn
