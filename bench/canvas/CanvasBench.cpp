// Canvas benchmarks over a drawing of 100,000 objects (the store benchmark's
// lines, arcs, polylines, texts and circles on a 400-wide grid) saved as the
// program saves a drawing made in it (storeBenchDrawing: every object in model
// space): opening the file into a canvas view (load, bulk provider rebuild,
// first frame of the whole drawing, as the program frames a drawing it opens)
// on 1 and on all threads (the first open of the process apart from the best of
// the others, each with its page faults, the all/1-thread ratio, and where the
// time to the frame goes), a steady pan frame and a zoom frame over it, pick and
// box-select queries, and a snap search. Every case first checks that the
// renderer drew the drawing's records (records_drawn) and stops with an error
// when it drew none. Needs an X server for the frames (QT_QPA_PLATFORM=xcb, Xvfb).

#include "diagnostics/PerfCounters.h"
#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/CanvasRenderWindow.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "store/DocumentStore.h"

#include "../store/StoreBenchObjects.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sys/resource.h>
#include <memory>
#include <string>

namespace {

constexpr int kCanvasBenchObjects = 100000;

QApplication *canvasBenchApp()
{
    if (!qApp) {
        static int argc = 1;
        static char name[] = "bench_canvas";
        static char *argv[] = {name, nullptr};
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nvorn.lifecycle.info=false"));
        new QApplication(argc, argv);
        Vorn::registerDocumentObjectTypes();
    }
    return qobject_cast<QApplication *>(qApp);
}

// CanvasBenchProject: the project file, written once per run.
class CanvasBenchProject
{
public:
    static CanvasBenchProject &get()
    {
        static CanvasBenchProject project;
        return project;
    }
    QString path;

private:
    CanvasBenchProject()
    {
        canvasBenchApp();
        Vorn::Document document;
        storeBenchDrawing(document, kCanvasBenchObjects);
        path = m_dir.filePath(QStringLiteral("canvas.VORN"));
        Vorn::DocumentStore store;
        if (!store.open(path) || !store.save(&document))
            std::fprintf(stderr, "bench_canvas: cannot write %s\n", qPrintable(path));
    }
    QTemporaryDir m_dir;
};

Vorn::GeneralSceneDescription *canvasBenchModel(Vorn::Document &document)
{
    for (const auto &object : document.objects()) {
        auto *canvas = qobject_cast<Vorn::GeneralSceneDescription *>(object.get());
        if (canvas && canvas->isModelSpace())
            return canvas;
    }
    return nullptr;
}

// canvasBenchDrawn: whether the last frame drew the drawing (at least
// objects records in the tiles it drew); otherwise the case stops with an error
// that says what was drawn.
bool canvasBenchDrawn(benchmark::State &state, const Vorn::Canvas2DView &view, int objects)
{
    const int drawn = view.renderer.frameStats.recordsInView;
    if (drawn >= objects)
        return true;
    static std::string message;
    message = "the canvas drew " + std::to_string(drawn) + " records of " + std::to_string(objects)
        + " objects: the drawing is not shown";
    state.SkipWithError(message.c_str());
    return false;
}

// waitFrame: requests a frame and returns once the canvas window drew it.
void canvasBenchWaitFrame(Vorn::Canvas2DView &view)
{
    const int before = view.renderWindow()->framesRendered();
    view.scheduleRepaint();
    QElapsedTimer guard;
    guard.start();
    while (view.renderWindow()->framesRendered() == before && guard.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The page faults of this process so far.
qint64 canvasBenchFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_minflt) + qint64(usage.ru_majflt);
}

// The total time of a performance counter since the last reset, in seconds.
double canvasBenchCounterS(const QMap<QString, Vorn::perf::Counter> &counters, const char *name)
{
    return counters.value(QString::fromLatin1(name)).totalNs / 1e9;
}

void BM_CanvasOpen(benchmark::State &state)
{
    const int threads = int(state.range(0));
    const QString path = CanvasBenchProject::get().path;
    QThreadPool::globalInstance()->setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
    double loadS = 0.0, rebuildS = 0.0, frameS = 0.0, exposeS = 0.0;
    double renderS = 0.0, tessellateS = 0.0, bakeS = 0.0, uploadS = 0.0, frames = 0.0;
    // Each whole open (load to drawn frame) apart: the first of the process,
    // and the best of the rest, with the page faults of each (getrusage).
    static bool processOpenedBefore = false;
    const bool firstOfProcess = !processOpenedBefore;
    processOpenedBefore = true;
    double firstOpenS = -1.0, bestOpenS = -1.0;
    qint64 firstFaults = -1, bestFaults = -1;
    for (auto _ : state) {
        QElapsedTimer whole;
        whole.start();
        const qint64 faultsBefore = canvasBenchFaults();
        QElapsedTimer timer;
        timer.start();
        Vorn::DocumentStore store;
        auto document = std::make_unique<Vorn::Document>();
        if (!store.open(path) || !store.load(document.get(), false, true)) {
            state.SkipWithError("load failed");
            break;
        }
        loadS += timer.nsecsElapsed() / 1e9;
        timer.restart();
        Vorn::Canvas2DView view;
        view.resize(1280, 800);
        view.setDocument(document.get());
        view.setDocumentStore(&store);
        view.setCanvas(canvasBenchModel(*document));
        rebuildS += timer.nsecsElapsed() / 1e9;
        Vorn::perf::reset();
        timer.restart();
        view.show();
        QTest::qWaitForWindowExposed(view.renderWindow());
        exposeS += timer.nsecsElapsed() / 1e9;
        view.zoomToExtents();
        canvasBenchWaitFrame(view);
        frameS += timer.nsecsElapsed() / 1e9;
        const double openS = whole.nsecsElapsed() / 1e9;
        const qint64 faults = canvasBenchFaults() - faultsBefore;
        if (firstOfProcess && firstOpenS < 0.0) {
            firstOpenS = openS;
            firstFaults = faults;
        } else if (bestOpenS < 0.0 || openS < bestOpenS) {
            bestOpenS = openS;
            bestFaults = faults;
        }
        const auto counters = Vorn::perf::snapshot();
        renderS += canvasBenchCounterS(counters, "frame.render");
        frames += double(counters.value(QStringLiteral("frame.render")).count);
        tessellateS += canvasBenchCounterS(counters, "frame.fullrebuild.tessellate");
        bakeS += canvasBenchCounterS(counters, "frame.fullrebuild.bake");
        uploadS += canvasBenchCounterS(counters, "frame.fullrebuild.upload");
        state.counters["providers"] = double(view.providers.size());
        state.counters["records_drawn"] = double(view.renderer.frameStats.recordsInView);
        if (!canvasBenchDrawn(state, view, kCanvasBenchObjects))
            return;
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = loadS * 1e3 / n;
    state.counters["rebuild_ms"] = rebuildS * 1e3 / n;
    state.counters["first_frame_ms"] = frameS * 1e3 / n;
    state.counters["rebuild_us_per_obj"] = rebuildS * 1e6 / n / kCanvasBenchObjects;
    // Where the time from the loaded drawing to its first frame goes: the view
    // providers (rebuild_ms), then showing the window until it is on screen
    // (its first frame is asked for then and drawn after the framing, which it
    // joins; frames counts the frames drawn), the renderer's own work in
    // render() over every frame until the drawing is shown (the tessellation,
    // tile bake and upload of its full rebuild among it), and the rest (the GPU
    // driver drawing and presenting, window system).
    state.counters["open_to_frame_ms"] = (loadS + rebuildS + frameS) * 1e3 / n;
    state.counters["loaded_to_frame_ms"] = (rebuildS + frameS) * 1e3 / n;
    state.counters["expose_ms"] = exposeS * 1e3 / n;
    state.counters["frames"] = frames / n;
    state.counters["render_cpu_ms"] = renderS * 1e3 / n;
    state.counters["tessellate_ms"] = tessellateS * 1e3 / n;
    state.counters["bake_ms"] = bakeS * 1e3 / n;
    state.counters["tile_upload_ms"] = uploadS * 1e3 / n;
    state.counters["outside_render_ms"] = (frameS - renderS) * 1e3 / n;
    if (firstOpenS >= 0.0) {
        state.counters["first_open_ms"] = firstOpenS * 1e3;
        state.counters["first_open_faults"] = double(firstFaults);
    }
    if (bestOpenS >= 0.0) {
        state.counters["best_open_ms"] = bestOpenS * 1e3;
        state.counters["best_open_faults"] = double(bestFaults);
        // The all-threads case runs after the one-thread case and compares.
        static double oneThreadBestS = -1.0;
        if (threads == 1)
            oneThreadBestS = bestOpenS;
        else if (oneThreadBestS > 0.0)
            state.counters["all/1"] = bestOpenS / oneThreadBestS;
    }
}
BENCHMARK(BM_CanvasOpen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// CanvasBenchView: one opened view shared by the steady-state benchmarks.
struct CanvasBenchView
{
    static CanvasBenchView &get()
    {
        static CanvasBenchView v;
        return v;
    }
    Vorn::DocumentStore store;
    std::unique_ptr<Vorn::Document> document = std::make_unique<Vorn::Document>();
    std::unique_ptr<Vorn::Canvas2DView> view;

private:
    CanvasBenchView()
    {
        QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
        if (!store.open(CanvasBenchProject::get().path) || !store.load(document.get(), false, true))
            std::fprintf(stderr, "bench_canvas: load failed\n");
        view = std::make_unique<Vorn::Canvas2DView>();
        view->resize(1280, 800);
        view->setDocument(document.get());
        view->setDocumentStore(&store);
        view->setCanvas(canvasBenchModel(*document));
        view->setView(QPointF(50000, 31250), 0.05, 0.0);
        view->show();
        QTest::qWaitForWindowExposed(view->renderWindow());
        for (int i = 0; i < 5; ++i)
            canvasBenchWaitFrame(*view);
    }
};

// canvasBenchShownView: the shared view, or null (and the case stopped) when
// its frame drew nothing.
Vorn::Canvas2DView *canvasBenchShownView(benchmark::State &state)
{
    Vorn::Canvas2DView &view = *CanvasBenchView::get().view;
    if (view.renderer.frameStats.recordsInView > 0)
        return &view;
    state.SkipWithError("the canvas drew no record of the drawing");
    return nullptr;
}

void BM_CanvasPanFrame(benchmark::State &state)
{
    Vorn::Canvas2DView *shown = canvasBenchShownView(state);
    if (!shown)
        return;
    Vorn::Canvas2DView &view = *shown;
    int step = 0;
    for (auto _ : state) {
        view.camera.panByScreenDelta(QPointF((step++ % 2) ? 12.0 : -12.0, 0.0));
        canvasBenchWaitFrame(view);
    }
    state.counters["renderables"] = double(view.renderer.frameStats.renderables);
    state.counters["records_drawn"] = double(view.renderer.frameStats.recordsInView);
}
BENCHMARK(BM_CanvasPanFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CanvasZoomFrame(benchmark::State &state)
{
    Vorn::Canvas2DView *shown = canvasBenchShownView(state);
    if (!shown)
        return;
    Vorn::Canvas2DView &view = *shown;
    int step = 0;
    for (auto _ : state) {
        view.camera.zoomAt(QPointF(640, 400), (step++ % 2) ? 1.2 : 1.0 / 1.2);
        canvasBenchWaitFrame(view);
    }
}
BENCHMARK(BM_CanvasZoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CanvasPick(benchmark::State &state)
{
    Vorn::Canvas2DView *shown = canvasBenchShownView(state);
    if (!shown)
        return;
    Vorn::Canvas2DView &view = *shown;
    int i = 0;
    for (auto _ : state) {
        const QPointF at((i % 400) * 250.0 + 5.0, ((i * 7) % 250) * 250.0);
        benchmark::DoNotOptimize(view.pickObjectAt(at));
        ++i;
    }
}
BENCHMARK(BM_CanvasPick)->Unit(benchmark::kMicrosecond);

void BM_CanvasBoxSelectQuery(benchmark::State &state)
{
    Vorn::Canvas2DView *shown = canvasBenchShownView(state);
    if (!shown)
        return;
    Vorn::Canvas2DView &view = *shown;
    const QRectF box(20000, 10000, 5000, 5000); // about 400 objects
    qint64 hits = 0;
    for (auto _ : state) {
        for (const Vorn::UniqueId &id : view.renderer.spatialIndex().queryRect(box)) {
            const auto found = view.renderer.renderables.find(id);
            if (found != view.renderer.renderables.end()
                && Vorn::renderableIntersectsRect(found->second, box, view.camera.zoom))
                ++hits;
        }
    }
    state.counters["hits_per_query"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_CanvasBoxSelectQuery)->Unit(benchmark::kMicrosecond);

void BM_CanvasSnap(benchmark::State &state)
{
    Vorn::Canvas2DView *shown = canvasBenchShownView(state);
    if (!shown)
        return;
    Vorn::Canvas2DView &view = *shown;
    view.snapSettings.enabled = true;
    Vorn::SnapEngine::SnapStats stats;
    int i = 0;
    for (auto _ : state) {
        const QPointF at((i % 400) * 250.0 + 3.0, ((i * 13) % 250) * 250.0 + 2.0);
        benchmark::DoNotOptimize(view.resolveSnap(at, false, &stats));
        ++i;
    }
    state.counters["renderables_tested"] = double(stats.renderables);
}
BENCHMARK(BM_CanvasSnap)->Unit(benchmark::kMicrosecond);

} // namespace
