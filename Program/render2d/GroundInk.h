#pragma once

#include <QColor>

namespace Vorn {

// groundInk: the colour a stroke, fill or text is shown in over the ground of
// a view. Over a dark ground (the design canvas of the Dark theme) black and
// white trade places, as they do on a plotter's black screen, so a drawing made
// with the default black ink and white fill reads the same in either theme and
// black text on a white fill stays readable. Only near-black and near-white
// colours (HSL lightness below 0.1 or above 0.9) turn; their hue, saturation
// and alpha stay. Over a light ground (the Light theme, sheets, exports) every
// colour is shown as stored. The object itself never changes.
QColor groundInk(const QColor &colour, bool darkGround);

} // namespace Vorn
