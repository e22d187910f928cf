#pragma once

#include <QSize>
#include <QString>

namespace Vorn {

// runZOrderTest: checks the stacking order the 2D canvas draws while its
// tiles are rebuilt piece by piece. Builds the scene ("dense", or the overlap
// scene for any other word, which also labels every file and line), shows it
// in a canvas view of the given pixel size, applies the 25 edits and after
// each renders the two views: a PNG per step and view and a row of the
// renderer's rebuild counters in "<scene>_stats.csv", both in outDir, and a
// line on standard output. With a baseline folder every picture is compared
// with the one of the same name there. At the end each view is drawn again
// after a full tile rebuild and compared with the incrementally kept picture.
//
// Returns 0 when no rebuilt picture differs significantly and every baseline
// picture exists and matches; 1 otherwise, and also when the statistics file
// cannot be written or the canvas cannot draw (no window system with OpenGL).
// The canvas draws into a real window, so a display (or Xvfb) is needed.
[[nodiscard]] int runZOrderTest(const QString &outDir, const QString &scene, const QString &baselineDir, QSize size);

} // namespace Vorn
