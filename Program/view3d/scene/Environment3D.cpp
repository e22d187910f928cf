#include "view3d/scene/Environment3D.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace Vorn {

Environment3D *Environment3D::instance()
{
    static Environment3D environment;
    static const bool loaded = [] {
        environment.load();
        return true;
    }();
    Q_UNUSED(loaded);
    return &environment;
}

void Environment3D::load()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Environment3D"));
    const bool lighting = settings.value(QStringLiteral("lightingEnabled"), false).toBool();
    sunEnabled = settings.value(QStringLiteral("sunEnabled"), lighting).toBool();
    ambientEnabled = settings.value(QStringLiteral("ambientEnabled"), lighting).toBool();
    sunIntensity = settings.value(QStringLiteral("sunIntensity"), 1.0).toDouble();
    aoEnabled = settings.value(QStringLiteral("aoEnabled"), false).toBool();
    settings.endGroup();
}

void Environment3D::save() const
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Environment3D"));
    settings.setValue(QStringLiteral("sunEnabled"), sunEnabled);
    settings.setValue(QStringLiteral("ambientEnabled"), ambientEnabled);
    settings.setValue(QStringLiteral("sunIntensity"), sunIntensity);
    settings.setValue(QStringLiteral("aoEnabled"), aoEnabled);
    settings.endGroup();
}

void Environment3D::setSunEnabled(bool on)
{
    if (sunEnabled == on)
        return;
    sunEnabled = on;
    save();
    Q_EMIT changed();
}

void Environment3D::setAmbientEnabled(bool on)
{
    if (ambientEnabled == on)
        return;
    ambientEnabled = on;
    save();
    Q_EMIT changed();
}

void Environment3D::setAoEnabled(bool on)
{
    if (aoEnabled == on)
        return;
    aoEnabled = on;
    save();
    Q_EMIT changed();
}

void Environment3D::setSunAzimuth(double degrees)
{
    double a = degrees - 360.0 * std::trunc(degrees / 360.0);
    if (a < 0.0)
        a += 360.0;
    if (qFuzzyCompare(a, sunAzimuth))
        return;
    sunAzimuth = a;
    save();
    Q_EMIT changed();
}

void Environment3D::setSunAltitude(double degrees)
{
    const double a = std::clamp(degrees, 5.0, 90.0);
    if (qFuzzyCompare(a, sunAltitude))
        return;
    sunAltitude = a;
    save();
    Q_EMIT changed();
}

void Environment3D::setAmbientBrightness(double value)
{
    const double v = std::clamp(value, 0.0, 1.0);
    if (qFuzzyCompare(1.0 + ambientBrightness, 1.0 + v))
        return;
    ambientBrightness = v;
    save();
    Q_EMIT changed();
}

void Environment3D::setAoStrength(double value)
{
    const double v = std::clamp(value, 0.0, 200.0);
    if (qFuzzyCompare(1.0 + aoStrength, 1.0 + v))
        return;
    aoStrength = v;
    save();
    Q_EMIT changed();
}

void Environment3D::setWorkingPlaneVisible(bool on)
{
    if (workingPlaneVisible == on)
        return;
    workingPlaneVisible = on;
    Q_EMIT changed();
}

void Environment3D::setWorkingPlaneY(double offset)
{
    if (qFuzzyCompare(1.0 + workingPlaneY, 1.0 + offset))
        return;
    workingPlaneY = offset;
    Q_EMIT changed();
}

void Environment3D::setWorkingPlaneAxis(int axis)
{
    if (workingPlaneAxis == axis)
        return;
    workingPlaneAxis = axis;
    workingPlaneY = 0.0;
    Q_EMIT changed();
}

} // namespace Vorn
