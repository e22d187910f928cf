// Tessellation of 100,000 renderable outlines of a drafting scene (lines,
// polylines, filled shapes and text outlines), once on the calling thread
// (what VORN_PERF_SERIAL_TESS forces) and once through the geometry build,
// which fans out over the global thread pool.

#include "render2d/GeometryBuild.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int kTessBenchCount = 100000;

// Text outlines need a font database, hence a GUI application (offscreen
// unless a platform is chosen).
void tessBenchEnsureGuiApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_render2d";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

QList<QPainterPath> tessBenchTextPaths()
{
    const QStringList labels = {"DMX 1.101", "Truss A12", "Stage Left", "FOH", "Hoist 1t", "Spot 575",
                                "Wash 1200", "Pipe 3", "Downstage", "Ch 42", "Universe 7", "Line Array"};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(120.0);
    QList<QPainterPath> paths;
    for (const QString &label : labels) {
        QPainterPath p;
        p.addText(QPointF(0, 0), font, label);
        paths.append(p);
    }
    return paths;
}

QPainterPath tessBenchStar(const QPointF &c, double r, int points)
{
    QPolygonF poly;
    for (int k = 0; k < 2 * points; ++k) {
        const double a = k * std::numbers::pi / points;
        const double radius = k % 2 ? r * 0.45 : r;
        poly << c + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return p;
}

// One scene: a quarter each of lines, polylines, filled shapes and text;
// with onlyKind 0..3 just that quarter.
void tessBenchScene(Vorn::Scene2DRenderer &renderer, int onlyKind = -1)
{
    tessBenchEnsureGuiApp();
    const QList<QPainterPath> texts = tessBenchTextPaths();
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> pos(-2.0e6, 2.0e6);
    std::uniform_real_distribution<double> size(200.0, 20000.0);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);

    for (int i = 0; i < kTessBenchCount; ++i) {
        if (onlyKind >= 0 && i % 4 != onlyKind)
            continue;
        Vorn::Renderable2D *r = renderer.getRenderable(Vorn::UniqueId::create(), true);
        const QPointF at(pos(rng), pos(rng));
        const double s = size(rng);
        QPainterPath path;
        switch (i % 4) {
        case 0: // line
            path.moveTo(at);
            path.lineTo(at + QPointF(s * jitter(rng), s * jitter(rng)));
            r->strokeEnabled = true;
            break;
        case 1: { // polyline
            QPointF p = at;
            path.moveTo(p);
            for (int k = 0; k < 24; ++k) {
                p += QPointF(s * 0.1 * jitter(rng), s * 0.1 * jitter(rng));
                path.lineTo(p);
            }
            r->strokeEnabled = true;
            break;
        }
        case 2: // filled shape
            switch ((i / 4) % 4) {
            case 0: path.addRect(QRectF(at, QSizeF(s, s * 0.6))); break;
            case 1: path.addEllipse(at, s, s * 0.7); break;
            case 2: path.addRoundedRect(QRectF(at, QSizeF(s, s)), s * 0.1, s * 0.1); break;
            default: path = tessBenchStar(at, s, 5); break;
            }
            r->fillMode = (i / 16) % 8 == 0 ? 3 : 1;
            r->strokeEnabled = true;
            break;
        default: // text outline
            path = texts.at((i / 4) % texts.size()).translated(at);
            r->fillMode = 1;
            break;
        }
        r->setPath(path);
    }
}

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
    tessBenchScene(renderer);
    const bool serial = state.range(0) <= 1;
    for (auto _ : state) {
        tessBenchDirtyAll(renderer);
        if (serial)
            tessBenchSerial(renderer);
        else
            benchmark::DoNotOptimize(Vorn::buildCpuGeometry(renderer, 1.0, QRectF()));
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
    tessBenchScene(renderer, int(state.range(0)));
    for (auto _ : state) {
        tessBenchDirtyAll(renderer);
        tessBenchSerial(renderer);
        benchmark::ClobberMemory();
    }
    tessBenchReport(state, renderer);
}

BENCHMARK(BM_TessellateKind)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
