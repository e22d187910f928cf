#pragma once

#include <QObject>

namespace Vorn {

// Environment3D: the lighting and working plane that every 3D view shares:
// sun, ambient light and ambient occlusion (persisted in the settings group
// "Environment3D"), and the working plane that drawing tools and the grid
// use (not persisted). One instance per process; GUI thread only.
class Environment3D : public QObject
{
    Q_OBJECT

public:
    static Environment3D *instance();

    bool sunEnabled = false;
    bool ambientEnabled = false;
    double sunAzimuth = 58.0;
    double sunAltitude = 32.0;
    double sunIntensity = 1.0;
    double ambientBrightness = 0.9;
    bool aoEnabled = false;
    double aoStrength = 200.0;
    bool workingPlaneVisible = false;
    double workingPlaneY = 0.0;
    int workingPlaneAxis = 0;

    void setSunEnabled(bool on);
    void setAmbientEnabled(bool on);
    void setAoEnabled(bool on);
    // setSunAzimuth: kept in [0, 360).
    void setSunAzimuth(double degrees);
    // setSunAltitude: kept in [5, 90].
    void setSunAltitude(double degrees);
    void setAmbientBrightness(double value);
    void setAoStrength(double value);
    void setWorkingPlaneVisible(bool on);
    void setWorkingPlaneY(double offset);
    // setWorkingPlaneAxis: a new axis resets the offset to 0.
    void setWorkingPlaneAxis(int axis);
    // load / save: the four persisted keys; "lightingEnabled" is the default
    // of the sun and ambient switches when their own keys are missing.
    void load();
    void save() const;

Q_SIGNALS:
    void changed();

private:
    Environment3D() = default;
};

} // namespace Vorn
