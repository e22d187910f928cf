#include "io/export/sheets/SheetExport.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/PaperProperties.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

bool sheetExportFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

void sheetExportHints(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// The sheet's page: its own size in millimetres, never snapped to a
// standard paper size, and no margins.
QPageLayout sheetExportPage(const PaperProperties *sheet)
{
    const QPageSize size(QSizeF(sheet->widthMillimetres(), sheet->heightMillimetres()), QPageSize::Millimeter,
                         QStringLiteral("Sheet"), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

bool exportSheetsToPdf(Canvas2DView *view, const QList<PaperProperties *> &sheets, const SheetActivation &activate,
                       const QString &path, int dpi, const QColor &background, QString *error, bool rasterise)
{
    if (!view)
        return sheetExportFail(error, QStringLiteral("No paper canvas"));
    if (sheets.isEmpty() || !sheets.first())
        return sheetExportFail(error, QStringLiteral("Nothing to export"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return sheetExportFail(error, QStringLiteral("Could not open PDF writer for: ") + path);
    bool ok = true;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("MirlowApp"));
        writer.setResolution(dpi);
        writer.setPageLayout(sheetExportPage(sheets.first()));
        QPainter painter;
        bool first = true;
        for (PaperProperties *sheet : sheets) {
            if (!sheet)
                continue;
            if (activate)
                activate(sheet);
            if (first) {
                if (!painter.begin(&writer)) {
                    ok = sheetExportFail(error, QStringLiteral("Could not open PDF writer for: ") + path);
                    break;
                }
                sheetExportHints(painter);
                first = false;
            } else if (!writer.setPageLayout(sheetExportPage(sheet)) || !writer.newPage()) {
                ok = sheetExportFail(error, QStringLiteral("Could not add a PDF page to: ") + path);
                break;
            }
            view->flushViewportRenders(true);
            const QRectF paper = view->paperRect();
            if (paper.width() <= 0 || paper.height() <= 0) {
                ok = sheetExportFail(error, QStringLiteral("Nothing to export"));
                break;
            }
            const QRectF target(0, 0, writer.width(), writer.height());
            painter.fillRect(target, background.isValid() ? background : QColor(Qt::white));
            if (!rasterise) {
                view->renderer.paint(&painter, paper, target, nullptr, true);
                continue;
            }
            QSize pixels(std::max(1, int(target.width())), std::max(1, int(target.height())));
            if (std::max(pixels.width(), pixels.height()) > 8192)
                pixels = pixels.scaled(8192, 8192, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            painter.drawImage(target, view->renderer.renderToImage(paper, pixels, Qt::transparent));
        }
        if (painter.isActive())
            painter.end();
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return sheetExportFail(error, QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
    return true;
}

bool exportSheetImage(Canvas2DView *view, const QString &path, SheetImageFormat format, const QSize &size,
                      int backgroundIndex, int jpegQuality, QString *error)
{
    if (!view)
        return sheetExportFail(error, QStringLiteral("No paper canvas"));
    view->flushViewportRenders(true);
    const QRectF paper = view->paperRect();
    if (paper.width() <= 0 || paper.height() <= 0 || size.isEmpty())
        return sheetExportFail(error, QStringLiteral("Nothing to export"));
    const bool png = format == SheetImageFormat::Png;
    QImage image(size, png ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QColor background = backgroundIndex == 1                ? QColor(Qt::black)
                              : (backgroundIndex == 2 && png)     ? QColor(0, 0, 0, 0)
                                                                  : QColor(Qt::white);
    image.fill(background);
    const QSizeF fitted = paper.size().scaled(QSizeF(size), Qt::KeepAspectRatio);
    const QSize drawn(std::max(1, int(std::round(fitted.width()))), std::max(1, int(std::round(fitted.height()))));
    {
        QPainter painter(&image);
        sheetExportHints(painter);
        painter.drawImage(QPoint((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2),
                          view->renderer.renderToImage(paper, drawn, Qt::transparent));
    }
    QSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly)
        && image.save(&file, png ? "PNG" : "JPG", png ? -1 : jpegQuality) && file.commit();
    if (!saved) {
        file.cancelWriting();
        return sheetExportFail(error, QStringLiteral("Could not write image: ") + path);
    }
    return true;
}

} // namespace Vorn
