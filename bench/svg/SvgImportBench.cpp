// SVG import benchmarks on a generated floor plan of about 20 MB: 100,000
// paths, each with its own transform and style, in nested groups. Run by hand
// (Release build, QT_QPA_PLATFORM=offscreen), never by ctest.
//
//   BM_ReadSvg     the program's reader (parseSvg) over the whole file.
//                  Counters: MB/s (10^6 bytes per second); qt_MB/s is Qt's
//                  SVG renderer loading the same bytes right after the timed
//                  loop; vs_qt is the reader's time over Qt's (the aim: at
//                  most 2).
//   BM_ApplySvg    importSvg of the read drawing into a fresh document, in
//                  one transaction with a bulk add as the import source does.
//                  Counter: us/object, microseconds per built object.

#include "io/SvgImport.h"
#include "io/svg/SvgDocument.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSvgRenderer>

#include <random>

namespace {

QGuiApplication &svgBenchApplication()
{
    static int argc = 1;
    static char name[] = "bench_svg";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

const QByteArray &svgBenchFloorPlan()
{
    static const QByteArray plan = [] {
        std::mt19937 random(27);
        std::uniform_real_distribution<double> at(0.0, 20000.0);
        std::uniform_real_distribution<double> size(5.0, 400.0);
        std::uniform_int_distribution<int> colour(0, 0xffffff);
        QByteArray svg;
        svg.reserve(22 * 1024 * 1024);
        svg += "<svg xmlns='http://www.w3.org/2000/svg' width='20000' height='20000' viewBox='0 0 20000 20000'>\n";
        for (int room = 0; room < 1000; ++room) {
            svg += QStringLiteral("<g id='room%1' transform='translate(%2 %3)' stroke='#333' stroke-width='0.5'>\n")
                       .arg(room)
                       .arg(at(random), 0, 'f', 2)
                       .arg(at(random), 0, 'f', 2)
                       .toLatin1();
            for (int item = 0; item < 100; ++item) {
                const double w = size(random);
                const double h = size(random);
                svg += QStringLiteral("<path transform='rotate(%1) scale(1.5)' style='fill:#%2;fill-opacity:0.8;"
                                      "stroke-linejoin:round' d='M0 0 L%3 0 L%3 %4 C%5 %6 %7 %8 0 %4 Z "
                                      "M10 10 h20 v20 h-20 z'/>\n")
                           .arg(item * 3.6, 0, 'f', 1)
                           .arg(colour(random), 6, 16, QLatin1Char('0'))
                           .arg(w, 0, 'f', 2)
                           .arg(h, 0, 'f', 2)
                           .arg(w * 0.7, 0, 'f', 2)
                           .arg(h * 1.2, 0, 'f', 2)
                           .arg(w * 0.3, 0, 'f', 2)
                           .arg(h * 1.2, 0, 'f', 2)
                           .toLatin1();
            }
            svg += "</g>\n";
        }
        svg += "</svg>\n";
        return svg;
    }();
    return plan;
}

void BM_ReadSvg(benchmark::State &state)
{
    svgBenchApplication();
    const QByteArray &plan = svgBenchFloorPlan();
    qsizetype shapes = 0;
    for (auto _ : state) {
        const Vorn::SvgDocument document = Vorn::parseSvg(plan);
        shapes = document.shapes.size();
        benchmark::DoNotOptimize(shapes);
    }
    QElapsedTimer own;
    own.start();
    (void)Vorn::parseSvg(plan);
    const double ownMs = double(own.nsecsElapsed()) / 1e6;
    QElapsedTimer qt;
    qt.start();
    QSvgRenderer renderer;
    (void)renderer.load(plan);
    const double qtMs = double(qt.nsecsElapsed()) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * plan.size());
    state.counters["MB/s"] = benchmark::Counter(double(plan.size()) / 1e6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
    state.counters["qt_MB/s"] = double(plan.size()) / 1e3 / qtMs;
    state.counters["vs_qt"] = ownMs / qtMs;
    state.counters["shapes"] = double(shapes);
}
BENCHMARK(BM_ReadSvg)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ApplySvg(benchmark::State &state)
{
    svgBenchApplication();
    Vorn::registerDocumentObjectTypes();
    const Vorn::SvgDocument svg = Vorn::parseSvg(svgBenchFloorPlan());
    int built = 0;
    double applyNs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<Vorn::Document>();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        document->openTransaction(QStringLiteral("Import SVG"));
        document->beginBulkAdd();
        const Vorn::SvgImportResult result =
            Vorn::importSvg(document.get(), svg, QStringLiteral("Plan"), 2.6458333333333335, 10.0, true);
        document->endBulkAdd();
        document->commitTransaction();
        applyNs += double(clock.nsecsElapsed());
        built = result.objectCount;
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = built;
    if (built > 0)
        state.counters["us/object"] = applyNs / 1e3 / (double(built) * double(state.iterations()));
}
BENCHMARK(BM_ApplySvg)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
