// An MVR scene through the real main window, answered as a person does:
// - a dropped .mvr into a saved drawing shows the review with the file's
//   counts and the MVR options; Cancel changes nothing;
// - File > Import > MVR Scene… with Import brings the rig in as one undo step
//   "Import MVR", and Edit > Undo takes it all away.

#include "MainWindowDriver.h"
#include "ProjectFileSupport.h"

#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/EquipmentObject.h"
#include "ui/panels/ImportReviewDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

bool mvrWindowDrop(AppTest::MainWindowDriver &driver, const QString &file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QWindow *window = driver.window->windowHandle();
    const QPoint at = driver.view()->mapTo(driver.window.get(), QPoint(driver.view()->width() / 2,
                                                                       driver.view()->height() / 2));
    const QPlatformDragQtResponse entered =
        QWindowSystemInterface::handleDrag(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    if (!entered.isAccepted())
        return false;
    QWindowSystemInterface::handleDrop(window, &data, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    AppTest::handlePostedEvents();
    return true;
}

struct MvrWindowSeen
{
    QString labels;
    QStringList combos;
    QStringList checks;
};

void mvrWindowAnswer(const QString &button, bool *seen, MvrWindowSeen *shown)
{
    AppTest::whenModal(
        [button, shown](QWidget *modal) {
            auto *review = qobject_cast<Vorn::ImportReviewDialog *>(modal);
            if (!review) {
                modal->close();
                return;
            }
            if (shown) {
                QStringList texts;
                for (QLabel *label : review->findChildren<QLabel *>())
                    texts.append(label->text());
                shown->labels = texts.join(QLatin1Char('|'));
                for (QComboBox *combo : review->findChildren<QComboBox *>())
                    shown->combos.append(combo->currentText());
                for (QCheckBox *check : review->findChildren<QCheckBox *>())
                    shown->checks.append(check->text() + (check->isChecked() ? QStringLiteral(" [x]") : QString()));
            }
            for (QPushButton *candidate : review->findChildren<QPushButton *>()) {
                if (AppTest::plainText(candidate->text()) == button) {
                    QTest::mouseClick(candidate, Qt::LeftButton);
                    return;
                }
            }
            review->reject();
        },
        seen);
}

} // namespace

TEST(MainWindowMvrImport, ReviewShowsTheRigAndCancelChangesNothing)
{
    const QString sample = QStringLiteral(VORN_SOURCE_ROOT "/../shared/testdata/gdtf-mvr/basic_gdtf.mvr");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no MVR test data";
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("Rig.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(project, 2));
    ASSERT_TRUE(mvrWindowDrop(driver, project));
    VORN_ASSERT_SOON(driver.window->activeSessionFilePath() == project);
    Vorn::Document *doc = driver.document();
    const size_t objectsBefore = doc->objects().size();
    const QStringList undoBefore = doc->undoTexts();

    bool seen = false;
    MvrWindowSeen shown;
    mvrWindowAnswer(QStringLiteral("Cancel"), &seen, &shown);
    ASSERT_TRUE(mvrWindowDrop(driver, sample));
    VORN_ASSERT_SOON(seen);
    AppTest::handlePostedEvents();
    EXPECT_TRUE(shown.labels.contains(QStringLiteral("basic_gdtf"))) << shown.labels.toStdString();
    EXPECT_TRUE(shown.labels.contains(QStringLiteral("MVR 1."))) << shown.labels.toStdString();
    EXPECT_TRUE(shown.labels.contains(QStringLiteral("4 Fixtures"))) << shown.labels.toStdString();
    EXPECT_TRUE(shown.labels.contains(QStringLiteral("8 Scene Objects"))) << shown.labels.toStdString();
    EXPECT_TRUE(shown.combos.contains(QStringLiteral("Keep MVR layers")));
    EXPECT_TRUE(shown.combos.contains(QStringLiteral("Keep as classes")));
    EXPECT_FALSE(shown.combos.contains(QStringLiteral("Update them"))); // nothing of it in the drawing yet
    EXPECT_TRUE(shown.checks.contains(QStringLiteral("Import 3D scenery (venue, set, scene objects) [x]")));
    EXPECT_EQ(doc->objects().size(), objectsBefore);
    EXPECT_EQ(doc->undoTexts(), undoBefore);

    // Imported from the menu: one step, undone as one.
    bool fileDialogSeen = false;
    seen = false;
    AppTest::answerFileDialog(sample, &fileDialogSeen, [&] { mvrWindowAnswer(QStringLiteral("Import"), &seen, nullptr); });
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("File"), QStringLiteral("Import"), QStringLiteral("MVR Scene")}));
    VORN_ASSERT_SOON(doc->undoText() == QStringLiteral("Import MVR"));
    EXPECT_EQ(doc->undoTexts().size(), undoBefore.size() + 1);
    EXPECT_EQ(AppTest::objectsOf<Vorn::LightingDevice>(doc).size() + AppTest::objectsOf<Vorn::EquipmentObject>(doc).size(),
              4);
    ASSERT_TRUE(driver.chooseMenu({QStringLiteral("Edit"), QStringLiteral("Undo")}));
    EXPECT_EQ(doc->objects().size(), objectsBefore);
}
