// Screen tiles on a drafting scene of 100,000 renderables (lines, polylines
// and filled shapes, a fifth of them translucent): a full tile rebuild of
// already tessellated records (bake and arena placement), a full rebuild
// that tessellates everything too, both on one pool thread and on all of
// them, and the tile update after moving 1% of the records, either inside
// their tiles (in-place rewrite) or across tiles (partial re-bake).

#include "render2d/Scene2DRenderer.h"

#include <QPainterPath>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kTileBenchCount = 100000;

QUuid tileBenchUuid(quint32 n)
{
    return QUuid(n, 0xbe, 0x4c, 0x80, 0, 0, 0, 0, 0, 0, 2);
}

QPainterPath tileBenchPath(std::mt19937 &rng, int kind, QPointF at)
{
    std::uniform_real_distribution<double> step(-400.0, 400.0);
    QPainterPath p;
    switch (kind) {
    case 0: // line
        p.moveTo(at);
        p.lineTo(at + QPointF(step(rng), step(rng)));
        break;
    case 1: { // polyline
        p.moveTo(at);
        QPointF q = at;
        const int n = 4 + int(rng() % 9);
        for (int i = 0; i < n; ++i) {
            q += QPointF(step(rng) * 0.5, step(rng) * 0.5);
            p.lineTo(q);
        }
        break;
    }
    case 2:
        p.addRect(QRectF(at, QSizeF(50 + std::abs(step(rng)), 50 + std::abs(step(rng)))));
        break;
    default:
        p.addEllipse(at, 30 + std::abs(step(rng)) * 0.5, 30 + std::abs(step(rng)) * 0.5);
        break;
    }
    return p;
}

// The scene, tessellated once; the random generator is seeded so every run
// draws the same drawing.
std::unique_ptr<Vorn::Scene2DRenderer> tileBenchScene()
{
    auto r = std::make_unique<Vorn::Scene2DRenderer>();
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> pos(0.0, 400000.0);
    r->beginBulkInsert();
    for (int i = 0; i < kTileBenchCount; ++i) {
        const Vorn::UniqueId id(tileBenchUuid(quint32(i)));
        Vorn::Renderable2D *rec = r->getRenderable(id, true);
        const int kind = int(rng() % 4);
        rec->setPath(tileBenchPath(rng, kind, QPointF(pos(rng), pos(rng))));
        const bool translucent = rng() % 5 == 0;
        const QColor colour(int(rng() % 256), int(rng() % 256), int(rng() % 256), translucent ? 140 : 255);
        rec->strokeEnabled = true;
        rec->strokeColor = colour;
        rec->strokeWidth = 1.0 + double(rng() % 3);
        if (kind >= 2) {
            rec->fillMode = 1;
            rec->fillColor = colour.lighter();
        }
        rec->z = double(rng() % 10);
        r->renderableChanged(id);
    }
    r->endBulkInsert();
    r->updateTiles(nullptr, 1.0, QRectF());
    return r;
}

void tileBenchThreads(const benchmark::State &state)
{
    QThreadPool::globalInstance()->setMaxThreadCount(state.range(0) == 0 ? QThread::idealThreadCount() : 1);
}

void tileBenchReport(benchmark::State &state, const Vorn::Scene2DRenderer &r)
{
    state.counters["tiles"] = double(r.tiles.size());
    state.counters["threads"] = double(QThreadPool::globalInstance()->maxThreadCount());
    state.counters["fillArena"] = double(r.fillArena.size());
    state.counters["strokeArena"] = double(r.strokeArena.size());
}

// range(0): 0 = all threads, 1 = one thread.
void BM_TileFullRebuildBake(benchmark::State &state)
{
    tileBenchThreads(state);
    const auto r = tileBenchScene();
    for (auto _ : state) {
        r->markFullRebuild();
        r->updateTiles(nullptr, 1.0, QRectF());
    }
    tileBenchReport(state, *r);
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}
BENCHMARK(BM_TileFullRebuildBake)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TileFullRebuildTessellateAndBake(benchmark::State &state)
{
    tileBenchThreads(state);
    const auto r = tileBenchScene();
    for (auto _ : state) {
        state.PauseTiming();
        for (auto &entry : r->renderables)
            entry.second->geometryDirty = true;
        r->markFullRebuild();
        state.ResumeTiming();
        r->updateTiles(nullptr, 1.0, QRectF());
    }
    tileBenchReport(state, *r);
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}
BENCHMARK(BM_TileFullRebuildTessellateAndBake)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): translation of the moved 1% (small: stays in its tile and is
// rewritten in place; large: crosses tiles and re-bakes them).
void BM_TileUpdateAfterMovingOnePercent(benchmark::State &state)
{
    const auto r = tileBenchScene();
    QList<Vorn::UniqueId> moved;
    for (int i = 0; i < kTileBenchCount; i += 100)
        moved.append(Vorn::UniqueId(tileBenchUuid(quint32(i))));
    double sign = 1.0;
    qint64 patched = 0, rebuiltTiles = 0, bakeNs = 0, uploadNs = 0, tessellated = 0, rebaked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r->transformRenderables(moved, QTransform::fromTranslate(sign * double(state.range(0)), 0.0));
        sign = -sign;
        r->frameStats = {};
        state.ResumeTiming();
        r->updateTiles(nullptr, 1.0, QRectF());
        patched += r->frameStats.incrementalUpdates;
        rebuiltTiles += r->frameStats.rebuiltTiles;
        bakeNs += r->frameStats.bakeNs;
        uploadNs += r->frameStats.tileUploadNs;
        tessellated += r->frameStats.tessellated;
        rebaked += r->frameStats.rebuiltObjects;
    }
    state.counters["bakeMs/iter"] = double(bakeNs) / 1e6 / double(state.iterations());
    state.counters["uploadMs/iter"] = double(uploadNs) / 1e6 / double(state.iterations());
    state.counters["rebaked/iter"] = double(rebaked) / double(state.iterations());
    state.counters["tess/iter"] = double(tessellated) / double(state.iterations());
    state.counters["inPlace/iter"] = double(patched) / double(state.iterations());
    state.counters["rebakedTiles/iter"] = double(rebuiltTiles) / double(state.iterations());
}
BENCHMARK(BM_TileUpdateAfterMovingOnePercent)->Arg(1)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace
