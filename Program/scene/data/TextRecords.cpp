#include "scene/data/TextRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

namespace Vorn {

namespace {

QJsonArray textRecordsArray(const QString &json)
{
    if (json.trimmed().isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    return doc.isArray() ? doc.array() : QJsonArray();
}

QString textRecordsText(const QJsonArray &array)
{
    if (array.isEmpty())
        return {};
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A length read from a record: a number as it is, anything else as 0.
double textRecordNumber(const QJsonValue &value)
{
    return value.isDouble() ? value.toDouble() : 0.0;
}

std::optional<double> textRecordOptional(const QJsonObject &object, const QString &key)
{
    if (!object.contains(key))
        return std::nullopt;
    return textRecordNumber(object.value(key));
}

} // namespace

bool TextRunRecord::isEffective() const
{
    return length >= 1 && (stretch >= 1 || tracking != 0 || fixedPitch);
}

int TextRunRecord::appliedStretch() const
{
    return stretch >= 1 ? std::clamp(stretch, 50, 200) : 0;
}

int TextBlockRecord::alignmentValue() const
{
    if (alignment == QLatin1String("l"))
        return 0;
    if (alignment == QLatin1String("c"))
        return 1;
    if (alignment == QLatin1String("r"))
        return 2;
    if (alignment == QLatin1String("j"))
        return 3;
    return -1;
}

QList<TextRunRecord> textRunsFromJson(const QString &json)
{
    QList<TextRunRecord> runs;
    for (const QJsonValue &element : textRecordsArray(json)) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        TextRunRecord run;
        // toInt gives 0 for anything but a whole number.
        run.start = object.value(QLatin1String("start")).toInt();
        run.length = object.value(QLatin1String("length")).toInt();
        run.stretch = object.value(QLatin1String("stretch")).toInt();
        run.tracking = object.value(QLatin1String("tracking")).toInt();
        run.fixedPitch = object.value(QLatin1String("fixedPitch")).toBool();
        runs.append(run);
    }
    return runs;
}

QString textRunsToJson(const QList<TextRunRecord> &runs)
{
    QJsonArray array;
    for (const TextRunRecord &run : runs) {
        QJsonObject object;
        object.insert(QLatin1String("start"), run.start);
        object.insert(QLatin1String("length"), run.length);
        if (run.stretch != 0)
            object.insert(QLatin1String("stretch"), run.stretch);
        if (run.tracking != 0)
            object.insert(QLatin1String("tracking"), run.tracking);
        if (run.fixedPitch)
            object.insert(QLatin1String("fixedPitch"), true);
        array.append(object);
    }
    return textRecordsText(array);
}

QList<TextBlockRecord> textBlocksFromJson(const QString &json)
{
    QList<TextBlockRecord> blocks;
    for (const QJsonValue &element : textRecordsArray(json)) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        TextBlockRecord block;
        block.index = object.value(QLatin1String("index")).toInt();
        block.alignment = object.value(QLatin1String("alignment")).toString();
        block.textIndent = textRecordOptional(object, QStringLiteral("textIndent"));
        block.leftMargin = textRecordOptional(object, QStringLiteral("leftMargin"));
        block.rightMargin = textRecordOptional(object, QStringLiteral("rightMargin"));
        // A tab that is not a number has no position to stand at: it is dropped.
        for (const QJsonValue &tab : object.value(QLatin1String("tabStops")).toArray()) {
            if (tab.isDouble())
                block.tabStops.append(tab.toDouble());
        }
        blocks.append(block);
    }
    return blocks;
}

QString textBlocksToJson(const QList<TextBlockRecord> &blocks)
{
    QJsonArray array;
    for (const TextBlockRecord &block : blocks) {
        QJsonObject object;
        object.insert(QLatin1String("index"), block.index);
        if (!block.alignment.isEmpty())
            object.insert(QLatin1String("alignment"), block.alignment);
        if (block.textIndent)
            object.insert(QLatin1String("textIndent"), *block.textIndent);
        if (block.leftMargin)
            object.insert(QLatin1String("leftMargin"), *block.leftMargin);
        if (block.rightMargin)
            object.insert(QLatin1String("rightMargin"), *block.rightMargin);
        if (!block.tabStops.isEmpty()) {
            QJsonArray tabs;
            for (double tab : block.tabStops)
                tabs.append(tab);
            object.insert(QLatin1String("tabStops"), tabs);
        }
        array.append(object);
    }
    return textRecordsText(array);
}

} // namespace Vorn
