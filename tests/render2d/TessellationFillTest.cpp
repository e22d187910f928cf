// Fill tessellation: the solid-fill triangles and the stencil fans of a table
// of outlines (convex, concave, self-touching, self-intersecting, with holes,
// curved, huge) cover exactly the expected area and the expected sample
// points. Solid fills follow the path's own fill rule and never overlap
// themselves; stencil fans cover the even-odd fill of all rings. Degenerate
// outlines give no NaN and no covered area.

#include "TessellationTestSupport.h"

#include "render2d/Tessellation.h"

#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace TessellationTestSupport {
namespace {

QPainterPath polygonPath(const QList<QPointF> &points, Qt::FillRule rule = Qt::OddEvenFill)
{
    QPainterPath p;
    p.setFillRule(rule);
    p.addPolygon(QPolygonF(points));
    p.closeSubpath();
    return p;
}

QPainterPath squareWithInner(bool innerReversed, Qt::FillRule rule)
{
    QPainterPath p;
    p.setFillRule(rule);
    p.addPolygon(QPolygonF({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    p.closeSubpath();
    if (innerReversed)
        p.addPolygon(QPolygonF({{20, 20}, {20, 80}, {80, 80}, {80, 20}}));
    else
        p.addPolygon(QPolygonF({{20, 20}, {80, 20}, {80, 80}, {20, 80}}));
    p.closeSubpath();
    return p;
}

struct FillCase
{
    const char *name;
    QPainterPath path;
    double solidArea;   // under the path's fill rule
    double evenOddArea; // what the stencil fans cover
    double relTolerance;
    QList<QPointF> insideSolid;
    QList<QPointF> outsideSolid;
    QList<QPointF> insideEvenOdd;
    QList<QPointF> outsideEvenOdd;
};

QList<FillCase> fillCases()
{
    QPainterPath square;
    square.addRect(0, 0, 100, 100);
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 100, 100);
    QPainterPath huge;
    huge.addRect(-500000, -500000, 1000000, 1000000);
    QPainterPath twoApart;
    twoApart.addRect(0, 0, 50, 50);
    twoApart.addRect(200, 0, 50, 50);

    const QList<QPointF> lShape = {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}};
    // Two squares meeting at one corner, drawn as one ring through (50, 50) twice.
    const QList<QPointF> touching = {{0, 0}, {50, 0}, {50, 50}, {100, 50}, {100, 100}, {50, 100}, {50, 50}, {0, 50}};
    const QList<QPointF> bowtie = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
    const double circleArea = std::numbers::pi * 100.0 * 100.0;

    return {
        {"square", square, 10000, 10000, 1e-6, {{50, 50}, {1, 99}}, {{-1, 50}, {101, 50}}, {{50, 50}}, {{150, 50}}},
        {"triangle", polygonPath({{0, 0}, {100, 0}, {0, 50}}), 2500, 2500, 1e-6, {{10, 10}}, {{60, 40}}, {{10, 10}}, {{60, 40}}},
        {"concaveL", polygonPath(lShape), 6400, 6400, 1e-6, {{20, 80}, {80, 20}}, {{70, 70}, {120, 10}}, {{20, 80}}, {{70, 70}}},
        {"selfTouching", polygonPath(touching), 5000, 5000, 1e-6, {{25, 25}, {75, 75}}, {{75, 25}, {25, 75}}, {{25, 25}, {75, 75}}, {{75, 25}, {25, 75}}},
        {"bowtie", polygonPath(bowtie), 5000, 5000, 1e-6, {{90, 50}, {10, 50}}, {{50, 10}, {50, 90}}, {{90, 50}}, {{50, 10}}},
        {"holeEvenOdd", squareWithInner(false, Qt::OddEvenFill), 6400, 6400, 1e-6, {{10, 10}, {90, 50}}, {{50, 50}}, {{10, 10}}, {{50, 50}}},
        {"holeWindingReversed", squareWithInner(true, Qt::WindingFill), 6400, 6400, 1e-6, {{10, 10}}, {{50, 50}}, {{10, 10}}, {{50, 50}}},
        // Same direction under the winding rule: the inner ring adds, no hole;
        // the stencil fans still cut it out (even-odd).
        {"nestedWindingSameDirection", squareWithInner(false, Qt::WindingFill), 10000, 6400, 1e-6, {{50, 50}, {10, 10}}, {{110, 10}}, {{10, 10}}, {{50, 50}}},
        {"twoApart", twoApart, 5000, 5000, 1e-6, {{25, 25}, {225, 25}}, {{125, 25}}, {{225, 25}}, {{125, 25}}},
        {"circle", circle, circleArea, circleArea, 0.01, {{0, 0}, {95, 0}}, {{80, 80}, {0, 101}}, {{0, 0}}, {{80, 80}}},
        {"hugeSquare", huge, 1e12, 1e12, 1e-6, {{0, 0}, {499000, -499000}}, {{600000, 0}}, {{0, 0}}, {{-600000, 0}}},
    };
}

class FillTable : public testing::TestWithParam<FillCase>
{
};

TEST_P(FillTable, SolidFillCoversTheFillRuleAreaWithoutOverlap)
{
    const FillCase &c = GetParam();
    const Vorn::FillGeometry mesh = Vorn::triangulateFill(c.path);
    ASSERT_TRUE(allFinite(mesh.vertices));
    ASSERT_EQ(mesh.indices.size() % 3, 0);
    for (quint32 i : mesh.indices)
        ASSERT_LT(qsizetype(i), mesh.vertices.size() / 2);

    const std::vector<Triangle> tris = fillTriangles(mesh.vertices, mesh.indices);
    EXPECT_NEAR(totalArea(tris), c.solidArea, c.solidArea * c.relTolerance);
    for (const QPointF &p : c.insideSolid)
        EXPECT_EQ(coverCount(tris, p), 1) << "inside point " << p.x() << "," << p.y();
    for (const QPointF &p : c.outsideSolid)
        EXPECT_EQ(coverCount(tris, p), 0) << "outside point " << p.x() << "," << p.y();
}

TEST_P(FillTable, StencilFansCoverTheEvenOddArea)
{
    const FillCase &c = GetParam();
    const Vorn::StencilFillGeometry fill = Vorn::buildStencilFill(c.path);
    ASSERT_TRUE(allFinite(fill.vertices));
    ASSERT_EQ(fill.indices.size() % 3, 0);
    EXPECT_EQ(fill.bounds, c.path.boundingRect());

    const std::vector<Triangle> tris = fillTriangles(fill.vertices, fill.indices);
    for (const QPointF &p : c.insideEvenOdd)
        EXPECT_TRUE(oddCover(coverCount(tris, p))) << "inside point " << p.x() << "," << p.y();
    for (const QPointF &p : c.outsideEvenOdd)
        EXPECT_FALSE(oddCover(coverCount(tris, p))) << "outside point " << p.x() << "," << p.y();

    // Sampled on a 100 x 100 grid over the bounds: the grid's own error is
    // about one cell row along the outline.
    const QRectF b = fill.bounds;
    const double step = std::max(b.width(), b.height()) / 100.0;
    const double expected = c.evenOddArea;
    EXPECT_NEAR(sampledArea(tris, b, step, oddCover), expected, std::max(expected * 0.03, 4 * 100 * step * step));
}

INSTANTIATE_TEST_SUITE_P(Outlines, FillTable, testing::ValuesIn(fillCases()), CaseName());

TEST(TessellationFill, RectangleGivesOneFanOfTwoTriangles)
{
    const Vorn::StencilFillGeometry fill = Vorn::buildStencilFill(explicitRectangle(QRectF(10, 20, 100, 50)));
    EXPECT_EQ(fill.vertices, QList<float>({10, 20, 110, 20, 110, 70, 10, 70}));
    EXPECT_EQ(fill.indices, QList<quint32>({0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(fill.bounds, QRectF(10, 20, 100, 50));
}

TEST(TessellationFill, ClosingPointIsDroppedOnlyWhenFuzzyEqual)
{
    // (1e-13, 0) equals (0, 0) under the fuzzy rule; (1 + 1e-11, 0) differs from (1, 0).
    QPainterPath nearlyClosed;
    nearlyClosed.moveTo(0, 0);
    nearlyClosed.lineTo(100, 0);
    nearlyClosed.lineTo(100, 100);
    nearlyClosed.lineTo(1e-13, 0);
    EXPECT_EQ(Vorn::buildStencilFill(nearlyClosed).vertices.size(), 6);

    QPainterPath notClosed;
    notClosed.moveTo(1, 0);
    notClosed.lineTo(100, 0);
    notClosed.lineTo(100, 100);
    notClosed.lineTo(1 + 1e-11, 0);
    const Vorn::StencilFillGeometry fill = Vorn::buildStencilFill(notClosed);
    EXPECT_EQ(fill.vertices.size(), 8);
    EXPECT_EQ(fill.indices.size(), 6);
}

TEST(TessellationFill, HugeOutlineKeepsWorldCoordinates)
{
    QPainterPath p;
    p.addRect(3000000, -2000000, 1000000, 500000);
    const Vorn::FillGeometry mesh = Vorn::triangulateFill(p);
    ASSERT_FALSE(mesh.vertices.isEmpty());
    for (qsizetype i = 0; i < mesh.vertices.size(); i += 2) {
        const float x = mesh.vertices[i];
        const float y = mesh.vertices[i + 1];
        EXPECT_TRUE(std::abs(x - 3000000.0f) < 1.0f || std::abs(x - 4000000.0f) < 1.0f) << x;
        EXPECT_TRUE(std::abs(y + 2000000.0f) < 1.0f || std::abs(y + 1500000.0f) < 1.0f) << y;
    }
}

TEST(TessellationFill, EmptyPathGivesEmptyMeshesAndZeroBounds)
{
    const QPainterPath empty;
    EXPECT_TRUE(Vorn::triangulateFill(empty).vertices.isEmpty());
    EXPECT_TRUE(Vorn::triangulateFill(empty).indices.isEmpty());
    const Vorn::StencilFillGeometry fill = Vorn::buildStencilFill(empty);
    EXPECT_TRUE(fill.vertices.isEmpty());
    EXPECT_TRUE(fill.indices.isEmpty());
    EXPECT_EQ(fill.bounds, QRectF(0, 0, 0, 0));
}

QList<PathCase> degenerateCases()
{
    QPainterPath moveOnly;
    moveOnly.moveTo(5, 5);
    QPainterPath flatRect;
    flatRect.addRect(0, 0, 100, 0);
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(100, 50);
    QPainterPath collinear = polygonPath({{0, 0}, {50, 0}, {100, 0}});
    QPainterPath backAndForth = polygonPath({{0, 0}, {100, 100}, {0, 0}, {100, 100}});
    QPainterPath zeroEllipse;
    zeroEllipse.addEllipse(QPointF(10, 10), 0, 0);
    return {{"moveOnly", moveOnly}, {"flatRect", flatRect}, {"line", line}, {"collinear", collinear},
            {"backAndForth", backAndForth}, {"zeroEllipse", zeroEllipse}};
}

class DegenerateFill : public testing::TestWithParam<PathCase>
{
};

TEST_P(DegenerateFill, CoversNothingAndStaysFinite)
{
    const QPainterPath &path = GetParam().path;
    const Vorn::FillGeometry mesh = Vorn::triangulateFill(path);
    EXPECT_TRUE(allFinite(mesh.vertices));
    EXPECT_NEAR(totalArea(fillTriangles(mesh.vertices, mesh.indices)), 0.0, 1e-9);

    const Vorn::StencilFillGeometry fill = Vorn::buildStencilFill(path);
    EXPECT_TRUE(allFinite(fill.vertices));
    EXPECT_NEAR(totalArea(fillTriangles(fill.vertices, fill.indices)), 0.0, 1e-9);
    EXPECT_EQ(fill.bounds, path.isEmpty() ? QRectF(0, 0, 0, 0) : path.boundingRect());
}

INSTANTIATE_TEST_SUITE_P(Outlines, DegenerateFill, testing::ValuesIn(degenerateCases()), CaseName());

TEST(TessellationFill, TwoPointSubpathCountsInBoundsButMakesNoFan)
{
    QPainterPath p;
    p.addRect(0, 0, 10, 10);
    p.moveTo(50, 50);
    p.lineTo(60, 80);
    const Vorn::StencilFillGeometry fill = Vorn::buildStencilFill(p);
    EXPECT_EQ(fill.vertices.size(), 8);
    EXPECT_EQ(fill.indices.size(), 6);
    EXPECT_EQ(fill.bounds, QRectF(0, 0, 60, 80));
}

} // namespace
} // namespace TessellationTestSupport
