// Status overlay: the shown message is the highest priority, the latest among
// equals; withdrawing and timeouts bring back the one below; entrances play
// only for a new warning or error and never for one withdrawn at once; the
// ready state; empty texts; theme changes recolour without an entrance; the
// pill text colour by the kind colour's brightness; a click opens the details.

#include "UiKitTestSupport.h"
#include "ui/kit/StatusOverlay.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

using Vorn::StatusOverlay;

class StatusOverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiKitTest::theme("Dark");
        window.resize(600, 200);
        overlay = new StatusOverlay(&window);
        window.statusBar()->addPermanentWidget(overlay, 0);
        overlay->showReady();
        ASSERT_TRUE(UiKitTest::showAndWait(window));
    }
    void TearDown() override { StatusOverlay::setDetailOpener({}); }

    bool bootstrap = UiKitTest::app() != nullptr;
    QMainWindow window;
    StatusOverlay *overlay = nullptr;
};

TEST_F(StatusOverlayTest, PriorityOrderAndWithdrawal)
{
    overlay->postInfo(QStringLiteral("first info"), 0);
    const StatusOverlay::Token warning = overlay->postWarning(QStringLiteral("careful"), 0);
    overlay->postInfo(QStringLiteral("later info"), 0);
    EXPECT_EQ(overlay->shownText(), QStringLiteral("careful"));
    overlay->clear(warning);
    EXPECT_EQ(overlay->shownText(), QStringLiteral("later info"));
    overlay->clear(warning); // twice: harmless
    overlay->clear(9999);

    const StatusOverlay::Token firstError = overlay->postError(QStringLiteral("error one"), 0);
    const StatusOverlay::Token secondError = overlay->postError(QStringLiteral("error two"), 0);
    EXPECT_GT(secondError, firstError);
    EXPECT_EQ(overlay->shownText(), QStringLiteral("error two"));
    overlay->clear(secondError);
    EXPECT_EQ(overlay->shownText(), QStringLiteral("error one"));

    overlay->postInfo(QStringLiteral("urgent info"), 0, 5);
    EXPECT_EQ(overlay->shownKind(), StatusOverlay::Info);
    EXPECT_EQ(overlay->shownText(), QStringLiteral("urgent info"));
}

TEST_F(StatusOverlayTest, MessagesExpire)
{
    overlay->postInfo(QStringLiteral("stays"), 0);
    overlay->postWarning(QStringLiteral("brief"), 150);
    EXPECT_EQ(overlay->shownText(), QStringLiteral("brief"));
    VORN_ASSERT_SOON_WITHIN(2000, overlay->shownText() == QStringLiteral("stays"));
}

TEST_F(StatusOverlayTest, EntrancesOnlyForNewWarnings)
{
    overlay->postWarning(QStringLiteral("disk almost full"), 0);
    const qint64 first = overlay->entranceGeneration();
    VORN_ASSERT_SOON(overlay->entrancePopup() && overlay->entrancePopup()->isVisible());
    EXPECT_TRUE(overlay->isPulsing());

    overlay->postWarning(QStringLiteral("disk almost full"), 0);
    EXPECT_EQ(overlay->entranceGeneration(), first);
    overlay->postWarning(QStringLiteral("disk full"), 0);
    EXPECT_EQ(overlay->entranceGeneration(), first + 1);

    // A theme change recolours at once and plays nothing.
    UiKitTest::theme("Light");
    EXPECT_EQ(overlay->entranceGeneration(), first + 1);
    EXPECT_TRUE(overlay->iconLabel()->styleSheet().contains(Vorn::ThemeManager::cssRgba(Vorn::UiTheme::Light.warning)));

    overlay->showReady();
    EXPECT_FALSE(overlay->isPulsing());
    EXPECT_FALSE(overlay->entrancePopup()->isVisible());
    EXPECT_EQ(overlay->iconLabel()->text(), QStringLiteral("\u25CF"));
    EXPECT_TRUE(overlay->iconLabel()->styleSheet().contains(Vorn::ThemeManager::cssRgba(Vorn::UiTheme::Light.success)));
    EXPECT_FALSE(overlay->textLabel()->isVisible());

    // Withdrawn in the same turn: never flies in.
    overlay->entrancePopup()->hide();
    const StatusOverlay::Token gone = overlay->postError(QStringLiteral("gone at once"), 0);
    overlay->clear(gone);
    UiKitTest::handlePostedEvents(); // the entrance is queued: it would have run now
    EXPECT_FALSE(overlay->entrancePopup()->isVisible());
}

TEST_F(StatusOverlayTest, PillColoursOnTheGrab)
{
    for (const char *themeName : {"Dark", "Light"}) {
        Vorn::ThemeManager *manager = UiKitTest::theme(themeName);
        const Vorn::UiTheme::Palette &p = manager->palette;
        struct Case
        {
            int kind;
            QColor colour;
        };
        for (const Case &c : {Case{StatusOverlay::Info, p.info}, Case{StatusOverlay::Warning, p.warning},
                              Case{StatusOverlay::Error, p.danger}}) {
            overlay->showReady();
            overlay->postMessage(c.kind, QStringLiteral("MMMMMMMM"), 0);
            QCoreApplication::processEvents();
            QLabel *pill = overlay->textLabel();
            ASSERT_TRUE(pill->isVisible());
            const QImage image = pill->grab().toImage();
            EXPECT_EQ(UiKitTest::pixel(image, 4, pill->height() / 2), c.colour) << themeName << " kind " << c.kind;
            const double luminance = 0.299 * c.colour.red() + 0.587 * c.colour.green() + 0.114 * c.colour.blue();
            const QColor text = luminance > 140 ? c.colour.darker(600) : p.textOnAccent;
            EXPECT_TRUE(pill->styleSheet().contains(QStringLiteral("color: ") + Vorn::ThemeManager::cssRgba(text)));
        }
    }
    UiKitTest::theme("Dark");
}

TEST_F(StatusOverlayTest, ClicksOpenDetails)
{
    int opened = 0;
    QString key;
    StatusOverlay::setDetailOpener([&](QWidget *window, int kind, const QString &text, const QString &detailKey) {
        ++opened;
        key = detailKey;
        EXPECT_EQ(window, &this->window);
        EXPECT_EQ(kind, StatusOverlay::Warning);
        EXPECT_EQ(text, QStringLiteral("cannot select"));
    });
    overlay->postInfo(QString(), 0, 9);
    EXPECT_EQ(overlay->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(overlay->toolTip().isEmpty());
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, overlay->height() / 2));
    EXPECT_EQ(opened, 0);

    overlay->showReady();
    overlay->postWarning(QStringLiteral("cannot select"), 0, -1, QStringLiteral("object-greyed-not-selectable"));
    EXPECT_EQ(overlay->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(overlay->toolTip(), QStringLiteral("Click for details"));
    QTest::mouseClick(overlay, Qt::RightButton, {}, QPoint(3, overlay->height() / 2));
    EXPECT_EQ(opened, 0);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, overlay->height() / 2));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(key, QStringLiteral("object-greyed-not-selectable"));
}
