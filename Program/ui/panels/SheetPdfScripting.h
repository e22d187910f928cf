#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

namespace Vorn {

class Canvas2DPanel;
class PaperProperties;

// The sheet PDF export as scripts reach it: the title blocks in print mode for
// the project file name while it runs. Each returns an empty text on success,
// else the reason ("No paper canvas", "No sheet", the PDF writer's message or
// "PDF export failed").

// exportSheetsPdfPerSheet: one sheet, shown first, into one PDF.
QString exportSheetsPdfPerSheet(Canvas2DPanel *paperPanel, PaperProperties *sheet,
                                const std::function<void(PaperProperties *)> &activateSheet, const QString &outputPath,
                                int dpi, const QColor &background, const QString &projectFileName, bool rasterise);
// exportSheetsCombinedPdf: the sheets, each shown before its page, into one PDF.
QString exportSheetsCombinedPdf(Canvas2DPanel *paperPanel, const QList<PaperProperties *> &sheets,
                                const std::function<void(PaperProperties *)> &activateSheet, const QString &outputPath,
                                int dpi, const QColor &background, const QString &projectFileName, bool rasterise);

} // namespace Vorn
