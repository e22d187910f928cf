#include "scene/data/TitleBlockSlot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace Vorn {

QList<TitleBlockSlot> slotsFromJson(const QString &text)
{
    QList<TitleBlockSlot> result;
    if (text.trimmed().isEmpty())
        return result;
    const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8());
    if (!parsed.isArray())
        return result;
    const QJsonArray elements = parsed.array();
    result.reserve(elements.size());
    for (const QJsonValue &element : elements)
        result.append(TitleBlockSlot{element.toObject()});
    return result;
}

QString slotsToJson(const QList<TitleBlockSlot> &slotList)
{
    QJsonArray elements;
    for (const TitleBlockSlot &slot : slotList)
        elements.append(slot.content);
    return QString::fromUtf8(QJsonDocument(elements).toJson(QJsonDocument::Compact));
}

} // namespace Vorn
