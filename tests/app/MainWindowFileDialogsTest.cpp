// The file dialogs of File > Save As and File > Open, as Qt's own dialog shows
// them in its Detail view over a folder of drawings: every column (name,
// size, type, date) is as wide as its header and its longest visible entry,
// and all of them fit the list without scrolling sideways. Files that never end
// when read are listed without the dialog waiting on them.

#include "MainWindowDriver.h"

#include "ui/panels/LastDirectoryManager.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>


namespace {

// A folder as a user keeps drawings: a sub-folder and projects with long names.
void fileDialogsFillFolder(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("Archive"));
    int size = 180000;
    for (const char *name : {"Festival main stage, north field.VORN", "Theatre rig, spring tour 2026.VORN",
                             "Ballroom gala.VORN"}) {
        QFile file(QDir(folder).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'v'));
        size = size * 3 / 2;
    }
}

struct FileDialogColumns
{
    bool listed = false;
    int viewport = 0;
    QList<int> widths;  // of each section
    QList<int> needed;  // by its header and its visible entries
};

} // namespace

TEST(MainWindowFileDialogs, EveryColumnShowsWhole)
{
    QTemporaryDir folder;
    fileDialogsFillFolder(folder.path());
    AppTest::MainWindowDriver driver; // in the Light theme
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::LastDirectoryManager::instance().remember(QStringLiteral("SaveProject"), folder.path());
    Vorn::LastDirectoryManager::instance().remember(QStringLiteral("OpenProject"), folder.path());

    for (const char *item : {"Save As", "Open"}) {
        SCOPED_TRACE(item);
        FileDialogColumns columns;
        bool seen = false;
        AppTest::whenModal(
            [&columns](QWidget *modal) {
                auto *list = modal->findChild<QTreeView *>(QStringLiteral("treeView"));
                if (list && QTest::qWaitForWindowExposed(modal)) {
                    // Listed with sizes and types (read on a worker thread).
                    columns.listed = QTest::qWaitFor([list] {
                        const QModelIndex root = list->rootIndex();
                        if (list->model()->rowCount(root) < 4)
                            return false;
                        for (int row = 0; row < 4; ++row) {
                            if (list->model()->index(row, 2, root).data().toString().isEmpty())
                                return false;
                        }
                        return true;
                    });
                    QCoreApplication::processEvents();
                    const QHeaderView *header = list->header();
                    const QAbstractItemView *view = list; // its column hint is public there
                    columns.viewport = list->viewport()->width();
                    for (int c = 0; c < header->count(); ++c) {
                        columns.widths.append(header->sectionSize(c));
                        columns.needed.append(std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c)));
                    }
                }
                modal->close();
            },
            &seen);
        ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QString::fromLatin1(item)}));
        VORN_ASSERT_SOON(seen);
        ASSERT_TRUE(columns.listed);
        ASSERT_EQ(columns.widths.size(), 4);
        int total = 0;
        for (int c = 0; c < 4; ++c) {
            EXPECT_GE(columns.widths[c], columns.needed[c]) << "column " << c;
            total += columns.widths[c];
        }
        EXPECT_LE(total, columns.viewport);
    }
}

// A folder whose files never end when read (/proc, where reading "kmsg"
// waits for the next kernel message): the dialog lists them by name and stays
// usable. Telling a file's type by reading its first bytes would hang the
// program there.
TEST(MainWindowFileDialogs, FilesThatNeverEndDoNotHangTheDialog)
{
    if (!QFileInfo(QStringLiteral("/proc/kmsg")).isFile())
        GTEST_SKIP() << "no /proc/kmsg here";
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::LastDirectoryManager::instance().remember(QStringLiteral("OpenProject"), QStringLiteral("/proc"));
    bool listed = false;
    bool seen = false;
    AppTest::whenModal(
        [&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            auto *list = modal->findChild<QTreeView *>(QStringLiteral("treeView"));
            if (dialog && list) {
                dialog->setNameFilter(QStringLiteral("All files (*)"));
                listed = QTest::qWaitFor([list] {
                    const QModelIndex root = list->rootIndex();
                    for (int row = 0; row < list->model()->rowCount(root); ++row) {
                        if (list->model()->index(row, 0, root).data().toString() == QLatin1String("kmsg"))
                            return !list->model()->index(row, 2, root).data().toString().isEmpty();
                    }
                    return false;
                });
            }
            modal->close();
        },
        &seen);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Open")}));
    VORN_ASSERT_SOON(seen);
    EXPECT_TRUE(listed);
}
