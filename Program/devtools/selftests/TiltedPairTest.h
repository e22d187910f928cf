#pragma once

#include <QString>

namespace Vorn {

// runTiltedPairTest: push/pull of a rectangle and a text panel standing on a
// vertical work plane, of a flat rectangle, and of every extrudable arc and
// polyline kind: meshes of the right extent, the tilted plan drawn from the
// projected mesh. Saves the scene at `outputPath` (when given) after a clean
// run. Exit code 0 or 1.
int runTiltedPairTest(const QString &outputPath);

} // namespace Vorn
