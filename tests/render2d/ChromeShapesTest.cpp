// Chrome and background shapes: a filled shape takes one uniform slot and
// draws stencil then cover (two calls); a stroke takes one slot and one call;
// a filled and stroked shape takes two slots, fill before stroke; a shape
// without geometry draws nothing; a new frame first drops the old buffers.
// On OpenGL: fills follow the even-odd rule whatever the ring directions and
// leave the stencil clear; the fill opacity applies to the fill only; dashes
// are drawn solid.

#include "GpuTestSupport.h"

#include "render2d/ChromeShape.h"
#include "render2d/FramePassState.h"
#include "render2d/Scene2DRenderer.h"

#include <QMatrix4x4>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

QPainterPath chromeShapesTestRect(double x, double y, double w, double h, bool clockwise = true)
{
    QPainterPath path;
    path.moveTo(x, y);
    if (clockwise) {
        path.lineTo(x + w, y);
        path.lineTo(x + w, y + h);
        path.lineTo(x, y + h);
    } else {
        path.lineTo(x, y + h);
        path.lineTo(x + w, y + h);
        path.lineTo(x + w, y);
    }
    path.closeSubpath();
    return path;
}

Vorn::ChromeShape chromeShapesTestShape(const QPainterPath &path, const QColor &colour, double width, bool filled,
                                        double fillOpacity = 1.0, int dash = 0)
{
    Vorn::ChromeShape shape;
    shape.path = path;
    shape.colour = colour;
    shape.width = width;
    shape.filled = filled;
    shape.fillOpacity = fillOpacity;
    shape.dash = dash;
    return shape;
}

class ChromeShapesTest : public ::testing::Test
{
protected:
    // start: binds the renderer; a GL target must already exist.
    bool start(bool gl)
    {
        if (!gl && !target.makeNull())
            return false;
        renderer.initResources(target.rhi.get(), target.renderPass, 1);
        EXPECT_TRUE(renderer.pipelines.ready);
        return renderer.pipelines.ready;
    }
    void TearDown() override { renderer.releaseResources(); }

    // frame: one frame with the shapes as chrome (bucket 6): tessellate,
    // size the uniform buffer, upload and draw.
    void frame(const QList<Vorn::ChromeShape> &shapes)
    {
        renderer.releaseChromeBuffers();
        renderer.frameStats = {};
        int fills = 0, strokes = 0;
        const QList<Vorn::ChromeMesh> meshes = Vorn::buildChromeMeshes(shapes, &fills, &strokes);
        fillMeshes = fills;
        strokeMeshes = strokes;
        ASSERT_TRUE(renderer.pipelines.ensureUniformCapacity(fills + strokes + 3));
        Vorn::ChromeUploadContext context;
        context.batch = target.rhi->nextResourceUpdateBatch();
        QMatrix4x4 camera;
        camera.ortho(0, GpuTest::Target::kSize, GpuTest::Target::kSize, 0, -1, 1);
        context.cameraMatrix = target.rhi->clipSpaceCorrMatrix() * camera;
        context.targetSize = QSize(GpuTest::Target::kSize, GpuTest::Target::kSize);
        renderer.uploadChrome(meshes, renderer.chromeDraws, context);
        slotsUsed = context.nextSlot;
        ASSERT_TRUE(target.frame(context.batch, [&](QRhiCommandBuffer *cb) {
            Vorn::FramePassState pass(cb, renderer.pipelines, context.targetSize);
            renderer.drawChrome(renderer.chromeDraws, Vorn::DrawBucket::OverlayChrome, pass);
        }));
    }

    const Vorn::DrawBucketStats &bucket() const
    {
        return renderer.frameStats.buckets[int(Vorn::DrawBucket::OverlayChrome)];
    }

    GpuTest::Target target;
    Vorn::Scene2DRenderer renderer;
    int fillMeshes = 0;
    int strokeMeshes = 0;
    int slotsUsed = 0;
};

TEST_F(ChromeShapesTest, SlotsAndDrawCallsPerKindOfShape)
{
    ASSERT_TRUE(start(false));
    const QPainterPath square = chromeShapesTestRect(0, 0, 10, 10);
    const int fanTriangles = int(Vorn::buildStencilFill(square).indices.size() / 3);
    const int strokeTriangles = int(Vorn::buildStrokeGeometry(square).indices.size() / 3);
    const struct
    {
        const char *name;
        Vorn::ChromeShape shape;
        int slotCount;
        int drawCalls;
        int triangles;
    } cases[] = {
        {"fill only", chromeShapesTestShape(square, Qt::red, 0.0, true), 1, 2, fanTriangles + 2},
        {"stroke only", chromeShapesTestShape(square, Qt::red, 2.0, false), 1, 1, strokeTriangles},
        {"fill and stroke", chromeShapesTestShape(square, Qt::red, 2.0, true), 2, 3,
         fanTriangles + 2 + strokeTriangles},
        {"empty path", chromeShapesTestShape(QPainterPath(), Qt::red, 2.0, true), 0, 0, 0},
        {"neither", chromeShapesTestShape(square, Qt::red, 0.0, false), 0, 0, 0},
    };
    for (const auto &c : cases) {
        frame({c.shape});
        EXPECT_EQ(slotsUsed, c.slotCount) << c.name;
        EXPECT_EQ(fillMeshes + strokeMeshes, c.slotCount) << c.name;
        EXPECT_EQ(renderer.frameStats.drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(bucket().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(bucket().triangles, c.triangles) << c.name;
        ASSERT_EQ(renderer.chromeDraws.size(), 1) << c.name;
    }

    // Fill and stroke: the fill's slot comes first.
    frame({chromeShapesTestShape(square, Qt::red, 2.0, true)});
    const Vorn::ChromeDraw &draw = renderer.chromeDraws.first();
    EXPECT_EQ(draw.fillSlot, 0);
    EXPECT_EQ(draw.strokeSlot, 1);
    EXPECT_EQ(draw.coverBuffer->size(), 32u);
    EXPECT_FLOAT_EQ(draw.coverQuad[3][0], 10.0f);
    EXPECT_FLOAT_EQ(draw.coverQuad[3][1], 10.0f);

    renderer.releaseChromeBuffers();
    EXPECT_TRUE(renderer.chromeDraws.isEmpty());
}

TEST_F(ChromeShapesTest, EvenOddFillWithHoleLeavesStencilClear)
{
    if (!target.makeGl())
        GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    ASSERT_TRUE(start(true));
    for (const bool innerClockwise : {true, false}) {
        QPainterPath frameWithHole = chromeShapesTestRect(0, 0, 32, 64);
        frameWithHole.addPath(chromeShapesTestRect(8, 16, 16, 32, innerClockwise));
        // A second shape over the whole left half: drawn everywhere only if
        // the first one left the stencil at 0.
        frame({chromeShapesTestShape(frameWithHole, Qt::red, 0.0, true),
               chromeShapesTestShape(chromeShapesTestRect(32, 0, 32, 64), Qt::blue, 0.0, true),
               chromeShapesTestShape(chromeShapesTestRect(0, 0, 32, 8), Qt::green, 0.0, true)});
        const QImage img = target.image();
        EXPECT_EQ(img.pixelColor(4, 32), QColor(Qt::red)) << innerClockwise;
        EXPECT_EQ(img.pixelColor(16, 32), QColor(Qt::white)) << innerClockwise; // the hole
        EXPECT_EQ(img.pixelColor(48, 32), QColor(Qt::blue)) << innerClockwise;
        EXPECT_EQ(img.pixelColor(16, 4), QColor(Qt::green)) << innerClockwise;
    }
}

TEST_F(ChromeShapesTest, FillOpacityAppliesToTheFillOnlyAndDashesDrawSolid)
{
    if (!target.makeGl())
        GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    ASSERT_TRUE(start(true));
    frame({chromeShapesTestShape(chromeShapesTestRect(8, 8, 48, 48), Qt::black, 4.0, true, 0.25, 1)});
    const QImage img = target.image();
    // A quarter of black over white.
    const QColor inside = img.pixelColor(32, 32);
    EXPECT_NEAR(inside.red(), 191, 2);
    EXPECT_NEAR(inside.blue(), 191, 2);
    // The stroke keeps full alpha, 4 device pixels wide along the edge y = 8,
    // with no gaps for the dash value.
    for (int x = 12; x < 52; ++x) {
        for (int y = 6; y < 10; ++y)
            ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
    }
    EXPECT_EQ(img.pixelColor(32, 5), QColor(Qt::white));
    EXPECT_NEAR(img.pixelColor(32, 10).red(), 191, 2);
}

TEST_F(ChromeShapesTest, SegmentWithoutScreenLengthDrawsNothing)
{
    if (!target.makeGl())
        GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    ASSERT_TRUE(start(true));
    // Both ends at one point: the quad is pushed up and down around it by the
    // screen x axis' normal and has no area.
    Vorn::ChromeShape shape = chromeShapesTestShape(QPainterPath(), Qt::black, 10.0, false);
    Vorn::ChromeMesh mesh;
    mesh.shape = &shape;
    for (const auto &[endSel, side] : {std::pair{0.0f, -1.0f}, {0.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}})
        mesh.stroke.vertices.append({{32.0f, 32.0f}, {32.0f, 32.0f}, endSel, side, 0.0f});
    mesh.stroke.indices = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(renderer.pipelines.ensureUniformCapacity(4));
    Vorn::ChromeUploadContext context;
    context.batch = target.rhi->nextResourceUpdateBatch();
    QMatrix4x4 camera;
    camera.ortho(0, GpuTest::Target::kSize, GpuTest::Target::kSize, 0, -1, 1);
    context.cameraMatrix = camera;
    context.targetSize = QSize(GpuTest::Target::kSize, GpuTest::Target::kSize);
    renderer.uploadChrome({mesh}, renderer.chromeDraws, context);
    ASSERT_TRUE(target.frame(context.batch, [&](QRhiCommandBuffer *cb) {
        Vorn::FramePassState pass(cb, renderer.pipelines, context.targetSize);
        renderer.drawChrome(renderer.chromeDraws, Vorn::DrawBucket::OverlayChrome, pass);
    }));
    EXPECT_EQ(renderer.frameStats.drawCalls, 1);
    const QImage img = target.image();
    for (int y = 24; y < 40; ++y) {
        for (int x = 24; x < 40; ++x)
            ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
}

} // namespace
