#pragma once

#include <QColor>

namespace Vorn {

// canvasPaletteRole: colour role 1 to 27 of the theme manager's current
// palette (tinted in Paperwork mode). The canvas reads 1 background, 2 ruler
// face, 3 grid and ticks, 4 ruler labels, 6 icon ink and 9 accent.
QColor canvasPaletteRole(int role);

} // namespace Vorn
