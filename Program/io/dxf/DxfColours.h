#pragma once

#include <cstdint>

namespace Vorn::Dxf {

struct Rgb
{
    int r = 0, g = 0, b = 0;
};

// aciToRgb: the RGB of an AutoCAD colour index 1-255 on a white sheet's
// palette; 0 and 256 (by block, by layer) and anything else give black.
Rgb aciToRgb(int index);
// rgbToAci: the index of the palette entry closest to a colour (1-255),
// for writers that need an index beside a true colour.
int rgbToAci(int r, int g, int b);

} // namespace Vorn::Dxf
