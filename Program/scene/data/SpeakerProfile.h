#pragma once

#include <QList>
#include <QString>

namespace Vorn {

// SpeakerProfile: one loudspeaker cabinet model (or flybar) as the libraries and
// the speaker tools hand it to the speaker objects. Lengths in scene units
// (0.1 mm), weights in kilograms, angles in degrees.
struct SpeakerProfile
{
    QString name;
    QString manufacturer = QStringLiteral("Generic");
    QString model;
    QString family;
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
};

} // namespace Vorn
