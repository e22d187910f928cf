#pragma once

namespace Vorn {

// RulerGuide: a sheet guide dragged out of a ruler; orientation 1 is a
// horizontal line at y = position, any other value a vertical one at x.
struct RulerGuide
{
    int orientation = 1;
    double position = 0.0;
};

} // namespace Vorn
