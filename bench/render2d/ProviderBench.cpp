// View providers for a loaded drawing of 100,000 objects (the store
// benchmark's mix: lines, arcs, polylines with bulges, texts and circles in
// turn, turned and scaled, on one design layer, in model space as the program
// saves a drawing made in it), written to a project file and loaded back once
// per run. Each painted frame is checked for ink (ink_percent, the share of
// pixels that are not the background); a frame without any stops the case with
// an error. BM_ProviderFirstFrame makes every provider in
// one bulk insert, builds the fill and stroke geometry on the pool and paints
// the first software frame of the whole drawing (2048 x 1280); the pool runs
// on one thread and on all of them (argument 0). BM_ProviderUpdate then moves
// 1% of the objects in one transaction (the providers follow each change) and
// repaints. Per-object costs are printed with the peak memory, the growth of
// the peak resident set during the case (VmHWM, restarted through clear_refs);
// a case that follows another in the same process reuses its freed heap, so
// run one case per process (--benchmark_filter) for its own peak.

#include "BenchScenes.h"
#include "../store/StoreBenchObjects.h"

#include "render2d/DocumentViewProviders.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/ViewProviderPhaseTiming.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneObject.h"
#include "store/DocumentStore.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kProviderBenchObjects = 100000;

// Resident set and its peak, from /proc (Linux); zero elsewhere.
struct ProviderBenchMemory
{
    double rss = 0.0;
    double peak = 0.0;
};

ProviderBenchMemory providerBenchMemory()
{
    ProviderBenchMemory memory;
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return memory;
    char line[256];
    double kilobytes = 0.0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmRSS: %lf kB", &kilobytes) == 1)
            memory.rss = kilobytes * 1024.0;
        else if (std::sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1)
            memory.peak = kilobytes * 1024.0;
    }
    std::fclose(status);
    return memory;
}

// Restarts the peak resident set at the current resident set.
void providerBenchResetPeak()
{
    if (std::FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// The drawing, written to a project file and loaded back: the document the
// providers are made for, as a user opens it. One per process.
class ProviderBenchDrawing
{
public:
    static ProviderBenchDrawing &get()
    {
        static ProviderBenchDrawing drawing;
        return drawing;
    }

    Vorn::Document document;
    Vorn::DocumentStore store;
    QList<Vorn::SceneObject *> moving; // every hundredth object

private:
    ProviderBenchDrawing()
    {
        BenchScenes::ensureGuiApp();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nvorn.lifecycle.info=false"));
        Vorn::registerDocumentObjectTypes();
        const QString path = m_dir.filePath(QStringLiteral("providers.VORN"));
        {
            Vorn::Document written;
            storeBenchDrawing(written, kProviderBenchObjects);
            Vorn::DocumentStore writer;
            if (!writer.open(path) || !writer.save(&written))
                std::fprintf(stderr, "bench_render2d: cannot write %s\n", qPrintable(path));
        }
        if (!store.open(path) || !store.load(&document, false, true))
            std::fprintf(stderr, "bench_render2d: cannot load %s: %s\n", qPrintable(path), qPrintable(store.lastError()));
        int n = 0;
        for (const auto &object : document.objects())
            if (auto *scene = qobject_cast<Vorn::SceneObject *>(object.get()); scene && n++ % 100 == 0)
                moving.append(scene);
    }

    QTemporaryDir m_dir;
};

void providerBenchThreads(benchmark::State &state)
{
    const int threads = int(state.range(0));
    QThreadPool::globalInstance()->setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
}

constexpr int kProviderBenchWidth = 2048;
constexpr int kProviderBenchHeight = 1280;

QImage providerBenchPaint(Vorn::Scene2DRenderer &renderer)
{
    return renderer.renderToImage(renderer.sceneBounds(), QSize(kProviderBenchWidth, kProviderBenchHeight), Qt::white);
}

// providerBenchInk: the percentage of the frame's pixels that are not the white
// background; the case stops with an error when there are none.
double providerBenchInk(benchmark::State &state, const QImage &frame)
{
    const QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
    qint64 ink = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            ink += (line[x] & 0xffffffu) != 0xffffffu ? 1 : 0;
    }
    const double percent = pixels.isNull() ? 0.0 : 100.0 * double(ink) / (double(pixels.width()) * pixels.height());
    if (ink == 0)
        state.SkipWithError("the frame has no ink: the drawing was not painted");
    return percent;
}

// The geometry a frame of the whole drawing needs: the zoom-dependent
// renderables (texts) at the frame's scale, then every dirty renderable
// tessellated on the pool.
void providerBenchGeometry(Vorn::Scene2DRenderer &renderer)
{
    const QRectF world = renderer.sceneBounds();
    renderer.buildCpuGeometry(kProviderBenchHeight / world.height(), world);
}

void BM_ProviderFirstFrame(benchmark::State &state)
{
    ProviderBenchDrawing &drawing = ProviderBenchDrawing::get();
    providerBenchThreads(state);
    double build = 0, geometry = 0, paint = 0, peak = 0, afterBuild = 0;
    size_t providers = 0;
    for (auto _ : state) {
        providerBenchResetPeak();
        const ProviderBenchMemory before = providerBenchMemory();
        auto renderer = std::make_unique<Vorn::Scene2DRenderer>();
        auto set = std::make_unique<Vorn::DocumentViewProviders>(&drawing.document, renderer.get(), &drawing.store);
        QElapsedTimer timer;
        timer.start();
        set->rebuild();
        build = timer.nsecsElapsed() / 1e9;
        afterBuild = providerBenchMemory().peak - before.rss;
        timer.restart();
        providerBenchGeometry(*renderer);
        geometry = timer.nsecsElapsed() / 1e9;
        timer.restart();
        const QImage frame = providerBenchPaint(*renderer);
        benchmark::DoNotOptimize(frame.constBits());
        paint = timer.nsecsElapsed() / 1e9;
        providers = set->count();
        peak = providerBenchMemory().peak - before.rss;
        state.PauseTiming();
        state.counters["ink_percent"] = providerBenchInk(state, frame);
        set.reset();
        renderer.reset();
        state.ResumeTiming();
    }
    const double n = double(providers);
    state.counters["providers"] = n;
    state.counters["build_us_per_object"] = build / n * 1e6;
    state.counters["geometry_us_per_object"] = geometry / n * 1e6;
    state.counters["paint_us_per_object"] = paint / n * 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    std::printf("\n  providers for %zu objects (pool %d threads): build %.3f s (%.2f us/object), geometry %.3f s "
                "(%.2f us/object), first software frame %.3f s (%.2f us/object); peak memory %.1f MB "
                "(%.0f bytes/object), of which %.1f MB (%.0f bytes/object) by the end of the provider build\n",
                providers, QThreadPool::globalInstance()->maxThreadCount(), build, build / n * 1e6, geometry,
                geometry / n * 1e6, paint, paint / n * 1e6, peak / 1e6, peak / n, afterBuild / 1e6, afterBuild / n);
}

void BM_ProviderUpdate(benchmark::State &state)
{
    ProviderBenchDrawing &drawing = ProviderBenchDrawing::get();
    providerBenchThreads(state);
    Vorn::Scene2DRenderer renderer;
    Vorn::DocumentViewProviders set(&drawing.document, &renderer, &drawing.store);
    set.rebuild();
    providerBenchGeometry(renderer);
    (void)providerBenchPaint(renderer);
    Vorn::ViewProviderPhaseTiming &timing = Vorn::viewProviderPhaseTiming();
    double edit = 0, geometry = 0, paint = 0, providerNs = 0, peak = 0;
    double step = 100.0;
    for (auto _ : state) {
        providerBenchResetPeak();
        const ProviderBenchMemory before = providerBenchMemory();
        timing.enabled = true;
        timing.reset();
        QElapsedTimer timer;
        timer.start();
        drawing.document.openTransaction(QStringLiteral("Move"));
        for (Vorn::SceneObject *object : std::as_const(drawing.moving)) {
            const glm::dvec3 at = object->locationAttribute().get();
            object->locationAttribute().set(at.x + step, at.y, at.z);
        }
        drawing.document.commitTransaction();
        edit = timer.nsecsElapsed() / 1e9;
        timer.restart();
        providerBenchGeometry(renderer);
        geometry = timer.nsecsElapsed() / 1e9;
        timer.restart();
        const QImage frame = providerBenchPaint(renderer);
        benchmark::DoNotOptimize(frame.constBits());
        paint = timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        state.counters["ink_percent"] = providerBenchInk(state, frame);
        state.ResumeTiming();
        providerNs = double(timing.doUpdateNs + timing.zOrderNs + timing.connectionsNs + timing.visibilityNs
                            + timing.indexTouchNs);
        timing.enabled = false;
        peak = providerBenchMemory().peak - before.rss;
        step = -step;
    }
    const double n = double(drawing.moving.size());
    state.counters["moved"] = n;
    state.counters["edit_us_per_object"] = edit / n * 1e6;
    state.counters["provider_us_per_object"] = providerNs / n / 1e3;
    state.counters["geometry_ms"] = geometry * 1e3;
    state.counters["paint_ms"] = paint * 1e3;
    std::printf("\n  moving %.0f objects (1%%, pool %d threads): edit with provider updates %.2f ms (%.2f us/object, "
                "of which providers %.2f us/object), geometry %.2f ms, software frame %.1f ms; peak memory growth "
                "%.1f MB\n",
                n, QThreadPool::globalInstance()->maxThreadCount(), edit * 1e3, edit / n * 1e6, providerNs / n / 1e3,
                geometry * 1e3, paint * 1e3, peak / 1e6);
}

BENCHMARK(BM_ProviderFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProviderUpdate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
