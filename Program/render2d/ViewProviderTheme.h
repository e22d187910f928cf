#pragma once

#include <QColor>

namespace Vorn {

// highlightStrokeColor: the stroke colour of a highlighted object, colour
// role 6 of the active theme palette (#E8EAED in the Dark palette, #1B1D1F in
// the Light one). Without a widget application (headless exports) the
// default Light palette's.
QColor highlightStrokeColor();

// themeTextColour, themeSurfaceColour: colour roles 15 (the palette's text,
// the application palette's WindowText) and 11 (its AlternateBase) of the
// active theme palette, with the same headless fallback.
QColor themeTextColour();
QColor themeSurfaceColour();

} // namespace Vorn
