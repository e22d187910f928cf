// Tessellating a renderable: the fill mode picks the solid mesh, the stencil
// fans or no fill; a centre closes only the fill (a pie) while the stroke
// follows the open outline; counts, cover quad and dirty flags are kept in
// step with the meshes, an unchanged renderable tessellates identically, and
// dash styles do not change the (always solid) stroke mesh.

#include "TessellationTestSupport.h"

#include "render2d/Renderable2D.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <numbers>

namespace TessellationTestSupport {
namespace {

QPainterPath quarterArc(double radius)
{
    // Quarter circle about the origin from (radius, 0) to (0, -radius), open.
    QPainterPath p;
    p.moveTo(radius, 0);
    p.arcTo(QRectF(-radius, -radius, 2 * radius, 2 * radius), 0, 90);
    return p;
}

void expectCoverQuad(const Vorn::Renderable2D &r, float x, float y, float w, float h)
{
    const float expected[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.coverQuad[i][0], expected[i][0]) << "corner " << i;
        EXPECT_EQ(r.coverQuad[i][1], expected[i][1]) << "corner " << i;
    }
}

TEST(TessellationRenderable, CentreClosesTheFillIntoAPieButNotTheStroke)
{
    Vorn::Renderable2D r(Vorn::UniqueId::create());
    r.setPath(quarterArc(100));
    r.setCenter(QPointF(0, 0));
    r.fillMode = 1;
    r.strokeEnabled = true;
    ASSERT_TRUE(r.tessellate());

    const std::vector<Triangle> fill = fillTriangles(r.solidFill.vertices, r.solidFill.indices);
    EXPECT_NEAR(totalArea(fill), std::numbers::pi * 100 * 100 / 4, 100.0);
    EXPECT_EQ(coverCount(fill, QPointF(20, -20)), 1);
    EXPECT_EQ(coverCount(fill, QPointF(-20, 20)), 0);
    EXPECT_TRUE(r.stencilFill.vertices.isEmpty());

    // The stroke never reaches the centre: no stroke vertex lies near it.
    ASSERT_FALSE(r.strokeMesh.vertices.isEmpty());
    for (const Vorn::StrokeVertex &v : r.strokeMesh.vertices) {
        EXPECT_GT(std::hypot(v.segA[0], v.segA[1]), 99.0);
        EXPECT_GT(std::hypot(v.segB[0], v.segB[1]), 98.0);
    }
    EXPECT_EQ(r.strokeIndexCount, r.strokeMesh.indices.size());
}

TEST(TessellationRenderable, TexturedFillBuildsStencilFansAndCoverQuad)
{
    Vorn::Renderable2D r(Vorn::UniqueId::create());
    QPainterPath p;
    p.addRect(10, 20, 30, 40);
    r.setPath(p);
    r.fillMode = 3;
    r.tessellate();
    EXPECT_EQ(r.stencilIndexCount, 6);
    EXPECT_EQ(r.stencilFill.bounds, QRectF(10, 20, 30, 40));
    expectCoverQuad(r, 10, 20, 30, 40);
    EXPECT_TRUE(r.solidFill.vertices.isEmpty());
    EXPECT_TRUE(r.strokeMesh.vertices.isEmpty());
    EXPECT_EQ(r.strokeIndexCount, 0);

    // Switching to a solid fill empties the stencil mesh and zeroes its quad.
    r.fillMode = 1;
    r.geometryDirty = true;
    r.tessellate();
    EXPECT_TRUE(r.stencilFill.indices.isEmpty());
    EXPECT_EQ(r.stencilFill.bounds, QRectF(0, 0, 0, 0));
    EXPECT_EQ(r.stencilIndexCount, 0);
    expectCoverQuad(r, 0, 0, 0, 0);
    EXPECT_NEAR(totalArea(fillTriangles(r.solidFill.vertices, r.solidFill.indices)), 1200.0, 1e-3);
}

TEST(TessellationRenderable, OtherFillModesBuildNoFill)
{
    for (qint32 mode : {0, 2, 4, -1}) {
        Vorn::Renderable2D r(Vorn::UniqueId::create());
        QPainterPath p;
        p.addRect(0, 0, 10, 10);
        r.setPath(p);
        r.fillMode = mode;
        r.strokeEnabled = true;
        r.tessellate();
        EXPECT_TRUE(r.solidFill.vertices.isEmpty()) << mode;
        EXPECT_TRUE(r.stencilFill.vertices.isEmpty()) << mode;
        EXPECT_EQ(r.stencilIndexCount, 0) << mode;
        EXPECT_EQ(r.strokeIndexCount, 4 * 6 + 4 * 18) << mode;
    }
}

TEST(TessellationRenderable, ClearsGeometryDirtyRaisesGpuDirtyAndRepeatsIdentically)
{
    Vorn::Renderable2D r(Vorn::UniqueId::create());
    QPainterPath p;
    p.addEllipse(QPointF(5, 5), 50, 30);
    p.addRect(-100, -100, 20, 20);
    r.setPath(p);
    r.fillMode = 1;
    r.strokeEnabled = true;
    r.gpuDirty = false;
    ASSERT_TRUE(r.geometryDirty);
    r.tessellate();
    EXPECT_FALSE(r.geometryDirty);
    EXPECT_TRUE(r.gpuDirty);

    const Vorn::FillGeometry fill = r.solidFill;
    const Vorn::StrokeGeometry stroke = r.strokeMesh;
    r.tessellate();
    EXPECT_EQ(r.solidFill.vertices, fill.vertices);
    EXPECT_EQ(r.solidFill.indices, fill.indices);
    EXPECT_EQ(r.strokeMesh.vertices, stroke.vertices);
    EXPECT_EQ(r.strokeMesh.indices, stroke.indices);
}

TEST(TessellationRenderable, DashedStrokesShareTheSolidMesh)
{
    // Dash patterns are not drawn by the GPU path: every dash style strokes solid.
    QPainterPath p;
    p.addEllipse(QPointF(0, 0), 300, 200);
    Vorn::Renderable2D solid(Vorn::UniqueId::create());
    solid.setPath(p);
    solid.strokeEnabled = true;
    solid.tessellate();
    for (qint32 dash : {1, 2, 3, 4}) {
        Vorn::Renderable2D dashed(Vorn::UniqueId::create());
        dashed.setPath(p);
        dashed.strokeEnabled = true;
        dashed.strokeDash = dash;
        dashed.tessellate();
        EXPECT_EQ(dashed.strokeMesh.vertices, solid.strokeMesh.vertices) << dash;
        EXPECT_EQ(dashed.strokeMesh.indices, solid.strokeMesh.indices) << dash;
    }
}

TEST(TessellationRenderable, LargeOutlineFillsAtWorldCoordinates)
{
    Vorn::Renderable2D r(Vorn::UniqueId::create());
    QPainterPath p;
    p.addRect(100000, 50000, 20000, 10000); // wider than 8192 units
    r.setPath(p);
    r.fillMode = 1;
    r.tessellate();
    const std::vector<Triangle> tris = fillTriangles(r.solidFill.vertices, r.solidFill.indices);
    EXPECT_NEAR(totalArea(tris), 20000.0 * 10000.0, 1.0);
    EXPECT_EQ(coverCount(tris, QPointF(110000, 55000)), 1);
    EXPECT_EQ(coverCount(tris, QPointF(99000, 55000)), 0);
}

TEST(TessellationRenderable, EmptyOutlineGivesEmptyMeshes)
{
    Vorn::Renderable2D r(Vorn::UniqueId::create());
    r.fillMode = 3;
    r.strokeEnabled = true;
    r.tessellate();
    EXPECT_TRUE(r.stencilFill.vertices.isEmpty());
    EXPECT_TRUE(r.strokeMesh.vertices.isEmpty());
    EXPECT_EQ(r.stencilIndexCount, 0);
    EXPECT_EQ(r.strokeIndexCount, 0);
    expectCoverQuad(r, 0, 0, 0, 0);
    EXPECT_FALSE(r.geometryDirty);
}

} // namespace
} // namespace TessellationTestSupport
