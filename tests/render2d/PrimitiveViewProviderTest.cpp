// Primitive providers: each primitive's world path, fill apex and snap data for
// the cases the outlines have to get right (arc sweep sign, bulge halves, hatch
// loops that do not fit, construction line clipping, degenerate sizes), and a
// rotated, scaled placement maps the local outline as scale, rotate, move.

#include "ProviderTestSupport.h"

#include "render2d/ConstructionLineViewProvider.h"
#include "render2d/ObjectOutline.h"
#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/ConstructionLineObject.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/HatchObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PointObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SphereObject.h"
#include "scene/data/SplineObject.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using ProviderTest::Scene;

constexpr double kPi = std::numbers::pi;

bool primitivePointNear(QPointF a, QPointF b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

TEST(PrimitiveViewProviderTest, ArcSweepFillApexAndCentreSnap)
{
    Scene scene;
    auto *arc = scene.make<Vorn::ArcObject>([](Vorn::ArcObject &a) {
        a.radiusAttribute().set(100.0);
        a.fillModeAttribute().set(0);
        a.strokeFill().isClosed.set(false);
        a.startAngleAttribute().set(kPi / 2);
        a.endAngleAttribute().set(0.0);
        a.locationAttribute().set(1000.0, 2000.0, 0.0);
    });
    Vorn::Renderable2D *r = scene.primary(arc);
    // Quarter circle from the top (y up is -y here) turning back to +x.
    EXPECT_TRUE(primitivePointNear(r->path.pointAtPercent(0.0), QPointF(1000, 1900), 1e-6));
    EXPECT_TRUE(primitivePointNear(r->path.pointAtPercent(1.0), QPointF(1100, 2000), 1e-6));
    EXPECT_NEAR(r->path.boundingRect().width(), 100.0, 1e-6);
    EXPECT_TRUE(r->hasSnapCenter);
    EXPECT_EQ(r->snapCenter, QPointF(1000, 2000));
    EXPECT_FALSE(r->hasCenter); // open arc

    scene.edit([&] { arc->strokeFill().isClosed.set(true); }); // FillMode 0: a pie
    EXPECT_TRUE(r->hasCenter);
    EXPECT_EQ(r->center, QPointF(1000, 2000));
    EXPECT_EQ(r->fillMode, 1);
    scene.edit([&] { arc->fillModeAttribute().set(1); }); // chord segment
    EXPECT_FALSE(r->hasCenter);

    scene.edit([&] { arc->radiusAttribute().set(0.0); });
    EXPECT_TRUE(r->path.isEmpty());
    EXPECT_FALSE(r->hasSnapCenter);
    EXPECT_FALSE(r->hasCenter);
}

TEST(PrimitiveViewProviderTest, PolylineBulgesAndSnapPoints)
{
    Scene scene;
    auto *poly = scene.make<Vorn::PolylineObject>([](Vorn::PolylineObject &p) {
        p.pointsAttribute().set({{0, 0, 0}, {10, 0, 0}});
        p.bulgesAttribute().set({1.0});
    });
    Vorn::Renderable2D *r = scene.primary(poly);
    // A half circle of radius 5 about (5, 0): a positive sweep from angle pi
    // (QPainterPath's angles, y pointing down) passes through (5, 5).
    EXPECT_TRUE(primitivePointNear(r->path.pointAtPercent(0.5), QPointF(5, 5), 1e-3));
    EXPECT_NEAR(r->path.boundingRect().height(), 5.0, 1e-6);
    scene.edit([&] { poly->bulgesAttribute().set({-1.0}); });
    EXPECT_TRUE(primitivePointNear(r->path.pointAtPercent(0.5), QPointF(5, -5), 1e-3));
    ASSERT_TRUE(r->hasSnapPoints);
    EXPECT_EQ(r->snapPoints, (QList<QPointF>{QPointF(0, 0), QPointF(10, 0)}));

    // Three points, one bulge: the second segment is straight.
    scene.edit([&] { poly->pointsAttribute().set({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}); });
    EXPECT_TRUE(primitivePointNear(r->path.pointAtPercent(1.0), QPointF(10, 10)));
    EXPECT_NEAR(r->path.boundingRect().height(), 15.0, 1e-6);

    // A closed polyline of one point: a closed subpath of one point, no snaps.
    scene.edit([&] {
        poly->pointsAttribute().set({{3, 4, 0}});
        poly->strokeFill().isClosed.set(true);
    });
    EXPECT_FALSE(r->hasSnapPoints);
    EXPECT_TRUE(r->snapPoints.isEmpty());
    EXPECT_GE(r->path.elementCount(), 1);
}

TEST(PrimitiveViewProviderTest, SplineOfCoincidentPointsKeepsItsSnapPoints)
{
    Scene scene;
    auto *spline = scene.make<Vorn::SplineObject>([](Vorn::SplineObject &s) {
        s.fitPointsAttribute().set({{5, 5, 0}, {5, 5, 0}, {5, 5.0000001, 0}});
    });
    Vorn::Renderable2D *r = scene.primary(spline);
    EXPECT_EQ(r->path.elementCount(), 1); // a lone move
    ASSERT_TRUE(r->hasSnapPoints);
    EXPECT_EQ(r->snapPoints.last(), QPointF(5, 5.0000001));

    scene.edit([&] { spline->fitPointsAttribute().set({{0, 0, 0}, {100, 50, 0}, {200, 0, 0}}); });
    EXPECT_TRUE(primitivePointNear(r->path.pointAtPercent(1.0), QPointF(200, 0)));
    EXPECT_GT(r->path.boundingRect().height(), 50.0 - 1e-9);
}

TEST(PrimitiveViewProviderTest, HatchLoopsThatDoNotFitAreSkipped)
{
    Scene scene;
    auto *hatch = scene.make<Vorn::HatchObject>([](Vorn::HatchObject &h) {
        h.pointsAttribute().set({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, // square
                                 {50, 50, 0}, {60, 60, 0},                      // consumed, not drawn
                                 {20, 0, 0}, {30, 0, 0}, {25, 8, 0}});         // triangle
        h.loopSizesAttribute().set({4, 0, 2, 3.7});
        h.strokeFill().fillColor.set(qint32(0xff0000ff));
        h.strokeFill().fillOpacity.set(1.0);
    });
    Vorn::Renderable2D *r = scene.primary(hatch);
    EXPECT_EQ(r->path.fillRule(), Qt::OddEvenFill);
    EXPECT_EQ(r->path.boundingRect(), QRectF(0, 0, 30, 10));
    EXPECT_EQ(r->fillMode, 1);
    EXPECT_TRUE(r->path.contains(QPointF(25, 3)));
    EXPECT_FALSE(r->path.contains(QPointF(15, 5)));
}

TEST(PrimitiveViewProviderTest, ConstructionLineClipping)
{
    auto line = std::make_unique<Vorn::ConstructionLineObject>();
    struct Case
    {
        QPointF anchor;
        QPointF direction;
        bool infinite;
        QPointF start;
        QPointF end;
        bool empty;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, false, {0, 0}, {5e7, 0}, false},
        {{0, 0}, {1, 0}, true, {-5e7, 0}, {5e7, 0}, false},
        {{0, 6e7}, {1, 0}, true, {}, {}, true},       // parallel to x, outside the square
        {{6e7, 0}, {-1, 0}, true, {5e7, 0}, {-5e7, 0}, false},
        {{6e7, 0}, {1, 0}, false, {}, {}, true},      // a ray pointing away
        {{0, 0}, {0, 0}, true, {}, {}, true},          // no direction
    };
    for (const Case &c : cases) {
        line->locationAttribute().setValue(QVariantList{c.anchor.x(), c.anchor.y(), 0.0});
        line->directionAttribute().setValue(QVariantList{c.direction.x(), c.direction.y(), 0.0});
        line->infiniteAttribute().setValue(c.infinite);
        const QPainterPath path = Vorn::constructionLinePath(*line);
        EXPECT_EQ(path.isEmpty(), c.empty) << c.anchor.x() << "," << c.anchor.y();
        if (!c.empty) {
            EXPECT_TRUE(primitivePointNear(path.elementAt(0), c.start, 1e-3)) << c.anchor.x();
            EXPECT_TRUE(primitivePointNear(path.elementAt(1), c.end, 1e-3)) << c.anchor.x();
        }
    }
}

TEST(PrimitiveViewProviderTest, DegenerateSizesAndPlacement)
{
    Scene scene;
    auto *circle = scene.make<Vorn::CircleObject>([](Vorn::CircleObject &c) {
        c.radiusAttribute().set(1e-7);
        c.locationAttribute().set(40, 50, 0);
    });
    EXPECT_TRUE(scene.primary(circle)->path.isEmpty());
    EXPECT_TRUE(scene.primary(circle)->hasSnapCenter); // a circle of radius 0 still snaps at its centre
    EXPECT_EQ(scene.primary(circle)->snapCenter, QPointF(40, 50));

    auto *sphere = scene.make<Vorn::SphereObject>([](Vorn::SphereObject &s) { s.radiusAttribute().set(30); });
    EXPECT_EQ(scene.primary(sphere)->path.boundingRect(), QRectF(-30, -30, 60, 60));

    auto *ellipse = scene.make<Vorn::EllipseObject>([](Vorn::EllipseObject &e) {
        e.semiMajorAttribute().set(20);
        e.semiMinorAttribute().set(1e-7);
    });
    EXPECT_TRUE(scene.primary(ellipse)->path.isEmpty());
    auto *point = scene.make<Vorn::PointObject>([](Vorn::PointObject &p) { p.markerSizeAttribute().set(2e-6); });
    EXPECT_TRUE(scene.primary(point)->path.isEmpty());

    // Corners in either order give the same rectangle; placement scales, then
    // rotates, then moves.
    auto *rect = scene.make<Vorn::RectangleObject>([](Vorn::RectangleObject &r) {
        r.corner1Attribute().set(10, 20, 0);
        r.corner2Attribute().set(0, 0, 0);
        r.scaleAttribute().set(2, 3, 1);
        r.rotationAttribute().set(0, 0, kPi / 2);
        r.locationAttribute().set(100, 100, 0);
    });
    const QRectF b = scene.primary(rect)->path.boundingRect();
    // Local (10, 20) -> scaled (20, 60) -> rotated (-60, 20) -> (40, 120).
    EXPECT_TRUE(primitivePointNear(b.topLeft(), QPointF(40, 100), 1e-6));
    EXPECT_TRUE(primitivePointNear(b.bottomRight(), QPointF(100, 120), 1e-6));

    auto *line = scene.make<Vorn::LineObject>([](Vorn::LineObject &l) {
        l.startPointAttribute().set(0, 0, 0);
        l.endPointAttribute().set(30, 40, 0);
        l.strokeFill().strokeWidth.set(5);
    });
    EXPECT_EQ(scene.primary(line)->path.length(), 50.0);
    EXPECT_EQ(scene.primary(line)->fillMode, 0);
    EXPECT_TRUE(scene.primary(line)->strokeEnabled);
}

} // namespace
