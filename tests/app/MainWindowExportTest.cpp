// File > Export > MVR Scene… in the real main window, answered as a person
// does: the dialog shows what will go out, Export writes the file the scene
// reader opens with the drawing's box in it, and the status area says what
// went out; a target folder that does not exist ends in the export's error
// in the status area and no file.

#include "MainWindowDriver.h"

#include "io/mvr/MvrArchive.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject3D.h"
#include "ui/kit/StatusOverlay.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

struct MvrExportWindowSeen
{
    QString title;
    QString summary;
};

// Answers the MVR export dialog: the output typed in, then Export.
void mvrExportWindowAnswer(const QString &path, bool *seen, MvrExportWindowSeen *shown)
{
    AppTest::whenModal(
        [path, shown](QWidget *modal) {
            shown->title = modal->windowTitle();
            if (auto *summary = modal->findChild<QLabel *>(QStringLiteral("vorn-mvr-export-summary")))
                shown->summary = summary->text();
            auto *edit = modal->findChild<QLineEdit *>();
            if (!edit) {
                modal->close();
                return;
            }
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, path);
            for (QPushButton *button : modal->findChildren<QPushButton *>()) {
                if (AppTest::plainText(button->text()) == QStringLiteral("Export")) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            modal->close();
        },
        seen);
}

} // namespace

TEST(MainWindowExport, MvrSceneFromTheFileMenu)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    Vorn::Document *doc = driver.document();
    doc->openTransaction(QStringLiteral("Add Crate"));
    auto *crate = doc->createObject<Vorn::SceneObject3D>();
    crate->labelAttribute().set(QStringLiteral("Crate"));
    crate->meshVerticesAttribute().set({{0, 0, 0}, {10000, 0, 0}, {0, 10000, 0}});
    doc->commitTransaction();
    driver.settle();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("show.mvr"));
    bool seen = false;
    MvrExportWindowSeen shown;
    mvrExportWindowAnswer(path, &seen, &shown);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Export"), QStringLiteral("MVR Scene")}));
    VORN_ASSERT_SOON(seen);
    EXPECT_EQ(shown.title, QStringLiteral("Export MVR"));
    EXPECT_EQ(shown.summary, QStringLiteral("Will export 1 other object"));
    VORN_ASSERT_SOON(QFile::exists(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Vorn::MvrArchive archive;
    ASSERT_TRUE(Vorn::openMvrArchive(archive, file.readAll()));
    EXPECT_TRUE(archive.sceneDescriptionBytes().contains("name=\"Crate\""));
    Vorn::StatusOverlay *overlay = driver.window->statusOverlay();
    ASSERT_NE(overlay, nullptr);
    VORN_EXPECT_SOON(overlay->shownText() == QStringLiteral("Exported show.mvr: 1 other object."));

    // A folder that is not there: the export's own message, no file.
    const QString nowhere = folder.filePath(QStringLiteral("gone/show.mvr"));
    seen = false;
    mvrExportWindowAnswer(nowhere, &seen, &shown);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Export"), QStringLiteral("MVR Scene")}));
    VORN_ASSERT_SOON(seen);
    VORN_EXPECT_SOON(overlay->shownText().startsWith(QStringLiteral("Couldn't write the MVR file")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gone"))));
}
