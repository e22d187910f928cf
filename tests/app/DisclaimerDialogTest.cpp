// Disclaimer: shown on a fresh profile and after every start where it was
// left without the tick, however it is left; a tick stores the dismissal for
// good (also when the window is closed instead of Continue); a stored
// dismissal never shows it. Its background follows the theme.

#include "AppTestSupport.h"
#include "app/DisclaimerDialog.h"
#include "app/services/AppSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

void disclaimerFreshConfig()
{
    AppTest::app();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
}

} // namespace

TEST(DisclaimerDialog, ShownUntilDismissedForGood)
{
    disclaimerFreshConfig();
    bool seen = false;

    // Left with Esc, untouched: shown again next time.
    AppTest::whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); }, &seen);
    Vorn::showDisclaimerIfNeeded(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Vorn::loadAppSettings().dismissedVersion, 0);

    // Ticked, then closed with the window's close button: stored.
    AppTest::whenModal(
        [](QWidget *modal) {
            auto *dialog = qobject_cast<Vorn::DisclaimerDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(dialog->dontShowAgainBox(), Qt::LeftButton, {}, QPoint(6, dialog->dontShowAgainBox()->height() / 2));
            EXPECT_TRUE(dialog->dontShowAgain());
            dialog->close();
        },
        &seen);
    Vorn::showDisclaimerIfNeeded(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Vorn::loadAppSettings().dismissedVersion, 1);

    // Dismissed: nothing shows (the guard closes a dialog that would block).
    AppTest::whenModal([](QWidget *modal) { modal->close(); }, &seen, 300);
    Vorn::showDisclaimerIfNeeded(nullptr);
    QTest::qWait(350);
    EXPECT_FALSE(seen);
}

TEST(DisclaimerDialog, ContinueButtonAndTheme)
{
    for (const char *themeName : {"Light", "Dark"}) {
        Vorn::ThemeManager *manager = AppTest::theme(themeName);
        Vorn::DisclaimerDialog dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_GE(dialog.width(), 460);
        EXPECT_EQ(AppTest::pixel(dialog.grab().toImage(), 8, 8), manager->palette.windowBackground) << themeName;
        QPushButton *continueButton = nullptr;
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Continue"))
                continueButton = button;
        }
        ASSERT_NE(continueButton, nullptr);
        EXPECT_TRUE(continueButton->isDefault());
        QTest::mouseClick(continueButton, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST(DisclaimerDialog, StoredDismissalNeverShows)
{
    disclaimerFreshConfig();
    Vorn::AppSettings settings = Vorn::loadAppSettings();
    settings.dismissedVersion = 7;
    ASSERT_TRUE(Vorn::saveAppSettings(settings));
    bool seen = false;
    AppTest::whenModal([](QWidget *modal) { modal->close(); }, &seen, 300);
    Vorn::showDisclaimerIfNeeded(nullptr);
    QTest::qWait(350);
    EXPECT_FALSE(seen);
}
