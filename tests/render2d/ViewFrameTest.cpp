// ViewFrame invariants: a 2D camera and the straight-down 3D camera built
// from it describe the same view and convert back; degenerate inputs (zero
// zoom, zero height, zero distance) stay finite; the 3D restore is always a
// plan view.

#include "RenderTestSupport.h"

#include "render2d/Camera2D.h"
#include "render2d/ViewFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

Vorn::Camera2D viewFrameCamera(double zoom, double rotation, QPointF centre, double w, double h)
{
    return RenderTest::camera(centre, zoom, rotation, w, h);
}

TEST(ViewFrame, FromCamera2DAndBack)
{
    const Vorn::ViewFrame f = Vorn::ViewFrame::fromCamera2D(
        viewFrameCamera(0.5, std::numbers::pi / 2, QPointF(1000, 2000), 1000, 800));
    EXPECT_EQ(f.kind, 0);
    EXPECT_EQ(f.viewWidth, 1000.0);
    EXPECT_EQ(f.viewHeight, 800.0);
    EXPECT_NEAR(f.yaw, -90.0, 1e-12);
    EXPECT_EQ(f.pitch, -90.0);
    EXPECT_NEAR(f.distance, 800.0 / 0.4142135623730951, 1e-9);
    EXPECT_NEAR(f.distance, 1931.37, 0.01);
    EXPECT_EQ(f.target[0], 1000.0);
    EXPECT_EQ(f.target[1], 2000.0);
    EXPECT_EQ(f.target[2], 0.0);
    EXPECT_TRUE(f.orthographic);

    const Vorn::ViewFrame::Camera2DParameters back = f.canvasParameters();
    EXPECT_NEAR(back.zoom, 0.5, 1e-12);
    EXPECT_NEAR(back.rotation, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(back.centre, QPointF(1000, 2000));
}

TEST(ViewFrame, RoundTripsOverZoomsAndSizes)
{
    const struct { double zoom, h; } cases[] = {{1e-6, 600}, {0.01, 1}, {3.0, 1080}, {1e9, 2000}};
    for (const auto &c : cases) {
        const Vorn::ViewFrame f = Vorn::ViewFrame::fromCamera2D(viewFrameCamera(c.zoom, -0.3, QPointF(-5, 7), 900, c.h));
        EXPECT_NEAR(f.canvasParameters().zoom / c.zoom, 1.0, 1e-12) << c.zoom;
        EXPECT_NEAR(f.canvasParameters().rotation, -0.3, 1e-12);
    }
}

TEST(ViewFrame, DegenerateInputsStayFinite)
{
    const Vorn::ViewFrame zeroZoom = Vorn::ViewFrame::fromCamera2D(viewFrameCamera(0.0, 0.0, QPointF(), 640, 480));
    EXPECT_TRUE(std::isfinite(zeroZoom.distance));
    EXPECT_DOUBLE_EQ(zeroZoom.distance, 480.0 / 8.284271247461901e-13);

    // A view height of 0 converts as if it were 1.
    const Vorn::ViewFrame flat = Vorn::ViewFrame::fromCamera2D(viewFrameCamera(2.0, 0.0, QPointF(), 640, 0));
    EXPECT_DOUBLE_EQ(flat.distance, 1.0 / (2.0 * Vorn::ViewFrame::kVisibleHeightPerDistance));
    EXPECT_NEAR(flat.canvasParameters().zoom, 2.0, 1e-12);

    Vorn::ViewFrame f;
    const double target[3] = {1, 2, 3};
    f.setCamera3D(10.0, -30.0, 0.0, target, false);
    EXPECT_EQ(f.distance, 1e-6);
    EXPECT_EQ(f.kind, 0);
    EXPECT_EQ(f.viewHeight, 0.0);
}

TEST(ViewFrame, Camera3DParametersAreAlwaysAPlanView)
{
    Vorn::ViewFrame f;
    f.viewHeight = 500;
    const double target[3] = {4, 5, 6};
    f.setCamera3D(33.0, -30.0, 1234.0, target, false);
    const Vorn::ViewFrame::Camera3DParameters p = f.topViewCamera();
    EXPECT_EQ(p.yaw, 33.0);
    EXPECT_EQ(p.pitch, -90.0);
    EXPECT_EQ(p.distance, 1234.0);
    EXPECT_EQ(p.target[2], 6.0);
    EXPECT_TRUE(p.orthographic);
}

} // namespace
