// The exports at the sizes the program is built for (run by hand:
// build/bench/bench_export; check `free -g` first, the PDF case holds a
// sheet of 100,000 objects):
// - MVR export of a rig of 5,000 fixtures of two GDTF types on ten layers,
//   with their patch: time per exported object and peak memory (target: the
//   whole export within 5 s);
// - PDF export of a sheet showing 100,000 objects (target: within 5 s).

#include "../BenchMemory.h"

#include "io/export/MvrExport.h"
#include "io/export/sheets/SheetExport.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/RectangleObject.h"
#include "store/DocumentStore.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QApplication *exportBenchApp()
{
    static int argc = 1;
    static char name[] = "bench-export";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        Vorn::registerDocumentObjectTypes();
    }
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

QByteArray exportBenchRead(const char *file)
{
    QFile f(QStringLiteral(VORN_GDTF_MVR_TESTDATA "/") + QLatin1StringView(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_MvrExportRig(benchmark::State &state)
{
    exportBenchApp();
    const QByteArray types[2] = {exportBenchRead("BlenderDMX@LED_PAR_64_RGBW@v0.3.gdtf"),
                                 exportBenchRead("BlenderDMX@Source_Four@v0.2.gdtf")};
    if (types[0].isEmpty() || types[1].isEmpty()) {
        state.SkipWithError("GDTF test files missing");
        return;
    }
    Vorn::Document document;
    Vorn::DocumentStore store;
    auto *model = document.createObject<Vorn::GeneralSceneDescription>();
    document.setActiveContainer(model);
    Vorn::Asset *assets[2] = {
        Vorn::addFixtureToLibrary(&document, types[0], QStringLiteral("par"), &store.assetStore(), nullptr),
        Vorn::addFixtureToLibrary(&document, types[1], QStringLiteral("profile"), &store.assetStore(), nullptr)};
    QList<Vorn::DesignLayer *> layers;
    for (int i = 0; i < 10; ++i)
        layers.append(document.addDesignLayer(QStringLiteral("Rig %1").arg(i + 1)));
    const int count = 5000;
    for (int i = 0; i < count; ++i) {
        Vorn::LightingDevice *device = Vorn::placeFixtureFromResource(
            &document, assets[i % 2], glm::dvec3((i % 100) * 5000.0, (i / 100) * 5000.0, 60000.0),
            &store.assetStore(), nullptr, nullptr, 0);
        device->designLayerLink().set(layers.at(i % 10));
        if (Vorn::Attribute *a = device->attribute(QStringLiteral("universe")))
            a->setValue(1 + i / 40);
        if (Vorn::Attribute *a = device->attribute(QStringLiteral("address")))
            a->setValue(1 + (i % 40) * 12);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rig.mvr"));
    const Vorn::MvrExportOptions options;
    qint32 objects = 0;
    for (auto _ : state) {
        const Vorn::MvrExportResult result = Vorn::exportMvr(&document, model, &store, path, options);
        if (!result.ok)
            state.SkipWithError(result.error.toStdString().c_str());
        objects = result.objects;
    }
    const BenchMemory::Reading memory = BenchMemory::read();
    state.SetItemsProcessed(int64_t(state.iterations()) * objects);
    state.counters["objects"] = objects;
    state.counters["peak_MB"] = memory.peak / 1e6;
}
BENCHMARK(BM_MvrExportRig)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SheetPdfExport(benchmark::State &state)
{
    exportBenchApp();
    Vorn::Document document;
    auto *paper = document.createObject<Vorn::PaperProperties>();
    paper->paperSizeAttribute().set(4); // A0
    auto owned = std::make_unique<Vorn::GeneralSceneDescription>();
    Vorn::GeneralSceneDescription *sheet = owned.get();
    document.addObject(std::move(owned));
    sheet->paperSetupAttribute().set(paper);
    document.setActiveContainer(sheet);
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto *box = document.createObject<Vorn::RectangleObject>();
        box->locationAttribute().set(100.0 + (i % 400) * 20.0, 100.0 + (i / 400) * 40.0, 0.0);
        box->corner1Attribute().set(-8.0, -8.0, 0.0);
        box->corner2Attribute().set(8.0, 8.0, 0.0);
    }
    Vorn::Canvas2DView view;
    view.chromeSuppressed = true;
    view.setDocument(&document);
    view.setSheetMode(true);
    view.setCanvas(sheet);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    for (auto _ : state) {
        QString error;
        if (!Vorn::exportSheetsToPdf(&view, {paper}, {}, path, 300, Qt::white, &error, false))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["peak_MB"] = BenchMemory::read().peak / 1e6;
    view.setDocument(nullptr);
}
BENCHMARK(BM_SheetPdfExport)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
