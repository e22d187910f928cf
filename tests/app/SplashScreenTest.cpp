// Splash screen: a forward-only progress bar (8 px sliver at 0, full track at
// 1), captions that repaint only when they change, the version line without
// build metadata and inside its box on the card, the painted or SVG mark, the
// wordmark as artwork in Dark and as text in Light, shown centred from its
// first frame, and one fade however often it is finished.

#include "AppTestSupport.h"
#include "app/SplashScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

// Counts the paint events a widget receives.
class SplashPaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Remembers where a widget stands when it is first shown.
class SplashShowWatcher : public QObject
{
public:
    int shows = 0;
    QPoint firstShownAt;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && shows++ == 0)
            firstShownAt = static_cast<QWidget *>(watched)->pos();
        return false;
    }
};

} // namespace

// The card is placed before it is mapped: a window shown first and moved after
// flashes at the screen's corner for a frame before it jumps to the centre.
TEST(SplashScreen, ShownCentredFromTheFirstFrame)
{
    AppTest::theme("Dark");
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centred(area.center().x() - 480 / 2, area.center().y() - 264 / 2);
    ASSERT_NE(centred, QPoint(0, 0));

    Vorn::SplashScreen splash;
    SplashShowWatcher watcher;
    splash.installEventFilter(&watcher);
    splash.showCentered();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    EXPECT_EQ(watcher.shows, 1);
    EXPECT_EQ(watcher.firstShownAt.x(), centred.x());
    EXPECT_EQ(watcher.firstShownAt.y(), centred.y());
    ASSERT_NE(splash.windowHandle(), nullptr);
    EXPECT_EQ(splash.windowHandle()->position().x(), centred.x());
    EXPECT_EQ(splash.windowHandle()->position().y(), centred.y());
}

// The version line at its full length ("DEMO - V0.1.0.20261216") stays inside
// the wordmark box, right of which the card is bare, in both themes.
TEST(SplashScreen, VersionLineFitsItsBox)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(VORN_APP_VERSION));
    for (const char *theme : {"Light", "Dark"}) {
        SCOPED_TRACE(theme);
        Vorn::ThemeManager *manager = AppTest::theme(theme);
        Vorn::SplashScreen splash;
        splash.showCentered();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
        const QImage image = splash.grab().toImage();
        const QColor card = manager->palette.windowBackground;
        // The version line's band: its baseline is 4 px above the box's
        // bottom (192), its capitals about 16 px tall.
        const int top = 164;
        const int bottom = 194;
        int inked = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 204; x < 444; ++x)
                inked += AppTest::near(AppTest::pixel(image, x, y), manager->palette.textPrimary, 24) ? 1 : 0;
        }
        EXPECT_GT(inked, 100);
        int stray = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 446; x < 478; ++x)
                stray += AppTest::near(AppTest::pixel(image, x, y), card, 6) ? 0 : 1;
        }
        EXPECT_EQ(stray, 0);
    }
    QCoreApplication::setApplicationVersion(QString());
}

TEST(SplashScreen, ProgressOnlyMovesForward)
{
    Vorn::ThemeManager *manager = AppTest::theme("Light");
    auto *splash = new Vorn::SplashScreen;
    splash->showCentered();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    SplashPaintCounter counter;
    splash->installEventFilter(&counter);

    QImage image = splash->grab().toImage();
    EXPECT_EQ(AppTest::pixel(image, 44, 224), manager->palette.accent);         // the 8 px sliver
    EXPECT_EQ(AppTest::pixel(image, 60, 224), manager->palette.surfaceAlternate);

    splash->setProgress(-1);
    EXPECT_EQ(splash->progress(), 0.0);
    splash->setProgress(0.5);
    VORN_ASSERT_SOON(counter.paints > 0);
    AppTest::handlePostedEvents();
    const int paintsAfterMove = counter.paints;
    splash->setProgress(0.3);
    EXPECT_EQ(splash->progress(), 0.5);
    AppTest::handlePostedEvents(); // a repaint it asked for would have come now
    EXPECT_EQ(counter.paints, paintsAfterMove);
    image = splash->grab().toImage();
    EXPECT_EQ(AppTest::pixel(image, 230, 224), manager->palette.accent);
    EXPECT_EQ(AppTest::pixel(image, 250, 224), manager->palette.surfaceAlternate);
    splash->setProgress(2);
    EXPECT_EQ(splash->progress(), 1.0);
    image = splash->grab().toImage();
    EXPECT_EQ(AppTest::pixel(image, 437, 224), manager->palette.accent);

    AppTest::handlePostedEvents();
    const int paintsBeforeCaption = counter.paints;
    splash->setStatus(QStringLiteral("Starting up\u2026"));
    VORN_ASSERT_SOON(counter.paints > paintsBeforeCaption);
    AppTest::handlePostedEvents();
    const int paintsAfterCaption = counter.paints;
    splash->setStatus(QStringLiteral("Starting up\u2026"));
    AppTest::handlePostedEvents(); // a repaint it asked for would have come now
    EXPECT_EQ(counter.paints, paintsAfterCaption);
    delete splash;
}

TEST(SplashScreen, ThemesMarkAndWordmark)
{
    struct Case
    {
        const char *theme;
        bool noAnimation;
    };
    for (const Case c : {Case{"Light", false}, Case{"Light", true}, Case{"Dark", false}}) {
        Vorn::ThemeManager *manager = AppTest::theme(c.theme);
        Vorn::SplashScreen splash;
        splash.setNoAnimation(c.noAnimation);
        splash.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
        const QImage image = splash.grab().toImage();
        SCOPED_TRACE(std::string(c.theme) + (c.noAnimation ? " svg mark" : " painted mark"));
        // Card background and border.
        EXPECT_EQ(AppTest::pixel(image, 240, 30), manager->palette.windowBackground);
        // The ring's left edge: the painted ring is in textPrimary, the artwork's
        // ring in the Dark text colour whatever the theme.
        // The artwork keeps its ring inside its own tile, so it sits a little
        // to the right of the painted one.
        const QColor ring = c.noAnimation ? AppTest::pixel(image, 42, 155) : AppTest::pixel(image, 33, 165);
        EXPECT_TRUE(AppTest::near(ring, c.noAnimation ? Vorn::UiTheme::Dark.textPrimary : manager->palette.textPrimary))
            << ring.name().toStdString();
        // Dark shows the wordmark artwork: the stem of its "I" is solid there.
        if (QByteArray(c.theme) == "Dark") {
            EXPECT_TRUE(AppTest::near(AppTest::pixel(image, 341, 118), Vorn::UiTheme::Dark.textPrimary, 40));
        }
        // Light writes the name as text in textPrimary somewhere on its line.
        if (QByteArray(c.theme) == "Light") {
            bool found = false;
            for (int x = 204; x < 444 && !found; ++x)
                for (int y = 95; y < 117 && !found; ++y)
                    found = AppTest::pixel(image, x, y) == manager->palette.textPrimary;
            EXPECT_TRUE(found);
        }
    }
}

TEST(SplashScreen, FinishFadesOnceAndDeletes)
{
    AppTest::theme("Dark");
    QWidget window;
    window.show();
    auto *splash = new Vorn::SplashScreen;
    QPointer<Vorn::SplashScreen> guard(splash);
    splash->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    splash->finish(&window);
    splash->finish(nullptr);
    EXPECT_TRUE(splash->isFinishing());
    EXPECT_EQ(splash->findChildren<QVariantAnimation *>().size(), 1);
    VORN_ASSERT_SOON_WITHIN(3000, guard.isNull());
}

TEST(SplashScreen, FinishLaterWithoutReady)
{
    AppTest::theme("Dark");
    auto *window = new QWidget;
    window->show();
    auto *splash = new Vorn::SplashScreen;
    QPointer<Vorn::SplashScreen> guard(splash);
    splash->show();
    splash->finishLater(window);
    delete window; // gone before the fallback fires: the fade still runs
    // The fallback waits 8 s; the test fires it instead of waiting.
    auto *fallback = splash->findChild<QTimer *>(QStringLiteral("splash-finish-fallback"));
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->isActive());
    EXPECT_TRUE(fallback->isSingleShot());
    EXPECT_EQ(fallback->interval(), 8000);
    AppTest::handlePostedEvents();
    EXPECT_FALSE(splash->isFinishing());
    fallback->start(0);
    VORN_ASSERT_SOON_WITHIN(3000, guard.isNull());
}
