#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Vorn {

// SpeakerCabinetKind: what a cabinet is. Its JSON key travels in profile texts,
// its label is the value of the equipment attribute "cabinetKind".
enum class SpeakerCabinetKind : qint32 { LineArray = 0, Subwoofer = 1, PointSource = 2, Flybar = 3 };

// Every value other than 1..3 gives the line-array key or label; every text
// other than the exact key or label of 1..3 gives LineArray.
QString speakerCabinetKindKey(SpeakerCabinetKind kind);
SpeakerCabinetKind speakerCabinetKindFromKey(const QString &key);
QString speakerCabinetKindLabel(SpeakerCabinetKind kind);
SpeakerCabinetKind speakerCabinetKindFromLabel(const QString &label);

// SpeakerProfile: one loudspeaker cabinet model (or flybar) as the libraries and
// the speaker tools hand it to the speaker objects. Lengths in scene units
// (0.1 mm), weights in kilograms, angles in degrees. maxElements and maxLoadKg
// only travel through the JSON text.
struct SpeakerProfile
{
    QString name;
    QString manufacturer = QStringLiteral("Generic");
    QString model;
    QString family;
    SpeakerCabinetKind cabinetKind = SpeakerCabinetKind::LineArray;
    double width = 10000.0;
    double height = 3500.0;
    double rearHeight = 3500.0;
    double depth = 5000.0;
    double weightKg = 50.0;
    QList<double> splayAngles;
    double coverageH = 0.0;
    double coverageV = 0.0;
    double maxSPL = 0.0;
    double impedance = 0.0;
    double powerRating = 0.0;
    qint32 maxElements = 0;
    double maxLoadKg = 0.0;
    bool flyable = true;

    // The compact speaker-profile JSON text ("kind": "speaker-profile"); optional
    // members are left out while they hold their zero value.
    static QString toJson(const SpeakerProfile &profile);
    // The profile of a speaker-profile text; nothing for any other text. Missing
    // or wrongly typed members take their fallbacks; values are not range-checked.
    static std::optional<SpeakerProfile> fromJson(const QString &text);

    friend bool operator==(const SpeakerProfile &, const SpeakerProfile &) = default;
};

} // namespace Vorn
