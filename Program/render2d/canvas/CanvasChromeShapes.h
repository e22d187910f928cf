#pragma once

#include "render2d/ChromeShape.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>

namespace Vorn {

// The chrome's drawing vocabulary, shared by the overlay layers of the canvas.
inline const QColor kChromeSnapOrange(255, 170, 0);

// chromeStroke: an unfilled path of `width` logical pixels; dash 0 solid, 1 dashed.
ChromeShape chromeStroke(const QPainterPath &path, const QColor &colour, double width, int dash = 0);
// chromeFill: a filled path without stroke.
ChromeShape chromeFill(const QPainterPath &path, const QColor &colour, double fillOpacity);
QPainterPath chromeSegment(const QPointF &a, const QPointF &b);
// chromeAccent: the theme's accent at alpha 230.
QColor chromeAccent();

} // namespace Vorn
