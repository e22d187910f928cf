// GDTF fixtures: the archive loader on each real test file (one benchmark per
// file), and placing 1,000 lighting devices of one fixture type into a
// document after the first (target: at most 1 ms per device).

#include "io/gdtf/fixture/GdtfArchiveLoader.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "store/DocumentAssetStore.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

QStringList gdtfBenchFiles()
{
    return QDir(QStringLiteral(VORN_GDTF_MVR_TESTDATA)).entryList({QStringLiteral("*.gdtf")}, QDir::Files);
}

QByteArray gdtfBenchBytes(const QString &name)
{
    QFile file(QStringLiteral(VORN_GDTF_MVR_TESTDATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_GdtfLoadArchive(benchmark::State &state, const QString &name)
{
    const QByteArray bytes = gdtfBenchBytes(name);
    for (auto _ : state) {
        const Vorn::GdtfImporter::GdtfFixture fixture = Vorn::GdtfImporter::loadArchive(bytes, nullptr, true);
        benchmark::DoNotOptimize(fixture.ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_GdtfPlaceDevices(benchmark::State &state)
{
    const QByteArray bytes = gdtfBenchBytes(QStringLiteral("Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf"));
    for (auto _ : state) {
        state.PauseTiming();
        Vorn::Document document;
        Vorn::DocumentAssetStore store;
        Vorn::Asset *asset = Vorn::addFixtureToLibrary(&document, bytes, QString(), &store, nullptr);
        document.openTransaction(QStringLiteral("Place"));
        // The first placement stores the models; the benchmark times the rest.
        (void)Vorn::placeFixtureFromResource(&document, asset, glm::dvec3(0.0), &store, nullptr, nullptr, -1);
        state.ResumeTiming();
        for (int i = 1; i < 1000; ++i) {
            benchmark::DoNotOptimize(Vorn::placeFixtureFromResource(&document, asset, glm::dvec3(i * 5000.0, 0, 0),
                                                                    &store, nullptr, nullptr, -1));
        }
        state.PauseTiming();
        document.commitTransaction();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 999);
}
BENCHMARK(BM_GdtfPlaceDevices)->Unit(benchmark::kMillisecond)->Iterations(1);

const bool gdtfBenchRegistered = [] {
    for (const QString &name : gdtfBenchFiles()) {
        benchmark::RegisterBenchmark(("BM_GdtfLoadArchive/" + name.toStdString()).c_str(), BM_GdtfLoadArchive, name)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
