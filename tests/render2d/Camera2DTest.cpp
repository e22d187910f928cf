// Camera2D invariants: world and screen conversions are exact inverses (also
// rotated), zoom and centre stay inside their limits, zooming keeps the point
// under the cursor, fitting follows the margin rule, and the projection
// matrix lands world points on the pixels worldToScreen gives.

#include "RenderTestSupport.h"

#include "render2d/Camera2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

Vorn::Camera2D cameraOf(QPointF centre, double zoom, double rotation, double w = 800.0, double h = 600.0)
{
    return RenderTest::camera(centre, zoom, rotation, w, h);
}

void expectNear(QPointF actual, QPointF expected, double tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(Camera2D, SetZoomClampsAndIgnoresNaN)
{
    const struct { double in, out; } cases[] = {{0.0, 1e-6}, {-3.0, 1e-6}, {1e12, 1e9}, {2.5, 2.5}};
    for (const auto &c : cases) {
        Vorn::Camera2D cam;
        cam.setZoom(c.in);
        EXPECT_EQ(cam.zoom, c.out) << c.in;
    }
    Vorn::Camera2D cam;
    cam.setZoom(4.0);
    cam.setZoom(std::nan(""));
    EXPECT_EQ(cam.zoom, 4.0);
}

TEST(Camera2D, CentreMapsToViewportMiddleWithoutRotation)
{
    const Vorn::Camera2D cam = cameraOf(QPointF(123.0, -45.0), 3.0, 0.0);
    EXPECT_EQ(cam.worldToScreen(cam.center), QPointF(400.0, 300.0));
    EXPECT_EQ(cam.worldToScreen(QPointF(124.0, -45.0)), QPointF(403.0, 300.0));
}

TEST(Camera2D, ConversionsRoundTrip)
{
    const double rotations[] = {0.0, 0.3, -std::numbers::pi / 2, 2.0};
    const QPointF points[] = {{0, 0}, {1e5, -3e4}, {-7.25, 19.5}, {12345.678, 0.001}};
    for (double rot : rotations) {
        const Vorn::Camera2D cam = cameraOf(QPointF(500.0, -200.0), 0.37, rot);
        for (const QPointF &p : points) {
            expectNear(cam.screenToWorld(cam.worldToScreen(p)), p, 1e-7 * (1.0 + std::abs(p.x()) + std::abs(p.y())));
            expectNear(cam.worldToScreen(cam.screenToWorld(p)), p, 1e-7 * (1.0 + std::abs(p.x()) + std::abs(p.y())));
        }
    }
}

TEST(Camera2D, RotateVector)
{
    EXPECT_EQ(Vorn::Camera2D::rotateVector(QPointF(3, 4), 0.0), QPointF(3, 4));
    expectNear(Vorn::Camera2D::rotateVector(QPointF(1, 0), std::numbers::pi / 2), QPointF(0, 1), 1e-12);
}

TEST(Camera2D, ZoomAtIgnoresNonPositiveFactors)
{
    for (double factor : {0.0, -2.0, std::nan("")}) {
        Vorn::Camera2D cam = cameraOf(QPointF(10, 20), 2.0, 0.4);
        cam.zoomAt(QPointF(100, 50), factor);
        EXPECT_EQ(cam.zoom, 2.0);
        EXPECT_EQ(cam.center, QPointF(10, 20));
    }
}

TEST(Camera2D, ZoomAtKeepsPointUnderCursorUntilClamp)
{
    Vorn::Camera2D cam = cameraOf(QPointF(10, 20), 1.0, 0.25);
    const QPointF cursor(620.0, 140.0);
    const QPointF world = cam.screenToWorld(cursor);
    for (int i = 0; i < 12; ++i) {
        cam.zoomAt(cursor, 10.0);
        if (cam.zoom < 1e9)
            expectNear(cam.screenToWorld(cursor), world, 1e-6);
    }
    EXPECT_EQ(cam.zoom, 1e9);
}

TEST(Camera2D, PanMovesContentWithTheMouseAndStopsAtLimit)
{
    Vorn::Camera2D cam = cameraOf(QPointF(0, 0), 2.0, 0.0);
    const QPointF before = cam.worldToScreen(QPointF(5, 5));
    cam.panByScreenDelta(QPointF(20, -10));
    expectNear(cam.worldToScreen(QPointF(5, 5)), before + QPointF(20, -10), 1e-9);

    Vorn::Camera2D rotated = cameraOf(QPointF(0, 0), 2.0, 1.1);
    const QPointF rb = rotated.worldToScreen(QPointF(5, 5));
    rotated.panByScreenDelta(QPointF(20, -10));
    expectNear(rotated.worldToScreen(QPointF(5, 5)), rb + QPointF(20, -10), 1e-9);

    Vorn::Camera2D far = cameraOf(QPointF(0, 0), 1e-6, 0.0);
    far.panByScreenDelta(QPointF(-1e6, 1e6));
    EXPECT_EQ(far.center, QPointF(1e8, -1e8));
}

TEST(Camera2D, FitRect)
{
    const struct {
        QRectF rect;
        double margin;
        double zoom;
        QPointF centre;
    } cases[] = {
        {QRectF(0, 0, 400, 100), 0.1, 800 * 0.8 / 400, QPointF(200, 50)},     // width limits
        {QRectF(0, 0, 100, 300), 0.1, 600 * 0.8 / 300, QPointF(50, 150)},     // height limits
        {QRectF(0, 0, 800, 10), 0.6, 800 * 0.1 / 800, QPointF(400, 5)},       // margin capped at 0.45
        {QRectF(0, 0, 800, 10), -1.0, 1.0, QPointF(400, 5)},                  // fills exactly
        {QRectF(-50, 7, 100, 0), 0.0, 8.0, QPointF(0, 7)},                    // zero height: width alone
        {QRectF(10, 0, 0, 60), 0.0, 10.0, QPointF(10, 30)},                   // zero width: height alone
        {QRectF(100, 100, -200, -100), 0.0, 4.0, QPointF(0, 50)},             // normalised first
        {QRectF(5e8, 0, 10, 10), 0.0, 60.0, QPointF(1e8, 5)},                 // centre clamped
    };
    for (const auto &c : cases) {
        Vorn::Camera2D cam = cameraOf(QPointF(1, 1), 1.0, 0.5);
        cam.fitRect(c.rect, c.margin);
        EXPECT_NEAR(cam.zoom, c.zoom, 1e-12) << c.rect.width() << "x" << c.rect.height();
        expectNear(cam.center, c.centre, 1e-9);
        EXPECT_EQ(cam.rotation, 0.5);
    }
}

TEST(Camera2D, FitRectIgnoresPointsAndEmptyViewports)
{
    Vorn::Camera2D cam = cameraOf(QPointF(1, 1), 3.0, 0.0);
    cam.fitRect(QRectF(50, 50, 0, 0), 0.1);
    cam.fitRect(QRectF(0, 0, std::nan(""), -5), 0.1);
    EXPECT_EQ(cam.zoom, 3.0);
    EXPECT_EQ(cam.center, QPointF(1, 1));

    Vorn::Camera2D empty = cameraOf(QPointF(1, 1), 3.0, 0.0, 0.0, 600.0);
    empty.fitRect(QRectF(0, 0, 10, 10), 0.1);
    EXPECT_EQ(empty.zoom, 3.0);
}

TEST(Camera2D, VisibleWorldRect)
{
    const Vorn::Camera2D plain = cameraOf(QPointF(100, 50), 2.0, 0.0);
    EXPECT_EQ(plain.visibleWorldRect(), QRectF(-100, -100, 400, 300));

    const Vorn::Camera2D turned = cameraOf(QPointF(100, 50), 2.0, std::numbers::pi / 2);
    const QRectF r = turned.visibleWorldRect();
    EXPECT_NEAR(r.width(), 600.0 / 2.0, 1e-9);
    EXPECT_NEAR(r.height(), 800.0 / 2.0, 1e-9);
    expectNear(r.center(), QPointF(100, 50), 1e-9);
}

TEST(Camera2D, ProjectionMatrixMatchesWorldToScreen)
{
    for (double rot : {0.0, 0.7}) {
        const Vorn::Camera2D cam = cameraOf(QPointF(30, -12), 1.5, rot);
        for (const QPointF &p : {QPointF(30, -12), QPointF(100, 40), QPointF(-60, 3)}) {
            const QPointF clip = cam.projectionMatrix().map(p);
            const QPointF pixel((clip.x() + 1.0) * 0.5 * 800.0, (1.0 - clip.y()) * 0.5 * 600.0);
            expectNear(pixel, cam.worldToScreen(p), 1e-3);
        }
    }
    const Vorn::Camera2D zero = cameraOf(QPointF(0, 0), 1.0, 0.0, 0.0, 0.0);
    const QMatrix4x4 m = zero.projectionMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(m.constData()[i]));
    EXPECT_EQ(m.map(QPointF(0.0, 0.0)), QPointF(0.0, 0.0));
}

} // namespace
