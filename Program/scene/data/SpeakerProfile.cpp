#include "scene/data/SpeakerProfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

const QString kSpeakerProfileKind = QStringLiteral("speaker-profile");

struct SpeakerProfileKindNames
{
    const char *key;
    const char *label;
};

constexpr SpeakerProfileKindNames kSpeakerProfileKindNames[] = {
    {"line-array", "Line Array"},
    {"subwoofer", "Subwoofer"},
    {"point-source", "Point Source"},
    {"flybar", "Flybar"},
};

const SpeakerProfileKindNames &speakerProfileKindNames(SpeakerCabinetKind kind)
{
    const int index = int(kind);
    return kSpeakerProfileKindNames[index >= 1 && index <= 3 ? index : 0];
}

template <typename Field>
SpeakerCabinetKind speakerProfileKindFrom(const QString &text, Field field)
{
    for (int index = 1; index <= 3; ++index) {
        if (text == QLatin1String(kSpeakerProfileKindNames[index].*field))
            return SpeakerCabinetKind(index);
    }
    return SpeakerCabinetKind::LineArray;
}

QString speakerProfileString(const QJsonObject &object, const char *key, const QString &fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback;
}

double speakerProfileNumber(const QJsonObject &object, const char *key, double fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

void speakerProfileInsertNonZero(QJsonObject &object, const char *key, double value)
{
    if (value != 0.0)
        object.insert(QLatin1String(key), value);
}

} // namespace

QString speakerCabinetKindKey(SpeakerCabinetKind kind)
{
    return QLatin1String(speakerProfileKindNames(kind).key);
}

SpeakerCabinetKind speakerCabinetKindFromKey(const QString &key)
{
    return speakerProfileKindFrom(key, &SpeakerProfileKindNames::key);
}

QString speakerCabinetKindLabel(SpeakerCabinetKind kind)
{
    return QLatin1String(speakerProfileKindNames(kind).label);
}

SpeakerCabinetKind speakerCabinetKindFromLabel(const QString &label)
{
    return speakerProfileKindFrom(label, &SpeakerProfileKindNames::label);
}

QString SpeakerProfile::toJson(const SpeakerProfile &profile)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), kSpeakerProfileKind);
    object.insert(QStringLiteral("cabinetKind"), speakerCabinetKindKey(profile.cabinetKind));
    object.insert(QStringLiteral("name"), profile.name);
    object.insert(QStringLiteral("manufacturer"), profile.manufacturer);
    object.insert(QStringLiteral("model"), profile.model);
    object.insert(QStringLiteral("family"), profile.family);
    object.insert(QStringLiteral("width"), profile.width);
    object.insert(QStringLiteral("height"), profile.height);
    object.insert(QStringLiteral("rearHeight"), profile.rearHeight);
    object.insert(QStringLiteral("depth"), profile.depth);
    object.insert(QStringLiteral("weightKg"), profile.weightKg);
    if (!profile.splayAngles.isEmpty()) {
        QJsonArray angles;
        for (double angle : profile.splayAngles)
            angles.append(angle);
        object.insert(QStringLiteral("splayAngles"), angles);
    }
    speakerProfileInsertNonZero(object, "coverageH", profile.coverageH);
    speakerProfileInsertNonZero(object, "coverageV", profile.coverageV);
    speakerProfileInsertNonZero(object, "maxSPL", profile.maxSPL);
    speakerProfileInsertNonZero(object, "impedance", profile.impedance);
    speakerProfileInsertNonZero(object, "powerRating", profile.powerRating);
    speakerProfileInsertNonZero(object, "maxLoadKg", profile.maxLoadKg);
    if (profile.maxElements > 0)
        object.insert(QStringLiteral("maxElements"), profile.maxElements);
    object.insert(QStringLiteral("flyable"), profile.flyable);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<SpeakerProfile> SpeakerProfile::fromJson(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    if (!kind.isString() || kind.toString() != kSpeakerProfileKind)
        return std::nullopt;
    SpeakerProfile p;
    p.cabinetKind = speakerCabinetKindFromKey(speakerProfileString(object, "cabinetKind", QString()));
    p.name = speakerProfileString(object, "name", p.name);
    p.manufacturer = speakerProfileString(object, "manufacturer", p.manufacturer);
    p.model = speakerProfileString(object, "model", p.model);
    p.family = speakerProfileString(object, "family", p.family);
    p.width = speakerProfileNumber(object, "width", p.width);
    p.height = speakerProfileNumber(object, "height", p.height);
    p.rearHeight = speakerProfileNumber(object, "rearHeight", p.height);
    p.depth = speakerProfileNumber(object, "depth", p.depth);
    p.weightKg = speakerProfileNumber(object, "weightKg", p.weightKg);
    for (const QJsonValue &angle : object.value(QStringLiteral("splayAngles")).toArray())
        p.splayAngles.append(angle.toDouble(0.0));
    p.coverageH = speakerProfileNumber(object, "coverageH", 0.0);
    p.coverageV = speakerProfileNumber(object, "coverageV", 0.0);
    p.maxSPL = speakerProfileNumber(object, "maxSPL", 0.0);
    p.impedance = speakerProfileNumber(object, "impedance", 0.0);
    p.powerRating = speakerProfileNumber(object, "powerRating", 0.0);
    p.maxLoadKg = speakerProfileNumber(object, "maxLoadKg", 0.0);
    const QJsonValue elements = object.value(QStringLiteral("maxElements"));
    const double count = elements.toDouble(0.5);
    if (elements.isDouble() && std::floor(count) == count && count >= double(std::numeric_limits<qint32>::min())
        && count <= double(std::numeric_limits<qint32>::max()))
        p.maxElements = qint32(count);
    const QJsonValue flyable = object.value(QStringLiteral("flyable"));
    p.flyable = flyable.isBool() ? flyable.toBool() : true;
    return p;
}

} // namespace Vorn
