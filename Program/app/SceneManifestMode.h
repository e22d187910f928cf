#pragma once

#include <QString>

namespace Vorn {

// runSceneManifest: "--scene-manifest": a DWG or DXF drawing imported through
// the worker and described as JSON: per top-level scene object its type,
// object type and visibility, bounds and key points, and every object type.
// 0 written, 1 scan failed, 3 output not writable.
int runSceneManifest(const QString &inputPath, const QString &outputPath, double scale, bool scaleGiven);

// Registers "--scene-manifest" with its argument scan (usage, bad scale: 64).
void registerSceneManifestMode();

} // namespace Vorn
