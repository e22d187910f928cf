#include "io/DwgColour.h"

#include <QJsonObject>

#include <cmath>

namespace Vorn {

namespace {
namespace dwgcolour {

// component: a whole JSON number as an int, `fallback` otherwise.
int component(const QJsonObject &object, const QString &key, int fallback)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // The range first: a number past it has no integer to compare with.
    if (!(number >= -1e9 && number <= 1e9) || number != std::trunc(number))
        return fallback;
    return static_cast<int>(number);
}

bool inByte(int value)
{
    return value >= 0 && value <= 255;
}

} // namespace dwgcolour
} // namespace

QColor readDwgColour(const QJsonValue &value, const QString &layer, const QMap<QString, QColor> &layerColours,
                     bool *byBlock)
{
    if (byBlock)
        *byBlock = false;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const int r = dwgcolour::component(object, QStringLiteral("r"), 0);
        const int g = dwgcolour::component(object, QStringLiteral("g"), 0);
        const int b = dwgcolour::component(object, QStringLiteral("b"), 0);
        const int a = dwgcolour::component(object, QStringLiteral("a"), 255);
        if (!dwgcolour::inByte(r) || !dwgcolour::inByte(g) || !dwgcolour::inByte(b) || !dwgcolour::inByte(a))
            return QColor();
        return QColor(r, g, b, a);
    }
    if (value.isString()) {
        const QString text = value.toString();
        if (text == QLatin1String("K")) {
            if (byBlock)
                *byBlock = true;
            return QColor(Qt::black);
        }
        if (text == QLatin1String("W"))
            return QColor(Qt::black);
    }
    const auto it = layerColours.constFind(layer);
    return it == layerColours.constEnd() ? QColor(Qt::black) : it.value();
}

} // namespace Vorn
