// Themed SVG icons: the Light variant of tool icons (only under the Light
// theme, only for tool icons that have one), the ink recolouring rules
// (currentColor with case, #c0c0c0 without, alpha dropped), the pixmap size,
// and null icons for missing or broken files.

#include "UiKitTestSupport.h"
#include "ui/kit/ThemedSvgIcon.h"

#include <gtest/gtest.h>

namespace {

QColor themedSvgIconCentre(const QIcon &icon, int size)
{
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return QColor();
    return icon.pixmap(sizes.first()).toImage().pixelColor(size / 2, size / 2);
}

} // namespace

TEST(ThemedSvgIcon, LightVariantsOfToolIcons)
{
    UiKitTest::theme("Light");
    const QIcon light = Vorn::themedSvgIcon(QStringLiteral(":/icons/tools/drawing/ImageFill.svg"), Qt::black, 24);
    EXPECT_EQ(themedSvgIconCentre(light, 24), QColor(0, 0, 255));
    ASSERT_EQ(light.availableSizes().size(), 1);
    EXPECT_EQ(light.availableSizes().first(), QSize(24, 24));

    // No variant: its own file, ink recoloured.
    const QIcon arc = Vorn::themedSvgIcon(QStringLiteral(":/icons/tools/design/arc_modes/ArcStartEndRadius.svg"),
                                          QColor(10, 200, 30), 16);
    EXPECT_EQ(themedSvgIconCentre(arc, 16), QColor(10, 200, 30));

    UiKitTest::theme("Dark");
    const QIcon dark = Vorn::themedSvgIcon(QStringLiteral(":/icons/tools/drawing/ImageFill.svg"), Qt::black, 24);
    EXPECT_EQ(themedSvgIconCentre(dark, 24), QColor(255, 0, 0));
}

TEST(ThemedSvgIcon, InkRecolouring)
{
    UiKitTest::theme("Light");
    // Upper-case grey is ink; the colour's alpha is dropped.
    const QIcon grey = Vorn::themedSvgIcon(QStringLiteral(":/icons/ui/grey-upper.svg"), QColor(200, 10, 10, 40), 16);
    EXPECT_EQ(themedSvgIconCentre(grey, 16), QColor(200, 10, 10));
    // "CurrentColor" with a capital C is not the ink keyword: the fill stays.
    const QIcon capital = Vorn::themedSvgIcon(QStringLiteral(":/icons/ui/capital-current.svg"), Qt::red, 16);
    EXPECT_EQ(themedSvgIconCentre(capital, 16), QColor(0, 255, 0));
}

TEST(ThemedSvgIcon, NullForMissingOrBrokenFiles)
{
    UiKitTest::app();
    EXPECT_TRUE(Vorn::themedSvgIcon(QStringLiteral(":/icons/ui/none.svg"), Qt::red, 16).isNull());
    EXPECT_TRUE(Vorn::themedSvgIcon(QStringLiteral(":/icons/ui/broken.svg"), Qt::red, 16).isNull());
}
