#pragma once

#include <QFont>
#include <QTextCharFormat>

class QTextDocument;

namespace Vorn {

class TextObject;

// The shared steps of laying a text object out in a QTextDocument, in layout
// units: a size s is laid out at a font pixel size of trunc(s x 254), and a
// paperwork text's layout is scaled by 1/72 into scene units afterwards.

inline constexpr double kTextLayoutUnitsPerSize = 254.0;
inline constexpr double kTextDefaultFontSize = 12.0;

// textFontSize: "FontSize" when above 0, else 12.
double textFontSize(const TextObject &text);
// textPixelSize: trunc(size x 254), at least 1.
int textPixelSize(double size);
// textAlignment: "Alignment" clamped to 0..2 as left, centre, right.
Qt::Alignment textAlignment(const TextObject &text);
// textDefaultFont: the text's family, pixel size, weight, italic, underline and
// strike-out, without hinting (the layout is scaled, hints would distort it).
QFont textDefaultFont(const TextObject &text, double size);
// textWholeFormat: the character format merged over the whole document.
QTextCharFormat textWholeFormat(const TextObject &text);
// applyTextFragmentPixelSizes: turns every fragment's point size (or `size`
// where it has none) into a pixel size in layout units.
void applyTextFragmentPixelSizes(QTextDocument *document, double size);

} // namespace Vorn
