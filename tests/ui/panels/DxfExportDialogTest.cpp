// The DXF export dialog on the display, driven as a user drives it: the unit
// it opens on from the stored choice, a blank path refused with a warning
// that leaves the dialog open and the path field focused, the typed path
// handed on trimmed and without an added suffix, Browse starting in the
// last export's folder, and the choices remembered only when accepted.

#include "WidgetTestSupport.h"
#include "ui/panels/DxfExportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DxfExportDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VornTest::app();
        QSettings().remove(QStringLiteral("Export"));
    }

    static QPushButton *button(const QWidget &dialog, const QString &text)
    {
        for (QPushButton *candidate : dialog.findChildren<QPushButton *>())
            if (candidate->text().remove(QLatin1Char('&')) == text)
                return candidate;
        return nullptr;
    }
};

TEST_F(DxfExportDialogTest, OpensOnTheStoredUnitWhenItIsInTheTable)
{
    struct Case
    {
        QVariant stored;
        QString shown;
        double scale;
    };
    const QList<Case> cases = {
        {QVariant(), QStringLiteral("Millimeters (mm)"), 10.0},
        {1, QStringLiteral("Centimeters (cm)"), 100.0},
        {2, QStringLiteral("Meters (m)"), 10000.0},
        {3, QStringLiteral("Inches (in)"), 254.0},
        {4, QStringLiteral("Feet (ft)"), 3048.0},
        {7, QStringLiteral("Millimeters (mm)"), 10.0},
        {-1, QStringLiteral("Millimeters (mm)"), 10.0},
        {QStringLiteral("feet"), QStringLiteral("Millimeters (mm)"), 10.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.stored.toString()));
        if (c.stored.isValid())
            QSettings().setValue(QStringLiteral("Export/dxfUnit"), c.stored);
        else
            QSettings().remove(QStringLiteral("Export/dxfUnit"));
        Vorn::DxfExportDialog dialog(QStringLiteral("/shows/Hall.dxf"));
        ASSERT_TRUE(VornTest::showAndWait(dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export DXF"));
        auto *units = dialog.findChild<QComboBox *>();
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(units->count(), 5);
        EXPECT_EQ(units->currentText(), c.shown);
        EXPECT_EQ(dialog.unitScale(), c.scale);
        EXPECT_EQ(dialog.findChild<QLineEdit *>()->text(), QStringLiteral("/shows/Hall.dxf"));
    }
}

TEST_F(DxfExportDialogTest, ABlankPathIsRefusedAndATypedOneHandedOnAsTyped)
{
    QTemporaryDir folder;
    Vorn::DxfExportDialog dialog{QString()};
    ASSERT_TRUE(VornTest::showAndWait(dialog));
    auto *output = dialog.findChild<QLineEdit *>();
    auto *units = dialog.findChild<QComboBox *>();
    QPushButton *exportButton = button(dialog, QStringLiteral("Export"));
    ASSERT_TRUE(output && units && exportButton);
    EXPECT_TRUE(output->text().isEmpty());

    // Blank, then only spaces: the warning each time, the dialog stays open.
    for (const QString &typed : {QString(), QStringLiteral("   ")}) {
        output->setText(typed);
        units->setFocus();
        bool seen = false;
        QString title, text;
        VornTest::whenModalOf<QMessageBox>(
            [&title, &text](QMessageBox *box) {
                title = box->windowTitle();
                text = box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(exportButton, Qt::LeftButton);
        VORN_ASSERT_SOON(seen);
        EXPECT_EQ(title, QStringLiteral("Output Required"));
        EXPECT_EQ(text, QStringLiteral("Choose where to save the DXF file."));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        EXPECT_EQ(dialog.focusWidget(), output) << "the path field takes the keys";
    }
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Export/dxfUnit")));

    // A path typed with spaces around it and no suffix; metres picked with the keys.
    output->clear();
    const QString path = folder.filePath(QStringLiteral("plans/Hall v2"));
    QTest::keyClicks(output, QStringLiteral("  ") + path + QStringLiteral("  "));
    units->setFocus();
    QTest::keyClick(units, Qt::Key_Down);
    QTest::keyClick(units, Qt::Key_Down);
    EXPECT_EQ(units->currentText(), QStringLiteral("Meters (m)"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.outputPath(), path);
    EXPECT_EQ(dialog.unitScale(), 10000.0);
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/dxfUnit")).toInt(), 2);
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/dxfLastDir")).toString(), folder.filePath(QStringLiteral("plans")));
}

TEST_F(DxfExportDialogTest, BrowseStartsInTheLastFolderAndCancelForgetsTheChoice)
{
    QTemporaryDir folder;
    QSettings().setValue(QStringLiteral("Export/dxfUnit"), 3);
    QSettings().setValue(QStringLiteral("Export/dxfLastDir"), folder.path());
    Vorn::DxfExportDialog dialog{QString()};
    ASSERT_TRUE(VornTest::showAndWait(dialog));
    auto *output = dialog.findChild<QLineEdit *>();
    auto *units = dialog.findChild<QComboBox *>();
    QPushButton *browse = button(dialog, QStringLiteral("Browse…"));
    ASSERT_TRUE(output && units && browse);

    const QString chosen = folder.filePath(QStringLiteral("Rig.dxf"));
    bool seen = false;
    QString startFolder, caption;
    VornTest::whenModalOf<QFileDialog>(
        [&](QFileDialog *files) {
            startFolder = files->directory().absolutePath();
            caption = files->windowTitle();
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(chosen);
            auto *box = files->findChild<QDialogButtonBox *>();
            for (QAbstractButton *candidate : box->buttons())
                if (box->buttonRole(candidate) == QDialogButtonBox::AcceptRole)
                    QTest::mouseClick(candidate, Qt::LeftButton);
        },
        &seen);
    QTest::mouseClick(browse, Qt::LeftButton);
    VORN_ASSERT_SOON(seen);
    EXPECT_EQ(startFolder, QDir(folder.path()).absolutePath());
    EXPECT_EQ(caption, QStringLiteral("Export DXF As"));
    EXPECT_EQ(output->text(), chosen);

    // A file dialog cancelled changes nothing.
    VornTest::whenModalOf<QFileDialog>(
        [](QFileDialog *files) {
            QTest::mouseClick(files->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        },
        &seen);
    QTest::mouseClick(browse, Qt::LeftButton);
    VORN_ASSERT_SOON(seen);
    EXPECT_EQ(output->text(), chosen);

    units->setCurrentIndex(4);
    QTest::mouseClick(button(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QSettings().value(QStringLiteral("Export/dxfUnit")).toInt(), 3);
}

} // namespace
