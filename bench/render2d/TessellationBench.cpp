// Tessellation of 100,000 renderable outlines of a drafting scene (lines,
// polylines, filled shapes and text outlines), once on the calling thread
// (what VORN_PERF_SERIAL_TESS forces) and once through the geometry build,
// which fans out over the global thread pool.

#include "BenchScenes.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

void tessBenchDirtyAll(Vorn::Scene2DRenderer &renderer)
{
    for (const auto &[id, r] : renderer.renderables)
        r->geometryDirty = true;
}

void tessBenchSerial(Vorn::Scene2DRenderer &renderer)
{
    for (const auto &[id, r] : renderer.renderables)
        r->tessellate();
}

void tessBenchReport(benchmark::State &state, const Vorn::Scene2DRenderer &renderer)
{
    qint64 fillTris = 0;
    qint64 strokeTris = 0;
    for (const auto &[id, r] : renderer.renderables) {
        fillTris += (r->solidFill.indices.size() + r->stencilFill.indices.size()) / 3;
        strokeTris += r->strokeMesh.indices.size() / 3;
    }
    state.counters["renderables"] = double(renderer.renderables.size());
    state.counters["fillTris"] = double(fillTris);
    state.counters["strokeTris"] = double(strokeTris);
    state.SetItemsProcessed(state.iterations() * qint64(renderer.renderables.size()));
}

void BM_TessellateOutlines(benchmark::State &state)
{
    Vorn::Scene2DRenderer renderer;
    BenchScenes::draftingScene(renderer);
    const bool serial = state.range(0) <= 1;
    for (auto _ : state) {
        tessBenchDirtyAll(renderer);
        if (serial)
            tessBenchSerial(renderer);
        else
            benchmark::DoNotOptimize(renderer.buildCpuGeometry(1.0, QRectF()));
        benchmark::ClobberMemory();
    }
    tessBenchReport(state, renderer);
    state.counters["threads"] = serial ? 1.0 : double(QThreadPool::globalInstance()->maxThreadCount());
}

// 1: on this thread; more: the geometry build on the global pool, which
// runs as many threads as the machine has cores.
BENCHMARK(BM_TessellateOutlines)
    ->Arg(1)
    ->Arg(QThread::idealThreadCount())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The serial cost of each quarter alone: 0 lines, 1 polylines, 2 filled
// shapes, 3 text outlines.
void BM_TessellateKind(benchmark::State &state)
{
    Vorn::Scene2DRenderer renderer;
    BenchScenes::draftingScene(renderer, int(state.range(0)));
    for (auto _ : state) {
        tessBenchDirtyAll(renderer);
        tessBenchSerial(renderer);
        benchmark::ClobberMemory();
    }
    tessBenchReport(state, renderer);
}

BENCHMARK(BM_TessellateKind)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
