// Status progress bar: runs only between begin and finish; the predicted
// fill follows the glide, then the creep, never past 0.985 before finish and
// never backwards, also across re-aims on new captions (and no re-aim for a
// repeated caption); the scene on screen fills forward only and takes the
// theme's colours at once; the bar keeps covering its parent.

#include "UiKitTestSupport.h"
#include "ui/kit/StatusProgressBar.h"

#include <QQuickItem>
#include <QQuickView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using Vorn::StatusProgressBar;

class StatusProgressBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiKitTest::theme("Dark");
        host.resize(600, 24);
        bar = new StatusProgressBar(&host);
        bar->setClock([this] { return now; });
        ASSERT_TRUE(UiKitTest::showAndWait(host));
        // The warm-up: the scene made and shown once, then hidden again.
        VORN_ASSERT_SOON(bar->view() && !bar->isVisible());
    }

    // The rightmost column of the grabbed scene that shows the fill.
    int fillEdge()
    {
        // Above the caption's glyphs; the fill is the success green, the
        // caption and the track are nearly grey.
        const QImage image = bar->view()->grabWindow();
        int edge = -1;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, 2);
            if (c.green() - c.red() > 40)
                edge = x;
        }
        return edge;
    }

    bool bootstrap = UiKitTest::app() != nullptr;
    QWidget host;
    StatusProgressBar *bar = nullptr;
    // The prediction's clock, in milliseconds: stepped by the tests.
    qint64 now = 0;
};

TEST_F(StatusProgressBarTest, OnlyBetweenBeginAndFinish)
{
    bar->setProgress(QStringLiteral("Reading"), 0.5);
    bar->finish();
    EXPECT_FALSE(bar->isActive());
    EXPECT_EQ(bar->reported(), 0.0);

    bar->begin(QStringLiteral("Opening"), 0);
    EXPECT_TRUE(bar->isActive());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->glideDurationMs(), 1.0);
    EXPECT_EQ(bar->geometry(), host.rect());
    bar->finish();
    EXPECT_FALSE(bar->isActive());
    bar->setProgress(QStringLiteral("After"), 0.7);
    EXPECT_EQ(bar->caption(), QStringLiteral("Opening"));
    VORN_ASSERT_SOON_WITHIN(3000, !bar->isVisible());
}

TEST_F(StatusProgressBarTest, PredictionGlidesCreepsAndReAims)
{
    bar->begin(QStringLiteral("Reading"), 400);
    const double start = bar->glideStart();
    for (int i = 0; i < 10; ++i)
        bar->setProgress(QStringLiteral("Reading"), 0.05 * i);
    EXPECT_EQ(bar->glideStart(), start); // same caption: no re-aim
    EXPECT_DOUBLE_EQ(bar->reported(), 0.45);

    now += 150; // well inside the 400 ms glide
    const double before = bar->predictedProgress();
    EXPECT_GT(before, 0.45);
    EXPECT_LT(before, StatusProgressBar::k_reAimTo);
    bar->setProgress(QStringLiteral("Building"), 0.5);
    EXPECT_GE(bar->glideStart(), before);
    EXPECT_DOUBLE_EQ(bar->glideTarget(), StatusProgressBar::k_reAimTo);
    EXPECT_NEAR(bar->glideDurationMs(), 0.5 * 400, 1e-9);

    // Past the estimate: at the target, then creeping, never full.
    now += 450;
    const double atTarget = bar->predictedProgress();
    EXPECT_GE(atTarget, StatusProgressBar::k_reAimTo);
    EXPECT_LT(atTarget, StatusProgressBar::k_creepTo);
    bar->setProgress(QStringLiteral("Late phase"), 0.6);
    EXPECT_GE(bar->glideStart(), atTarget); // a late re-aim never slides back to 0.92
    EXPECT_LE(bar->predictedProgress(), StatusProgressBar::k_creepTo);
    bar->finish();
}

// Re-aims start where the fill is, so the predicted fill never goes back,
// whatever the captions do; finish fills the whole track on screen.
TEST_F(StatusProgressBarTest, FillNeverMovesBackwards)
{
    bar->begin(QStringLiteral("Opening your drawing"), 600);
    double last = 0;
    const QString captions[] = {QStringLiteral("Reading objects"), QStringLiteral("Linking"),
                                QStringLiteral("Building views"), QStringLiteral("Drawing")};
    for (int step = 0; step < 16; ++step) {
        now += 60;
        if (step % 4 == 3) {
            const double before = bar->predictedProgress();
            bar->setProgress(captions[step / 4], 0.15 * (step / 4 + 1));
            EXPECT_GE(bar->glideStart(), before - 1e-9) << "step " << step;
        }
        const double predicted = bar->predictedProgress();
        EXPECT_GE(predicted, last - 1e-9) << "step " << step;
        last = predicted;
    }
    EXPECT_LT(last, StatusProgressBar::k_creepTo + 1e-9);
    bar->finish();
    VORN_ASSERT_SOON_WITHIN(3000, fillEdge() >= host.width() - 3);
}

TEST_F(StatusProgressBarTest, ThemeAndResize)
{
    bar->begin(QStringLiteral("Opening"), 5000);
    QQuickItem *root = bar->view()->rootObject();
    ASSERT_NE(root, nullptr);
    for (const char *themeName : {"Light", "Dark"}) {
        Vorn::ThemeManager *manager = UiKitTest::theme(themeName);
        const Vorn::UiTheme::Palette &p = manager->palette;
        EXPECT_EQ(root->property("baseColor").value<QColor>(), p.surfaceBackground) << themeName;
        EXPECT_EQ(root->property("textColor").value<QColor>(), p.textPrimary) << themeName;
        QColor track = p.success;
        track.setAlphaF(0.14f);
        EXPECT_EQ(root->property("trackColor").value<QColor>().rgba(), track.rgba()) << themeName;
        // An unfilled spot on screen: the track over the base.
        const QImage image = bar->view()->grabWindow();
        EXPECT_TRUE(UiKitTest::near(image.pixelColor(image.width() - 3, 2), UiKitTest::over(track, p.surfaceBackground), 3))
            << themeName;
    }
    host.resize(800, 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 800, 30));
    bar->finish();
}
