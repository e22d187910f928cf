// The Help and Debug menus of the real main window, chosen with the mouse:
// the contact dialog and the About box open and close; the status indicator
// tests and the crash-report test event speak in the status overlay; the text
// greeking switch follows its check mark; seeding the generic truss and
// speaker entries fills the user library, and a locked library says why not.

#include "MainWindowDriver.h"

#include "library/GlobalLibrarySource.h"
#include "library/LibrarySourceRegistry.h"
#include "library/UserLibraryStore.h"
#include "render2d/TextViewProvider.h"
#include "store/SqliteDatabase.h"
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

TEST(MainWindowMenus, SeedingTheGenericEntriesFillsTheUserLibraryOrSaysWhyNot)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    auto *library = qobject_cast<Vorn::GlobalLibrarySource *>(
        driver.window->librarySources()->sourceById(QStringLiteral("global")));
    ASSERT_TRUE(library && library->store());
    const QString truss = QStringLiteral("generic-truss-20-5in-box-1-5m");
    ASSERT_TRUE(library->items(QStringLiteral("Generic Truss/20.5in Box")).isEmpty());

    // Another program holds the library's write lock: nothing is written and
    // the warning gives the database's reason.
    const struct
    {
        QString item;
        QString failure;
    } commands[] = {
        {QStringLiteral("Seed Generic Truss Library"), QStringLiteral("Could not seed the generic truss library:\n")},
        {QStringLiteral("Seed Generic Speaker Library"),
         QStringLiteral("Could not seed the generic speaker library:\n")},
    };
    {
        Vorn::SqliteDatabase other;
        ASSERT_TRUE(other.open(library->store()->databasePath()));
        ASSERT_TRUE(other.begin());
        for (const auto &c : commands) {
            bool seen = false;
            QString title;
            QString text;
            AppTest::whenModal(
                [&title, &text](QWidget *modal) {
                    auto *box = qobject_cast<QMessageBox *>(modal);
                    if (!box)
                        return;
                    title = box->windowTitle();
                    text = box->text();
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                },
                &seen);
            ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Debug"), c.item}));
            VORN_ASSERT_SOON(seen && QApplication::activeModalWidget() == nullptr);
            EXPECT_EQ(title, QStringLiteral("Seed Failed"));
            EXPECT_TRUE(text.startsWith(c.failure)) << text.toStdString();
            EXPECT_GT(text.size(), c.failure.size()) << "the reason is given";
        }
        ASSERT_TRUE(other.rollback());
    }
    EXPECT_TRUE(library->items(QStringLiteral("Generic Truss/20.5in Box")).isEmpty());

    // Unlocked: the entries are listed by the user library, the truss rows
    // with their drawn plan thumbnails, and the overlay says how many.
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Debug"), commands[0].item}));
    EXPECT_EQ(driver.window->statusOverlay()->shownText(), QStringLiteral("Seeded 80 generic truss library entries."));
    QStringList names;
    for (const Vorn::LibraryItem &item : library->items(QStringLiteral("Generic Truss/20.5in Box")))
        names.append(item.name);
    EXPECT_TRUE(names.contains(QStringLiteral("20.5in Box Truss \u2014 1.5m"))) << names.join(", ").toStdString();
    const QImage thumbnail = library->thumbnail(truss, 64).toImage();
    ASSERT_FALSE(thumbnail.isNull());
    int inked = 0;
    for (int y = 0; y < thumbnail.height(); ++y)
        for (int x = 0; x < thumbnail.width(); ++x)
            inked += qAlpha(thumbnail.pixel(x, y)) > 0;
    EXPECT_GT(inked, 20);

    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Debug"), commands[1].item}));
    EXPECT_EQ(driver.window->statusOverlay()->shownText(),
              QStringLiteral("Seeded 11 generic speaker library entries."));
    int speakers = 0;
    for (const QString &folder : library->folders())
        for (const Vorn::LibraryItem &item : library->items(folder))
            speakers += item.kind == QStringLiteral("Speaker");
    EXPECT_EQ(speakers, 11);
}
