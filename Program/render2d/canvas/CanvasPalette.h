#pragma once

#include <QColor>

namespace Vorn {

// canvasPaletteRole: a colour role of the application palette as the canvas
// reads it (1 background, 2 ruler face, 3 grid and ticks, 4 ruler labels, 6
// icon ink, 9 accent). The values are the Dark palette's; the theme manager of
// the UI kit supplies the live palette once it is installed
// (setCanvasPaletteProvider).
QColor canvasPaletteRole(int role);

// CanvasPaletteProvider: returns the current palette's colour for a role, or
// an invalid colour to fall back to the built-in Dark value.
using CanvasPaletteProvider = QColor (*)(int role);
void setCanvasPaletteProvider(CanvasPaletteProvider provider);

} // namespace Vorn
