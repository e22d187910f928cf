// Invariants checked here:
// - A polyline registers "Points" and "Bulges" after the 2D base, is labelled
//   "Polyline", is open by default and offers one "Closed" row bound to "IsClosed".
// - Scene bounds cover the vertices and every drawn arc (a bulge bulges beyond its
//   vertices) under rotation, scale and mirroring, hand-computed; an empty polyline
//   has the null rectangle; degenerate arcs count as straight.
// - The outline walks the segments, adds arc points by the sweep's share of a turn
//   (at least 8 per turn, at least 2 steps per arc), closes a closed polyline from 2
//   vertices on without repeating vertex 0; |b| <= 1e-9 and coincident ends are straight.
// - A positive bulge turns counter-clockwise with y up; a mirror of the placement
//   draws what the mirrored vertices with negated bulges draw.
// - Handles, edges and removability follow the vertex count and the closed flag;
//   a closed two-vertex polyline has two outline segments but one edge.
// - Vertex moves, edge moves, insertions and removals change exactly what they
//   should (z kept), refuse bad indices and minimums without recording anything,
//   and an arc split keeps tracing the same arc.
// - The attribute map rebuilds an equal polyline through the factory, a clone
//   draws the same, and a vertex edit undoes and redoes as one step.

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/DocumentTransaction.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/PolylineObject.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QRectF>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace Vorn {
namespace {

constexpr double kPolyTol = 1e-9;
constexpr double kPolyPi = std::numbers::pi;
const double kPolyQuarterBulge = std::tan(kPolyPi / 8.0);       // a quarter circle
const double kPolyThreeQuarterBulge = std::tan(3.0 * kPolyPi / 8.0);
const double kPolyR2 = 25.0 * std::sqrt(2.0);                    // 50 sin(pi/4)

struct PolyShape
{
    std::vector<glm::dvec3> points;
    std::vector<double> bulges;
    bool closed = false;
};

struct PolyPlacement
{
    QPointF location{0, 0};
    double rotationZ = 0.0;
    QPointF scale{1, 1};
};

void polyFill(PolylineObject &poly, const PolyShape &shape, const PolyPlacement &placement = {})
{
    poly.pointsAttribute().set(shape.points);
    poly.bulgesAttribute().set(shape.bulges);
    poly.strokeFill().isClosed.set(shape.closed);
    poly.locationAttribute().set(placement.location.x(), placement.location.y(), 0.0);
    poly.rotationAttribute().set(0.0, 0.0, placement.rotationZ);
    poly.scaleAttribute().set(placement.scale.x(), placement.scale.y(), 1.0);
}

void expectPolyPoints(const QList<QPointF> &actual, const QList<QPointF> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), kPolyTol) << "point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), kPolyTol) << "point " << i;
    }
}

void expectPolyRect(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), kPolyTol);
    EXPECT_NEAR(actual.y(), expected.y(), kPolyTol);
    EXPECT_NEAR(actual.width(), expected.width(), kPolyTol);
    EXPECT_NEAR(actual.height(), expected.height(), kPolyTol);
}

void expectPolyBulges(const std::vector<double> &actual, const std::vector<double> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], kPolyTol) << "bulge " << i;
}

TEST(PolylineObjectTest, RegistersItsAttributesAfterTheBaseWithOneClosedRow)
{
    PolylineObject poly;
    EXPECT_EQ(poly.typeName(), QStringLiteral("PolylineObject"));
    EXPECT_EQ(poly.label(), QStringLiteral("Polyline"));
    EXPECT_FALSE(poly.isClosed());
    const auto attributes = poly.attributes();
    ASSERT_GE(attributes.size(), 3);
    EXPECT_EQ(attributes[attributes.size() - 3]->name(), QStringLiteral("ExtrudeHeight"));
    EXPECT_EQ(attributes[attributes.size() - 2], &poly.pointsAttribute());
    EXPECT_EQ(attributes.back()->name(), QStringLiteral("Bulges"));

    const QList<EditableAttribute> rows = poly.editableAttributes();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].label, QStringLiteral("Closed"));
    EXPECT_EQ(rows[0].attribute, poly.attribute(QStringLiteral("IsClosed")));
    EXPECT_EQ(rows[0].kind, EditableAttribute::Default);
    poly.strokeFill().isClosed.set(true);
    EXPECT_TRUE(poly.isClosed());
}

TEST(PolylineObjectTest, BoundsCoverVerticesAndArcsUnderPlacement)
{
    const double half = std::sqrt(6250.0); // ellipse 100 x 50 turned by pi/4
    const double c = 100.0 / std::sqrt(2.0);
    struct Case
    {
        const char *name;
        PolyShape shape;
        PolyPlacement placement;
        QRectF expected;
    };
    const std::vector<Case> cases = {
        {"empty is the null rectangle", {{}, {}, false}, {{500, 500}, 0.3, {2, 2}}, {0, 0, 0, 0}},
        {"one vertex", {{{10, 20, 0}}, {}, false}, {{100, 0}, 0, {1, 1}}, {110, 20, 0, 0}},
        {"straight", {{{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}, {}, false}, {}, {0, 0, 100, 50}},
        {"rotated a quarter turn", {{{0, 0, 0}, {100, 0, 0}, {100, 50, 0}}, {}, false}, {{1000, 0}, kPolyPi / 2, {1, 1}}, {950, 0, 50, 100}},
        {"scaled", {{{0, 0, 0}, {10, 10, 0}}, {}, false}, {{0, 0}, 0, {2, 3}}, {0, 0, 20, 30}},
        {"semicircle bulges below", {{{0, 0, 0}, {100, 0, 0}}, {1}, false}, {}, {0, -50, 100, 50}},
        {"negative semicircle bulges above", {{{0, 0, 0}, {100, 0, 0}}, {-1}, false}, {}, {0, 0, 100, 50}},
        {"mirrored semicircle", {{{0, 0, 0}, {100, 0, 0}}, {1}, false}, {{0, 0}, 0, {-1, 1}}, {-100, -50, 100, 50}},
        {"rotated semicircle", {{{0, 0, 0}, {100, 0, 0}}, {1}, false}, {{0, 0}, kPolyPi / 2, {1, 1}}, {0, 0, 50, 100}},
        {"three-quarter arc passes three extremes", {{{100, 0, 0}, {0, -100, 0}}, {kPolyThreeQuarterBulge}, false}, {}, {-100, -100, 200, 200}},
        {"full circle scaled and rotated is an ellipse", {{{0, 0, 0}, {100, 0, 0}}, {1, 1}, true}, {{0, 0}, kPolyPi / 4, {2, 1}}, {c - half, c - half, 2 * half, 2 * half}},
        {"bulge past the last open segment is ignored", {{{0, 0, 0}, {100, 0, 0}}, {0, 1}, false}, {}, {0, 0, 100, 0}},
        {"coincident vertices with a bulge", {{{10, 10, 0}, {10, 10, 0}}, {1}, false}, {}, {10, 10, 0, 0}},
        {"zero-length segment before an arc", {{{0, 0, 0}, {0, 0, 0}, {100, 0, 0}}, {1, -1}, false}, {}, {0, 0, 100, 50}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        PolylineObject poly;
        polyFill(poly, k.shape, k.placement);
        expectPolyRect(poly.boundingRect(), k.expected);
    }
}

TEST(PolylineObjectTest, OutlineTessellatesArcsByTheirShareOfATurn)
{
    struct Case
    {
        const char *name;
        PolyShape shape;
        int segmentsPerTurn;
        QList<QPointF> expected;
    };
    const std::vector<Case> cases = {
        {"no vertex", {{}, {}, false}, 8, {}},
        {"one vertex", {{{3, 4, 0}}, {1}, true}, 8, {}},
        {"open straight", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {}, false}, 8, {{0, 0}, {10, 0}, {10, 10}}},
        {"closed straight does not repeat vertex 0", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {}, true}, 8, {{0, 0}, {10, 0}, {10, 10}}},
        {"quarter arc gets its midpoint (count raised to 8)", {{{100, 0, 0}, {0, 100, 0}}, {kPolyQuarterBulge}, false}, 4,
         {{100, 0}, {100 / std::sqrt(2.0), 100 / std::sqrt(2.0)}, {0, 100}}},
        {"semicircle turns counter-clockwise with y up", {{{0, 0, 0}, {100, 0, 0}}, {1}, false}, 8,
         {{0, 0}, {50 - kPolyR2, -kPolyR2}, {50, -50}, {50 + kPolyR2, -kPolyR2}, {100, 0}}},
        {"negative semicircle", {{{0, 0, 0}, {100, 0, 0}}, {-1}, false}, 8,
         {{0, 0}, {50 - kPolyR2, kPolyR2}, {50, 50}, {50 + kPolyR2, kPolyR2}, {100, 0}}},
        {"closed two vertices make a full circle", {{{0, 0, 0}, {100, 0, 0}}, {1, 1}, true}, 8,
         {{0, 0}, {50 - kPolyR2, -kPolyR2}, {50, -50}, {50 + kPolyR2, -kPolyR2}, {100, 0}, {50 + kPolyR2, kPolyR2}, {50, 50}, {50 - kPolyR2, kPolyR2}}},
        {"bulge of 1e-9 is straight", {{{0, 0, 0}, {100, 0, 0}}, {1e-9}, false}, 8, {{0, 0}, {100, 0}}},
        {"coincident vertices with a bulge are straight", {{{5, 5, 0}, {5, 5, 0}, {20, 5, 0}}, {1}, false}, 8, {{5, 5}, {5, 5}, {20, 5}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        PolylineObject poly;
        polyFill(poly, k.shape);
        expectPolyPoints(poly.outlinePoints(k.segmentsPerTurn), k.expected);
    }
}

TEST(PolylineObjectTest, ArcStepsFollowTheSweepAndStayOnTheCircle)
{
    struct Case
    {
        double bulge;
        int segmentsPerTurn;
        int interiorPoints;
    };
    const std::vector<Case> cases = {
        {kPolyQuarterBulge, 8, 1}, {1.0, 8, 3},   {0.5, 8, 2},  {-0.5, 3, 2},
        {1.0, 64, 31},             {kPolyThreeQuarterBulge, 15, 11}, {2e-9, 8, 1}, {-3.0, 8, 6},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "bulge " << k.bulge << ", " << k.segmentsPerTurn << " per turn");
        PolylineObject poly;
        polyFill(poly, {{{0, 0, 0}, {100, 0, 0}}, {k.bulge}, false});
        const QList<QPointF> outline = poly.outlinePoints(k.segmentsPerTurn);
        ASSERT_EQ(outline.size(), k.interiorPoints + 2);
        const BulgeArc arc = poly.segmentArc(0);
        ASSERT_TRUE(arc.valid);
        for (qsizetype i = 1; i + 1 < outline.size(); ++i) {
            EXPECT_NEAR(std::hypot(outline[i].x() - arc.centre.x(), outline[i].y() - arc.centre.y()), arc.radius, 1e-6 * arc.radius);
            // Positive bulges lie below the chord in scene y, negative ones above;
            // a tiny bulge sits at the chord's middle (its far centre leaves too
            // little precision for the side).
            if (std::abs(k.bulge) > 1e-3)
                EXPECT_LT(outline[i].y() * k.bulge, 0.0);
            else
                EXPECT_NEAR(outline[i].x(), 50.0, 1e-3);
        }
    }
}

TEST(PolylineObjectTest, MirroredPlacementDrawsMirroredVerticesWithNegatedBulges)
{
    const PolyShape shape{{{0, 0, 0}, {100, 0, 0}, {150, 80, 0}, {40, 60, 0}}, {0.5, -1, 0.3, 2}, true};
    struct Case
    {
        const char *name;
        PolyPlacement mirrored;
        PolyPlacement plain; // the same placement without the mirror
        double flipX;
        double flipY;
    };
    const std::vector<Case> cases = {
        {"mirror in x", {{0, 0}, 0, {-1, 1}}, {{0, 0}, 0, {1, 1}}, -1, 1},
        {"mirror in y", {{10, -20}, 0, {1, -1}}, {{10, -20}, 0, {1, 1}}, 1, -1},
        {"mirror in x, turned and scaled", {{300, 40}, 0.7, {-2, 1.5}}, {{300, 40}, 0.7, {2, 1.5}}, -1, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        PolylineObject mirrored;
        polyFill(mirrored, shape, k.mirrored);
        PolyShape flippedShape = shape;
        for (glm::dvec3 &v : flippedShape.points)
            v = glm::dvec3(v.x * k.flipX, v.y * k.flipY, v.z);
        for (double &b : flippedShape.bulges)
            b = -b;
        PolylineObject plain;
        polyFill(plain, flippedShape, k.plain);

        QList<QPointF> mirroredScene, plainScene;
        for (const QPointF &p : mirrored.outlinePoints(32))
            mirroredScene.append(mirrored.mapToScene(p));
        for (const QPointF &p : plain.outlinePoints(32))
            plainScene.append(plain.mapToScene(p));
        expectPolyPoints(mirroredScene, plainScene);
        expectPolyRect(mirrored.boundingRect(), plain.boundingRect());
    }
}

TEST(PolylineObjectTest, HandlesEdgesAndRemovabilityFollowCountAndClosure)
{
    struct Case
    {
        int vertices;
        bool closed;
        bool removable;
        int edges;
    };
    const std::vector<Case> cases = {
        {0, false, false, 0}, {1, true, false, 0}, {2, false, false, 1}, {2, true, false, 1},
        {3, false, true, 2},  {3, true, false, 3}, {4, true, true, 4},
    };
    const std::vector<glm::dvec3> square = {{0, 0, 1}, {100, 0, 2}, {100, 100, 3}, {0, 100, 4}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.vertices << (k.closed ? " closed" : " open"));
        PolylineObject poly;
        polyFill(poly, {std::vector<glm::dvec3>(square.begin(), square.begin() + k.vertices), {0.5, 0.5, 0.5, 0.5}, k.closed});
        const QList<EditHandle> handles = poly.editHandles();
        ASSERT_EQ(handles.size(), k.vertices);
        for (int i = 0; i < k.vertices; ++i) {
            EXPECT_EQ(handles[i].index, i);
            EXPECT_EQ(handles[i].position, QPointF(square[size_t(i)].x, square[size_t(i)].y));
            EXPECT_EQ(handles[i].removable, k.removable);
        }
        const QList<QLineF> edges = poly.edgeSegments();
        ASSERT_EQ(edges.size(), k.edges);
        EXPECT_EQ(poly.edgeCount(), k.edges);
        for (int i = 0; i < k.edges; ++i) {
            const auto &to = square[size_t((i + 1) % k.vertices)];
            EXPECT_EQ(edges[i], QLineF(square[size_t(i)].x, square[size_t(i)].y, to.x, to.y)) << "chords ignore bulges";
        }
    }
}

class PolylineObjectDocTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    PolylineObject *addPolyline(const PolyShape &shape, const PolyPlacement &placement = {})
    {
        auto owned = std::make_unique<PolylineObject>();
        polyFill(*owned, shape, placement);
        PolylineObject *raw = owned.get();
        doc.addObject(std::move(owned));
        return raw;
    }

    Document doc;
};

TEST_F(PolylineObjectDocTest, MovesChangeOnlyTheirVerticesAndRefusalsRecordNothing)
{
    PolylineObject *poly = addPolyline({{{0, 0, 5}, {100, 0, 6}, {50, 80, 7}}, {0.5}, true});
    doc.openTransaction(QStringLiteral("Edit Vertex"));
    EXPECT_FALSE(poly->moveHandle(-1, {1, 1}));
    EXPECT_FALSE(poly->moveHandle(3, {1, 1}));
    EXPECT_FALSE(poly->moveEdge(3, {1, 1}, {2, 2}));
    EXPECT_FALSE(poly->moveEdge(-1, {1, 1}, {2, 2}));
    EXPECT_FALSE(poly->insertVertex(3, {1, 1}));
    EXPECT_FALSE(poly->removeVertex(0)); // a closed triangle is at its minimum
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.abortTransaction();

    ASSERT_TRUE(poly->moveEdge(2, {10, 90}, {-10, -10}));
    const std::vector<glm::dvec3> afterEdge = {{-10, -10, 5}, {100, 0, 6}, {10, 90, 7}};
    EXPECT_EQ(poly->pointsAttribute().get(), afterEdge);
    ASSERT_TRUE(poly->moveHandle(1, {7, 8}));
    EXPECT_EQ(poly->pointsAttribute().get()[1], glm::dvec3(7, 8, 6));
    EXPECT_EQ(poly->bulgesAttribute().get(), std::vector<double>{0.5});

    PolylineObject *pair = addPolyline({{{0, 0, 0}, {100, 0, 0}}, {1, 1}, true});
    EXPECT_FALSE(pair->moveEdge(1, {0, 0}, {1, 1})) << "a closed two-vertex polyline has one edge";
    EXPECT_TRUE(pair->moveEdge(0, {0, 10}, {100, 10}));
}

TEST_F(PolylineObjectDocTest, InsertVertexSplitsSegmentsAndArcs)
{
    const double t = kPolyQuarterBulge;
    const double halfOfHalf = std::tan(std::atan(0.5) / 2.0);
    struct Case
    {
        const char *name;
        PolyShape shape;
        int segment;
        QPointF point;
        bool accepted;
        std::vector<glm::dvec3> points;
        std::vector<double> bulges;
    };
    const std::vector<Case> cases = {
        {"no vertex", {{}, {}, false}, 0, {1, 1}, false, {}, {}},
        {"one vertex", {{{0, 0, 0}}, {}, false}, 0, {1, 1}, false, {{0, 0, 0}}, {}},
        {"past the last open segment", {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {}, false}, 2, {1, 1}, false, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {}},
        {"negative segment", {{{0, 0, 0}, {10, 0, 0}}, {}, false}, -1, {1, 1}, false, {{0, 0, 0}, {10, 0, 0}}, {}},
        {"straight keeps the point off the chord", {{{0, 0, 4}, {100, 0, 9}}, {}, false}, 0, {30, 20}, true,
         {{0, 0, 4}, {30, 20, 4}, {100, 0, 9}}, {0, 0}},
        {"empty bulges pad to m + 1 zeros", {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, {}, false}, 1, {15, 5}, true,
         {{0, 0, 0}, {10, 0, 0}, {15, 5, 0}, {20, 0, 0}, {30, 0, 0}}, {0, 0, 0, 0}},
        {"semicircle split at its middle, point taken onto the circle", {{{0, 0, 0}, {100, 0, 0}}, {1}, false}, 0, {50, -20}, true,
         {{0, 0, 0}, {50, -50, 0}, {100, 0, 0}}, {t, t}},
        {"negative half arc split at its middle", {{{0, 0, 0}, {100, 0, 0}}, {-0.5}, false}, 0, {50, 25}, true,
         {{0, 0, 0}, {50, 25, 0}, {100, 0, 0}}, {-halfOfHalf, -halfOfHalf}},
        {"point beyond the arc keeps the bulge on the first half", {{{0, 0, 0}, {100, 0, 0}}, {1}, false}, 0, {50, 60}, true,
         {{0, 0, 0}, {50, 50, 0}, {100, 0, 0}}, {1, 0}},
        {"closing segment of a triangle appends", {{{0, 0, 1}, {100, 0, 2}, {50, 80, 3}}, {}, true}, 2, {20, 40}, true,
         {{0, 0, 1}, {100, 0, 2}, {50, 80, 3}, {20, 40, 3}}, {0, 0, 0, 0}},
        {"closed pair keeps its return arc", {{{0, 0, 0}, {100, 0, 0}}, {1, 1}, true}, 0, {50, -50}, true,
         {{0, 0, 0}, {50, -50, 0}, {100, 0, 0}}, {t, t, 1}},
        {"closed pair has no second edge", {{{0, 0, 0}, {100, 0, 0}}, {1, 1}, true}, 1, {50, 50}, false,
         {{0, 0, 0}, {100, 0, 0}}, {1, 1}},
        {"coincident ends split straight", {{{10, 10, 0}, {10, 10, 0}}, {1}, false}, 0, {30, 30}, true,
         {{10, 10, 0}, {30, 30, 0}, {10, 10, 0}}, {0, 0}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        PolylineObject *poly = addPolyline(k.shape);
        EXPECT_EQ(poly->insertVertex(k.segment, k.point), k.accepted);
        const auto &points = poly->pointsAttribute().get();
        ASSERT_EQ(points.size(), k.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, k.points[i].x, kPolyTol);
            EXPECT_NEAR(points[i].y, k.points[i].y, kPolyTol);
            EXPECT_EQ(points[i].z, k.points[i].z);
        }
        expectPolyBulges(poly->bulgesAttribute().get(), k.accepted ? k.bulges : k.shape.bulges);
    }
}

TEST_F(PolylineObjectDocTest, SplitArcTracesTheSameArc)
{
    PolylineObject *whole = addPolyline({{{0, 0, 0}, {100, 0, 0}}, {-0.5}, false});
    PolylineObject *split = addPolyline({{{0, 0, 0}, {100, 0, 0}}, {-0.5}, false});
    ASSERT_TRUE(split->insertVertex(0, {50, 25}));
    // 12 per turn gives the whole arc 4 steps, 8 per turn each half 2: the same
    // five points at quarters of the sweep.
    expectPolyPoints(split->outlinePoints(8), whole->outlinePoints(12));
    const BulgeArc arc = whole->segmentArc(0);
    for (const QPointF &p : split->outlinePoints(64)) {
        EXPECT_NEAR(std::hypot(p.x() - arc.centre.x(), p.y() - arc.centre.y()), arc.radius, 1e-9);
        EXPECT_GE(p.y(), -1e-9);
    }
}

TEST_F(PolylineObjectDocTest, RemoveVertexKeepsMinimumsAndStraightensTheJoin)
{
    const std::vector<glm::dvec3> square = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    struct Case
    {
        const char *name;
        PolyShape shape;
        int index;
        bool accepted;
        std::vector<double> bulges;
    };
    const std::vector<Case> cases = {
        {"closed, vertex 0: first entry goes, closing arc straightens", {square, {0.1, 0.2, 0.3, 0.4}, true}, 0, true, {0.2, 0.3, 0}},
        {"closed, middle vertex: the join before it straightens", {square, {0.1, 0.2, 0.3, 0.4}, true}, 2, true, {0.1, 0, 0.4}},
        {"closed, last vertex", {square, {0.1, 0.2, 0.3, 0.4}, true}, 3, true, {0.1, 0.2, 0}},
        {"closed, vertex 0 with a short list keeps the other arcs", {square, {0.5, 0.3}, true}, 0, true, {0.3}},
        {"open, vertex 0 drops its own arc only", {square, {0.1, 0.2, 0.3}, false}, 0, true, {0.2, 0.3}},
        {"open, index past the end", {square, {0.1}, false}, 4, false, {0.1}},
        {"open, negative index", {square, {0.1}, false}, -1, false, {0.1}},
        {"closed triangle is at its minimum", {{square.begin(), square.begin() + 3}, {0.1}, true}, 1, false, {0.1}},
        {"open pair is at its minimum", {{square.begin(), square.begin() + 2}, {0.1}, false}, 0, false, {0.1}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        PolylineObject *poly = addPolyline(k.shape);
        EXPECT_EQ(poly->removeVertex(k.index), k.accepted);
        std::vector<glm::dvec3> expected = k.shape.points;
        if (k.accepted)
            expected.erase(expected.begin() + k.index);
        EXPECT_EQ(poly->pointsAttribute().get(), expected);
        expectPolyBulges(poly->bulgesAttribute().get(), k.bulges);
    }

    // Down to the minimum one vertex at a time.
    PolylineObject *open = addPolyline({{square.begin(), square.begin() + 3}, {}, false});
    EXPECT_TRUE(open->removeVertex(1));
    EXPECT_FALSE(open->removeVertex(0));
    PolylineObject *closed = addPolyline({square, {}, true});
    EXPECT_TRUE(closed->removeVertex(1));
    EXPECT_FALSE(closed->removeVertex(0));
    EXPECT_EQ(closed->pointsAttribute().get().size(), 3u);
}

TEST_F(PolylineObjectDocTest, AttributeMapRebuildsThroughTheFactoryAndClones)
{
    PolylineObject *poly = addPolyline({{{0, 0, 3}, {100, 0, 3}, {100, 60, 3}}, {1, -0.25}, true}, {{40, -70}, 0.4, {-1.5, 2}});
    poly->strokeFill().strokeColor.set(int(0xFFFF0000));
    poly->extrudeHeightAttribute().set(250.0);

    const QVariantMap map = poly->values();
    std::unique_ptr<DocumentObject> rebuilt(DocumentObjectFactory::create(poly->typeName()));
    auto *copy = qobject_cast<PolylineObject *>(rebuilt.get());
    ASSERT_NE(copy, nullptr);
    copy->setValues(map);
    EXPECT_EQ(copy->values(), map);
    expectPolyPoints(copy->outlinePoints(16), poly->outlinePoints(16));
    expectPolyRect(copy->boundingRect(), poly->boundingRect());

    auto *clone = qobject_cast<PolylineObject *>(poly->clone(&doc));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->id(), poly->id());
    EXPECT_EQ(doc.findObject(clone->id()), clone);
    EXPECT_EQ(clone->pointsAttribute().get(), poly->pointsAttribute().get());
    EXPECT_EQ(clone->bulgesAttribute().get(), poly->bulgesAttribute().get());
    expectPolyRect(clone->boundingRect(), poly->boundingRect());
}

TEST_F(PolylineObjectDocTest, VertexEditUndoesAndRedoesAsOneStep)
{
    PolylineObject *poly = addPolyline({{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, {1}, false});
    const QVariantMap before = poly->values();
    const QList<QPointF> outlineBefore = poly->outlinePoints(16);

    doc.openTransaction(QStringLiteral("Edit Vertex"));
    ASSERT_TRUE(poly->insertVertex(0, {50, -80}));
    doc.commitTransaction();
    const auto pointsAfter = poly->pointsAttribute().get();
    const auto bulgesAfter = poly->bulgesAttribute().get();
    ASSERT_EQ(pointsAfter.size(), 4u);

    doc.undo();
    EXPECT_EQ(poly->pointsAttribute().value(), before.value(QStringLiteral("Points")));
    EXPECT_EQ(poly->bulgesAttribute().value(), before.value(QStringLiteral("Bulges")));
    EXPECT_EQ(poly->outlinePoints(16), outlineBefore);

    doc.redo();
    EXPECT_EQ(poly->pointsAttribute().get(), pointsAfter);
    EXPECT_EQ(poly->bulgesAttribute().get(), bulgesAfter);
}

} // namespace
} // namespace Vorn
