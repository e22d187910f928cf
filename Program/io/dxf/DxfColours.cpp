#include "io/dxf/DxfColours.h"

#include <array>
#include <cmath>

namespace Vorn::Dxf {

namespace {
namespace dxfcolours {

// The palette: 1-9 the named colours, 10-249 twenty-four hues in five
// brightness steps, each full and half saturated, 250-255 greys.
std::array<Rgb, 256> buildPalette()
{
    std::array<Rgb, 256> palette{};
    const Rgb named[10] = {{0, 0, 0}, {255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255},
                           {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i)
        palette[static_cast<size_t>(i)] = named[i];
    const double levels[5] = {255.0, 165.0, 127.0, 76.0, 38.0};
    for (int i = 10; i < 250; ++i) {
        const int hueStep = (i - 10) / 10;
        const int shade = (i - 10) % 10;
        const double value = levels[shade / 2];
        const double hue = hueStep * 15.0;   // degrees
        // HSV with full saturation.
        const double h = hue / 60.0;
        const int sector = static_cast<int>(h) % 6;
        const double f = h - std::floor(h);
        double r = 0, g = 0, b = 0;
        switch (sector) {
        case 0: r = 1; g = f; b = 0; break;
        case 1: r = 1 - f; g = 1; b = 0; break;
        case 2: r = 0; g = 1; b = f; break;
        case 3: r = 0; g = 1 - f; b = 1; break;
        case 4: r = f; g = 0; b = 1; break;
        default: r = 1; g = 0; b = 1 - f; break;
        }
        r *= value; g *= value; b *= value;
        if (shade % 2 == 1) {
            r += (value - r) / 2;
            g += (value - g) / 2;
            b += (value - b) / 2;
        }
        palette[static_cast<size_t>(i)] = Rgb{static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
    }
    const int greys[6] = {0, 101, 102, 153, 204, 255};
    for (int i = 0; i < 6; ++i)
        palette[static_cast<size_t>(250 + i)] = Rgb{greys[i], greys[i], greys[i]};
    return palette;
}

const std::array<Rgb, 256> &palette()
{
    static const std::array<Rgb, 256> table = buildPalette();
    return table;
}

} // namespace dxfcolours
} // namespace

Rgb aciToRgb(int index)
{
    if (index < 1 || index > 255)
        return Rgb{};
    return dxfcolours::palette()[static_cast<size_t>(index)];
}

int rgbToAci(int r, int g, int b)
{
    int best = 7;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        const Rgb &c = dxfcolours::palette()[static_cast<size_t>(i)];
        const long d = static_cast<long>(c.r - r) * (c.r - r) + static_cast<long>(c.g - g) * (c.g - g)
            + static_cast<long>(c.b - b) * (c.b - b);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace Vorn::Dxf
