// Invariants checked here:
// - Union, difference and intersection of overlapping, touching, nested and
//   disjoint shapes give closed polylines whose areas match hand-computed
//   values; every loop is its own polyline placed at the centre of its bounds.
// - The subject is the primary shape when given, else the lowest in stacking
//   order; the results take its stroke, fill, layer and object type (not its
//   gradient, texture, filter or clip); the operands are removed.
// - An empty result, fewer than two closed shapes or a null document change
//   nothing; the combine is one named step that undo and redo replay whole, and
//   none of its own inside a caller's transaction.

#include "ops/BooleanCombine.h"

#include "scene/data/CircleObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PolylineObject.h"

#include "EditOpsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn::Testing {
namespace {

using Ops::BooleanOperation;

// Shoelace area of a polyline's points (scale 1, so local area is scene area).
double booleanTestArea(const PolylineObject *shape)
{
    const std::vector<glm::dvec3> &p = shape->pointsAttribute().get();
    double twice = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::dvec3 &a = p[i];
        const glm::dvec3 &b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2.0;
}

QList<PolylineObject *> booleanTestPolylines(const Document &doc)
{
    QList<PolylineObject *> out;
    for (const auto &o : doc.objects()) {
        if (auto *p = qobject_cast<PolylineObject *>(o.get()))
            out.append(p);
    }
    return out;
}

class BooleanCombineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerOpsTestTypes(); }

    // A square given by its scene rectangle, drawn about its centre so that
    // the local corners and "Location" both take part.
    RectangleObject *square(Document &doc, const QRectF &scene, const QString &sortKey)
    {
        const QPointF c = scene.center();
        RectangleObject *r = addRectangle(doc, QRectF(-scene.width() / 2, -scene.height() / 2, scene.width(),
                                                      scene.height()),
                                          {c.x(), c.y(), 0});
        r->sortKeyAttribute().set(sortKey);
        return r;
    }
};

struct BooleanCase
{
    const char *name;
    QRectF a;
    QRectF b;
    BooleanOperation operation;
    QList<double> areas; // of the result loops, largest first; empty: no result
};

TEST_F(BooleanCombineTest, AreasMatchHandComputedValues)
{
    const QList<BooleanCase> cases = {
        {"overlapping union", {0, 0, 100, 100}, {50, 0, 100, 100}, BooleanOperation::Union, {15000}},
        {"overlapping difference", {0, 0, 100, 100}, {50, 0, 100, 100}, BooleanOperation::Difference, {5000}},
        {"overlapping intersection", {0, 0, 100, 100}, {50, 50, 100, 100}, BooleanOperation::Intersection, {2500}},
        {"touching union", {0, 0, 100, 100}, {100, 0, 100, 100}, BooleanOperation::Union, {20000}},
        {"touching intersection", {0, 0, 100, 100}, {100, 0, 100, 100}, BooleanOperation::Intersection, {}},
        {"nested union", {0, 0, 300, 300}, {100, 100, 100, 100}, BooleanOperation::Union, {90000}},
        {"nested intersection", {0, 0, 300, 300}, {100, 100, 100, 100}, BooleanOperation::Intersection, {10000}},
        {"nested difference is two loops", {0, 0, 300, 300}, {100, 100, 100, 100}, BooleanOperation::Difference,
         {90000, 10000}},
        {"disjoint union", {0, 0, 100, 100}, {500, 0, 200, 100}, BooleanOperation::Union, {20000, 10000}},
        {"disjoint intersection", {0, 0, 100, 100}, {500, 0, 200, 100}, BooleanOperation::Intersection, {}},
        {"disjoint difference keeps the subject", {0, 0, 100, 100}, {500, 0, 200, 100},
         BooleanOperation::Difference, {10000}},
        {"unknown operation unites", {0, 0, 100, 100}, {50, 0, 100, 100}, static_cast<BooleanOperation>(7), {15000}},
    };
    for (const BooleanCase &c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        RectangleObject *a = square(doc, c.a, QStringLiteral("a"));
        RectangleObject *b = square(doc, c.b, QStringLiteral("b"));
        const UniqueId aId = a->id();
        const UniqueId bId = b->id();
        PolylineObject *first = Ops::booleanCombine(&doc, {b, a}, int(c.operation));
        if (c.areas.isEmpty()) {
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(doc.objects().size(), 2u);
            EXPECT_TRUE(doc.undoTexts().isEmpty());
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(doc.findObject(aId), nullptr);
        EXPECT_EQ(doc.findObject(bId), nullptr);
        QList<PolylineObject *> shapes = booleanTestPolylines(doc);
        ASSERT_EQ(shapes.size(), c.areas.size());
        EXPECT_EQ(shapes.first(), first);
        QList<double> areas;
        for (const PolylineObject *shape : shapes) {
            areas.append(booleanTestArea(shape));
            EXPECT_TRUE(shape->strokeFill().isClosed.get());
            EXPECT_TRUE(shape->bulgesAttribute().get().empty());
            // Placed at the centre of its own bounds: the local points are centred.
            const QRectF local = shape->boundingRect().translated(-shape->locationAttribute().get().x,
                                                                  -shape->locationAttribute().get().y);
            EXPECT_NEAR(local.center().x(), 0.0, 1e-9);
            EXPECT_NEAR(local.center().y(), 0.0, 1e-9);
        }
        std::sort(areas.begin(), areas.end(), std::greater<>());
        for (qsizetype i = 0; i < areas.size(); ++i)
            EXPECT_NEAR(areas[i], c.areas[i], 1e-6) << "loop " << i;
    }
}

TEST_F(BooleanCombineTest, UnionOfOverlappingRectanglesIsCentredOnItsBounds)
{
    Document doc;
    RectangleObject *a = square(doc, {0, 0, 100, 100}, QStringLiteral("a"));
    RectangleObject *b = square(doc, {50, 20, 100, 100}, QStringLiteral("b"));
    PolylineObject *shape = Ops::booleanCombine(&doc, {a, b}, int(BooleanOperation::Union));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->locationAttribute().get(), glm::dvec3(75, 60, 0));
    EXPECT_EQ(shape->boundingRect(), QRectF(0, 0, 150, 120));
    EXPECT_NEAR(booleanTestArea(shape), 20000.0 - 50.0 * 80.0, 1e-6);
}

TEST_F(BooleanCombineTest, DisjointCirclesGiveOnePolylineEach)
{
    Document doc;
    QList<SceneObject2D *> circles;
    for (double x : {0.0, 1000.0}) {
        auto *c = doc.createObject<CircleObject>();
        c->radiusAttribute().set(100.0);
        c->locationAttribute().set(x, 0, 0);
        circles.append(c);
    }
    ASSERT_NE(Ops::booleanCombine(&doc, circles, int(BooleanOperation::Union)), nullptr);
    const QList<PolylineObject *> shapes = booleanTestPolylines(doc);
    ASSERT_EQ(shapes.size(), 2);
    // A 64-gon inscribed in the circle: n r^2 sin(2 pi / n) / 2.
    const double expected = 32.0 * 100.0 * 100.0 * std::sin(2.0 * std::numbers::pi / 64.0);
    for (const PolylineObject *shape : shapes)
        EXPECT_NEAR(booleanTestArea(shape), expected, 1e-6);
}

TEST_F(BooleanCombineTest, PrimaryIsTheSubjectAndGivesItsLook)
{
    Document doc;
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Decks"));
    ObjectType *type = doc.addObjectType(QStringLiteral("Staging"));
    RectangleObject *low = square(doc, {0, 0, 100, 100}, QStringLiteral("a"));
    RectangleObject *high = square(doc, {50, 0, 100, 100}, QStringLiteral("b"));
    for (RectangleObject *r : {low, high})
        r->designLayerLink().clear();
    high->designLayerLink().set(layer);
    high->objectTypeLink().set(type);
    StrokeFillAttributes &look = high->strokeFill();
    look.strokeColor.set(0x7f102030);
    look.strokeWidth.set(3.5);
    look.strokeStyle.set(2);
    look.fillColor.set(0x40506070);
    look.fillOpacity.set(0.25);
    look.fillType.set(2);
    look.fillGradient.set(QStringLiteral("linear"));
    look.fillTextureId.set(QStringLiteral("tex"));
    look.fillFilter.set(QStringLiteral("blur"));
    look.fillClip.set(QStringLiteral("clip"));

    doc.setActiveDesignLayer(nullptr);
    PolylineObject *shape = nullptr;
    expectUndoRoundTrip(doc, QStringLiteral("Boolean Difference"), [&] {
        shape = Ops::booleanCombine(&doc, {low, high}, int(BooleanOperation::Difference), high->id());
    });
    // Undo and redo recreate the result: find it again.
    const QList<PolylineObject *> shapes = booleanTestPolylines(doc);
    ASSERT_EQ(shapes.size(), 1);
    shape = shapes.first();
    EXPECT_EQ(shape->boundingRect(), QRectF(100, 0, 50, 100)) << "the primary lost the overlap";
    EXPECT_EQ(shape->designLayerLink().target(), layer);
    EXPECT_EQ(shape->objectTypeLink().target(), type);
    const StrokeFillAttributes &got = shape->strokeFill();
    EXPECT_EQ(got.strokeColor.get(), 0x7f102030);
    EXPECT_EQ(got.strokeWidth.get(), 3.5);
    EXPECT_EQ(got.strokeStyle.get(), 2);
    EXPECT_EQ(got.fillColor.get(), 0x40506070);
    EXPECT_EQ(got.fillOpacity.get(), 0.25);
    EXPECT_EQ(got.fillType.get(), 2);
    EXPECT_TRUE(got.fillGradient.get().isEmpty());
    EXPECT_TRUE(got.fillTextureId.get().isEmpty());
    EXPECT_TRUE(got.fillFilter.get().isEmpty());
    EXPECT_TRUE(got.fillClip.get().isEmpty());

    // Without a primary the lowest in stacking order is the subject.
    Document other;
    RectangleObject *top = square(other, {50, 0, 100, 100}, QStringLiteral("z"));
    RectangleObject *bottom = square(other, {0, 0, 100, 100}, QStringLiteral("m"));
    PolylineObject *rest = Ops::booleanCombine(&other, {top, bottom}, int(BooleanOperation::Difference));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->boundingRect(), QRectF(0, 0, 50, 100));
}

TEST_F(BooleanCombineTest, UnusableInputChangesNothing)
{
    Document doc;
    RectangleObject *a = square(doc, {0, 0, 100, 100}, QStringLiteral("a"));
    auto *line = doc.createObject<LineObject>();
    line->endPointAttribute().set(100, 100, 0);
    const DocState before = capture(doc);
    EXPECT_EQ(Ops::booleanCombine(&doc, {a, line}, int(BooleanOperation::Union)), nullptr);
    EXPECT_EQ(Ops::booleanCombine(&doc, {a, nullptr}, int(BooleanOperation::Union)), nullptr);
    EXPECT_EQ(Ops::booleanCombine(nullptr, {a, a}, int(BooleanOperation::Union)), nullptr);
    EXPECT_TRUE(differences(before, capture(doc)).isEmpty());
    EXPECT_TRUE(doc.undoTexts().isEmpty());
    EXPECT_FALSE(doc.hasOpenTransaction());
}

TEST_F(BooleanCombineTest, InsideACallersTransactionNoStepOfItsOwn)
{
    Document doc;
    RectangleObject *a = square(doc, {0, 0, 100, 100}, QStringLiteral("a"));
    RectangleObject *b = square(doc, {50, 0, 100, 100}, QStringLiteral("b"));
    doc.openTransaction(QStringLiteral("Script"));
    ASSERT_NE(Ops::booleanCombine(&doc, {a, b}, int(BooleanOperation::Union)), nullptr);
    EXPECT_TRUE(doc.hasOpenTransaction());
    doc.commitTransaction();
    EXPECT_EQ(doc.undoTexts(), QStringList(QStringLiteral("Script")));
    doc.undo();
    EXPECT_EQ(doc.objects().size(), 2u);
    EXPECT_TRUE(booleanTestPolylines(doc).isEmpty());
}

} // namespace
} // namespace Vorn::Testing
