#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include <optional>

namespace Vorn {

class Viewport3D;

// Export3dOptions: what "--export-png-3d" takes besides files and size.
struct Export3dOptions
{
    int renderMode = -1;       // -1 the viewport's own, 0 shaded, 1 hidden-line
    double strokeBias = -1.0;  // below 0 the viewport's own (scene units)
    bool white = false;        // the Light theme instead of Dark
    int orbitFrames = 0;       // above 0: frames of an orbit
    double orbitPitch = -35.264;
};

// NamedViewDirection: a named 3D view and its direction (y up).
struct NamedViewDirection
{
    const char *name;
    int x, y, z;
};

// namedViewDirections: the 26 named views in their fixed order.
const QList<NamedViewDirection> &namedViewDirections();
// viewAnglesForName: camera yaw and pitch in degrees of a view name or of an
// "x,y,z" direction of integers, not all 0; none for anything else.
std::optional<QPair<double, double>> viewAnglesForName(const QString &name);

// runExportPng3d: the project's 3D scene baked in a hidden viewport and saved
// as PNG: one view, all 26 ("all") or an orbit of frames into a folder.
// 0 saved, 1 not loadable, 2 nothing bakes, 3 unknown view or a picture failed.
int runExportPng3d(const QString &inputPath, const QString &outputPath, const QSize &size, const QString &view,
                   const Export3dOptions &options);
// grabViewportToPng: one picture of the viewport from yaw and pitch; 0 saved,
// 3 otherwise, its result line printed.
int grabViewportToPng(Viewport3D *viewport, double yaw, double pitch, const QSize &size, const QString &imagePath,
                      const QString &inputName, const QString &label, const QColor &background);

// Registers "--export-png-3d" with its argument scan (usage, bad size: 64).
void registerPng3dExportMode();

} // namespace Vorn
