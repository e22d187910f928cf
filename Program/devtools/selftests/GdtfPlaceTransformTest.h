#pragma once

#include <QString>

namespace Vorn {

// runGdtfPlaceTransformTest: places a user-library item (opened at the
// database path, the default location when empty) into a new document shown
// in a "Model" canvas view, projects the placed symbol through its view
// provider and passes (0) when the projected centroid lies within 20000 scene
// units of the placement point; 1 otherwise. Lines on standard output.
int runGdtfPlaceTransformTest(const QString &rowId, const QString &databasePath);

} // namespace Vorn
