// Frameless title bar: painted in the theme's surface colour with a border
// line, at least 30 px and font height + 12; icon shown only when the window
// has one; the title follows the window; the maximise button shows restore
// exactly while the window is maximised, however it got there; the buttons
// act on the window; the close button turns red with a white cross; the
// window agent lets the menus take their own clicks.

#include "UiKitTestSupport.h"
#include "ui/kit/CaptionButton.h"
#include "ui/kit/FramelessTitleBar.h"
#include "ui/kit/WindowAgent.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

using Vorn::CaptionButton;
using Vorn::FramelessTitleBar;

class FramelessTitleBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiKitTest::theme("Dark");
        window.setWindowIcon(QIcon());
        agent.setup(&window);
        bar = new FramelessTitleBar(&window);
        window.setMenuWidget(bar);
        agent.setTitleBar(bar);
        bar->attachToWindowAgent(&agent);
        bar->menuBar()->addMenu(QStringLiteral("&File"));
        window.setWindowTitle(QStringLiteral("Hall A"));
        window.resize(700, 400);
        ASSERT_TRUE(UiKitTest::showAndWait(window));
    }

    bool bootstrap = UiKitTest::app() != nullptr;
    QMainWindow window;
    Vorn::WindowAgent agent;
    FramelessTitleBar *bar = nullptr;
};

TEST_F(FramelessTitleBarTest, LayoutTitleAndIcon)
{
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_GE(bar->height(), 30);
    EXPECT_GE(bar->height(), bar->fontMetrics().height() + 12);
    EXPECT_GE(bar->height(), bar->menuBar()->sizeHint().height());
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("Hall A"));
    window.setWindowTitle(QStringLiteral("Hall B"));
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("Hall B"));

    EXPECT_FALSE(bar->iconLabel()->isVisible());
    QPixmap icon(64, 64);
    icon.fill(Qt::red);
    window.setWindowIcon(QIcon(icon));
    EXPECT_TRUE(bar->iconLabel()->isVisible());
    EXPECT_EQ(bar->iconLabel()->size(), QSize(16, 16));
    EXPECT_EQ(UiKitTest::grabPixel(*bar->iconLabel(), 8, 8), QColor(Qt::red));

    EXPECT_TRUE(agent.isHitTestVisible(bar->menuBar()));
    EXPECT_TRUE(agent.isHitTestVisible(bar->closeButton()));
    EXPECT_FALSE(agent.isHitTestVisible(bar->titleLabel()));
    EXPECT_EQ(agent.systemButton(Vorn::WindowAgent::Close), bar->closeButton());
}

TEST_F(FramelessTitleBarTest, PaintedInBothThemes)
{
    for (const char *themeName : {"Dark", "Light"}) {
        Vorn::ThemeManager *manager = UiKitTest::theme(themeName);
        const QImage image = bar->grab().toImage();
        const int x = bar->titleLabel()->geometry().left() - 10;
        EXPECT_EQ(UiKitTest::pixel(image, x, 4), manager->palette.surfaceBackground) << themeName;
        EXPECT_EQ(UiKitTest::pixel(image, x, bar->height() - 1), manager->palette.borderColor) << themeName;
        EXPECT_TRUE(bar->titleLabel()->styleSheet().contains(Vorn::ThemeManager::cssRgba(manager->palette.textSecondary)));
    }
}

TEST_F(FramelessTitleBarTest, MaximiseFollowsTheWindowState)
{
    CaptionButton *maximise = bar->maximiseButton();
    EXPECT_EQ(maximise->kind(), CaptionButton::Maximise);
    window.showMaximized(); // not through the button
    VORN_ASSERT_SOON(maximise->kind() == CaptionButton::Restore);
    EXPECT_EQ(maximise->toolTip(), QStringLiteral("Restore"));
    QTest::mouseClick(maximise, Qt::LeftButton);
    VORN_ASSERT_SOON(maximise->kind() == CaptionButton::Maximise);
    EXPECT_EQ(maximise->toolTip(), QStringLiteral("Maximise"));
    EXPECT_FALSE(window.isMaximized());
    QTest::mouseClick(maximise, Qt::LeftButton);
    VORN_ASSERT_SOON(window.isMaximized());
    window.showNormal();

    QTest::mouseClick(bar->minimiseButton(), Qt::LeftButton);
    VORN_ASSERT_SOON(window.windowState() & Qt::WindowMinimized);
    window.showNormal();
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FramelessTitleBarTest, CloseButtonTurnsRed)
{
    // Pixels of a button as shown on the bar.
    const auto shown = [this](CaptionButton *button, int x, int y) {
        const QPoint at = button->mapTo(bar, QPoint(x, y));
        return UiKitTest::grabPixel(*bar, at.x(), at.y());
    };
    const auto crossIsWhite = [this](CaptionButton *button) {
        const QImage image = bar->grab().toImage();
        const QPoint origin = button->mapTo(bar, QPoint(button->width() / 2 - 5, button->height() / 2 - 5));
        for (int x = 0; x <= 10; ++x)
            for (int y = 0; y <= 10; ++y)
                if (UiKitTest::pixel(image, origin.x() + x, origin.y() + y).green() > 150)
                    return true;
        return false;
    };
    // In the Light theme the glyph is dark, so a light cross on the red can
    // only be the hover's white.
    UiKitTest::theme("Light");
    CaptionButton *close = bar->closeButton();
    EXPECT_EQ(shown(close, 3, 3), Vorn::UiTheme::Light.surfaceBackground);
    close->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_EQ(shown(close, 3, 3), QColor(196, 43, 28));
    EXPECT_TRUE(crossIsWhite(close));
    close->setDown(true);
    EXPECT_EQ(shown(close, 3, 3), QColor(176, 30, 16));
    close->setDown(false);
    close->setAttribute(Qt::WA_UnderMouse, false);

    UiKitTest::theme("Dark");
    CaptionButton *minimise = bar->minimiseButton();
    minimise->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_TRUE(UiKitTest::near(shown(minimise, 3, 3),
                                UiKitTest::over(Vorn::UiTheme::Dark.hoverOverlay, Vorn::UiTheme::Dark.surfaceBackground), 1));
    minimise->setAttribute(Qt::WA_UnderMouse, false);
}
