#include "render2d/GroundInk.h"

namespace Vorn {

QColor groundInk(const QColor &colour, bool darkGround)
{
    if (!darkGround || !colour.isValid())
        return colour;
    const float lightness = colour.lightnessF();
    if (lightness >= 0.1f && lightness <= 0.9f)
        return colour;
    float hue = 0.0f;
    float saturation = 0.0f;
    float ignored = 0.0f;
    float alpha = 1.0f;
    colour.getHslF(&hue, &saturation, &ignored, &alpha);
    return QColor::fromHslF(hue, saturation, 1.0f - lightness, alpha);
}

} // namespace Vorn
