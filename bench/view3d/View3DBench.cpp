// 3D viewport benchmarks over one scene, built once and shared: the rigging
// benchmark's rig (2,000 straight truss members of 2 m in 100 runs of 20,
// 5,000 lighting devices hung on them, each holding an equal fixture body, and
// 200 hoists) together with the store benchmark's 100,000 drawing objects
// (lines, arcs, polylines, texts and circles in turn), all in model space, fed
// to a shown 3D viewport of 1280 x 960 through a hidden canvas view, as the
// program's design view feeds it. Needs an X server (QT_QPA_PLATFORM=xcb,
// Xvfb); Qt Quick renders on the benchmark's own thread (QSG_RENDER_LOOP
// basic) so that the frame's CPU time can be told apart from Mesa's
// rasterising threads. Run by hand, never by ctest.
//
// BM_View3DFullRebuild/<threads>: the whole scene baked from nothing (bake
// cache and chunks forgotten) on 1 thread and on all (argument 0).
// BM_View3DIncremental: 1% of the objects (every hundredth drawing object,
// truss member, device and hoist) moved in one transaction, then the rebuild
// that follows; counters rebaked (entries baked again), chunks (chunks
// merged again) and patched (entries written over their places in their
// chunks instead).
// BM_View3DEditAfterFrame: the same move and rebuild right after a frame has
// been drawn (the frame still holds the bytes of every chunk it drew);
// counter copied_MB: chunk bytes not the ones the frame drew from (copied
// before they were written over, or merged anew).
// BM_View3DSteadyFrame: a frame of the unchanged scene: wall time, the CPU
// time of the thread that renders (our scene sync, Qt Quick 3D and the GL
// front end of Mesa, llvmpipe's vertex stage included), the part of it that
// Qt Quick 3D reports as its scene sync, and the CPU time of the other
// threads of the process over the frame (llvmpipe's rasteriser threads).
// Counters of every case: draws (models of the scene that draw something:
// filled chunk buckets, instanced buckets, the brace table, text atlas
// pages and converted models), assets (distinct instanced assets), peak_MB (peak
// resident set of the process).
// BM_View3DPick, BM_View3DSnapSearch, BM_View3DMarquee: the queries of the
// pointer in 3D on the same scene: a pick, a snap search along a ray, and a
// window selection of about a thousand objects (per_object_s and per_hit_s
// divide the time by the scene's objects and by the objects selected).

#include "../BenchMemory.h"
#include "../store/StoreBenchObjects.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneObject3D.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/scene/AssetInstanceTable.h"
#include "view3d/scene/MeshModelList.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kView3DBenchRuns = 100;
constexpr int kView3DBenchMembersPerRun = 20;
constexpr int kView3DBenchDevices = 5000;
constexpr int kView3DBenchHoistsPerRun = 2;
constexpr double kView3DBenchMemberLength = 20000.0;
constexpr double kView3DBenchTrim = 60000.0;

int view3DBenchDrawingObjects()
{
    const int asked = qEnvironmentVariableIntValue("VORN_BENCH_VIEW3D_OBJECTS");
    return asked > 0 ? asked : 100000;
}

QApplication *view3DBenchApp()
{
    if (!qApp) {
        qputenv("QSG_RENDER_LOOP", "basic");
        static int argc = 1;
        static char name[] = "bench_view3d";
        static char *argv[] = {name, nullptr};
        // The rebuild's diagnostic lines stay when they are asked for.
        if (!qEnvironmentVariableIsSet("VORN_3D_REBUILD_DIAG"))
            QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\nvorn.lifecycle.info=false"));
        new QApplication(argc, argv);
        Vorn::registerDocumentObjectTypes();
    }
    return qobject_cast<QApplication *>(qApp);
}

double view3DBenchClock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

std::vector<glm::dvec3> view3DBenchBody()
{
    const glm::dvec3 lo(-1500, -1500, -4000), hi(1500, 1500, 0);
    const glm::dvec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<glm::dvec3> out;
    for (const auto &f : faces)
        out.insert(out.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
    return out;
}

// view3DBenchPhase: the resident memory after a phase of the scene's set-up,
// on standard error.
void view3DBenchPhase(const char *phase)
{
    const BenchMemory::Reading memory = BenchMemory::read();
    std::fprintf(stderr, "bench_view3d: %-16s rss %7.0f MB  peak %7.0f MB  heap %7.0f MB\n", phase,
                 memory.rss / 1048576.0, memory.peak / 1048576.0, memory.heap / 1048576.0);
}

// View3DBenchScene: the document, the hidden canvas view and the shown 3D
// viewport, with the objects that the incremental case moves.
class View3DBenchScene
{
public:
    static View3DBenchScene &get()
    {
        static View3DBenchScene *scene = new View3DBenchScene;
        return *scene;
    }

    Vorn::Document document;
    std::unique_ptr<Vorn::Canvas2DView> canvas;
    std::unique_ptr<Vorn::Viewport3D> viewport;
    std::vector<Vorn::SceneObject *> movable;
    int objectCount = 0;

    int draws() const
    {
        int n = 0;
        for (int k = 0; k < Vorn::Viewport3D::kChunkCount; ++k) {
            for (int bucket = 0; bucket < 4; ++bucket)
                n += viewport->chunkItem(bucket, k)->hasData() ? 1 : 0;
        }
        for (int i = 0; i < viewport->assetInstanceGroups().size(); ++i) {
            const Vorn::AssetInstanceSlot &slot = viewport->instanceSlotList()[i];
            n += (slot.opaque->hasData() ? 1 : 0) + (slot.blend->hasData() ? 1 : 0) + (slot.edges->hasData() ? 1 : 0);
        }
        n += viewport->rigBraceTable() && viewport->rigBraceTable()->count() > 0 ? 1 : 0;
        n += int(viewport->textPages().size());
        n += int(viewport->meshModelList()->rows().size());
        return n;
    }

private:
    View3DBenchScene()
    {
        view3DBenchApp();
        Vorn::GeneralSceneDescription *model = storeBenchDrawing(document, view3DBenchDrawingObjects());
        std::vector<Vorn::SceneObject *> drawing;
        for (const auto &owned : document.objects()) {
            auto *object = qobject_cast<Vorn::SceneObject *>(owned.get());
            if (object && model->containsChild(object))
                drawing.push_back(object);
        }
        view3DBenchPhase("drawing built");
        buildRig();
        view3DBenchPhase("rig built");
        for (size_t i = 0; i < drawing.size(); i += 100)
            movable.push_back(drawing[i]);
        objectCount = int(drawing.size()) + kView3DBenchRuns * kView3DBenchMembersPerRun + kView3DBenchDevices
            + kView3DBenchRuns * kView3DBenchHoistsPerRun;

        canvas = std::make_unique<Vorn::Canvas2DView>();
        canvas->setAttribute(Qt::WA_DontShowOnScreen);
        canvas->resize(1280, 960);
        canvas->setDocument(&document);
        canvas->setCanvas(model);
        view3DBenchPhase("canvas view");
        viewport = std::make_unique<Vorn::Viewport3D>();
        viewport->resize(1280, 960);
        viewport->setDocument(&document);
        viewport->setCanvasView(canvas.get());
        viewport->setRenderMode(0);
        viewport->show();
        QTest::qWaitForWindowExposed(viewport.get());
        QCoreApplication::processEvents();
        view3DBenchPhase("viewport shown");
        viewport->forceRebuildNow();
        view3DBenchPhase("first bake");
        for (int bucket = 0; bucket < 4; ++bucket) {
            double vertexMB = 0.0, indexMB = 0.0;
            for (int k = 0; k < Vorn::Viewport3D::kChunkCount; ++k) {
                vertexMB += double(viewport->chunkItem(bucket, k)->vertexBytes().size()) / 1048576.0;
                indexMB += double(viewport->chunkItem(bucket, k)->indexBytes().size()) / 1048576.0;
            }
            std::fprintf(stderr, "bench_view3d: bucket %d: %.1f MB vertices, %.1f MB indices\n", bucket, vertexMB,
                         indexMB);
        }
        std::fprintf(stderr, "bench_view3d: %d text faces on %d atlas pages\n", int(viewport->textQuads().size()),
                     int(viewport->textPages().size()));
        viewport->frameScene();
        QCoreApplication::processEvents();
        view3DBenchPhase("first frame");
    }

    void buildRig()
    {
        document.openTransaction(QStringLiteral("Build Rig"));
        Vorn::ObjectType *truss = Vorn::ensureObjectType(&document, QStringLiteral("Straight Truss"));
        Vorn::ObjectType *hoistType = Vorn::ensureObjectType(&document, QStringLiteral("Hoist"));
        std::vector<Vorn::RigMemberObject *> members;
        const std::vector<glm::dvec3> body = view3DBenchBody();
        for (int run = 0; run < kView3DBenchRuns; ++run) {
            const double y = double(run) * 30000.0;
            Vorn::RigMemberObject *previous = nullptr;
            for (int i = 0; i < kView3DBenchMembersPerRun; ++i) {
                auto *equipment = document.createObject<Vorn::EquipmentObject>(nullptr, truss);
                Vorn::applyTypeSchema(equipment, truss);
                equipment->setNumberParameter(QStringLiteral("length"), kView3DBenchMemberLength);
                const glm::dvec3 centre((double(i) + 0.5) * kView3DBenchMemberLength, y, kView3DBenchTrim);
                Vorn::RigMemberObject *member =
                    Vorn::RigMemberObject::createStraightTruss(&document, equipment, centre, 0.0);
                if (previous)
                    Vorn::RigMemberObject::connectEnds(previous, 1, member, 0);
                members.push_back(member);
                if (i % 10 == 5)
                    movable.push_back(member);
                previous = member;
            }
            for (int h = 0; h < kView3DBenchHoistsPerRun; ++h) {
                Vorn::RigMemberObject *host =
                    members[size_t(run * kView3DBenchMembersPerRun + h * (kView3DBenchMembersPerRun - 1))];
                const glm::dvec3 at(host->locationAttribute().get().x, y, kView3DBenchTrim + 30000.0);
                Vorn::HoistObject *hoist = Vorn::createHoist(&document, hoistType, at, 30000.0);
                Vorn::RigDropTarget target;
                target.hostId = host->id();
                target.localPosition = glm::dvec3(0.0, 0.0, 1500.0);
                target.position = glm::dvec3(host->worldMatrix() * glm::dvec4(target.localPosition, 1.0));
                hoist->attachEnd(0, target, true);
            }
        }
        for (int d = 0; d < kView3DBenchDevices; ++d) {
            Vorn::RigMemberObject *host = members[size_t(d % (kView3DBenchRuns * kView3DBenchMembersPerRun))];
            auto *device = document.createObject<Vorn::LightingDevice>();
            auto *mesh = document.createObject<Vorn::SceneObject3D>();
            mesh->setMesh(body, {});
            mesh->materialColorAttribute().set(qint32(0xff3050d0));
            device->appendChild(mesh);
            const double x = -8000.0 + 16000.0 * double(d / (kView3DBenchRuns * kView3DBenchMembersPerRun)) / 2.0;
            Vorn::RigDropTarget target;
            target.hostId = host->id();
            target.localPosition = glm::dvec3(x, -1500.0, -1500.0);
            target.position = glm::dvec3(host->worldMatrix() * glm::dvec4(target.localPosition, 1.0));
            Vorn::setRiggingAttachment(&document, device, target, glm::dvec3(0.0), true, {});
            if (d % 100 == 0)
                movable.push_back(device);
        }
        document.commitTransaction();
    }
};

void view3DBenchCounters(benchmark::State &state, const View3DBenchScene &scene)
{
    state.counters["objects"] = scene.objectCount;
    state.counters["draws"] = scene.draws();
    state.counters["assets"] = double(scene.viewport->assetInstanceGroups().size());
    state.counters["peak_MB"] = BenchMemory::read().peak / (1024.0 * 1024.0);
}

void BM_View3DFullRebuild(benchmark::State &state)
{
    View3DBenchScene &scene = View3DBenchScene::get();
    const int threads = int(state.range(0));
    QThreadPool::globalInstance()->setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
    for (auto _ : state) {
        scene.viewport->invalidateBakeCache();
        QElapsedTimer timer;
        timer.start();
        scene.viewport->rebuildNow();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    state.counters["rebaked"] = scene.viewport->lastRebaked;
    view3DBenchCounters(state, scene);
}
BENCHMARK(BM_View3DFullRebuild)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_View3DIncremental(benchmark::State &state)
{
    View3DBenchScene &scene = View3DBenchScene::get();
    scene.viewport->rebuildNow();
    double sign = 1.0;
    double moveS = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The view's coalescing timer is still running from the last edit;
        // stopped, the commit leaves the rebuild to the timed call below.
        scene.viewport->rebuildTimer->stop();
        scene.document.openTransaction(QStringLiteral("Move"));
        for (Vorn::SceneObject *object : scene.movable) {
            const glm::dvec3 at = object->locationAttribute().get();
            object->locationAttribute().set(at.x + sign * 1000.0, at.y, at.z);
        }
        scene.document.commitTransaction();
        moveS += double(timer.nsecsElapsed()) / 1e9;
        sign = -sign;
        timer.restart();
        scene.viewport->rebuildNow();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["moved"] = double(scene.movable.size());
    state.counters["move_ms"] = benchmark::Counter(moveS * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["rebaked"] = scene.viewport->lastRebaked;
    state.counters["chunks"] = scene.viewport->lastChunksRebuilt;
    state.counters["patched"] = scene.viewport->lastPatchedEntries;
    view3DBenchCounters(state, scene);
}
BENCHMARK(BM_View3DIncremental)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// view3DBenchFrame: one frame of the shown view, waited for.
void view3DBenchFrame(QQuickWindow *window)
{
    int swapped = 0;
    const QMetaObject::Connection counting =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { ++swapped; });
    window->update();
    QElapsedTimer guard;
    guard.start();
    while (swapped == 0 && guard.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(counting);
}

void BM_View3DEditAfterFrame(benchmark::State &state)
{
    View3DBenchScene &scene = View3DBenchScene::get();
    scene.viewport->rebuildNow();
    double sign = 1.0;
    double copiedMB = 0.0;
    for (auto _ : state) {
        view3DBenchFrame(scene.viewport->quickViewWindow());
        std::vector<const char *> drawn;
        for (int k = 0; k < Vorn::Viewport3D::kChunkCount; ++k) {
            for (int bucket = 0; bucket < 4; ++bucket)
                drawn.push_back(scene.viewport->chunkItem(bucket, k)->vertexBytes().constData());
        }
        scene.viewport->rebuildTimer->stop();
        scene.document.openTransaction(QStringLiteral("Move"));
        for (Vorn::SceneObject *object : scene.movable) {
            const glm::dvec3 at = object->locationAttribute().get();
            object->locationAttribute().set(at.x + sign * 1000.0, at.y, at.z);
        }
        scene.document.commitTransaction();
        sign = -sign;
        QElapsedTimer timer;
        timer.start();
        scene.viewport->rebuildNow();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        size_t i = 0;
        for (int k = 0; k < Vorn::Viewport3D::kChunkCount; ++k) {
            for (int bucket = 0; bucket < 4; ++bucket, ++i) {
                const QByteArray bytes = scene.viewport->chunkItem(bucket, k)->vertexBytes();
                if (bytes.constData() != drawn[i])
                    copiedMB += double(bytes.size()) / 1048576.0;
            }
        }
    }
    state.counters["copied_MB"] = benchmark::Counter(copiedMB, benchmark::Counter::kAvgIterations);
    state.counters["rebaked"] = scene.viewport->lastRebaked;
    state.counters["chunks"] = scene.viewport->lastChunksRebuilt;
    state.counters["patched"] = scene.viewport->lastPatchedEntries;
    view3DBenchCounters(state, scene);
}
BENCHMARK(BM_View3DEditAfterFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_View3DSteadyFrame(benchmark::State &state)
{
    View3DBenchScene &scene = View3DBenchScene::get();
    QQuickView *window = scene.viewport->quickViewWindow();
    QObject *view3D = nullptr;
    for (QObject *child : window->rootObject()->findChildren<QObject *>()) {
        if (QByteArray(child->metaObject()->className()).startsWith("QQuick3DViewport")) {
            view3D = child;
            break;
        }
    }
    QObject *stats = view3D ? view3D->property("renderStats").value<QObject *>() : nullptr;
    int swapped = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { ++swapped; });
    const auto frame = [&] {
        const int before = swapped;
        window->update();
        QElapsedTimer guard;
        guard.start();
        while (swapped == before && guard.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    frame();
    frame();
    double threadS = 0.0, processS = 0.0, syncMs = 0.0;
    for (auto _ : state) {
        const double thread0 = view3DBenchClock(CLOCK_THREAD_CPUTIME_ID);
        const double process0 = view3DBenchClock(CLOCK_PROCESS_CPUTIME_ID);
        frame();
        threadS += view3DBenchClock(CLOCK_THREAD_CPUTIME_ID) - thread0;
        processS += view3DBenchClock(CLOCK_PROCESS_CPUTIME_ID) - process0;
        if (stats)
            syncMs += stats->property("syncTime").toDouble();
    }
    state.counters["thread_cpu_ms"] = benchmark::Counter(threadS * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["raster_cpu_ms"] = benchmark::Counter((processS - threadS) * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["q3d_sync_ms"] = benchmark::Counter(syncMs, benchmark::Counter::kAvgIterations);
    view3DBenchCounters(state, scene);
}
BENCHMARK(BM_View3DSteadyFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

namespace {

// The rig's vertical rays: from high above a world plan point, straight
// down (render space is Y up).
std::pair<QVector3D, QVector3D> view3DBenchDownRay(const Vorn::Viewport3D &viewport, double x, double y)
{
    return {viewport.toRender(glm::dvec3(x, y, 200000.0)), QVector3D(0.0f, -1.0f, 0.0f)};
}

// BM_View3DPick: one pointer ray resolved to the object under it (a fixture
// body hung under a truss, the scene's own hit not given), per call.
void BM_View3DPick(benchmark::State &state)
{
    View3DBenchScene &scene = View3DBenchScene::get();
    // Run 40, member 7: a fixture hangs 1500 below its centre line.
    const double x = 7.5 * kView3DBenchMemberLength - 8000.0, y = 40 * 30000.0 - 1500.0;
    const auto [origin, direction] = view3DBenchDownRay(*scene.viewport, x, y);
    const glm::dvec3 worldOrigin = scene.viewport->toWorld(origin);
    int found = 0;
    for (auto _ : state) {
        Vorn::DocumentObject *leaf = scene.viewport->resolvePickedLeaf(false, QVector3D(), worldOrigin,
                                                                       glm::dvec3(0, 0, -1), 20.0, QString());
        found += leaf ? 1 : 0;
        benchmark::DoNotOptimize(leaf);
    }
    state.counters["found"] = double(found) / double(state.iterations());
    state.counters["per_object_s"] =
        benchmark::Counter(double(scene.objectCount), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    view3DBenchCounters(state, scene);
}
BENCHMARK(BM_View3DPick)->Unit(benchmark::kMicrosecond)->Iterations(200);

// BM_View3DSnapSearch: one snap search along a pointer ray that passes 50
// units from the end of the drawing's first line (12 pixels reach 240 units
// here), with the plane hit and the geometry hit as the drawing tools give
// them; found is the share of searches that snapped.
void BM_View3DSnapSearch(benchmark::State &state)
{
    View3DBenchScene &scene = View3DBenchScene::get();
    scene.canvas->snapSettings.enabled = true;
    const glm::dvec3 near(130.0, 60.0, 0.0);
    const glm::dvec3 origin = near + glm::dvec3(0, 0, 100000.0);
    int found = 0;
    for (auto _ : state) {
        const Vorn::SnapHit3D hit =
            scene.viewport->snapAlongRay(origin, glm::dvec3(0, 0, -1), 20.0, near, near, std::nullopt);
        found += hit.found ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["found"] = double(found) / double(state.iterations());
    view3DBenchCounters(state, scene);
}
BENCHMARK(BM_View3DSnapSearch)->Unit(benchmark::kMicrosecond)->Iterations(200);

// BM_View3DMarquee: one window selection from above over 46 runs of the
// rig (runs 5 to 50, clear of the drawing; the fixtures are taken with their
// trusses' runs as the click selection takes them): about a thousand objects.
// hits is the size of the selection it made, per_hit_s the time per selected
// object; select_ms is the peer measured in the same run: handing the same
// list to the canvas view as its selection (what the marquee does last), and
// query_ms the rest: the search itself. The selection is emptied between
// calls, outside the timing.
void BM_View3DMarquee(benchmark::State &state)
{
    View3DBenchScene &scene = View3DBenchScene::get();
    const double x0 = -10000.0, x1 = kView3DBenchMembersPerRun * kView3DBenchMemberLength + 10000.0;
    const double y0 = 5 * 30000.0 - 15000.0, y1 = double(5 + state.range(0)) * 30000.0 - 15000.0;
    const auto r0 = view3DBenchDownRay(*scene.viewport, x0, y0), r1 = view3DBenchDownRay(*scene.viewport, x1, y0),
               r2 = view3DBenchDownRay(*scene.viewport, x1, y1), r3 = view3DBenchDownRay(*scene.viewport, x0, y1);
    double hits = 0.0, selectS = 0.0, totalS = 0.0;
    for (auto _ : state) {
        scene.canvas->setSelectedObjects({});
        QElapsedTimer timer;
        timer.start();
        scene.viewport->marqueeSelect(r0.first, r0.second, r1.first, r1.second, r2.first, r2.second, r3.first,
                                      r3.second, false, 0);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        totalS += double(timer.nsecsElapsed()) / 1e9;
        const QList<Vorn::DocumentObject *> selected = scene.canvas->selectedObjects();
        hits = double(selected.size());
        scene.canvas->setSelectedObjects({});
        timer.restart();
        scene.canvas->setSelectedObjects(selected);
        selectS += double(timer.nsecsElapsed()) / 1e9;
    }
    scene.canvas->setSelectedObjects({});
    state.counters["hits"] = hits;
    state.counters["select_ms"] = benchmark::Counter(selectS * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["query_ms"] = benchmark::Counter((totalS - selectS) * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["per_hit_s"] = benchmark::Counter(hits > 0 ? hits : 1.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
    view3DBenchCounters(state, scene);
}
BENCHMARK(BM_View3DMarquee)->Arg(46)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
