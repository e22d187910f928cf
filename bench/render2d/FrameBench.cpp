// Whole frames of the drafting scene of 100,000 renderables (lines,
// polylines, filled shapes, text outlines) with the camera fitted to show all
// of it at 1600 x 1000: through QRhi on OpenGL 3.3 core into an offscreen
// texture, the first frame after the tessellation (tile bake and uploads),
// a steady frame, and the frame after moving 1% of the records, either a
// little (mostly inside their tiles) or across tiles; then the same view
// painted in software. Every GPU frame waits for the GPU to finish, so its
// work is counted. Pool-bound cases run on one thread and on all of them.
//
// OpenGL needs an X server (xvfb-run); without a 3.3 context the GPU cases
// are reported as errors and the software one still runs.

#include "BenchScenes.h"
#include "../../tests/render2d/GpuTestSupport.h"

#include "render2d/Camera2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kFrameBenchWidth = 1600;
constexpr int kFrameBenchHeight = 1000;

// FrameBenchSession: the scene, tessellated once, its camera, the 1% that
// moves and, when OpenGL 3.3 is available, a QRhi with a colour plus
// depth-stencil texture target the renderer is bound to. One per process:
// building and tessellating the scene takes longer than any frame.
class FrameBenchSession
{
public:
    FrameBenchSession()
    {
        BenchScenes::draftingScene(renderer);
        std::vector<Vorn::Renderable2D *> ordered;
        ordered.reserve(renderer.renderables.size());
        renderer.beginBulkInsert();
        for (const auto &[id, r] : renderer.renderables) {
            renderer.renderableChanged(id); // the spatial grid, which software painting queries
            ordered.push_back(r);
        }
        renderer.endBulkInsert();
        std::sort(ordered.begin(), ordered.end(),
                  [](const Vorn::Renderable2D *a, const Vorn::Renderable2D *b) { return a->sequence < b->sequence; });
        for (std::size_t i = 0; i < ordered.size(); i += 100)
            moved.append(ordered[i]->id);

        camera.viewportWidth = kFrameBenchWidth;
        camera.viewportHeight = kFrameBenchHeight;
        camera.fitRect(renderer.sceneBounds(), 0.02);
        view = camera.visibleWorldRect();
        renderer.buildCpuGeometry(camera.zoom, QRectF());

        glReady = makeGl();
        if (glReady)
            renderer.initResources(rhi, renderPass, 1);
    }

    ~FrameBenchSession()
    {
        renderer.releaseResources();
        delete rt;
        delete renderPass;
        delete depthStencil;
        delete colour;
    }

    // frame: one frame of the whole scene, waited for on the GPU.
    bool frame()
    {
        QRhiCommandBuffer *cb = nullptr;
        if (rhi->beginOffscreenFrame(&cb) != QRhi::FrameOpSuccess)
            return false;
        renderer.render(cb, rt, camera, Qt::white, QSize(kFrameBenchWidth, kFrameBenchHeight), 1.0, {}, {});
        if (rhi->endOffscreenFrame() != QRhi::FrameOpSuccess)
            return false;
        rhi->finish();
        // Submitted is not done: block until the GL commands have executed.
        if (QOpenGLContext *context = QOpenGLContext::currentContext())
            context->functions()->glFinish();
        return true;
    }

    Vorn::Scene2DRenderer renderer;
    Vorn::Camera2D camera;
    QRectF view;
    QList<Vorn::UniqueId> moved;
    bool glReady = false;
    QString glRenderer; // GL_RENDERER: Mesa's llvmpipe rasterises on the CPU

private:
    // makeGl: the GL 3.3 core QRhi the GPU tests use (its own small target
    // stays unused) and a 1600 x 1000 colour plus depth-stencil target.
    bool makeGl()
    {
        if (!gpu.makeGl())
            return false;
        rhi = gpu.rhi.get();
        const auto *handles = static_cast<const QRhiGles2NativeHandles *>(rhi->nativeHandles());
        if (handles && handles->context && handles->context->makeCurrent(gpu.surface.get()))
            glRenderer = QString::fromLatin1(
                reinterpret_cast<const char *>(handles->context->functions()->glGetString(GL_RENDERER)));

        const QSize size(kFrameBenchWidth, kFrameBenchHeight);
        colour = rhi->newTexture(QRhiTexture::RGBA8, size, 1, QRhiTexture::RenderTarget);
        depthStencil = rhi->newRenderBuffer(QRhiRenderBuffer::DepthStencil, size, 1);
        if (!colour->create() || !depthStencil->create())
            return false;
        QRhiTextureRenderTargetDescription description{QRhiColorAttachment(colour)};
        description.setDepthStencilBuffer(depthStencil);
        rt = rhi->newTextureRenderTarget(description);
        renderPass = rt->newCompatibleRenderPassDescriptor();
        rt->setRenderPassDescriptor(renderPass);
        return rt->create();
    }

    GpuTest::Target gpu; // holds the QRhi; the destructor deletes the resources below first
    QRhi *rhi = nullptr;
    QRhiTexture *colour = nullptr;
    QRhiRenderBuffer *depthStencil = nullptr;
    QRhiRenderPassDescriptor *renderPass = nullptr;
    QRhiTextureRenderTarget *rt = nullptr;
};

FrameBenchSession &frameBenchSession()
{
    BenchScenes::ensureGuiApp();
    static FrameBenchSession session;
    return session;
}

// frameBenchThreads: range(0) 1 = one pool thread, 0 = all of them.
void frameBenchThreads(const benchmark::State &state)
{
    QThreadPool::globalInstance()->setMaxThreadCount(state.range(0) == 0 ? QThread::idealThreadCount() : 1);
}

void frameBenchRestoreThreads()
{
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}

// FrameBenchTotals: per-frame figures summed over the timed frames.
struct FrameBenchTotals
{
    qint64 uploadedBytes = 0;
    qint64 rebuiltTiles = 0;
    qint64 inPlace = 0;
    qint64 renderNs = 0;
    qint64 prepareNs = 0;
    qint64 cullNs = 0;
    qint64 tileNs = 0;
    qint64 sortNs = 0;
    qint64 uniformNs = 0;
    qint64 recordNs = 0;
    qint64 frames = 0;
    std::vector<qint64> renderEach;

    void add(const Vorn::Scene2DRenderer::FrameStats &f)
    {
        uploadedBytes += f.uploadedBytes;
        rebuiltTiles += f.rebuiltTiles;
        inPlace += f.incrementalUpdates;
        renderNs += f.cpuTotalNs;
        prepareNs += f.ensureNs;
        cullNs += f.cullNs;
        tileNs += f.tileRebuildNs;
        sortNs += f.sortNs;
        uniformNs += f.overlayNs + f.uniformNs;
        recordNs += f.recordNs;
        ++frames;
        renderEach.push_back(f.cpuTotalNs);
    }

    // The median CPU time of one render() call: a shared machine's stray slow frame
    // moves the mean, not the median.
    double medianRenderMs() const
    {
        if (renderEach.empty())
            return 0.0;
        std::vector<qint64> sorted = renderEach;
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
        return double(sorted[sorted.size() / 2]) / 1e6;
    }
};

// frameBenchReport: the last frame's figures and the per-frame averages;
// renderMs is the CPU time inside render() (tile update, uploads queued,
// recording), the rest of a frame is GL submission and execution.
void frameBenchReport(benchmark::State &state, const FrameBenchSession &s, const FrameBenchTotals &totals)
{
    const Vorn::Scene2DRenderer::FrameStats &f = s.renderer.frameStats;
    const double n = double(std::max<qint64>(1, state.iterations()));
    state.counters["threads"] = double(QThreadPool::globalInstance()->maxThreadCount());
    state.counters["tiles"] = double(s.renderer.tiles.size());
    state.counters["visibleTiles"] = double(f.visibleTiles);
    state.counters["drawCalls"] = double(f.drawCalls);
    state.counters["drawn"] = double(f.drawn);
    state.counters["tessellated"] = double(f.tessellated);
    state.counters["renderMs"] = double(totals.renderNs) / 1e6 / n;
    state.counters["renderMedianMs"] = totals.medianRenderMs();
    // Where render() spends its time: prepare (tile update, arena upload, highlight,
    // ink), visible-tile query, arena index build, draw list and sort, uniforms,
    // and recording the pass.
    state.counters["prepareMs"] = double(totals.prepareNs) / 1e6 / n;
    state.counters["cullMs"] = double(totals.cullNs) / 1e6 / n;
    state.counters["tileMs"] = double(totals.tileNs) / 1e6 / n;
    state.counters["sortMs"] = double(totals.sortNs) / 1e6 / n;
    state.counters["uniformMs"] = double(totals.uniformNs) / 1e6 / n;
    state.counters["recordMs"] = double(totals.recordNs) / 1e6 / n;
    state.counters["uploadMB"] = double(totals.uploadedBytes) / 1e6 / n;
    state.counters["rebuiltTiles"] = double(totals.rebuiltTiles) / n;
    state.counters["inPlace"] = double(totals.inPlace) / n;
    state.counters["deferred"] = s.renderer.tilesDeferred ? 1.0 : 0.0;
    state.SetLabel(s.glRenderer.toStdString());
}

// frameBenchRun: times frames on range(0)'s threads; prepare runs untimed
// before each one. With settle, one untimed frame first finishes whatever an
// earlier case left to do.
FrameBenchTotals frameBenchRun(benchmark::State &state, bool settle,
                               const std::function<void(FrameBenchSession &)> &prepare)
{
    FrameBenchSession &s = frameBenchSession();
    FrameBenchTotals totals;
    if (!s.glReady) {
        state.SkipWithError("no OpenGL 3.3 context");
        return totals;
    }
    frameBenchThreads(state);
    bool ok = !settle || s.frame();
    for (auto _ : state) {
        if (!ok)
            break;
        if (prepare) {
            state.PauseTiming();
            prepare(s);
            state.ResumeTiming();
        }
        ok = s.frame();
        totals.add(s.renderer.frameStats);
    }
    if (!ok)
        state.SkipWithError("frame failed");
    frameBenchReport(state, s, totals);
    frameBenchRestoreThreads();
    return totals;
}

void BM_GpuFirstFrame(benchmark::State &state)
{
    // Dropping tiles, arenas and their buffers makes the next frame bake and upload everything.
    frameBenchRun(state, false, [](FrameBenchSession &s) { s.renderer.resetTiles(); });
}
BENCHMARK(BM_GpuFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_GpuSteadyFrame(benchmark::State &state)
{
    const FrameBenchTotals totals = frameBenchRun(state, true, {});
    if (totals.frames == 0)
        return;
    const double median = totals.medianRenderMs();
    const Vorn::Scene2DRenderer &renderer = frameBenchSession().renderer;
    std::printf("\nSteady GPU frame, %d records, %s: render() CPU time %.2f ms median, %.2f ms mean "
                "(target <= 4 ms), %d draw calls\n\n",
                int(renderer.renderables.size()), state.range(0) == 0 ? "all pool threads" : "one pool thread", median,
                double(totals.renderNs) / 1e6 / double(totals.frames), int(renderer.frameStats.drawCalls));
    std::fflush(stdout);
}
BENCHMARK(BM_GpuSteadyFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// range(0): threads as above; range(1): 0 moves 1,000 records by 50 world
// units (most stay in their tiles and are rewritten in place), 1 by one and a
// half tiles (they change tiles and both tiles re-bake). The sign alternates
// so the scene stays where it is.
void BM_GpuFrameAfterMovingOnePercent(benchmark::State &state)
{
    double distance = 0.0;
    double sign = 1.0;
    frameBenchRun(state, true, [&](FrameBenchSession &s) {
        distance = state.range(1) == 0 ? 50.0 : 1.5 * s.renderer.tileSize;
        s.renderer.transformRenderables(s.moved, QTransform::fromTranslate(sign * distance, 0.0));
        sign = -sign;
    });
    state.counters["moveWorld"] = distance;
}
BENCHMARK(BM_GpuFrameAfterMovingOnePercent)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

// Software painting runs on the calling thread only; the pool plays no part.
void BM_SoftwarePaintFrame(benchmark::State &state)
{
    FrameBenchSession &s = frameBenchSession();
    const QSize size(kFrameBenchWidth, kFrameBenchHeight);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.renderer.renderToImage(s.view, size, Qt::white));
    state.counters["renderables"] = double(s.renderer.renderables.size());
}
BENCHMARK(BM_SoftwarePaintFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
