#pragma once

#include "scene/data/Attribute.h"

namespace Vorn {

class AttributeContainer;

// TextStyleAttributes: the eight font and colour attributes that text objects and
// dimensions both carry ("FontSize" to "Alignment"). Unlike the stroke and fill
// group it does not register itself: each class registers it with
// registerTextStyleAttributes at its own place in its attribute order, which is
// persistent. A new group holds font size 12 and opaque white text.
struct TextStyleAttributes
{
    TextStyleAttributes();
    TextStyleAttributes(const TextStyleAttributes &) = delete;
    TextStyleAttributes &operator=(const TextStyleAttributes &) = delete;

    AttributeFloat fontSize;
    AttributeString fontFamily;
    AttributeBool fontBold;
    AttributeBool fontItalic;
    AttributeBool fontUnderline;
    AttributeBool fontStrikethrough;
    AttributeInt textColor; // ARGB; -1 is opaque white
    AttributeInt alignment; // 0 left, 1 centre, 2 right, 3 justify
};

// registerTextStyleAttributes: registers the eight in the order above.
void registerTextStyleAttributes(AttributeContainer &container, TextStyleAttributes &style);

} // namespace Vorn
