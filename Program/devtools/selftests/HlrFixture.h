#pragma once

#include <QString>

namespace Vorn {

// runHlrFixture: builds the hidden-line test document of the scene ("grid",
// "crossing" or "assembly": boxes, trusses, tubes and pipes, flat, tilted and
// crossing) and saves it at `outputPath`. Exit code 0 saved, 1 not opened,
// not saved or no subjects, 64 an unknown scene. Prints on standard output.
int runHlrFixture(const QString &outputPath, const QString &meshesDir, const QString &scene);

} // namespace Vorn
