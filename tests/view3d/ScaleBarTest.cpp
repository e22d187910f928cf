// The 3D view's scale bar reads clearly in the Light and the Dark theme. On a
// grab of the shown view: the bar stands out from the scene beside it at
// least as much as body text must (a contrast ratio of 4.5), and its label is
// ink of that same shade, plainly there, with nothing of the opposite shade
// around its glyphs (no dark outline on a dark background, no light fill on
// a light one).

#include "Viewport3DTestSupport.h"

#include "ui/kit/ThemeManager.h"

#include <QHash>
#include <QScopeGuard>

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

// The relative luminance of a colour (sRGB).
double scaleBarLuminance(const QColor &colour)
{
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double scaleBarContrast(const QColor &a, const QColor &b)
{
    const double la = scaleBarLuminance(a), lb = scaleBarLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The item's box on the view's grab.
QRect scaleBarBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0.0, 0.0, item->width(), item->height())).toAlignedRect();
}

// What the scene shows beside the bar: the commonest colour of a strip to
// the right of its box.
QColor scaleBarSurroundings(const QImage &shot, const QRect &box)
{
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.right() + 10; x < box.right() + 40 && x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    }
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    }
    return QColor::fromRgb(commonest);
}

class ScaleBar : public Viewport3DFixture
{
};

TEST_F(ScaleBar, ReadsClearlyInTheLightAndTheDarkTheme)
{
    ThemeManager *themes = ThemeManager::instance();
    const std::string before = QString(themes->palette.name).toStdString();
    const auto restore = qScopeGuard([&] { themes->setTheme(before); });
    QQuickItem *root = qobject_cast<QQuickItem *>(viewport->sceneRoot());
    ASSERT_TRUE(root);
    auto *bar = root->findChild<QQuickItem *>(QStringLiteral("scaleBar"));
    auto *label = root->findChild<QQuickItem *>(QStringLiteral("scaleBarLabel"));
    ASSERT_TRUE(bar && label);

    for (const char *name : {"Light", "Dark"}) {
        SCOPED_TRACE(name);
        themes->setTheme(name);
        const bool lightTheme = scaleBarLuminance(themes->palette.windowBackground) > 0.5;
        rebuild();
        // The scene around the bar takes the theme's shades on the view's
        // next frame.
        QImage shot;
        QColor background;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shot = grab().convertToFormat(QImage::Format_RGB32);
            background = scaleBarSurroundings(shot, scaleBarBox(bar));
            return (scaleBarLuminance(background) > 0.5) == lightTheme;
        })) << "the view shows the theme";
        ASSERT_TRUE(bar->isVisible());

        // The bar: its 3-pixel line along the bottom of its box, ends left out.
        const QRect box = scaleBarBox(bar);
        ASSERT_GE(box.width(), 20);
        int faint = 0;
        for (int x = box.left() + 3; x <= box.right() - 3; ++x)
            faint += scaleBarContrast(shot.pixelColor(x, box.bottom() - 1), background) < 4.5;
        EXPECT_EQ(faint, 0) << "bar pixels too close to " << qPrintable(background.name()) << ", e.g. "
                            << qPrintable(shot.pixelColor(box.center().x(), box.bottom() - 1).name());

        // The label: ink of the bar's shade, and none of the other.
        const bool darkInk = lightTheme;
        int inked = 0;
        int opposite = 0;
        const QRect text = scaleBarBox(label);
        ASSERT_FALSE(text.isEmpty());
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                const int shade = qGray(c.rgb()) - qGray(background.rgb()); // > 0: lighter
                if (darkInk ? shade < 0 : shade > 0)
                    inked += scaleBarContrast(c, background) >= 4.5;
                else
                    opposite += std::abs(shade) > 12;
            }
        }
        EXPECT_GE(inked, 12) << "the label's glyphs show";
        EXPECT_EQ(opposite, 0) << "no " << (darkInk ? "light" : "dark") << " outline or fill around the glyphs";
    }
}

} // namespace
