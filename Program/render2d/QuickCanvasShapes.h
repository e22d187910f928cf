#pragma once

#include <QString>
#include <QVariantMap>

class QPainterPath;

namespace Vorn {

struct ChromeShape;

// pathToSvg: SVG path data of a path in its own units: "M x y ", "L x y " and
// "C x1 y1 x2 y2 x y " with three decimals. No close command is written: a
// closed subpath already ends with a line back to its start.
[[nodiscard]] QString pathToSvg(const QPainterPath &path);

// chromeShapeToMap: the QML form of a shape with the keys "svg", "stroke",
// "width", "fill" and "dash"; absent stroke or fill become transparent.
[[nodiscard]] QVariantMap chromeShapeToMap(const ChromeShape &shape);

} // namespace Vorn
