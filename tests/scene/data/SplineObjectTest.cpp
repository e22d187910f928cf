// Invariants checked here:
// - A spline registers "FitPts", "BegTanVec" and "EndTanVec" after the 2D base, is
//   labelled "Spline", open by default, with one "Closed" row bound to "IsClosed".
// - Scene bounds are those of the fit points under rotation, scale and mirroring
//   (the curve's overshoot is not included); no fit point gives the null rectangle.
// - The outline samples the interpolating spline: steps per span from the fit point
//   count (between 3 and 32), passing through every fit point, closed without
//   repeating the first point; fewer than 2 distinct points give nothing.
// - Tangents count by direction only, a closed spline ignores them, and a repeated
//   fit point adds no kink but keeps its own handle.
// - Handles, chords and removability follow the polyline rules; edits move, insert
//   and remove fit points (z kept, point taken as given, tangents untouched) and
//   refuse bad indices and minimums without recording anything.
// - The attribute map rebuilds an equal spline through the factory, and a fit point
//   edit undoes and redoes as one step.

#include "scene/data/CubicSpline.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/DocumentTransaction.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/SplineObject.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QRectF>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace Vorn {
namespace {

constexpr double kSplineTol = 1e-9;

const std::vector<glm::dvec3> kSplineSquare = {{0, 0, 1}, {100, 0, 2}, {100, 100, 3}, {0, 100, 4}};

struct SplineShape
{
    std::vector<glm::dvec3> fit;
    bool closed = false;
    glm::dvec3 begin{0, 0, 0};
    glm::dvec3 end{0, 0, 0};
};

void splineFill(SplineObject &spline, const SplineShape &shape, QPointF location = {}, double rotationZ = 0.0,
                QPointF scale = {1, 1})
{
    spline.fitPointsAttribute().set(shape.fit);
    spline.strokeFill().isClosed.set(shape.closed);
    spline.beginTangentAttribute().set(shape.begin);
    spline.endTangentAttribute().set(shape.end);
    spline.locationAttribute().set(location.x(), location.y(), 0.0);
    spline.rotationAttribute().set(0.0, 0.0, rotationZ);
    spline.scaleAttribute().set(scale.x(), scale.y(), 1.0);
}

void expectSplinePoints(const QList<QPointF> &actual, const QList<QPointF> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), kSplineTol) << "point " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), kSplineTol) << "point " << i;
    }
}

TEST(SplineObjectTest, RegistersItsAttributesAfterTheBaseWithOneClosedRow)
{
    SplineObject spline;
    EXPECT_EQ(spline.typeName(), QStringLiteral("SplineObject"));
    EXPECT_EQ(spline.label(), QStringLiteral("Spline"));
    EXPECT_FALSE(spline.isClosed());
    const auto attributes = spline.attributes();
    ASSERT_GE(attributes.size(), 4);
    const qsizetype n = attributes.size();
    EXPECT_EQ(attributes[n - 4]->name(), QStringLiteral("ExtrudeHeight"));
    EXPECT_EQ(attributes[n - 3], &spline.fitPointsAttribute());
    EXPECT_EQ(attributes[n - 3]->name(), QStringLiteral("FitPts"));
    EXPECT_EQ(attributes[n - 2]->name(), QStringLiteral("BegTanVec"));
    EXPECT_EQ(attributes[n - 1]->name(), QStringLiteral("EndTanVec"));

    const QList<EditableAttribute> rows = spline.editableAttributes();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].label, QStringLiteral("Closed"));
    EXPECT_EQ(rows[0].attribute, spline.attribute(QStringLiteral("IsClosed")));
    EXPECT_EQ(rows[0].kind, EditableAttribute::Default);
}

TEST(SplineObjectTest, BoundsAreTheFitPointsUnderPlacement)
{
    struct Case
    {
        const char *name;
        std::vector<glm::dvec3> fit;
        QPointF location;
        double rotationZ;
        QPointF scale;
        QRectF expected;
    };
    const std::vector<Case> cases = {
        {"empty is the null rectangle", {}, {500, 500}, 0.3, {2, 2}, {0, 0, 0, 0}},
        {"one point", {{5, 5, 0}}, {10, 10}, 0, {1, 1}, {15, 15, 0, 0}},
        {"unplaced", kSplineSquare, {}, 0, {1, 1}, {0, 0, 100, 100}},
        {"rotated a quarter turn", kSplineSquare, {1000, 0}, std::numbers::pi / 2, {1, 1}, {900, 0, 100, 100}},
        {"scaled and mirrored in y", kSplineSquare, {}, 0, {2, -1}, {0, -100, 200, 100}},
        {"mirrored in x", kSplineSquare, {50, 0}, 0, {-1, 1}, {-50, 0, 100, 100}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        SplineObject spline;
        splineFill(spline, {k.fit, false}, k.location, k.rotationZ, k.scale);
        const QRectF r = spline.boundingRect();
        EXPECT_NEAR(r.x(), k.expected.x(), kSplineTol);
        EXPECT_NEAR(r.y(), k.expected.y(), kSplineTol);
        EXPECT_NEAR(r.width(), k.expected.width(), kSplineTol);
        EXPECT_NEAR(r.height(), k.expected.height(), kSplineTol);
    }

    // The open curve through the square's corners overshoots x = 100; the box does not follow.
    SplineObject spline;
    splineFill(spline, {kSplineSquare, false});
    double maxX = 0.0;
    for (const QPointF &p : spline.outlinePoints(32))
        maxX = std::max(maxX, p.x());
    EXPECT_GT(maxX, 100.5);
    EXPECT_EQ(spline.boundingRect().right(), 100.0);
}

TEST(SplineObjectTest, OutlineSamplesEachSpanByTheFitPointCount)
{
    std::vector<glm::dvec3> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back({i * 10.0, (i % 2) * 10.0, 0});
    struct Case
    {
        const char *name;
        SplineShape shape;
        int segmentsPerTurn;
        int count;
        int fitPointEvery; // outline index step at which fit points appear; 0: not checked
    };
    const std::vector<Case> cases = {
        {"no fit point", {{}, false}, 8, 0, 0},
        {"one fit point", {{{3, 4, 0}}, true}, 8, 0, 0},
        {"two coincident points", {{{3, 4, 0}, {3, 4, 0}}, false}, 8, 0, 0},
        {"two open, 8 per turn", {{{0, 0, 0}, {32, 64, 0}}, false}, 8, 9, 8},
        {"two open, 32 per turn", {{{0, 0, 0}, {32, 64, 0}}, false}, 32, 33, 32},
        {"two open, steps capped at 32", {{{0, 0, 0}, {32, 64, 0}}, false}, 500, 33, 32},
        {"two closed drops the second point", {{{0, 0, 0}, {32, 64, 0}}, true}, 8, 4, 0},
        {"closed square, raised to 3 steps", {kSplineSquare, true}, 8, 12, 3},
        {"open square, 3 spans", {kSplineSquare, false}, 24, 25, 8},
        {"100 open points", {hundred, false}, 8, 298, 3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        SplineObject spline;
        splineFill(spline, k.shape);
        const QList<QPointF> outline = spline.outlinePoints(k.segmentsPerTurn);
        ASSERT_EQ(outline.size(), k.count);
        if (k.fitPointEvery > 0) {
            for (size_t i = 0; i < k.shape.fit.size(); ++i) {
                const qsizetype at = qsizetype(i) * k.fitPointEvery;
                if (at >= outline.size())
                    break;
                EXPECT_NEAR(outline[at].x(), k.shape.fit[i].x, kSplineTol) << "fit point " << i;
                EXPECT_NEAR(outline[at].y(), k.shape.fit[i].y, kSplineTol) << "fit point " << i;
            }
        }
    }

    // Two points: the chord sampled evenly; closed, the run stops short of the second point.
    SplineObject closedPair;
    splineFill(closedPair, {{{0, 0, 0}, {32, 64, 0}}, true});
    expectSplinePoints(closedPair.outlinePoints(8), {{0, 0}, {8, 16}, {16, 32}, {24, 48}});
}

TEST(SplineObjectTest, TangentsCountByDirectionAndRepeatsAddNoKink)
{
    const std::vector<glm::dvec3> fit = {{0, 0, 0}, {50, 40, 0}, {100, 0, 0}, {160, 30, 0}};
    auto outlineOf = [](const SplineShape &shape, int perTurn = 32) {
        SplineObject spline;
        splineFill(spline, shape);
        return spline.outlinePoints(perTurn);
    };
    const QList<QPointF> natural = outlineOf({fit, false});
    const QList<QPointF> unit = outlineOf({fit, false, {1, 0, 0}, {0, 1, 0}});
    EXPECT_NE(unit, natural) << "a tangent steers the end";
    expectSplinePoints(outlineOf({fit, false, {5, 0, 0}, {0, 3, 0}}), unit);
    expectSplinePoints(outlineOf({fit, false, {0, 0, 7}, {1e-13, 0, 0}}), natural);
    expectSplinePoints(outlineOf({fit, true, {5, 0, 0}, {0, 3, 0}}), outlineOf({fit, true}));

    // With 200 per turn both give 32 steps per span, so the outlines must match.
    const std::vector<glm::dvec3> repeated = {{0, 0, 0}, {50, 40, 0}, {50, 40, 0}, {100, 0, 0}};
    SplineObject spline;
    splineFill(spline, {repeated, false});
    expectSplinePoints(spline.outlinePoints(200), outlineOf({{{0, 0, 0}, {50, 40, 0}, {100, 0, 0}}, false}, 200));
    EXPECT_EQ(spline.editHandles().size(), 4);
}

TEST(SplineObjectTest, HandlesChordsAndRemovabilityFollowThePolylineRules)
{
    struct Case
    {
        int points;
        bool closed;
        bool removable;
        int edges;
    };
    const std::vector<Case> cases = {
        {0, false, false, 0}, {1, true, false, 0}, {2, false, false, 1}, {2, true, false, 1},
        {3, false, true, 2},  {3, true, false, 3}, {4, true, true, 4},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.points << (k.closed ? " closed" : " open"));
        SplineObject spline;
        splineFill(spline, {std::vector<glm::dvec3>(kSplineSquare.begin(), kSplineSquare.begin() + k.points), k.closed});
        const QList<EditHandle> handles = spline.editHandles();
        ASSERT_EQ(handles.size(), k.points);
        for (int i = 0; i < k.points; ++i) {
            EXPECT_EQ(handles[i].index, i);
            EXPECT_EQ(handles[i].position, QPointF(kSplineSquare[size_t(i)].x, kSplineSquare[size_t(i)].y));
            EXPECT_EQ(handles[i].removable, k.removable);
        }
        const QList<QLineF> edges = spline.edgeSegments();
        ASSERT_EQ(edges.size(), k.edges);
        for (int i = 0; i < k.edges; ++i) {
            const auto &to = kSplineSquare[size_t((i + 1) % k.points)];
            EXPECT_EQ(edges[i], QLineF(kSplineSquare[size_t(i)].x, kSplineSquare[size_t(i)].y, to.x, to.y));
        }
    }
}

class SplineObjectDocTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    SplineObject *addSpline(const SplineShape &shape)
    {
        auto owned = std::make_unique<SplineObject>();
        splineFill(*owned, shape);
        SplineObject *raw = owned.get();
        doc.addObject(std::move(owned));
        return raw;
    }

    Document doc;
};

TEST_F(SplineObjectDocTest, EditsChangeFitPointsAndRefusalsRecordNothing)
{
    const std::vector<glm::dvec3> triangle(kSplineSquare.begin(), kSplineSquare.begin() + 3);
    SplineObject *spline = addSpline({triangle, true, {1, 0, 0}, {0, 1, 0}});
    doc.openTransaction(QStringLiteral("Edit Vertex"));
    EXPECT_FALSE(spline->moveHandle(3, {1, 1}));
    EXPECT_FALSE(spline->moveEdge(3, {1, 1}, {2, 2}));
    EXPECT_FALSE(spline->insertVertex(-1, {1, 1}));
    EXPECT_FALSE(spline->insertVertex(3, {1, 1}));
    EXPECT_FALSE(spline->removeVertex(1)); // a closed spline keeps 3 fit points
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.abortTransaction();

    ASSERT_TRUE(spline->moveEdge(2, {90, 110}, {-5, -5}));
    EXPECT_EQ(spline->fitPointsAttribute().get(), (std::vector<glm::dvec3>{{-5, -5, 1}, {100, 0, 2}, {90, 110, 3}}));
    ASSERT_TRUE(spline->insertVertex(0, {40, -30}));
    EXPECT_EQ(spline->fitPointsAttribute().get()[1], glm::dvec3(40, -30, 1)) << "taken as given, z of the segment start";
    EXPECT_EQ(spline->beginTangentAttribute().get(), glm::dvec3(1, 0, 0));
    ASSERT_TRUE(spline->moveHandle(1, {41, -31}));
    EXPECT_EQ(spline->fitPointsAttribute().get()[1], glm::dvec3(41, -31, 1));
    ASSERT_TRUE(spline->removeVertex(0));
    EXPECT_EQ(spline->fitPointsAttribute().get(), (std::vector<glm::dvec3>{{41, -31, 1}, {100, 0, 2}, {90, 110, 3}}));
    EXPECT_FALSE(spline->removeVertex(0));

    SplineObject *open = addSpline({triangle, false});
    EXPECT_FALSE(open->insertVertex(2, {1, 1})) << "an open spline has no closing chord";
    EXPECT_TRUE(open->removeVertex(2));
    EXPECT_FALSE(open->removeVertex(0));
}

TEST_F(SplineObjectDocTest, AttributeMapRebuildsThroughTheFactory)
{
    SplineObject *spline = addSpline({kSplineSquare, false, {0, 1, 0}, {-1, 0, 0}});
    spline->locationAttribute().set(20, 30, 0);
    spline->rotationAttribute().set(0, 0, 1.1);
    spline->scaleAttribute().set(1, -3, 1);
    spline->strokeFill().strokeWidth.set(2.5);

    const QVariantMap map = spline->values();
    std::unique_ptr<DocumentObject> rebuilt(DocumentObjectFactory::create(QStringLiteral("SplineObject")));
    auto *copy = qobject_cast<SplineObject *>(rebuilt.get());
    ASSERT_NE(copy, nullptr);
    copy->setValues(map);
    EXPECT_EQ(copy->values(), map);
    expectSplinePoints(copy->outlinePoints(16), spline->outlinePoints(16));
    EXPECT_EQ(copy->boundingRect(), spline->boundingRect());
    EXPECT_EQ(copy->keyPoints(), spline->keyPoints());
}

TEST_F(SplineObjectDocTest, FitPointEditUndoesAndRedoesAsOneStep)
{
    SplineObject *spline = addSpline({kSplineSquare, false});
    const QList<QPointF> before = spline->outlinePoints(16);

    doc.openTransaction(QStringLiteral("Edit Vertex"));
    ASSERT_TRUE(spline->removeVertex(1));
    ASSERT_TRUE(spline->moveHandle(0, {-20, -20}));
    doc.commitTransaction();
    const std::vector<glm::dvec3> after = spline->fitPointsAttribute().get();

    doc.undo();
    EXPECT_EQ(spline->fitPointsAttribute().get(), kSplineSquare);
    EXPECT_EQ(spline->outlinePoints(16), before);
    doc.redo();
    EXPECT_EQ(spline->fitPointsAttribute().get(), after);
    EXPECT_EQ(after.size(), 3u);
}

} // namespace
} // namespace Vorn
