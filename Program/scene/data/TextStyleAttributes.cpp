#include "scene/data/TextStyleAttributes.h"

#include "scene/data/AttributeContainer.h"

namespace Vorn {

TextStyleAttributes::TextStyleAttributes()
{
    // Set before registration, so nothing can record them.
    fontSize.set(12.0);
    textColor.set(-1);
}

void registerTextStyleAttributes(AttributeContainer &container, TextStyleAttributes &style)
{
    container.registerAttribute(&style.fontSize, QStringLiteral("FontSize"));
    container.registerAttribute(&style.fontFamily, QStringLiteral("FontFamily"));
    container.registerAttribute(&style.fontBold, QStringLiteral("FontBold"));
    container.registerAttribute(&style.fontItalic, QStringLiteral("FontItalic"));
    container.registerAttribute(&style.fontUnderline, QStringLiteral("FontUnderline"));
    container.registerAttribute(&style.fontStrikethrough, QStringLiteral("FontStrikethrough"));
    container.registerAttribute(&style.textColor, QStringLiteral("TextColor"));
    container.registerAttribute(&style.alignment, QStringLiteral("Alignment"));
}

} // namespace Vorn
