#include "render2d/QuickCanvasShapes.h"

#include "render2d/ChromeShape.h"

#include <QColor>
#include <QPainterPath>

#include <algorithm>

namespace Vorn {

namespace {

void quickShapesAppendPoint(QString &out, double x, double y)
{
    out += QLatin1Char(' ');
    out += QString::number(x, 'f', 3);
    out += QLatin1Char(' ');
    out += QString::number(y, 'f', 3);
}

} // namespace

QString pathToSvg(const QPainterPath &path)
{
    const int count = path.elementCount();
    QString out;
    if (count == 0)
        return out;
    out.reserve(count * 20);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out += QLatin1Char('M');
            quickShapesAppendPoint(out, e.x, e.y);
            out += QLatin1Char(' ');
            break;
        case QPainterPath::LineToElement:
            out += QLatin1Char('L');
            quickShapesAppendPoint(out, e.x, e.y);
            out += QLatin1Char(' ');
            break;
        case QPainterPath::CurveToElement: {
            // A well-formed curve is followed by its two data elements; a
            // truncated one writes only what exists rather than reading past the end.
            out += QLatin1Char('C');
            for (int k = i; k < std::min(i + 3, count); ++k) {
                const QPainterPath::Element p = path.elementAt(k);
                quickShapesAppendPoint(out, p.x, p.y);
            }
            out += QLatin1Char(' ');
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return out;
}

QVariantMap chromeShapeToMap(const ChromeShape &shape)
{
    QVariantMap map;
    map.insert(QStringLiteral("svg"), pathToSvg(shape.path));
    if (shape.width > 0.0) {
        map.insert(QStringLiteral("stroke"), shape.colour);
        map.insert(QStringLiteral("width"), shape.width);
    } else {
        map.insert(QStringLiteral("stroke"), QColor(Qt::transparent));
        map.insert(QStringLiteral("width"), 0.0);
    }
    if (shape.filled) {
        QColor fill = shape.colour;
        fill.setAlphaF(float(fill.alphaF() * std::clamp(shape.fillOpacity, 0.0, 1.0)));
        map.insert(QStringLiteral("fill"), fill);
    } else {
        map.insert(QStringLiteral("fill"), QColor(Qt::transparent));
    }
    map.insert(QStringLiteral("dash"), int(shape.dash));
    return map;
}

} // namespace Vorn
