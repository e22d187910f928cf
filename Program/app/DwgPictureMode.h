#pragma once

#include <QSize>
#include <QString>

namespace Vorn {

// runExportPng: "--export-png": a DWG or DXF drawing from the import worker
// painted by the 2D renderer's software road into a PNG of the target size,
// framed on its content with 5 % padding over the Dark background. 0 saved,
// 1 scan failed, 2 nothing to draw, 3 not saved.
int runExportPng(const QString &inputPath, const QString &outputPath, const QSize &size, double scale,
                 bool scaleGiven);
// runExportPngQuick: the same through the Qt Quick canvas scene ("--quick");
// 3 also when the scene does not load or its grab is empty.
int runExportPngQuick(const QString &inputPath, const QString &outputPath, const QSize &size, double scale,
                      bool scaleGiven);

// Registers "--export-png" with its argument scan (usage, bad size or scale: 64).
void registerDwgPictureMode();

} // namespace Vorn
