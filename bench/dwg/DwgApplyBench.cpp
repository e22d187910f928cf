// Drawing import, the apply step: the worker's JSON of N model-space entities
// (lines, arcs, polylines, texts, hatches and inserts of one block, spread
// over eight layers) turned into document objects in one undo step, as the
// import does after the worker has read the file. Target: 1,000,000 entities
// in at most 10 s. The counter "us/entity" is the time per entity.
//
//   build/bench/bench_dwg --benchmark_filter=BM_Apply/100000
//   build/bench/bench_dwg --benchmark_filter=BM_Apply/1000000   (several GB)

#include "io/DwgImporter.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <string>

namespace {
namespace dwgapplybench {

void ensureApplication()
{
    static QGuiApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        Vorn::registerDocumentObjectTypes();
        static int argc = 1;
        static char name[] = "bench_dwg";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
}

QByteArray drawing(int count)
{
    std::string json = R"({"insunits":4,"layers":[)";
    for (int l = 0; l < 8; ++l)
        json += (l ? "," : "") + std::string(R"({"name":"LAYER-)") + std::to_string(l) + R"(","color":{"r":255,"g":0,"b":0}})";
    json += R"(],"assets":[{"name":"SEAT","entities":[{"type":"LWPOLYLINE","layer":"0","points":[[0,0],[450,0],[450,500],[0,500]],"closed":true}]}],"entities":[)";
    for (int i = 0; i < count; ++i) {
        const std::string x = std::to_string((i % 1000) * 1.37), y = std::to_string((i / 1000) * 2.11);
        const std::string layer = "\"layer\":\"LAYER-" + std::to_string(i % 8) + "\"";
        if (i)
            json += ',';
        switch (i % 6) {
        case 0: json += "{\"type\":\"LINE\"," + layer + ",\"startX\":" + x + ",\"startY\":" + y + ",\"endX\":" + x + "1,\"endY\":" + y + "2}"; break;
        case 1: json += "{\"type\":\"ARC\"," + layer + ",\"cx\":" + x + ",\"cy\":" + y + ",\"radius\":3,\"startAngleRad\":0.1,\"endAngleRad\":2}"; break;
        case 2: json += "{\"type\":\"LWPOLYLINE\"," + layer + ",\"points\":[[" + x + "," + y + "],[" + x + "5," + y + "],[" + x + "5," + y + "5]],\"bulges\":[0,0.5,0]}"; break;
        case 3: json += "{\"type\":\"TEXT\"," + layer + ",\"x\":" + x + ",\"y\":" + y + ",\"height\":2.5,\"html\":\"<p>Seat " + std::to_string(i) + "</p>\"}"; break;
        case 4: json += "{\"type\":\"HATCH\"," + layer + ",\"loops\":[[" + x + "," + y + "," + x + "4," + y + "," + x + "4," + y + "4]],\"solid\":true}"; break;
        default: json += "{\"type\":\"INSERT\"," + layer + ",\"blockName\":\"SEAT\",\"x\":" + x + ",\"y\":" + y + ",\"rotationRad\":0.3}"; break;
        }
    }
    json += "]}";
    return QByteArray::fromStdString(json);
}

void BM_Apply(benchmark::State &state)
{
    ensureApplication();
    const int count = int(state.range(0));
    Vorn::DwgImporter::WorkerResult result;
    result.ok = true;
    result.baseName = QStringLiteral("bench");
    result.json = drawing(count);
    for (auto _ : state) {
        Vorn::Document document;
        Vorn::DwgImporter importer;
        const auto start = std::chrono::steady_clock::now();
        importer.apply(result, &document, 10.0, nullptr, false);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        state.counters["us/entity"] = elapsed.count() * 1e6 / count;
    }
}
BENCHMARK(BM_Apply)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace dwgapplybench
} // namespace
