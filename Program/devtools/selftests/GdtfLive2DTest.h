#pragma once

#include <QSize>
#include <QString>

namespace Vorn {

// runGdtfLive2DTest: builds the fixture of a GDTF file into a new document in
// one "Place Fixture" step, renders the document's 2D view (the fixture's plan
// filling the picture) to the PNG at the size, on white when asked and on the
// canvas's dark ground otherwise, and prints the LIVE-2D line. 0 when the
// fixture's plan was projected and the picture was written, else 1.
int runGdtfLive2DTest(const QString &gdtfPath, const QString &pngPath, const QSize &size, bool white);

} // namespace Vorn
