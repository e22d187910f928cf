// Frame recording: nothing is recorded without a QRhi, ready pipelines or a
// command buffer; an empty frame still takes the base uniform slot; live
// renderables under one logical pixel are culled unless culling is off;
// a frame counts the records of the tiles it drew; equal z draws in creation
// order; zoom callbacks wait for the zoom to
// settle. Frames that repeat the last one's view over unchanged records
// reuse its draw list, and every kind of change still shows on the next
// frame. A preview lift and a re-bake of the lifted record's tile run in
// one frame. On OpenGL a whole frame shows baked fills, a stencil-clipped
// image, the selection outline and the chrome on top.

#include "GpuTestSupport.h"
#include "RenderTestSupport.h"

#include "render2d/Camera2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QPainterPath>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

class FrameRecordingTest : public ::testing::Test
{
protected:
    // start: binds the renderer; a GL target must already exist.
    bool start(bool gl)
    {
        if (!gl && !target.makeNull())
            return false;
        renderer.initResources(target.rhi.get(), target.renderPass, 1);
        // Fixed switches: the environment of the test run must not leak in.
        renderer.switchesRead = true;
        return true;
    }
    void TearDown() override { renderer.releaseResources(); }

    bool frame(double zoom = 1.0, const QList<Vorn::ChromeShape> &chrome = {})
    {
        const double size = GpuTest::Target::kSize;
        const Vorn::Camera2D camera = RenderTest::camera(QPointF(size / 2 / zoom, size / 2 / zoom), zoom, 0.0, size,
                                                         size);
        QRhiCommandBuffer *cb = nullptr;
        if (target.rhi->beginOffscreenFrame(&cb) != QRhi::FrameOpSuccess)
            return false;
        renderer.render(cb, target.rt, camera, Qt::white, QSize(int(size), int(size)), 1.0, chrome, {});
        return target.rhi->endOffscreenFrame() == QRhi::FrameOpSuccess;
    }

    // image: a textured record (drawn one by one) of one colour.
    Vorn::Renderable2D *image(const QRectF &rect, const QColor &colour, double z = 0.0)
    {
        Vorn::Renderable2D *rec = RenderTest::makeRecord(renderer, rect, z, 3);
        QImage img(8, 8, QImage::Format_RGBA8888);
        img.fill(colour);
        rec->setImage(img);
        return rec;
    }

    GpuTest::Target target;
    Vorn::Scene2DRenderer renderer;
};

TEST_F(FrameRecordingTest, NothingIsRecordedWithoutTheGpuState)
{
    ASSERT_TRUE(start(false));
    renderer.frameStats.drawCalls = 42;
    QRhiCommandBuffer *cb = nullptr;
    ASSERT_EQ(target.rhi->beginOffscreenFrame(&cb), QRhi::FrameOpSuccess);
    const Vorn::Camera2D camera = RenderTest::camera(QPointF(0, 0), 1.0, 0.0, 64, 64);
    renderer.render(nullptr, target.rt, camera, Qt::white, QSize(64, 64), 1.0, {}, {});
    renderer.render(cb, nullptr, camera, Qt::white, QSize(64, 64), 1.0, {}, {});
    ASSERT_EQ(target.rhi->endOffscreenFrame(), QRhi::FrameOpSuccess);
    EXPECT_EQ(renderer.frameStats.drawCalls, 42);

    Vorn::Scene2DRenderer unbound;
    unbound.frameStats.drawCalls = 7;
    ASSERT_EQ(target.rhi->beginOffscreenFrame(&cb), QRhi::FrameOpSuccess);
    unbound.render(cb, target.rt, camera, Qt::white, QSize(64, 64), 1.0, {}, {});
    ASSERT_EQ(target.rhi->endOffscreenFrame(), QRhi::FrameOpSuccess);
    EXPECT_EQ(unbound.frameStats.drawCalls, 7);
}

TEST_F(FrameRecordingTest, EmptyFrameUsesTheBaseSlot)
{
    ASSERT_TRUE(start(false));
    ASSERT_TRUE(frame());
    EXPECT_EQ(renderer.frameStats.uniformBlocks, 1);
    EXPECT_EQ(renderer.frameStats.gpuNs, -1);
    EXPECT_EQ(renderer.frameStats.drawCalls, 0);
    EXPECT_EQ(renderer.frameStats.renderables, 0);
}

TEST_F(FrameRecordingTest, SubPixelLiveRenderablesAreCulledUnlessCullingIsOff)
{
    ASSERT_TRUE(start(false));
    image(QRectF(10, 10, 0.9, 0.5), Qt::red);
    image(QRectF(20, 20, 4, 4), Qt::red);
    ASSERT_TRUE(frame());
    EXPECT_EQ(renderer.frameStats.drawn, 1);
    EXPECT_EQ(renderer.frameStats.culled, 1);

    renderer.noCull = true;
    ASSERT_TRUE(frame());
    EXPECT_EQ(renderer.frameStats.drawn, 2);
    EXPECT_EQ(renderer.frameStats.culled, 0);
}

TEST_F(FrameRecordingTest, RecordsInViewAreThoseOfTheDrawnTiles)
{
    ASSERT_TRUE(start(false));
    for (int i = 0; i < 3; ++i)
        RenderTest::makeRecord(renderer, QRectF(4 + 10 * i, 4, 8, 8));
    image(QRectF(40, 40, 8, 8), Qt::blue);
    RenderTest::makeRecord(renderer, QRectF(1e6, 1e6, 8, 8));
    RenderTest::makeRecord(renderer, QRectF(1e6 + 20, 1e6, 8, 8));
    ASSERT_TRUE(frame());
    EXPECT_EQ(renderer.frameStats.recordsInView, 4); // the far tile is not drawn

    const double all = 3e-5; // 64 pixels over about two million units
    ASSERT_TRUE(frame(all));
    EXPECT_EQ(renderer.frameStats.recordsInView, 6);
    ASSERT_TRUE(frame(all)); // the same view again reuses the draw list
    EXPECT_EQ(renderer.frameStats.recordsInView, 6);
}

TEST_F(FrameRecordingTest, EqualZDrawsInCreationOrder)
{
    ASSERT_TRUE(start(false));
    Vorn::Renderable2D *top = image(QRectF(0, 0, 8, 8), Qt::red, 5.0);
    Vorn::Renderable2D *first = image(QRectF(10, 0, 8, 8), Qt::red, 1.0);
    Vorn::Renderable2D *second = image(QRectF(20, 0, 8, 8), Qt::red, 1.0);
    ASSERT_TRUE(frame());
    ASSERT_EQ(renderer.drawList.size(), 3);
    EXPECT_EQ(renderer.drawList[0], first);
    EXPECT_EQ(renderer.drawList[1], second);
    EXPECT_EQ(renderer.drawList[2], top);
    // Distinct depths: one image slot each, plus the base slot.
    EXPECT_EQ(renderer.frameStats.uniformBlocks, 4);
    // fill_stencil + texquad per image.
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::TextureTextGradient)].drawCalls, 6);
}

TEST_F(FrameRecordingTest, ZoomCallbacksWaitForTheZoomToSettle)
{
    ASSERT_TRUE(start(false));
    Vorn::Renderable2D *rec = image(QRectF(0, 0, 16, 16), Qt::red);
    int calls = 0;
    double lastPixelZoom = 0.0;
    rec->zoomCallback = [&](double pixelZoom) {
        ++calls;
        lastPixelZoom = pixelZoom;
    };
    rec->zoomCallbackPending = true;

    const double zooms[] = {1.0, 1.5, 2.0};
    for (double z : zooms) { // the first frame counts as a change too
        ASSERT_TRUE(frame(z));
        EXPECT_EQ(calls, 0) << z;
        EXPECT_EQ(renderer.frameStats.deferredRasterizations, 1) << z;
        EXPECT_TRUE(renderer.repaintRequested) << z;
    }
    ASSERT_TRUE(frame(2.0));
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(lastPixelZoom, 2.0);
    EXPECT_FALSE(renderer.repaintRequested);
    EXPECT_FALSE(rec->zoomCallbackPending);
}

TEST_F(FrameRecordingTest, ImageWithoutStencilFillIsNotDrawn)
{
    ASSERT_TRUE(start(false));
    // A bare line has no ring to fill: a quad buffer but no stencil mesh.
    Vorn::Renderable2D *rec = image(QRectF(0, 0, 20, 20), Qt::red);
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(20, 20);
    rec->setPath(line);
    renderer.renderableChanged(rec->id);
    ASSERT_TRUE(frame());
    EXPECT_NE(rec->imageQuadBuffer, nullptr);
    EXPECT_EQ(rec->stencilVertexBuffer, nullptr);
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::TextureTextGradient)].drawCalls, 0);
}

TEST_F(FrameRecordingTest, FirstFrameAfterReinitialisingUploadsAgain)
{
    ASSERT_TRUE(start(false));
    Vorn::Renderable2D *rec = image(QRectF(0, 0, 16, 16), Qt::red);
    renderer.setSelectionHighlight({rec->id}, Qt::blue, 2.0);
    ASSERT_TRUE(frame());
    ASSERT_GT(renderer.highlightIndexCount, 0);
    ASSERT_EQ(renderer.frameStats.textureUploads, 1);
    ASSERT_TRUE(frame());
    EXPECT_EQ(renderer.frameStats.bufferUploads, 0);
    EXPECT_EQ(renderer.frameStats.textureUploads, 0);

    renderer.releaseResources();
    renderer.initResources(target.rhi.get(), target.renderPass, 1);
    ASSERT_TRUE(frame());
    EXPECT_EQ(renderer.frameStats.bufferUploads, 1);
    EXPECT_EQ(renderer.frameStats.textureUploads, 1);
    EXPECT_GT(renderer.highlightIndexCount, 0);
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::SelectionHighlight)].drawCalls, 1);
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::TextureTextGradient)].drawCalls, 2);
}

TEST_F(FrameRecordingTest, WholeFrameOnOpenGl)
{
    if (!target.makeGl())
        GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    ASSERT_TRUE(start(true));
    ASSERT_TRUE(renderer.pipelines.ready);

    Vorn::Renderable2D *solid = RenderTest::makeRecord(renderer, QRectF(0, 0, 32, 32), 0.0, 1);
    solid->fillColor = Qt::red;
    renderer.renderableChanged(solid->id);
    image(QRectF(32, 0, 32, 32), Qt::blue, 1.0);
    Vorn::Renderable2D *outlined = RenderTest::makeRecord(renderer, QRectF(8, 40, 16, 16), 0.0, 0);
    outlined->strokeEnabled = true;
    outlined->strokeColor = Qt::black;
    outlined->strokeWidth = 2.0;
    renderer.renderableChanged(outlined->id);
    renderer.setSelectionHighlight({outlined->id}, Qt::green, 4.0);

    Vorn::ChromeShape mark;
    mark.path.addRect(QRectF(48, 48, 8, 8));
    mark.colour = Qt::magenta;
    mark.filled = true;
    ASSERT_TRUE(frame(1.0, {mark}));
    const QImage img = target.image();
    EXPECT_EQ(img.pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(48, 16), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(16, 40), QColor(Qt::green)); // highlight over the outline
    EXPECT_EQ(img.pixelColor(16, 48), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(52, 52), QColor(Qt::magenta));
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::SelectionHighlight)].drawCalls, 1);
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::OverlayChrome)].drawCalls, 2);
}

TEST_F(FrameRecordingTest, LiftAndReBakeOfOneTileInOneFrame)
{
    // The lift zeroes the lifted record's slice through the frame's update
    // batch; the re-bake of the same tile then hands the tile's ranges back
    // and takes new ones. The batch runs at the start of the pass, after
    // both (the Null backend copies into the buffers' memory).
    ASSERT_TRUE(start(false));
    Vorn::Renderable2D *lifted = RenderTest::makeRecord(renderer, QRectF(4, 4, 8, 8));
    Vorn::Renderable2D *neighbour = RenderTest::makeRecord(renderer, QRectF(20, 4, 8, 8));
    ASSERT_TRUE(frame());
    ASSERT_EQ(lifted->tileKey, neighbour->tileKey);
    ASSERT_TRUE(renderer.beginPreviewLift({lifted->id}));
    neighbour->fillColor = Qt::blue;
    renderer.renderableChanged(neighbour->id);
    ASSERT_TRUE(frame());
    EXPECT_TRUE(lifted->lifted);
    EXPECT_EQ(renderer.frameStats.partialRebuild, 1);
    ASSERT_TRUE(frame());
}

TEST_F(FrameRecordingTest, RepeatedFramesShowEveryChangeOnTheNextFrame)
{
    if (!target.makeGl())
        GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    ASSERT_TRUE(start(true));
    ASSERT_TRUE(renderer.pipelines.ready);

    const auto colourAt = [this](int x, int y) { return target.image().pixelColor(x, y); };
    const auto setImage = [this](Vorn::Renderable2D *rec, const QColor &colour) {
        QImage img(8, 8, QImage::Format_RGBA8888);
        img.fill(colour);
        rec->setImage(img);
        renderer.renderableChanged(rec->id);
    };
    const auto moveTo = [this](Vorn::Renderable2D *rec, const QRectF &rect) {
        QPainterPath path;
        path.addRect(rect);
        rec->setPath(path);
        renderer.renderableChanged(rec->id);
    };
    Vorn::Renderable2D *red = image(QRectF(0, 0, 32, 32), Qt::red);
    Vorn::Renderable2D *blue = image(QRectF(32, 0, 32, 32), Qt::blue);

    // The same view twice: the second frame draws what the first drew.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(frame());
        EXPECT_EQ(renderer.frameStats.drawn, 2);
        EXPECT_EQ(colourAt(16, 16), QColor(Qt::red));
        EXPECT_EQ(colourAt(48, 16), QColor(Qt::blue));
    }

    struct Step
    {
        const char *what;
        std::function<void()> change;
        QPoint at;
        QColor expected;
        int drawn;
    };
    Vorn::Renderable2D *green = nullptr;
    const std::vector<Step> steps = {
        {"a record moves", [&] { moveTo(blue, QRectF(32, 32, 32, 32)); }, QPoint(48, 16), Qt::white, 2},
        {"the moved record shows", [] {}, QPoint(48, 48), Qt::blue, 2},
        {"a record arrives", [&] { green = image(QRectF(0, 32, 32, 32), Qt::green); }, QPoint(16, 48), Qt::green, 3},
        {"a record's image changes", [&] { setImage(blue, Qt::yellow); }, QPoint(48, 48), Qt::yellow, 3},
        {"a record shrinks below a pixel", [&] { moveTo(red, QRectF(0, 0, 0.5, 0.5)); }, QPoint(16, 16), Qt::white, 2},
        {"a record is removed", [&] { renderer.removeRenderable(green->id); }, QPoint(16, 48), Qt::white, 1},
        {"records move together",
         [&] { renderer.transformRenderables({blue->id}, QTransform::fromTranslate(-32.0, -32.0)); }, QPoint(16, 16),
         Qt::yellow, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(frame());
        EXPECT_EQ(renderer.frameStats.drawn, step.drawn);
        EXPECT_EQ(colourAt(step.at.x(), step.at.y()), step.expected);
        // And again, with nothing changed in between.
        ASSERT_TRUE(frame());
        EXPECT_EQ(renderer.frameStats.drawn, step.drawn);
        EXPECT_EQ(colourAt(step.at.x(), step.at.y()), step.expected);
    }

    // A different view collects again: zoomed in four times, the record under
    // a pixel is two pixels across and drawn, and the yellow one fills the
    // whole target.
    ASSERT_TRUE(frame(4.0));
    EXPECT_EQ(renderer.frameStats.drawn, 2);
    EXPECT_EQ(colourAt(60, 60), QColor(Qt::yellow));
}

} // namespace
