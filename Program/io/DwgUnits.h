#pragma once

#include <QString>

namespace Vorn {

// The DXF $INSUNITS codes a drawing names its unit with, and the scene units
// (0.1 mm) one drawing unit is. Every code outside the table (0 for a
// unitless drawing among them) reads as millimetres by scale, "Unknown" by
// name, and not known.
double insunitsScale(int code);
QString insunitsName(int code);
bool isKnownInsunits(int code);

} // namespace Vorn
