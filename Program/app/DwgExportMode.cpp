// The headless DWG exchange: a DWG or DXF drawing straight from the import
// worker into a document without a window, and back out as DXF through the
// export worker. Result lines go to standard output, usage and option errors
// to standard error; the result is the exit code.

#include "app/DwgExportMode.h"

#include "app/HeadlessModes.h"
#include "io/DwgExporter.h"
#include "io/DwgImporter.h"
#include "io/DwgUnits.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace Vorn {

namespace {

constexpr int kDwgExportModeUsage = 64;

void dwgExportModePrint(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void dwgExportModeError(const char *text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

int dwgExportModeRun(const QStringList &arguments)
{
    static const char *kUsage = "Usage: MirlowApp --export-dxf <in> <out.dxf> [--scale N]\n";
    const qsizetype at = arguments.indexOf(QLatin1String("--export-dxf"));
    const QStringList rest = arguments.mid(at + 1);
    if (rest.size() < 2 || rest.at(0).startsWith(QLatin1Char('-')) || rest.at(1).startsWith(QLatin1Char('-'))) {
        dwgExportModeError(kUsage);
        return kDwgExportModeUsage;
    }
    double scale = 0.0;
    bool scaleGiven = false;
    if (const int refused = headlessScaleOption(rest, kUsage, &scale, &scaleGiven))
        return refused;
    return runExportDxf(rest.at(0), rest.at(1), scale, scaleGiven);
}

// The scan behind scanDwg and scanDwgIntoView: with a view, the view shows
// the new container before the objects arrive, so it follows them.
GeneralSceneDescription *dwgExportModeScan(Document *document, Canvas2DView *view, const QString &inputPath,
                                           double scale, bool scaleGiven, const QString &label, double *scaleUsed,
                                           int *entityCount)
{
    const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/dwg_import_worker.exe");
    DwgImporter importer;
    const DwgImporter::WorkerResult drawing = importer.runWorker(inputPath, worker);
    if (!drawing.ok) {
        dwgExportModePrint(QStringLiteral("%1: scan failed: %2").arg(label, drawing.error));
        return nullptr;
    }
    auto owned = std::make_unique<GeneralSceneDescription>();
    GeneralSceneDescription *model = owned.get();
    model->labelAttribute().set(QStringLiteral("Model"));
    document->addObject(std::move(owned));
    document->setActiveContainer(model);
    if (view) {
        view->setDocument(document);
        view->setCanvas(model);
    }
    const double used = scaleGiven ? scale : insunitsScale(drawing.insunits);
    if (scaleUsed)
        *scaleUsed = used;
    if (entityCount)
        *entityCount = drawing.entityCount;
    importer.apply(drawing, document, used, nullptr, false);
    return model;
}

} // namespace

int headlessScaleOption(const QStringList &arguments, const char *usage, double *scale, bool *given)
{
    *given = false;
    const qsizetype at = arguments.indexOf(QLatin1String("--scale"));
    if (at < 0)
        return 0;
    if (at + 1 >= arguments.size()) {
        dwgExportModeError(usage);
        return kDwgExportModeUsage;
    }
    bool number = false;
    *scale = arguments.at(at + 1).toDouble(&number);
    if (!number || !(*scale > 0.0)) {
        dwgExportModeError("--scale must be a positive number\n");
        return kDwgExportModeUsage;
    }
    *given = true;
    return 0;
}

GeneralSceneDescription *scanDwg(Document *document, const QString &inputPath, double scale, bool scaleGiven,
                                 const QString &label, double *scaleUsed, int *entityCount)
{
    return dwgExportModeScan(document, nullptr, inputPath, scale, scaleGiven, label, scaleUsed, entityCount);
}

bool scanDwgIntoView(Document *document, Canvas2DView *view, const QString &inputPath, double scale, bool scaleGiven,
                     double *scaleUsed, int *entityCount)
{
    return dwgExportModeScan(document, view, inputPath, scale, scaleGiven, QStringLiteral("export-png"), scaleUsed,
                             entityCount)
        != nullptr;
}

int runExportDxf(const QString &inputPath, const QString &outputPath, double scale, bool scaleGiven)
{
    Document document;
    double used = 0.0;
    GeneralSceneDescription *model =
        scanDwg(&document, inputPath, scale, scaleGiven, QStringLiteral("export-dxf"), &used, nullptr);
    if (!model)
        return 1;
    const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/dwg_export_worker.exe");
    DwgExporter exporter;
    const DwgExporter::ExportResult result = exporter.exportToDxf(model, outputPath, used, worker, nullptr);
    if (!result.ok) {
        dwgExportModePrint(QStringLiteral("export-dxf: export failed: %1")
                               .arg(result.error.isEmpty() ? QStringLiteral("unknown error") : result.error));
        return 4;
    }
    dwgExportModePrint(QStringLiteral("export-dxf: %1 -> %2 (%3 written, %4 skipped, scale=%5)")
                           .arg(QFileInfo(inputPath).fileName(), outputPath)
                           .arg(result.written)
                           .arg(result.skipped)
                           .arg(QString::number(used, 'g', 6)));
    return 0;
}

void registerDwgExportModes()
{
    registerHeadlessMode(QStringLiteral("--export-dxf"), &dwgExportModeRun);
}

} // namespace Vorn
