#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QString>

namespace Vorn {

// Shared pieces of the gradient and filter JSON texts.

// fillColourText: "#rrggbbaa" in lower-case hex, alpha last: the colour form
// of the gradient and filter JSON texts.
[[nodiscard]] QString fillColourText(const QColor &colour);

// fillColourFromText: reads "#rrggbb" (opaque) or "#rrggbbaa"; the "#" is
// optional. Anything else (named colours, short forms) is not a colour: the
// result is invalid and *ok, when given, is false.
[[nodiscard]] QColor fillColourFromText(const QString &text, bool *ok = nullptr);

// fillJsonDocument: the JSON of a gradient or filter attribute; white space
// only, or text that does not parse, gives a null document.
[[nodiscard]] QJsonDocument fillJsonDocument(const QString &text);

} // namespace Vorn
