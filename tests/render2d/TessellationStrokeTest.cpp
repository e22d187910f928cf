// Stroke tessellation: widened the way the stroke shader widens it, a stroke
// covers the hand-computed area of flat-ended segment quads plus hexagonal
// round joins, at every width (the mesh itself never depends on the width).
// Vertex and index counts follow the quad and join rules; open ends get no
// caps; zero-length strokes and coincident points make no geometry; the
// simplification keeps what the outline needs and drops collinear points.

#include "TessellationTestSupport.h"

#include "render2d/Tessellation.h"

#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace TessellationTestSupport {
namespace {

// Part of a join hexagon of radius r outside the two quads at a right-angle
// corner: the quadrant piece bounded by the vertices at 180 and 240 degrees
// (and the hexagon edge at y = -r sin 60): two triangles.
double hexagonCornerPiece(double r)
{
    const double h = r * std::sqrt(3.0) / 2.0;
    return 0.5 * r * h + 0.5 * h * (r / 2.0);
}

QRectF extentOf(const std::vector<Triangle> &tris)
{
    QRectF box;
    for (const Triangle &t : tris)
        box = box.united(QPolygonF({t.a, t.b, t.c}).boundingRect());
    return box;
}

double strokeArea(const QPainterPath &path, double width, double step)
{
    const std::vector<Triangle> tris = strokeTriangles(Vorn::buildStrokeGeometry(path), width);
    return sampledArea(tris, extentOf(tris), step, anyCover);
}

QPainterPath polyline(const QList<QPointF> &points, bool closed = false)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    if (closed)
        p.closeSubpath();
    return p;
}

class StrokeWidths : public testing::TestWithParam<double>
{
};

TEST_P(StrokeWidths, StraightLineIsOneFlatEndedQuad)
{
    const double w = GetParam();
    const Vorn::StrokeGeometry mesh = Vorn::buildStrokeGeometry(polyline({{0, 0}, {100, 0}}));
    ASSERT_EQ(mesh.vertices.size(), 4);
    ASSERT_EQ(mesh.indices.size(), 6);
    const std::vector<Triangle> tris = strokeTriangles(mesh, w);
    EXPECT_NEAR(totalArea(tris), 100.0 * w, 1e-3);
    // No caps: the quad ends exactly at the end points.
    const QRectF box = extentOf(tris);
    EXPECT_NEAR(box.left(), 0.0, 1e-4);
    EXPECT_NEAR(box.right(), 100.0, 1e-4);
    EXPECT_NEAR(box.top(), -w / 2, 1e-4);
    EXPECT_NEAR(box.bottom(), w / 2, 1e-4);
    EXPECT_EQ(coverCount(tris, QPointF(50, w / 2 * 0.9)), 1);
    EXPECT_EQ(coverCount(tris, QPointF(-0.1, 0)), 0);
    EXPECT_EQ(coverCount(tris, QPointF(100.1, 0)), 0);
}

TEST_P(StrokeWidths, RightAngleCornerIsFilledByItsJoin)
{
    const double w = GetParam();
    const double r = w / 2;
    // Two 100-long quads overlapping in an r x r square, plus the join's
    // piece outside both quads at the outer corner.
    const double expected = 2 * 100 * w - r * r + hexagonCornerPiece(r);
    const double step = w / 40;
    EXPECT_NEAR(strokeArea(polyline({{0, 0}, {100, 0}, {100, 100}}), w, step), expected, expected * 0.01);
}

TEST_P(StrokeWidths, ClosedSquareOutlineHasAJoinAtEveryCorner)
{
    const double w = GetParam();
    const double r = w / 2;
    // Band between the squares of side 100 + w and 100 - w, less the four
    // outer corner squares the flat quads leave open, plus four join pieces.
    const double expected = (100 + w) * (100 + w) - (100 - w) * (100 - w) - 4 * r * r + 4 * hexagonCornerPiece(r);
    const double step = w / 20;
    QPainterPath square;
    square.addRect(0, 0, 100, 100);
    EXPECT_NEAR(strokeArea(square, w, step), expected, expected * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Widths, StrokeWidths, testing::Values(2.0, 10.0, 24.0));

TEST(TessellationStroke, CircleStrokesAsAnAnnulus)
{
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 1000, 1000);
    const double w = 40;
    // pi ((R + w/2)^2 - (R - w/2)^2) = 2 pi R w; the flattening cuts a little.
    const double expected = 2 * std::numbers::pi * 1000 * w;
    const std::vector<Triangle> tris = strokeTriangles(Vorn::buildStrokeGeometry(circle), w);
    // Sampled in polar cells over the band 950..1050 only.
    const int rays = 720;
    const double dr = 0.5;
    const double dTheta = 2 * std::numbers::pi / rays;
    double area = 0.0;
    for (int k = 0; k < rays; ++k) {
        const double theta = (k + 0.5) * dTheta;
        for (double radius = 950 + dr / 2; radius < 1050; radius += dr) {
            if (coverCount(tris, QPointF(radius * std::cos(theta), radius * std::sin(theta))) > 0)
                area += radius * dr * dTheta;
        }
    }
    EXPECT_NEAR(area, expected, expected * 0.02);
    EXPECT_EQ(coverCount(tris, QPointF(0, 0)), 0);
    EXPECT_EQ(coverCount(tris, QPointF(1025, 0)), 0);
    EXPECT_GT(coverCount(tris, QPointF(1000, 0)), 0);
    EXPECT_GT(coverCount(tris, QPointF(0, -1000)), 0);
}

TEST(TessellationStroke, RectangleCountsAndArcLengths)
{
    const Vorn::StrokeGeometry mesh = Vorn::buildStrokeGeometry(explicitRectangle(QRectF(0, 0, 100, 50)));
    EXPECT_EQ(mesh.vertices.size(), 4 * 4 + 4 * 8);
    EXPECT_EQ(mesh.indices.size(), 4 * 6 + 4 * 18);
    // Quad of the second side: arc runs from 100 to 150 and both ends are carried.
    const Vorn::StrokeVertex &first = mesh.vertices.at(12);
    EXPECT_EQ(first, (Vorn::StrokeVertex{{100, 0}, {100, 50}, 0, -1, 100}));
    EXPECT_EQ(mesh.vertices.at(15), (Vorn::StrokeVertex{{100, 0}, {100, 50}, 1, 1, 150}));
    // The last join sits at the closing corner with the whole perimeter as arc.
    EXPECT_EQ(mesh.vertices.last().arc, 300.0f);
    EXPECT_EQ(mesh.vertices.at(mesh.vertices.size() - 8).side, 0.0f);
}

TEST(TessellationStroke, OpenCornerMakesTwoQuadsAndOneJoin)
{
    const Vorn::StrokeGeometry mesh = Vorn::buildStrokeGeometry(polyline({{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(mesh.vertices.size(), 16);
    EXPECT_EQ(mesh.indices.size(), 30);
    for (quint32 i : mesh.indices)
        EXPECT_LT(qsizetype(i), mesh.vertices.size());
}

TEST(TessellationStroke, GentleTurnsGetNoJoin)
{
    // A 5 degree bend (cosine 0.996) stays joinless; 10 degrees (0.985) is joined.
    const auto bend = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return polyline({{0, 0}, {1000, 0}, {1000 + 1000 * std::cos(a), 1000 * std::sin(a)}});
    };
    EXPECT_EQ(Vorn::buildStrokeGeometry(bend(5)).vertices.size(), 8);
    EXPECT_EQ(Vorn::buildStrokeGeometry(bend(10)).vertices.size(), 16);
}

QList<PathCase> zeroLengthCases()
{
    QPainterPath samePoint;
    samePoint.moveTo(5, 5);
    samePoint.lineTo(5, 5);
    QPainterPath moveOnly;
    moveOnly.moveTo(1, 2);
    QPainterPath zeroRect;
    zeroRect.addRect(7, 7, 0, 0);
    QPainterPath zeroEllipse;
    zeroEllipse.addEllipse(QPointF(3, 3), 0, 0);
    return {{"empty", QPainterPath()}, {"samePoint", samePoint}, {"moveOnly", moveOnly},
            {"zeroRect", zeroRect}, {"zeroEllipse", zeroEllipse}};
}

class ZeroLengthStroke : public testing::TestWithParam<PathCase>
{
};

TEST_P(ZeroLengthStroke, MakesNoGeometry)
{
    const Vorn::StrokeGeometry mesh = Vorn::buildStrokeGeometry(GetParam().path);
    EXPECT_TRUE(mesh.vertices.isEmpty());
    EXPECT_TRUE(mesh.indices.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Outlines, ZeroLengthStroke, testing::ValuesIn(zeroLengthCases()), CaseName());

TEST(TessellationStroke, DegenerateSubpathsLeaveNoStrayTriangles)
{
    // A real line next to zero-length pieces: only the line's quad remains,
    // and every stroke triangle of it has area at any width.
    QPainterPath p;
    p.moveTo(5, 5);
    p.lineTo(5, 5);
    p.moveTo(0, 0);
    p.lineTo(100, 0);
    p.addRect(50, 50, 0, 0);
    const Vorn::StrokeGeometry mesh = Vorn::buildStrokeGeometry(p);
    ASSERT_EQ(mesh.vertices.size(), 4);
    for (const Triangle &t : strokeTriangles(mesh, 3.0))
        EXPECT_GT(triangleArea(t), 0.0);
}

struct SimplifyCase
{
    const char *name;
    QPolygonF input;
    QPolygonF expected;
};

QList<SimplifyCase> simplifyCases()
{
    return {
        {"single", QPolygonF({{1, 1}}), QPolygonF({{1, 1}})},
        {"twoPoints", QPolygonF({{0, 0}, {0, 0}}), QPolygonF({{0, 0}, {0, 0}})},
        {"collinear", QPolygonF({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), QPolygonF({{0, 0}, {30, 0}})},
        {"repeatedPoints", QPolygonF({{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 100}}),
         QPolygonF({{0, 0}, {100, 0}, {100, 100}})},
        {"allCoincident", QPolygonF({{4, 4}, {4, 4}, {4, 4}}), QPolygonF({{4, 4}, {4, 4}})},
        // Tolerance 0.003 x hypot(1000, 1) = 3 capped to 2: a 1-unit wiggle goes, a 3-unit one stays.
        {"smallWiggle", QPolygonF({{0, 0}, {500, 1}, {1000, 0}}), QPolygonF({{0, 0}, {1000, 0}})},
        {"largeWiggle", QPolygonF({{0, 0}, {500, 3}, {1000, 0}}), QPolygonF({{0, 0}, {500, 3}, {1000, 0}})},
        {"closedRing", QPolygonF({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}),
         QPolygonF({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})},
        // Doubling back along its own line keeps the turning point.
        {"doublesBack", QPolygonF({{0, 0}, {100, 0}, {50, 0}}), QPolygonF({{0, 0}, {100, 0}, {50, 0}})},
    };
}

class Simplify : public testing::TestWithParam<SimplifyCase>
{
};

TEST_P(Simplify, KeepsOnlyWhatTheOutlineNeeds)
{
    EXPECT_EQ(Vorn::simplifyPolyline(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Polylines, Simplify, testing::ValuesIn(simplifyCases()), CaseName());

TEST(TessellationStroke, DoublingBackStillCoversTheOvershoot)
{
    const std::vector<Triangle> tris = strokeTriangles(Vorn::buildStrokeGeometry(polyline({{0, 0}, {100, 0}, {50, 0}})), 4);
    EXPECT_GT(coverCount(tris, QPointF(90, 0.5)), 0);
}

} // namespace
} // namespace TessellationTestSupport
