#pragma once

#include <QSize>
#include <QString>

namespace Vorn {

// runExportPng2d: "--export-png-2d": a project's model space drawn by the
// Qt Quick canvas scene in a hidden widget and saved as PNG of the target
// size, framed on the content with the padding fraction, over white (white)
// or the Dark theme's background, with or without the grid. 0 saved, 1 not
// loadable, 2 nothing to frame, 3 scene, grab or save failed.
int runExportPng2d(const QString &inputPath, const QString &outputPath, const QSize &size, bool grid, bool white,
                   bool rhi, double padding);

// Registers "--export-png-2d" with its argument scan (usage: 64).
void registerPng2dExportMode();

} // namespace Vorn
