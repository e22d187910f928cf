// The Help and Debug menus of the real main window, chosen with the mouse:
// the contact dialog and the About box open and close; the status indicator
// tests and the crash-report test event speak in the status overlay; the text
// greeking switch follows its check mark.

#include "MainWindowDriver.h"

#include "render2d/TextViewProvider.h"
#include "ui/kit/AboutDialog.h"
#include "ui/kit/StatusOverlay.h"

#include <QPushButton>

TEST(MainWindowMenus, HelpAndDebugItems)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());

    // Help: each dialog comes up modal and goes with its own button or Escape.
    const struct
    {
        QString item;
        QString title;
        bool escape;
    } dialogs[] = {{QStringLiteral("Call me"), QStringLiteral("Call me"), false},
                   {QStringLiteral("Call me"), QStringLiteral("Call me"), true},
                   {QStringLiteral("About"), QString(), true}};
    for (const auto &d : dialogs) {
        bool seen = false;
        QString title;
        bool isAbout = false;
        AppTest::whenModal(
            [&title, &isAbout, escape = d.escape](QWidget *modal) {
                title = modal->windowTitle();
                isAbout = qobject_cast<Vorn::AboutDialog *>(modal) != nullptr;
                if (escape) {
                    QTest::keyClick(modal, Qt::Key_Escape);
                    return;
                }
                for (auto *box : modal->findChildren<QDialogButtonBox *>()) {
                    if (QPushButton *close = box->button(QDialogButtonBox::Close))
                        QTest::mouseClick(close, Qt::LeftButton);
                }
            },
            &seen);
        ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Help"), d.item})) << d.item.toStdString();
        VORN_ASSERT_SOON(seen);
        VORN_ASSERT_SOON(QApplication::activeModalWidget() == nullptr);
        if (d.title.isEmpty())
            EXPECT_TRUE(isAbout);
        else
            EXPECT_EQ(title, d.title);
    }

    // Debug: the overlay says what each test item posts.
    const struct
    {
        QStringList path;
        QString shown;
    } messages[] = {
        {{QStringLiteral("Debug"), QStringLiteral("Status Indicator (Debug)"), QStringLiteral("Information")},
         QStringLiteral("Information message")},
        {{QStringLiteral("Debug"), QStringLiteral("Status Indicator (Debug)"), QStringLiteral("Warning")},
         QStringLiteral("Warning message")},
        {{QStringLiteral("Debug"), QStringLiteral("Status Indicator (Debug)"), QStringLiteral("Error")},
         QStringLiteral("Error message")},
        {{QStringLiteral("Debug"), QStringLiteral("Sentry"), QStringLiteral("Send Test Event")},
         QStringLiteral("Sentry is not active (no DSN configured, or built without it).")},
    };
    for (const auto &m : messages) {
        ASSERT_TRUE(driver.chooseMenu(m.path)) << m.path.join(QLatin1Char('>')).toStdString();
        EXPECT_EQ(driver.window->statusOverlay()->shownText(), m.shown);
    }
    ASSERT_TRUE(driver.chooseMenu(
        {QStringLiteral("Debug"), QStringLiteral("Status Indicator (Debug)"), QStringLiteral("Ready")}));
    EXPECT_NE(driver.window->statusOverlay()->shownText(), QStringLiteral("Error message"));

    ASSERT_FALSE(Vorn::textGreekingDisabled);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Debug"), QStringLiteral("Disable Text Greeking")}));
    EXPECT_TRUE(Vorn::textGreekingDisabled);
    EXPECT_TRUE(driver.menuItem({QStringLiteral("Debug"), QStringLiteral("Disable Text Greeking")})->isChecked());
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Debug"), QStringLiteral("Disable Text Greeking")}));
    EXPECT_FALSE(Vorn::textGreekingDisabled);
}
