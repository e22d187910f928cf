#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

namespace Vorn {

class Canvas2DView;
class PaperProperties;

// A function that makes the paper canvas show the given sheet before it
// returns (its paper rectangle, viewports and renderables those of the sheet).
using SheetActivation = std::function<void(PaperProperties *)>;

// exportSheetsToPdf: one PDF page per sheet (null entries make none), each the
// sheet's size in millimetres without margins, drawn as the canvas view shows
// the sheet after `activate`: as vector drawing with text kept as text, or
// with `rasterise` as one image of at most 8192 pixels a side. The file is
// written under a temporary name and renamed only when every page is done,
// so a failure leaves no file (and an existing one as it was). False with
// the reason: "No paper canvas", "Nothing to export", "Could not open PDF
// writer for: <path>", "Could not add a PDF page to: <path>" or "Could not
// save <path>: <reason>".
[[nodiscard]] bool exportSheetsToPdf(Canvas2DView *view, const QList<PaperProperties *> &sheets,
                                     const SheetActivation &activate, const QString &path, int dpi,
                                     const QColor &background, QString *error, bool rasterise);

// SheetImageFormat: the image formats of the sheet export (the numbers of
// the export dialog's format choice).
enum class SheetImageFormat { Png = 1, Jpeg = 2 };

// exportSheetImage: the sheet the canvas shows as a `size` image: the paper
// fitted in with its aspect kept and centred on the background (white, black,
// or for PNG transparent: backgroundIndex 0, 1, 2), saved as PNG or JPEG
// (with `jpegQuality`) whatever the path's extension, under a temporary name
// renamed when complete. False with "Nothing to export" or "Could not write
// image: <path>".
[[nodiscard]] bool exportSheetImage(Canvas2DView *view, const QString &path, SheetImageFormat format,
                                    const QSize &size, int backgroundIndex, int jpegQuality, QString *error);

} // namespace Vorn
