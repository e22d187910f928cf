// The sheet export dialog on the display, driven as a user drives it: the
// summary and the suggested file follow the ticked sheets, the format and the
// combine choice; names of several sheets stay apart without regard to case;
// the image size follows the sheet's aspect when locked; stored sizes come
// back exactly; a typed path keeps its name and only changes its extension.

#include "WidgetTestSupport.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/PaperProperties.h"
#include "ui/panels/ExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class ExportDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VornTest::app();
        Vorn::registerDocumentObjectTypes();
        QSettings().remove(QStringLiteral("Export"));
    }

    // An A4 sheet (landscape when asked) with the label.
    Vorn::PaperProperties *sheet(const QString &label, bool landscape = false)
    {
        auto *paper = document.createObject<Vorn::PaperProperties>();
        paper->paperSizeAttribute().set(0);
        paper->orientationAttribute().set(landscape ? 1 : 0);
        paper->labelAttribute().set(label);
        return paper;
    }

    static QString summary(const QWidget &dialog)
    {
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (label->text().contains(QStringLiteral(" sheets")) || label->text().startsWith(QStringLiteral("No sheets")))
                if (!label->text().endsWith(u':'))
                    return label->text();
        return {};
    }
    static QComboBox *combo(const QWidget &dialog, const QString &firstItem)
    {
        for (QComboBox *box : dialog.findChildren<QComboBox *>())
            if (box->itemText(0) == firstItem)
                return box;
        return nullptr;
    }
    static QSpinBox *spin(const QWidget &dialog, const QString &suffix, int index = 0)
    {
        QList<QSpinBox *> found;
        for (QSpinBox *box : dialog.findChildren<QSpinBox *>())
            if (box->suffix() == suffix)
                found.append(box);
        return found.value(index);
    }
    static void tick(QListWidget *list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    }

    Vorn::Document document;
};

TEST_F(ExportDialogTest, SummaryAndSuggestedFilesFollowTheChoices)
{
    Vorn::PaperProperties *cover = sheet(QStringLiteral("Cover"));
    Vorn::PaperProperties *plan = sheet(QStringLiteral("Plan"));
    sheet(QStringLiteral("Section"));
    QStringList shown;
    Vorn::ExportDialog dialog(nullptr, Vorn::PaperProperties::findAll(&document), plan,
                              [&shown](Vorn::PaperProperties *paper) { shown.append(paper->label()); },
                              QStringLiteral("/shows/Show.VORN"), Vorn::ExportDialog::Pdf);
    ASSERT_TRUE(VornTest::showAndWait(dialog));
    auto *list = dialog.findChild<QListWidget *>();
    auto *output = dialog.findChild<QLineEdit *>();
    QComboBox *format = combo(dialog, QStringLiteral("PDF"));
    QComboBox *combine = combo(dialog, QStringLiteral("One PDF, a page per sheet"));
    ASSERT_TRUE(list && output && format && combine);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(summary(dialog), QStringLiteral("1 of 3 sheets."));
    EXPECT_EQ(output->text(), QStringLiteral("/shows/Show-Plan.pdf"));
    EXPECT_FALSE(combine->isEnabled());

    tick(list, 2);
    EXPECT_EQ(summary(dialog), QStringLiteral("2 of 3 sheets \u2192 one 2-page PDF."));
    EXPECT_EQ(output->text(), QStringLiteral("/shows/Show.pdf"));
    EXPECT_TRUE(combine->isEnabled());
    combine->setCurrentIndex(1);
    EXPECT_EQ(summary(dialog), QStringLiteral("2 of 3 sheets \u2192 2 files (Show-Plan.pdf, \u2026)."));

    format->setCurrentIndex(Vorn::ExportDialog::Png);
    EXPECT_FALSE(combine->isEnabled());
    EXPECT_EQ(combine->toolTip(), QStringLiteral("Images always export one file per sheet."));
    EXPECT_EQ(output->text(), QStringLiteral("/shows/Show.png"));

    // Choosing a row shows that sheet in the paper view.
    list->setCurrentRow(0);
    EXPECT_EQ(shown.value(shown.size() - 1), cover->label());

    // A typed path keeps its name; a format change swaps only its extension
    // and more ticks no longer touch it.
    output->setFocus();
    output->selectAll();
    QTest::keyClicks(output, QStringLiteral("/out/Mine.pdf"));
    format->setCurrentIndex(Vorn::ExportDialog::Jpeg);
    EXPECT_EQ(output->text(), QStringLiteral("/out/Mine.jpg"));
    EXPECT_TRUE(spin(dialog, QStringLiteral(" %"))->isVisible());
    tick(list, 0);
    EXPECT_EQ(output->text(), QStringLiteral("/out/Mine.jpg"));
}

TEST_F(ExportDialogTest, NamesOfSeveralSheetsStayApart)
{
    const QList<Vorn::PaperProperties *> sheets = {sheet(QStringLiteral("Plan")), sheet(QStringLiteral("plan")),
                                                   sheet(QStringLiteral("PLAN")), sheet(QStringLiteral("A/B: front?")),
                                                   sheet(QString())};
    Vorn::ExportDialog dialog(nullptr, sheets, nullptr, {}, QString(), Vorn::ExportDialog::Pdf);
    EXPECT_EQ(dialog.perSheetOutputPaths(sheets, QStringLiteral("/f/Show.pdf")),
              (QStringList{QStringLiteral("/f/Show-Plan.pdf"), QStringLiteral("/f/Show-plan (2).pdf"),
                           QStringLiteral("/f/Show-PLAN (3).pdf"), QStringLiteral("/f/Show-A_B_ front_.pdf"),
                           QStringLiteral("/f/Show-Sheet 5.pdf")}));
    // Without a document file: the remembered folder (or home) and "export".
    EXPECT_TRUE(dialog.findChild<QLineEdit *>()->text().endsWith(QStringLiteral("/export-Plan.pdf")));
}

TEST_F(ExportDialogTest, ImageSizeFollowsTheSheetWhenLocked)
{
    QSettings().setValue(QStringLiteral("Export/imgWidth"), 3000);
    QSettings().setValue(QStringLiteral("Export/imgHeight"), 2000);
    Vorn::PaperProperties *landscape = sheet(QStringLiteral("Wide"), true);
    Vorn::ExportDialog dialog(nullptr, {landscape}, landscape, {}, QString(), Vorn::ExportDialog::Png);
    ASSERT_TRUE(VornTest::showAndWait(dialog));
    QSpinBox *width = spin(dialog, QStringLiteral(" px"), 0);
    QSpinBox *height = spin(dialog, QStringLiteral(" px"), 1);
    ASSERT_TRUE(width && height);
    // Stored sizes come back exactly, locked or not.
    EXPECT_EQ(width->value(), 3000);
    EXPECT_EQ(height->value(), 2000);
    // A4 landscape, 297 x 210 mm: 3000 wide is 2121 high.
    width->setValue(2999);
    width->setValue(3000);
    EXPECT_EQ(height->value(), 2121);
    height->setValue(1000);
    EXPECT_EQ(width->value(), 1414);
    // Unlocked, the sizes are free.
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        if (box->text() == QStringLiteral("Lock to sheet aspect"))
            box->setChecked(false);
    width->setValue(500);
    EXPECT_EQ(height->value(), 1000);
}

} // namespace
