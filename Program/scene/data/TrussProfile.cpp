#include "scene/data/TrussProfile.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {

namespace {

const QString kTrussProfileKind = QStringLiteral("truss-profile");

double trussProfileNumber(const QJsonObject &object, const QString &key, double fallback)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toDouble() : fallback;
}

} // namespace

QString TrussProfile::toJson(const TrussProfile &profile)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), kTrussProfileKind);
    object.insert(QStringLiteral("name"), profile.name);
    object.insert(QStringLiteral("shape"), crossSectionShapeName(profile.shape));
    object.insert(QStringLiteral("width"), profile.width);
    object.insert(QStringLiteral("height"), profile.height);
    object.insert(QStringLiteral("chordDiameter"), profile.chordDiameter);
    object.insert(QStringLiteral("length"), profile.length);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<TrussProfile> TrussProfile::fromJson(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("kind")).toString() != kTrussProfileKind)
        return std::nullopt;
    TrussProfile profile;
    profile.name = object.value(QStringLiteral("name")).toString();
    const QJsonValue shape = object.value(QStringLiteral("shape"));
    if (shape.isString())
        profile.shape = parseCrossSectionShape(shape.toString());
    profile.width = trussProfileNumber(object, QStringLiteral("width"), profile.width);
    profile.height = trussProfileNumber(object, QStringLiteral("height"), profile.height);
    profile.chordDiameter = trussProfileNumber(object, QStringLiteral("chordDiameter"), profile.chordDiameter);
    profile.length = trussProfileNumber(object, QStringLiteral("length"), profile.length);
    return profile;
}

} // namespace Vorn
