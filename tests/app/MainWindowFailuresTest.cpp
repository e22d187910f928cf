// What goes wrong in the main window as the user meets it: a missing, a
// truncated and a foreign file each show "Open Failed" and leave every open
// document as it was; Save As into a folder that cannot be written reports the
// failure and the document stays modified on its old file; closing a modified
// tab (autosave on close off) asks, Cancel keeps it and Discard closes it.

#include "MainWindowDriver.h"
#include "ProjectFileSupport.h"

#include "scene/data/LineObject.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Draws one line on the design canvas with the Line tool.
void mainWindowFailuresDrawLine(AppTest::MainWindowDriver &driver)
{
    const int w = driver.view()->width();
    const int h = driver.view()->height();
    ASSERT_TRUE(driver.clickTool(QStringLiteral("Line")));
    driver.click(QPoint(w / 3, h / 3));
    driver.click(QPoint(w / 2, h / 2));
    ASSERT_TRUE(driver.document()->isModified());
}

// A folder no file can be written into: read-only by its permissions, or, for
// a user the permissions do not stop, a folder of a read-only file system.
QString mainWindowFailuresReadOnlyFolder(const QTemporaryDir &scratch)
{
    const QString folder = scratch.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return folder;
    probe.close();
    probe.remove();
    return QStringLiteral("/proc");
}

} // namespace

TEST(MainWindowFailures, OpenFailedLeavesTheOpenDocuments)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("Good.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(good, 20));
    const QString truncated = folder.filePath(QStringLiteral("Truncated.VORN"));
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(AppTest::writeFile(truncated, source.readAll().left(int(source.size() / 3))));
    const QString foreign = folder.filePath(QStringLiteral("Notes.VORN"));
    ASSERT_TRUE(AppTest::writeFile(foreign, "These are my notes, not a drawing.\n"));
    ASSERT_TRUE(driver.window->openFile(good, true));
    mainWindowFailuresDrawLine(driver);
    Vorn::Document *before = driver.document();
    const size_t objects = before->objects().size();
    const int tabs = driver.window->sessionCount();

    // A file gone since it was opened last, from the recent files; a cut-off
    // and a foreign file through File > Open.
    const QString missing = folder.filePath(QStringLiteral("Missing.VORN"));
    driver.window->settings().addRecentFile(missing);
    for (const QString &bad : {missing, truncated, foreign}) {
        bool boxSeen = false;
        QString title;
        QString text;
        const auto answerBox = [&boxSeen, &title, &text] {
            AppTest::answerMessageBox(QStringLiteral("OK"), &boxSeen, &title, &text);
        };
        if (bad == missing) {
            answerBox();
            ASSERT_TRUE(driver.chooseMenu(
                {QStringLiteral("File"), QStringLiteral("Open Recent"), QStringLiteral("Missing.VORN")}));
        } else {
            bool fileSeen = false;
            AppTest::answerFileDialog(bad, &fileSeen, answerBox);
            driver.key(Qt::Key_O, Qt::ControlModifier);
            EXPECT_TRUE(fileSeen) << bad.toStdString();
        }
        VORN_ASSERT_SOON_WITHIN(5000, boxSeen);
        EXPECT_EQ(title, QStringLiteral("Open Failed")) << bad.toStdString();
        EXPECT_TRUE(text.contains(QFileInfo(bad).fileName())) << text.toStdString();
        EXPECT_EQ(driver.window->sessionCount(), tabs);
        EXPECT_EQ(driver.document(), before);
        EXPECT_EQ(driver.document()->objects().size(), objects);
        EXPECT_TRUE(before->isModified());
        EXPECT_EQ(driver.window->activeSessionFilePath(), good);
    }
}

TEST(MainWindowFailures, SaveIntoAReadOnlyFolderKeepsTheDocumentModified)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    QTemporaryDir scratch;
    const QString good = scratch.filePath(QStringLiteral("Stage.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(good, 5));
    ASSERT_TRUE(driver.window->openFile(good, true));
    mainWindowFailuresDrawLine(driver);
    const QString target = mainWindowFailuresReadOnlyFolder(scratch) + QStringLiteral("/Stage copy.VORN");

    bool fileSeen = false;
    bool boxSeen = false;
    QString title;
    AppTest::answerFileDialog(target, &fileSeen,
                              [&boxSeen, &title] { AppTest::answerMessageBox(QStringLiteral("OK"), &boxSeen, &title); });
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Save As")}));
    VORN_ASSERT_SOON_WITHIN(5000, boxSeen);
    EXPECT_TRUE(fileSeen);
    EXPECT_EQ(title, QStringLiteral("Save As"));
    EXPECT_TRUE(driver.document()->isModified());
    EXPECT_FALSE(QFileInfo::exists(target));
    // Still on its own file, which File > Save writes.
    EXPECT_EQ(driver.window->activeSessionFilePath(), good);
    ASSERT_NE(driver.window->activeDocumentStore(), nullptr);
    EXPECT_EQ(driver.window->activeDocumentStore()->path(), good);
    bool failed = false;
    QString failure;
    const QPointer<QTimer> watch = AppTest::answerMessageBox(QStringLiteral("OK"), &failed, nullptr, &failure, 400);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Save")}));
    EXPECT_TRUE(AppTest::noModalCame(watch, failed)) << failure.toStdString();
    EXPECT_FALSE(driver.document()->isModified());
}

TEST(MainWindowFailures, ClosingAModifiedTabAsks)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.start());
    driver.window->settings().autosaveOnClose = false;
    driver.key(Qt::Key_N, Qt::ControlModifier);
    mainWindowFailuresDrawLine(driver);
    const int tabs = driver.window->sessionCount();
    const int tab = driver.window->activeSession();
    Vorn::Document *doc = driver.document();

    bool seen = false;
    QString title;
    QString text;
    AppTest::answerMessageBox(QStringLiteral("Cancel"), &seen, &title, &text);
    driver.clickTabClose(tab);
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Save Changes"));
    EXPECT_TRUE(text.contains(driver.window->activeSessionTitle())) << text.toStdString();
    EXPECT_EQ(driver.window->sessionCount(), tabs);
    EXPECT_EQ(driver.document(), doc);
    EXPECT_TRUE(doc->isModified());

    // The window's own close asks too; Cancel keeps it open.
    seen = false;
    AppTest::answerMessageBox(QStringLiteral("Cancel"), &seen);
    EXPECT_FALSE(driver.window->close());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(driver.window->isVisible());

    seen = false;
    AppTest::answerMessageBox(QStringLiteral("Discard"), &seen);
    driver.clickTabClose(tab);
    EXPECT_TRUE(seen);
    EXPECT_EQ(driver.window->sessionCount(), tabs - 1);

    // An unmodified tab closes without a question.
    driver.key(Qt::Key_N, Qt::ControlModifier);
    seen = false;
    const QPointer<QTimer> watch = AppTest::whenModal([](QWidget *modal) { modal->close(); }, &seen, 400);
    driver.clickTabClose(driver.window->activeSession());
    EXPECT_TRUE(AppTest::noModalCame(watch, seen));
    EXPECT_EQ(driver.window->sessionCount(), tabs - 1);
}
