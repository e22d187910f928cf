// GPU frames read back from OpenGL against the software painter and against
// themselves: a small scene of fills, strokes, a gradient and an image agrees
// with the software reference within a stated tolerance (anti-aliased edges
// differ: the software painter covers them by area, the GPU by sample), and
// a renderer brought up to date by in-place, partial and lift tile updates
// draws the same frame as a fresh renderer of the same scene built in full.
// Every test skips without an X server (the GL fixture needs one).

#include "GpuTestSupport.h"
#include "RenderTestSupport.h"
#include "SoftwarePaintTestSupport.h"
#include "TileTestSupport.h"

#include "render2d/Camera2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

namespace {

using Vorn::Renderable2D;
using Vorn::Scene2DRenderer;
using Vorn::UniqueId;

constexpr int kSize = GpuTest::Target::kSize;

// PixelCompareDifference: share of pixels whose every channel is within tolerance.
struct PixelCompareDifference
{
    double nearShare = 0.0;
    int worst = 0;
};

PixelCompareDifference pixelCompareImages(const QImage &a, const QImage &b, int tolerance)
{
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    PixelCompareDifference d;
    if (x.size() != y.size() || x.isNull())
        return d;
    int near = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        const uchar *q = y.constScanLine(row);
        for (int i = 0; i < x.width(); ++i) {
            int pixelWorst = 0;
            for (int c = 0; c < 4; ++c)
                pixelWorst = std::max(pixelWorst, std::abs(int(p[4 * i + c]) - int(q[4 * i + c])));
            d.worst = std::max(d.worst, pixelWorst);
            near += pixelWorst <= tolerance ? 1 : 0;
        }
    }
    d.nearShare = double(near) / double(x.width() * x.height());
    return d;
}

class GpuPixelCompareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!target.makeGl())
            GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    }

    // bind: the renderer on the GL target with fixed switches, so the
    // environment of the test run does not leak in. Renderers other than
    // the fixture's release their resources themselves before they go.
    void bind(Scene2DRenderer &r)
    {
        r.switchesRead = true;
        r.initResources(target.rhi.get(), target.renderPass, 1);
    }
    void TearDown() override { renderer.releaseResources(); }

    // frame: one frame of r through the camera, read back.
    QImage frame(Scene2DRenderer &r, const Vorn::Camera2D &camera)
    {
        QRhiCommandBuffer *cb = nullptr;
        if (target.rhi->beginOffscreenFrame(&cb) != QRhi::FrameOpSuccess)
            return {};
        r.render(cb, target.rt, camera, Qt::white, QSize(kSize, kSize), 1.0, {}, {});
        if (target.rhi->endOffscreenFrame() != QRhi::FrameOpSuccess)
            return {};
        return target.image();
    }

    Renderable2D *shape(Scene2DRenderer &r, const QPainterPath &path, double z)
    {
        Renderable2D *rec = r.getRenderable(UniqueId::create(), true);
        rec->setPath(path);
        rec->z = z;
        return rec;
    }

    Renderable2D *stroked(Scene2DRenderer &r, const QPainterPath &path, double z, const QColor &colour, double width)
    {
        Renderable2D *rec = shape(r, path, z);
        rec->strokeEnabled = true;
        rec->strokeColor = colour;
        rec->strokeWidth = width;
        r.renderableChanged(rec->id);
        return rec;
    }

    Renderable2D *textured(Scene2DRenderer &r, const QRectF &rect, const QImage &image, double z)
    {
        QPainterPath path;
        path.addRect(rect);
        Renderable2D *rec = shape(r, path, z);
        rec->fillMode = 3;
        rec->setImage(image);
        r.renderableChanged(rec->id);
        return rec;
    }

    GpuTest::Target target;
    Scene2DRenderer renderer;
};

TEST_F(GpuPixelCompareTest, SceneMatchesTheSoftwareReference)
{
    bind(renderer);

    QPainterPath box;
    box.addRect(QRectF(2, 2, 22, 16));
    Renderable2D *opaque = shape(renderer, box, 0.0);
    opaque->fillMode = 1;
    opaque->fillColor = QColor(200, 30, 30);
    renderer.renderableChanged(opaque->id);

    QPainterPath over;
    over.addRect(QRectF(14, 8, 20, 14));
    Renderable2D *translucent = shape(renderer, over, 1.0);
    translucent->fillMode = 1;
    translucent->fillColor = QColor(20, 60, 220, 128);
    renderer.renderableChanged(translucent->id);

    // Strokes of several widths; the zig-zag turns sharply (round joins on
    // both paths), the open ends are flat on both.
    QPainterPath frameRect;
    frameRect.addRect(QRectF(42.5, 4.5, 16, 14));
    const Renderable2D *outline = stroked(renderer, frameRect, 2.0, QColor(10, 10, 10), 3.0);

    QPainterPath zigzag;
    zigzag.moveTo(4, 38);
    zigzag.lineTo(14, 28);
    zigzag.lineTo(24, 38);
    zigzag.lineTo(34, 28);
    stroked(renderer, zigzag, 3.0, QColor(20, 160, 40), 4.0);

    QPainterPath hair;
    hair.moveTo(38, 26.5);
    hair.lineTo(62, 26.5);
    stroked(renderer, hair, 4.0, QColor(120, 0, 160), 1.0);

    // A gradient and an image, both textured fills at one texel per pixel.
    QImage gradient(24, 16, QImage::Format_RGBA8888);
    {
        QPainter p(&gradient);
        QLinearGradient g(0, 0, 24, 0);
        g.setColorAt(0.0, QColor(255, 200, 0));
        g.setColorAt(1.0, QColor(0, 120, 255));
        p.fillRect(gradient.rect(), g);
    }
    textured(renderer, QRectF(4, 44, 24, 16), gradient, 5.0);
    QImage checker(20, 16, QImage::Format_RGBA8888);
    checker.fill(QColor(250, 250, 60));
    {
        QPainter p(&checker);
        p.fillRect(QRect(0, 0, 10, 8), QColor(40, 40, 40));
        p.fillRect(QRect(10, 8, 10, 8), QColor(40, 40, 40));
    }
    textured(renderer, QRectF(38, 44, 20, 16), checker, 6.0);

    const Vorn::Camera2D camera = RenderTest::camera(QPointF(32, 32), 1.0, 0.0, kSize, kSize);
    const QImage gpu = frame(renderer, camera);
    ASSERT_FALSE(gpu.isNull());
    const QImage software = RenderTest::softwareReference(renderer, camera, Qt::white);

    // Chosen pixels, away from edges.
    struct Probe
    {
        int x, y;
        QColor colour;
    };
    const Probe probes[] = {
        {6, 6, QColor(200, 30, 30)},      // opaque fill
        {28, 18, QColor(137, 157, 237)},  // translucent over white
        {18, 12, QColor(110, 45, 125)},   // translucent over the opaque fill
        {50, 12, QColor(Qt::white)},      // inside the outline
        {42, 12, QColor(10, 10, 10)},     // 3 px outline
        {14, 29, QColor(20, 160, 40)},    // zig-zag corner
        {50, 26, QColor(120, 0, 160)},    // hairline
        {5, 52, gradient.pixelColor(1, 8)},
        {26, 52, gradient.pixelColor(22, 8)},
        {42, 47, QColor(40, 40, 40)},     // image quarters
        {54, 47, QColor(250, 250, 60)},
        {54, 57, QColor(40, 40, 40)},
        {32, 62, QColor(Qt::white)},      // background
    };
    for (const Probe &p : probes) {
        EXPECT_TRUE(RenderTest::colourNear(gpu.pixelColor(p.x, p.y), p.colour, 4))
            << "GPU at " << p.x << "," << p.y << ": " << gpu.pixelColor(p.x, p.y).name().toStdString() << " vs "
            << p.colour.name().toStdString();
        EXPECT_TRUE(RenderTest::colourNear(software.pixelColor(p.x, p.y), p.colour, 4))
            << "software at " << p.x << "," << p.y;
    }

    // Whole frame: within 8 per channel on at least 97 % of the pixels; the
    // rest are anti-aliased edges (about 2 % of this scene).
    const PixelCompareDifference d = pixelCompareImages(gpu, software, 8);
    EXPECT_GE(d.nearShare, 0.97) << "worst channel difference " << d.worst;

    // The selection highlight is GPU only: it covers the outline and changes
    // nothing far from it.
    renderer.setSelectionHighlight({outline->id}, QColor(0, 255, 0), 2.0);
    const QImage highlighted = frame(renderer, camera);
    EXPECT_TRUE(RenderTest::colourNear(highlighted.pixelColor(42, 12), QColor(0, 255, 0), 4));
    EXPECT_TRUE(RenderTest::colourNear(highlighted.pixelColor(6, 6), QColor(200, 30, 30), 4));
    EXPECT_TRUE(RenderTest::colourNear(highlighted.pixelColor(50, 12), QColor(Qt::white), 4));
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::SelectionHighlight)].drawCalls, 1);
}

// ---- Tile updates against a full rebuild ----

// A reference renderer with copies of every record of r, created in r's
// stacking order, so its first frame rebuilds everything.
void pixelCompareCopyScene(Scene2DRenderer &from, Scene2DRenderer &to)
{
    for (const Renderable2D *src : from.zOrder) {
        Renderable2D *rec = to.getRenderable(src->id, true);
        rec->setPath(src->path);
        rec->z = src->z;
        rec->fillMode = src->fillMode;
        rec->fillColor = src->fillColor;
        rec->fillOpacity = src->fillOpacity;
        rec->strokeEnabled = src->strokeEnabled;
        rec->strokeColor = src->strokeColor;
        rec->strokeWidth = src->strokeWidth;
        rec->opacity = src->opacity;
        rec->visible = src->visible;
        to.renderableChanged(src->id);
    }
}

class TileUpdateFrames : public GpuPixelCompareTest
{
protected:
    // A 12800-unit view: about nine standard tiles.
    const Vorn::Camera2D camera = RenderTest::camera(QPointF(0, 0), 1.0 / 200.0, 0.0, kSize, kSize);

    TileTest::RecordSpec randomSpec(int n)
    {
        static const TileTest::Kind kinds[] = {TileTest::OpaqueFill, TileTest::TranslucentFill, TileTest::OpaqueLine,
                                               TileTest::TranslucentLine, TileTest::HalfOpacity};
        std::uniform_real_distribution<double> pos(-6000, 5000);
        std::uniform_real_distribution<double> extent(600, 2400);
        TileTest::RecordSpec s;
        s.kind = kinds[std::uniform_int_distribution<int>(0, 4)(rng)];
        s.rect = QRectF(pos(rng), pos(rng), extent(rng), extent(rng));
        s.z = n; // distinct: the stacking order is the same in both renderers
        s.shape = std::uniform_int_distribution<int>(0, 2)(rng);
        s.colour = QColor::fromHsv((n * 47) % 360, 200, 220);
        return s;
    }

    // expectSameAsRebuild: the incremental frame equals a fresh full build.
    void expectSameAsRebuild(const char *step)
    {
        const QImage incremental = frame(live, camera);
        Scene2DRenderer reference;
        bind(reference);
        pixelCompareCopyScene(live, reference);
        const QImage rebuilt = frame(reference, camera);
        reference.releaseResources();
        ASSERT_FALSE(incremental.isNull());
        // Same pipelines, same triangles: equal but for float rounding.
        const PixelCompareDifference d = pixelCompareImages(incremental, rebuilt, 2);
        EXPECT_GE(d.nearShare, 0.999) << step << ": worst " << d.worst;
    }

    std::mt19937 rng{20261217u};
    Scene2DRenderer &live = renderer;
    std::map<quint32, TileTest::RecordSpec> specs;
};

TEST_F(TileUpdateFrames, IncrementalFramesMatchFullRebuilds)
{
    bind(live);
    for (quint32 n = 1; n <= 40; ++n) {
        specs[n] = randomSpec(int(n));
        TileTest::addRecord(live, TileTest::fixedId(n), specs[n]);
    }
    expectSameAsRebuild("first frame");
    ASSERT_GT(live.tiles.size(), 1u);

    // In place: moved records keep their tiles.
    QList<UniqueId> moved;
    for (quint32 n = 1; n <= 40; n += 5)
        moved.append(TileTest::fixedId(n));
    live.transformRenderables(moved, QTransform::fromTranslate(90, -60));
    expectSameAsRebuild("moved in place");
    EXPECT_GT(live.frameStats.incrementalUpdates, 0);

    // Partial: new colours and opacities re-bake the tiles of the records.
    for (quint32 n = 2; n <= 40; n += 4) {
        Renderable2D *r = live.getRenderable(TileTest::fixedId(n), false);
        r->fillColor = QColor(30, 30, 200, (n % 8 == 2) ? 140 : 255);
        r->strokeColor = QColor(200, 200, 20);
        r->opacity = (n % 3 == 0) ? 0.6 : 1.0;
        live.renderableChanged(r->id);
    }
    expectSameAsRebuild("restyled");
    EXPECT_GT(live.frameStats.partialRebuild, 0);

    // Moved across tiles.
    QList<UniqueId> far;
    for (quint32 n = 3; n <= 40; n += 6)
        far.append(TileTest::fixedId(n));
    live.transformRenderables(far, QTransform::fromTranslate(4500, 3000));
    for (const UniqueId &id : far)
        live.renderableChanged(id);
    expectSameAsRebuild("moved across tiles");

    // Removed, frame, then re-added under the same ids.
    for (quint32 n = 4; n <= 40; n += 3)
        live.removeRenderable(TileTest::fixedId(n));
    expectSameAsRebuild("removed");
    for (quint32 n = 4; n <= 40; n += 3)
        TileTest::addRecord(live, TileTest::fixedId(n), specs[n]);
    expectSameAsRebuild("re-added");

    // A preview lift drawn through the lift transform looks like the moved
    // scene. Only opaque records are drawn during a lift (translucent ones
    // leave their arenas and are not in the lifted batch), so they are the
    // ones lifted here.
    QList<UniqueId> lifted;
    for (quint32 n = 1; n <= 40; ++n) {
        const UniqueId id = TileTest::fixedId(n);
        if (Scene2DRenderer::isLiftBakeable(live.getRenderable(id, false)))
            lifted.append(id);
    }
    ASSERT_GE(lifted.size(), 4);
    lifted.resize(lifted.size() / 2);
    ASSERT_TRUE(live.beginPreviewLift(lifted));
    QMatrix4x4 shift;
    shift.translate(-700, 400);
    live.liftTransform = shift;
    const QImage preview = frame(live, camera);
    ASSERT_TRUE(live.liftApplied);
    Scene2DRenderer moved2;
    bind(moved2);
    pixelCompareCopyScene(live, moved2);
    moved2.transformRenderables(lifted, QTransform::fromTranslate(-700, 400));
    for (const UniqueId &id : lifted)
        moved2.renderableChanged(id);
    const QImage expected = frame(moved2, camera);
    moved2.releaseResources();
    const PixelCompareDifference d = pixelCompareImages(preview, expected, 2);
    EXPECT_GE(d.nearShare, 0.995) << "lift preview: worst " << d.worst;

    // The committed move after the preview.
    live.endPreviewLift();
    live.liftTransform = QMatrix4x4();
    live.transformRenderables(lifted, QTransform::fromTranslate(-700, 400));
    for (const UniqueId &id : lifted)
        live.renderableChanged(id);
    expectSameAsRebuild("lift committed");
}

} // namespace
