// The DMX patch over a large rig: 10,000 fixtures in 40 universes (250 a
// universe, two channels each, a few clashes). Validation of the whole patch,
// the auto-patch of every fixture as one undo step, each fixture order (time
// per fixture in the "per_fixture" column) and the patch panel's population
// of its table (the rebuild, its first validation and paint, as the panel
// does it when it is shown; "rows_ms" is the part until every row is in the
// table).
// Targets: validation <= 20 ms, auto-patch <= 200 ms,
// panel population <= 100 ms. Runs offscreen unless QT_QPA_PLATFORM is set.

#include "ops/PatchOperations.h"
#include "scene/data/Attribute.h"
#include "scene/data/DmxPatch.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/FixtureOrdering.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ObjectTypeResolution.h"
#include "ui/panels/DmxPatchPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDmxBenchFixtures = 10000;
constexpr int kDmxBenchUniverses = 40;

struct DmxBenchRig
{
    DmxBenchRig()
    {
        Vorn::registerDocumentObjectTypes();
        Vorn::ObjectType *type = Vorn::ensureObjectType(&doc, QStringLiteral("Lighting Device"));
        const int perUniverse = kDmxBenchFixtures / kDmxBenchUniverses;
        for (int i = 0; i < kDmxBenchFixtures; ++i) {
            auto *device = doc.createObject<Vorn::LightingDevice>();
            Vorn::applyTypeSchemaToDevice(device, type);
            device->labelAttribute().set(QStringLiteral("Fixture %1").arg(i + 1));
            device->locationAttribute().set(double(i % 100) * 5000.0, double(i / 100) * 4000.0, 60000.0);
            Vorn::Patch::intAttribute(device, "footprint")->set(2);
            Vorn::Patch::intAttribute(device, "universe")->set(i / perUniverse + 1);
            // Every 50th fixture lands on its neighbour's second channel.
            const int address = (i % perUniverse) * 2 + (i % 50 == 49 ? 0 : 1);
            Vorn::Patch::intAttribute(device, "address")->set(address);
            devices.append(device);
        }
    }
    Vorn::Document doc;
    QList<Vorn::DocumentObject *> devices;
};

DmxBenchRig &dmxBenchRig()
{
    static DmxBenchRig rig;
    return rig;
}

void dmxBenchPerFixture(benchmark::State &state)
{
    state.counters["per_fixture"] = benchmark::Counter(double(kDmxBenchFixtures),
                                                       benchmark::Counter::kIsIterationInvariantRate
                                                           | benchmark::Counter::kInvert);
}

void BM_ValidatePatch(benchmark::State &state)
{
    DmxBenchRig &rig = dmxBenchRig();
    qsizetype issues = 0;
    for (auto _ : state) {
        const Vorn::Patch::PatchIssues found = Vorn::Patch::validatePatch(rig.devices);
        issues = found.size();
        benchmark::DoNotOptimize(issues);
    }
    state.counters["issues"] = double(issues);
    dmxBenchPerFixture(state);
}
BENCHMARK(BM_ValidatePatch)->Unit(benchmark::kMillisecond);

// The whole rig patched from 1/1 as one undo step; the undo is not timed.
void BM_AutoPatchOneStep(benchmark::State &state)
{
    DmxBenchRig &rig = dmxBenchRig();
    for (auto _ : state) {
        if (!Vorn::Ops::patchFixtures(&rig.doc, rig.devices, 1, 1))
            state.SkipWithError("nothing patched");
        state.PauseTiming();
        if (rig.doc.undoText() != QLatin1String("Patch Fixtures"))
            state.SkipWithError("not one undo step");
        rig.doc.undo();
        state.ResumeTiming();
    }
    dmxBenchPerFixture(state);
}
BENCHMARK(BM_AutoPatchOneStep)->Unit(benchmark::kMillisecond);

void BM_OrderFixtures(benchmark::State &state)
{
    DmxBenchRig &rig = dmxBenchRig();
    const auto key = Vorn::Patch::SortKey(state.range(0));
    for (auto _ : state) {
        QList<Vorn::DocumentObject *> order = rig.devices;
        Vorn::Patch::orderFixtures(order, key, false, 1, false);
        benchmark::DoNotOptimize(order.data());
    }
    dmxBenchPerFixture(state);
}
BENCHMARK(BM_OrderFixtures)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

QApplication *dmxBenchApp()
{
    if (!qApp) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_dmx_patch";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return qobject_cast<QApplication *>(qApp);
}

// The shown panel given the rig's document: from setDocument until the table
// holds every fixture and the first validation has washed the clashes.
void BM_PanelPopulation(benchmark::State &state)
{
    dmxBenchApp();
    DmxBenchRig &rig = dmxBenchRig();
    Vorn::DmxPatchPanel panel;
    panel.resize(900, 500);
    panel.show();
    QCoreApplication::processEvents();
    double filled = 0.0;
    for (auto _ : state) {
        panel.setDocument(nullptr);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        panel.setDocument(&rig.doc);
        // The rebuild (every row in the table), then the validation it queued
        // and the paint.
        while (panel.table()->topLevelItemCount() < kDmxBenchFixtures && clock.elapsed() < 60000)
            QCoreApplication::processEvents();
        filled += double(clock.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (panel.table()->topLevelItemCount() != kDmxBenchFixtures)
            state.SkipWithError("the table never filled");
    }
    state.counters["rows_ms"] = filled / double(state.iterations());
    dmxBenchPerFixture(state);
}
BENCHMARK(BM_PanelPopulation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
