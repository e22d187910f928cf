#include "ui/panels/SheetPdfScripting.h"

#include "io/export/sheets/SheetExport.h"
#include "io/export/sheets/TitleBlockPrintScope.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/PaperProperties.h"
#include "view3d/Canvas2DPanel.h"

namespace Vorn {

namespace {

QString sheetPdfScriptingRun(Canvas2DView *view, const QList<PaperProperties *> &sheets,
                             const std::function<void(PaperProperties *)> &activateSheet, const QString &outputPath,
                             int dpi, const QColor &background, const QString &projectFileName, bool rasterise)
{
    const TitleBlockPrintScope print(sheets.first()->document(), projectFileName);
    QString error;
    if (exportSheetsToPdf(view, sheets, activateSheet, outputPath, dpi, background, &error, rasterise))
        return {};
    return error.isEmpty() ? QStringLiteral("PDF export failed") : error;
}

} // namespace

QString exportSheetsPdfPerSheet(Canvas2DPanel *paperPanel, PaperProperties *sheet,
                                const std::function<void(PaperProperties *)> &activateSheet, const QString &outputPath,
                                int dpi, const QColor &background, const QString &projectFileName, bool rasterise)
{
    Canvas2DView *view = paperPanel ? paperPanel->canvasView() : nullptr;
    if (!view)
        return QStringLiteral("No paper canvas");
    if (!sheet)
        return QStringLiteral("No sheet");
    if (activateSheet)
        activateSheet(sheet);
    return sheetPdfScriptingRun(view, {sheet}, {}, outputPath, dpi, background, projectFileName, rasterise);
}

QString exportSheetsCombinedPdf(Canvas2DPanel *paperPanel, const QList<PaperProperties *> &sheets,
                                const std::function<void(PaperProperties *)> &activateSheet, const QString &outputPath,
                                int dpi, const QColor &background, const QString &projectFileName, bool rasterise)
{
    Canvas2DView *view = paperPanel ? paperPanel->canvasView() : nullptr;
    if (!view)
        return QStringLiteral("No paper canvas");
    if (sheets.isEmpty() || !sheets.first())
        return QStringLiteral("No sheet");
    return sheetPdfScriptingRun(view, sheets, activateSheet, outputPath, dpi, background, projectFileName, rasterise);
}

} // namespace Vorn
