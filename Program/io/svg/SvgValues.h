#pragma once

#include "io/svg/SvgStyle.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringView>
#include <QTransform>
#include <QXmlStreamAttributes>

namespace Vorn {

// The SVG value grammar: free functions that read attribute and style texts.
// They never report an error; every text they cannot read gives the fallback
// named with each. Lengths come back in user units of 96 to the inch.

// parseSvgLength: a number with an optional absolute unit (px, mm, cm, in, pt,
// pc); 0 for anything else, percentages and relative units included.
[[nodiscard]] double parseSvgLength(const QString &text);
// parseSvgNumberOrPercent: a number, or a percentage as a fraction (50% is
// 0.5); the fallback for empty or unreadable text.
[[nodiscard]] double parseSvgNumberOrPercent(const QString &text, double fallback);
// readSvgNumberOrPercentAttribute: when the attribute exists, value becomes
// its number or fraction (the old value as fallback) and present is set.
void readSvgNumberOrPercentAttribute(const QXmlStreamAttributes &attributes, const QString &name, double &value,
                                     bool &present);
// readSvgNumberAttribute: a numeric attribute with any unit suffix dropped
// (5mm reads as 5, never converted); the fallback when absent or unreadable.
[[nodiscard]] double readSvgNumberAttribute(const QXmlStreamAttributes &attributes, const QString &name,
                                            double fallback);
// parseSvgUrlReference: the id that url(#id) names, or empty.
[[nodiscard]] QString parseSvgUrlReference(const QString &text);
// readSvgReference: the id a property names, from the attribute of that name
// or else from a declaration in "style"; the attribute wins.
[[nodiscard]] QString readSvgReference(const QXmlStreamAttributes &attributes, const QString &property);
// parseSvgColourComponent: one rgb() component, a number or a percentage of
// 255, rounded but not clamped.
[[nodiscard]] int parseSvgColourComponent(const QString &text);
// parseSvgPaint: none, url(...), currentColor, rgb()/rgba() or any colour Qt
// knows; false (colour untouched) for text it does not understand.
[[nodiscard]] bool parseSvgPaint(const QString &text, QColor &colour, bool &isNone, bool &isUrl);
// applySvgStyleProperty: one presentation property onto the style; unknown
// names and empty values change nothing.
void applySvgStyleProperty(SvgStyle &style, const QString &name, const QString &value);
// parseSvgTransform: a transform list; the last function listed acts first.
[[nodiscard]] QTransform parseSvgTransform(const QString &text);
// parseSvgPoints: the points of a polyline or polygon; a trailing odd number
// is ignored.
[[nodiscard]] QList<QPointF> parseSvgPoints(const QString &text);

} // namespace Vorn
