#include "render2d/FillFilter.h"

#include "render2d/FillJsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {

namespace {

void filterReadNumber(const QJsonObject &object, const QString &key, double &target)
{
    const QJsonValue value = object.value(key);
    if (value.isDouble())
        target = value.toDouble();
}

} // namespace

FillFilter FillFilter::defaults(int type)
{
    FillFilter filter;
    filter.type = type;
    return filter;
}

FillFilter fillFiltersFromJson(const QString &text)
{
    FillFilter filter = FillFilter::defaults(0);
    const QJsonDocument doc = fillJsonDocument(text);
    if (!doc.isArray())
        return filter;

    for (const QJsonValue &value : doc.array()) {
        const QJsonObject object = value.toObject();
        const QString type = object.value(QStringLiteral("type")).toString();
        if (type == QStringLiteral("dropShadow")) {
            filter.type = 1;
            filterReadNumber(object, QStringLiteral("dx"), filter.dx);
            filterReadNumber(object, QStringLiteral("dy"), filter.dy);
            filterReadNumber(object, QStringLiteral("blur"), filter.blur);
            bool ok = false;
            const QColor colour = fillColourFromText(object.value(QStringLiteral("color")).toString(), &ok);
            if (ok)
                filter.color = colour;
            return filter;
        }
        if (type == QStringLiteral("blur")) {
            filter.type = 2;
            filterReadNumber(object, QStringLiteral("radius"), filter.radius);
            return filter;
        }
    }
    return filter;
}

QString fillFiltersToJson(const FillFilter &filter)
{
    QJsonObject object;
    if (filter.type == 1) {
        object.insert(QStringLiteral("blur"), filter.blur);
        object.insert(QStringLiteral("color"), fillColourText(filter.color));
        object.insert(QStringLiteral("dx"), filter.dx);
        object.insert(QStringLiteral("dy"), filter.dy);
        object.insert(QStringLiteral("type"), QStringLiteral("dropShadow"));
    } else if (filter.type == 2) {
        object.insert(QStringLiteral("radius"), filter.radius);
        object.insert(QStringLiteral("type"), QStringLiteral("blur"));
    } else {
        // Values other than drop shadow and blur have no text form: no filter.
        return QString();
    }
    return QString::fromUtf8(QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact));
}

} // namespace Vorn
