// MVR import of a generated rig: 5,000 fixtures of 20 fixture types, 500
// truss pieces and 50 layers. Measures the read step, the review and the
// apply (per object and as a whole, with the peak resident memory), and the
// re-import of the same scene with 10% of its fixtures moved, and the ratio
// of the import to placing as many devices straight from their asset (the
// peer, measured in the same run). Targets:
// import at most 5 s, re-import at most 3 s. Run by hand:
// build/bench/bench_mvr --benchmark_filter=...

#include "../BenchMemory.h"

#include "io/gdtf/fixture/GdtfArchiveLoader.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "io/mvr/MvrArchive.h"
#include "io/mvr/import/MvrImportSource.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "store/DocumentStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMvrBenchFixtures = 5000;
constexpr int kMvrBenchTypes = 20;
constexpr int kMvrBenchTrusses = 500;
constexpr int kMvrBenchLayers = 50;

QByteArray mvrBenchFile(const QString &name)
{
    QFile file(QStringLiteral(VORN_GDTF_MVR_TESTDATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The generated scene; every tenth fixture shifted by `shift` millimetres.
QByteArray mvrBenchScene(double shift)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><GeneralSceneDescription verMajor=\"1\" "
                                 "verMinor=\"6\"><Scene><AUXData/><Layers>");
    const int fixturesPerLayer = kMvrBenchFixtures / kMvrBenchLayers;
    const int trussesPerLayer = kMvrBenchTrusses / kMvrBenchLayers;
    int fixture = 0;
    int truss = 0;
    for (int layer = 0; layer < kMvrBenchLayers; ++layer) {
        xml += QStringLiteral("<Layer name=\"Layer %1\" uuid=\"1A000000-0000-4000-8000-%2\"><ChildList>")
                   .arg(layer)
                   .arg(layer, 12, 10, QLatin1Char('0'));
        for (int i = 0; i < trussesPerLayer; ++i, ++truss) {
            xml += QStringLiteral("<Truss name=\"Truss %1\" uuid=\"7A000000-0000-4000-8000-%2\"><Matrix>"
                                  "{1,0,0}{0,1,0}{0,0,1}{%3,%4,6000}</Matrix></Truss>")
                       .arg(truss)
                       .arg(truss, 12, 10, QLatin1Char('0'))
                       .arg(truss * 3000)
                       .arg(layer * 1000);
        }
        for (int i = 0; i < fixturesPerLayer; ++i, ++fixture) {
            const double x = fixture * 500.0 + (fixture % 10 == 0 ? shift : 0.0);
            xml += QStringLiteral("<Fixture name=\"Spot %1\" uuid=\"F1000000-0000-4000-8000-%2\"><Matrix>"
                                  "{1,0,0}{0,1,0}{0,0,1}{%3,%4,6000}</Matrix><GDTFSpec>type%5.gdtf</GDTFSpec>"
                                  "<GDTFMode>Default</GDTFMode><FixtureID>%1</FixtureID>"
                                  "<Addresses><Address break=\"0\">%6</Address></Addresses></Fixture>")
                       .arg(fixture)
                       .arg(fixture, 12, 10, QLatin1Char('0'))
                       .arg(x)
                       .arg(layer * 1000)
                       .arg(fixture % kMvrBenchTypes)
                       .arg(fixture * 8 + 1);
        }
        xml += QStringLiteral("</ChildList></Layer>");
    }
    xml += QStringLiteral("</Layers></Scene></GeneralSceneDescription>");
    return xml.toUtf8();
}

// The 20 fixture types are copies of one small real fixture type.
QString mvrBenchWrite(const QString &dir, const char *name, double shift)
{
    Vorn::MvrArchiveWriter writer;
    writer.sceneDescription = mvrBenchScene(shift);
    const QByteArray type = mvrBenchFile(QStringLiteral("BlenderDMX@Source_Four@v0.2.gdtf"));
    for (int i = 0; i < kMvrBenchTypes; ++i)
        writer.addFile(QStringLiteral("type%1.gdtf").arg(i), type, false);
    QByteArray bytes;
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    QFile file(path);
    if (!writer.save(bytes) || !file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

struct MvrBenchProject
{
    QTemporaryDir dir;
    Vorn::Document document;
    Vorn::DocumentStore store;

    MvrBenchProject() { (void)store.open(dir.filePath(QStringLiteral("bench.vorn"))); }

    Vorn::ImportContext context()
    {
        Vorn::ImportContext context;
        context.document = &document;
        context.assetStore = &store.assetStore();
        return context;
    }

    bool import(const QString &path)
    {
        Vorn::MvrImportSource importer;
        Vorn::ImportReport report = importer.read(path, Vorn::ImportContext());
        if (!report.ok)
            return false;
        importer.prepareReview(report, context());
        return importer
            .apply(report, Vorn::defaultImportOptionValues(importer.options(report)), context())
            .ok;
    }

    // The peer: the same number of devices of the scene's fixture type
    // placed straight from its asset in one step, as the library does; the
    // floor the import's per-fixture cost is compared with. Seconds.
    double placeDirectly(int count)
    {
        const QByteArray bytes = mvrBenchFile(QStringLiteral("BlenderDMX@Source_Four@v0.2.gdtf"));
        const Vorn::GdtfImporter::GdtfFixture fixture = Vorn::GdtfImporter::loadArchive(bytes, nullptr, true);
        QElapsedTimer timer;
        timer.start();
        document.openTransaction(QStringLiteral("Place"));
        Vorn::Asset *asset =
            Vorn::addFixtureToLibrary(&document, bytes, QStringLiteral("bench-peer"), &store.assetStore(), &fixture);
        for (int i = 0; asset && i < count; ++i)
            benchmark::DoNotOptimize(Vorn::placeFixtureFromResource(
                &document, asset, glm::dvec3(i * 5000.0, 0.0, 60000.0), &store.assetStore(), nullptr, &fixture, 0));
        document.commitTransaction();
        return asset ? timer.nsecsElapsed() / 1e9 : 0.0;
    }
};

void mvrBenchRegister()
{
    static const bool once = [] {
        Vorn::registerDocumentObjectTypes();
        return true;
    }();
    (void)once;
}

void BM_MvrRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = mvrBenchWrite(dir.path(), "rig.mvr", 0);
    for (auto _ : state) {
        Vorn::MvrImportSource importer;
        benchmark::DoNotOptimize(importer.read(path, Vorn::ImportContext()).ok);
    }
}

void BM_MvrImport(benchmark::State &state)
{
    mvrBenchRegister();
    QTemporaryDir dir;
    const QString path = mvrBenchWrite(dir.path(), "rig.mvr", 0);
    double importSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<MvrBenchProject>();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        if (!project->import(path))
            state.SkipWithError("import failed");
        importSeconds += timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    const double peerSeconds = MvrBenchProject().placeDirectly(kMvrBenchFixtures);
    if (peerSeconds > 0.0)
        state.counters["ratio_to_placing"] = importSeconds / double(state.iterations()) / peerSeconds;
    const int objects = kMvrBenchFixtures + kMvrBenchTrusses;
    state.counters["us_per_object"] =
        benchmark::Counter(double(objects) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = BenchMemory::read().peak / (1024.0 * 1024.0);
}

void BM_MvrReimportTenPercentMoved(benchmark::State &state)
{
    mvrBenchRegister();
    QTemporaryDir dir;
    const QString path = mvrBenchWrite(dir.path(), "rig.mvr", 0);
    const QString moved = mvrBenchWrite(dir.path(), "rig-moved.mvr", 250);
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<MvrBenchProject>();
        if (!project->import(path))
            state.SkipWithError("first import failed");
        state.ResumeTiming();
        if (!project->import(moved))
            state.SkipWithError("re-import failed");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = BenchMemory::read().peak / (1024.0 * 1024.0);
}

BENCHMARK(BM_MvrRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MvrImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MvrReimportTenPercentMoved)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
