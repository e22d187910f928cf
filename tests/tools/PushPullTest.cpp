// Invariants checked here:
// - Edge runs: consecutive straight edges turning by 14 degrees join, by 16
//   they do not; a run of two is the pressed edge alone; a bulged edge never
//   joins.
// - Cap pushes set the height (the 10 cm step rounds the height, not the
//   distance), base pushes keep the top in place, a negative height turns over
//   on release, and the first release of a flat shape wraps it into a solid;
//   Escape restores everything and leaves no step.
// - A side push inside a curved run offsets the whole run: the straight
//   neighbours stay on their lines; pushing back to 0 restores the points
//   exactly; a whole ring is offset with mitres; a push that would collapse the
//   outline stops at the largest valid offset.
// - The extrude command sets (not adds) the height, refuses a zero distance on
//   a plain shape and joins an open transaction.

#include "tools/CreationCommands.h"
#include "tools/PushPullTool.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vorn::Testing {
namespace {

QList<QPointF> pushPullLocalPoints(const PolylineObject *p)
{
    QList<QPointF> out;
    for (const glm::dvec3 &v : p->pointsAttribute().get())
        out.append(QPointF(v.x, v.y));
    return out;
}

// Distance of p from the line through a and b.
double pushPullLineDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    return std::abs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / std::hypot(d.x(), d.y());
}

class PushPullTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }

    // An open wall: a straight lead-in, a 90-degree arc of nine 10-degree steps
    // of radius 10000, a straight lead-out; both straight parts turn sharply
    // away from the arc.
    PolylineObject *curvedWall()
    {
        QList<QPointF> points{{-3000, 5000}};
        for (int i = 0; i <= 9; ++i) {
            const double a = qDegreesToRadians(90.0 - 10.0 * i);
            points.append(QPointF(10000 * std::cos(a), 10000 * std::sin(a)));
        }
        points.append(QPointF(5000, -3000));
        PolylineObject *p = drawPolyline(&doc, points, false);
        p->locationAttribute().set(0, 0, 0);
        return p;
    }

    Document doc;
    ToolUnitScope units;
};

TEST_F(PushPullTest, EdgeRunsJoinBelowFifteenDegrees)
{
    const auto chain = [](double turn, int count) {
        QList<QLineF> edges;
        QPointF p(0, 0);
        double a = 0.0;
        for (int i = 0; i < count; ++i) {
            const QPointF q = p + 100.0 * QPointF(std::cos(a), std::sin(a));
            edges.append(QLineF(p, q));
            p = q;
            a += qDegreesToRadians(turn);
        }
        return edges;
    };
    const QList<bool> usable(4, true);
    EXPECT_EQ(collinearEdgeRun(chain(14, 4), 1, false, usable), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(collinearEdgeRun(chain(16, 4), 1, false, usable), QList<int>{1});
    EXPECT_EQ(collinearEdgeRun(chain(14, 2), 0, false, {true, true}), QList<int>{0});
    EXPECT_EQ(collinearEdgeRun(chain(14, 4), 1, false, {true, true, false, true}), QList<int>{1});
    EXPECT_TRUE(collinearEdgeRun(chain(14, 4), 9, false, usable).isEmpty());
    QObject notAPolyline;
    EXPECT_EQ(pushPullEdgeRun(&notAPolyline, 3), QList<int>{3});
}

TEST_F(PushPullTest, CapPushesAndRelease)
{
    RectangleObject *r = drawRectangle(&doc, {0, 0}, {1000, 1000});
    const int steps = int(doc.undoTexts().size());
    PushPullTool tool;
    ASSERT_TRUE(tool.beginPush(r, PushPullTool::TopCap, &doc, {0, 0, 1}));
    tool.faceDrag(500);
    EXPECT_EQ(r->extrudeHeightAttribute().get(), 500.0);
    EXPECT_EQ(tool.readoutLabel(), QStringLiteral("h 50 mm"));
    tool.faceRelease(&doc);
    ASSERT_NE(tool.createdSolid(), nullptr);
    EXPECT_EQ(r->parentGroupLink().target(), tool.createdSolid());
    EXPECT_EQ(doc.undoText(), QStringLiteral("Push/Pull"));
    EXPECT_EQ(int(doc.undoTexts().size()), steps + 1);

    tool.setSnapEnabled(true);
    tool.setSnapIncrement(1000);
    r->extrudeHeightAttribute().set(1000);
    tool.beginPush(r, PushPullTool::TopCap, &doc, {0, 0, 1});
    tool.faceDrag(1240);
    EXPECT_EQ(r->extrudeHeightAttribute().get(), 2000.0);
    tool.faceCancel(&doc);
    EXPECT_EQ(r->extrudeHeightAttribute().get(), 1000.0);

    tool.setSnapEnabled(false);
    const glm::dvec3 location = r->locationAttribute().get();
    tool.beginPush(r, PushPullTool::Base, &doc, {0, 0, 1});
    tool.faceDrag(300);
    EXPECT_EQ(r->extrudeHeightAttribute().get(), 700.0);
    EXPECT_EQ(r->locationAttribute().get(), location + glm::dvec3(0, 0, 300));
    EXPECT_EQ(tool.readoutLabel(), QStringLiteral("base 30 mm"));
    tool.faceCancel(&doc);

    tool.beginPush(r, PushPullTool::TopCap, &doc, {0, 0, 1});
    tool.faceDrag(-1500);
    EXPECT_EQ(r->extrudeHeightAttribute().get(), -500.0);
    tool.faceRelease(&doc);
    EXPECT_EQ(r->extrudeHeightAttribute().get(), 500.0);
    EXPECT_NEAR(r->worldTransform().location.z, location.z - 500.0, 1e-9);
}

TEST_F(PushPullTest, ASideEdgeOfARectangleMovesAlone)
{
    RectangleObject *r = drawRectangle(&doc, {0, 0}, {1000, 1000});
    r->extrudeHeightAttribute().set(500);
    const QList<QLineF> edges = r->edgeSegments();
    ASSERT_FALSE(edges.isEmpty());
    PushPullTool tool;
    // The first edge, pushed outwards along its normal.
    const QLineF e = edges.front();
    const QPointF n = QPointF(e.dy(), -e.dx()) / e.length();
    ASSERT_TRUE(tool.facePress(r, 0, e.p1(), e.p2(), n, &doc));
    tool.faceDrag(200);
    EXPECT_TRUE(tool.readoutLabel().startsWith(QStringLiteral("edge ")));
    tool.faceRelease(&doc);
    const QRectF box = r->boundingRect();
    EXPECT_NEAR(box.width() * box.height(), 1000.0 * 1200.0, 1e-6);
}

TEST_F(PushPullTest, AWallPushMovesTheRunAndKeepsTheNeighboursOnTheirLines)
{
    PolylineObject *wall = curvedWall();
    const QList<QPointF> before = pushPullLocalPoints(wall);
    const QList<int> run = pushPullEdgeRun(wall, 5);
    ASSERT_EQ(run.size(), 9);
    EXPECT_EQ(run.front(), 1);
    PushPullTool tool;
    // The arc's centre in the wall's own coordinates (the polyline's origin is
    // the centre of its bounds).
    const QPointF centre = before.at(0) - QPointF(-3000, 5000);
    const QLineF e = wall->edgeSegments().at(5);
    const QPointF outward = (e.p1() + e.p2()) / 2.0 - centre; // away from the arc's centre
    ASSERT_TRUE(tool.facePress(wall, 5, e.p1(), e.p2(), outward / std::hypot(outward.x(), outward.y()), &doc));
    ASSERT_FALSE(tool.wall().runEdges.isEmpty());
    tool.faceDrag(1000);
    EXPECT_TRUE(tool.readoutLabel().startsWith(QStringLiteral("wall ")));
    const QList<QPointF> after = pushPullLocalPoints(wall);
    // The fixed ends stay; the run's ends still lie on the neighbours' lines.
    EXPECT_EQ(after.front(), before.front());
    EXPECT_EQ(after.back(), before.back());
    EXPECT_NEAR(pushPullLineDistance(after.at(1), before.at(0), before.at(1)), 0.0, 1e-6);
    EXPECT_NEAR(pushPullLineDistance(after.at(after.size() - 2), before.at(before.size() - 2), before.back()), 0.0,
                1e-6);
    // The middle of the run is 1000 further out.
    const QPointF mid = after.at(after.size() / 2) - centre;
    EXPECT_NEAR(std::hypot(mid.x(), mid.y()), 11000.0, 50.0);
    tool.faceDrag(0);
    EXPECT_EQ(pushPullLocalPoints(wall), before);
    tool.faceCancel(&doc);
}

TEST_F(PushPullTest, AWholeRingIsOffsetAndACollapseStopsShort)
{
    QList<QPointF> ring;
    for (int i = 0; i < 36; ++i) {
        const double a = qDegreesToRadians(10.0 * i);
        ring.append(QPointF(1000 * std::cos(a), 1000 * std::sin(a)));
    }
    PolylineObject *circle = drawPolyline(&doc, ring, true);
    circle->extrudeHeightAttribute().set(100);
    const QLineF e = circle->edgeSegments().at(0);
    const QPointF mid = (e.p1() + e.p2()) / 2.0 - QPointF(circle->locationAttribute().get().x,
                                                        circle->locationAttribute().get().y);
    const QPointF outward = mid / std::hypot(mid.x(), mid.y());
    PushPullTool tool;
    ASSERT_TRUE(tool.facePress(circle, 0, e.p1(), e.p2(), outward, &doc));
    EXPECT_TRUE(tool.wall().wholeRing);
    tool.faceDrag(100);
    const double grown = std::abs(wallTwiceSignedArea(pushPullLocalPoints(circle)));
    EXPECT_GT(grown, std::abs(tool.wall().initialArea));
    tool.faceDrag(-5000); // would turn the ring inside out
    const double shrunk = std::abs(wallTwiceSignedArea(pushPullLocalPoints(circle)));
    EXPECT_GT(shrunk, 0.001 * std::abs(tool.wall().initialArea) * 0.5);
    EXPECT_GT(tool.wall().achievedOffset, -1000.0);
    EXPECT_LT(tool.wall().achievedOffset, 0.0);
    EXPECT_TRUE(tool.readoutLabel().startsWith(QStringLiteral("wall ")));
    tool.faceCancel(&doc);
}

TEST_F(PushPullTest, EscapeRestoresAndLeavesNoStep)
{
    PolylineObject *wall = curvedWall();
    const QList<QPointF> before = pushPullLocalPoints(wall);
    const int steps = int(doc.undoTexts().size());
    PushPullTool tool;
    const QLineF e = wall->edgeSegments().at(5);
    tool.facePress(wall, 5, e.p1(), e.p2(), QPointF(0.7071, 0.7071), &doc);
    tool.faceDrag(800);
    tool.faceCancel(&doc);
    EXPECT_EQ(pushPullLocalPoints(wall), before);
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
    EXPECT_FALSE(doc.hasOpenTransaction());
}

TEST_F(PushPullTest, ExtrudeCommand)
{
    RectangleObject *r = drawRectangle(&doc, {0, 0}, {100, 100});
    const int steps = int(doc.undoTexts().size());
    EXPECT_EQ(pushPullExtrude(&doc, r, 0.0), nullptr);
    EXPECT_EQ(int(doc.undoTexts().size()), steps);
    ComputedGeometryObject *solid = pushPullExtrude(&doc, r, -500.0);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(r->extrudeHeightAttribute().get(), 500.0);
    EXPECT_NEAR(r->worldTransform().location.z, -500.0, 1e-9);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Push/Pull"));
    EXPECT_EQ(pushPullExtrude(&doc, r, 0.0), solid);
    EXPECT_EQ(r->extrudeHeightAttribute().get(), 0.0);
    doc.openTransaction(QStringLiteral("Script"));
    pushPullExtrude(&doc, r, 250.0);
    doc.commitTransaction();
    EXPECT_EQ(doc.undoText(), QStringLiteral("Script"));
    EXPECT_EQ(pushPullExtrude(nullptr, r, 1.0), nullptr);
}

} // namespace
} // namespace Vorn::Testing
