// The Rescale dialog driven as a user drives it, shown on the display: the
// factor read from a reference distance or typed directly, the button that
// waits for a usable factor, the scope that needs a selection, and what the
// dialog hands back once accepted.

#include "WidgetTestSupport.h"
#include "scene/data/SceneUnits.h"
#include "ui/panels/RescaleDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

template <typename T>
T *rescaleDialogChild(const QWidget &dialog, const QString &text)
{
    for (T *child : dialog.findChildren<T *>()) {
        if (child->text() == text)
            return child;
    }
    return nullptr;
}

QLineEdit *rescaleDialogField(const QWidget &dialog, const QString &placeholder)
{
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
        if (edit->placeholderText() == placeholder)
            return edit;
    }
    return nullptr;
}

// A click on the indicator end of a check box or radio button, where its text
// starts: the middle of a stretched one is no hit.
void rescaleDialogClick(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

void rescaleDialogType(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

class RescaleDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { VornTest::app(); }

    QLabel *readout(const QWidget &dialog) const
    {
        return dialog.findChild<QLabel *>(QStringLiteral("vorn-small-label"));
    }
};

} // namespace

TEST_F(RescaleDialogTest, FreshDialogWaitsForAFactorAndOffersNoSelectionScope)
{
    Vorn::RescaleDialog dialog(0.0, false, nullptr);
    ASSERT_TRUE(VornTest::showAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rescale"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_TRUE(rescaleDialogChild<QRadioButton>(dialog, QStringLiteral("By reference distance"))->isChecked());
    EXPECT_NE(rescaleDialogField(dialog, QStringLiteral("e.g. 1000 mm")), nullptr);
    EXPECT_NE(rescaleDialogField(dialog, QStringLiteral("e.g. 900 mm")), nullptr);
    EXPECT_EQ(readout(dialog)->text(), QStringLiteral("\u2014"));
    EXPECT_FALSE(rescaleDialogChild<QPushButton>(dialog, QStringLiteral("Rescale"))->isEnabled());
    EXPECT_EQ(dialog.scaleFactor(), 0.0);

    EXPECT_TRUE(rescaleDialogChild<QRadioButton>(dialog, QStringLiteral("Entire document"))->isChecked());
    QRadioButton *selected = rescaleDialogChild<QRadioButton>(dialog, QStringLiteral("Selected objects only"));
    EXPECT_FALSE(selected->isEnabled());
    EXPECT_EQ(selected->toolTip(), QStringLiteral("Nothing is selected."));
    rescaleDialogClick(selected);
    EXPECT_TRUE(dialog.isEntireDocument());
    QCheckBox *text = rescaleDialogChild<QCheckBox>(dialog, QStringLiteral("Scale text size"));
    EXPECT_TRUE(text->isChecked());
    EXPECT_EQ(text->toolTip(),
              QStringLiteral("On: text scales with everything else.\nOff: text positions rescale but their size is preserved."));
    EXPECT_TRUE(dialog.scaleTextSize());
}

TEST_F(RescaleDialogTest, FactorFromWhatIsTyped)
{
    Vorn::RescaleDialog dialog(0.0, true, nullptr);
    ASSERT_TRUE(VornTest::showAndWait(dialog));
    QLineEdit *oldField = rescaleDialogField(dialog, QStringLiteral("e.g. 1000 mm"));
    QLineEdit *newField = rescaleDialogField(dialog, QStringLiteral("e.g. 900 mm"));
    QLineEdit *factorField = rescaleDialogField(dialog, QStringLiteral("e.g. 2 or 0.5"));
    QPushButton *rescale = rescaleDialogChild<QPushButton>(dialog, QStringLiteral("Rescale"));
    ASSERT_TRUE(oldField && newField && factorField && rescale);
    EXPECT_FALSE(factorField->isEnabled()) << "the factor field belongs to the other method";

    struct Case
    {
        const char *oldText;
        const char *newText;
        const char *shown; // null: no factor
        double factor;
    };
    const Case references[] = {
        {"1000", "2500", "\u00d7 2.5", 2.5},     {"3", "1", "\u00d7 0.333333", 1.0 / 3.0},
        {"1000", "1000", "\u00d7 1", 1.0},       {"1000", "0", nullptr, 0},
        {"0", "1000", nullptr, 0},              {"-5", "10", nullptr, 0},
        {"abc", "10", nullptr, 0},              {"1000", "", nullptr, 0},
    };
    for (const Case &c : references) {
        rescaleDialogType(oldField, QString::fromUtf8(c.oldText));
        rescaleDialogType(newField, QString::fromUtf8(c.newText));
        SCOPED_TRACE(std::string(c.oldText) + " -> " + c.newText);
        EXPECT_EQ(rescale->isEnabled(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(readout(dialog)->text(), QString::fromUtf8(c.shown));
            EXPECT_NEAR(dialog.scaleFactor(), c.factor, 1e-12);
        } else {
            EXPECT_EQ(readout(dialog)->text(), QStringLiteral("\u2014"));
            EXPECT_EQ(dialog.scaleFactor(), 0.0);
        }
    }

    rescaleDialogClick(rescaleDialogChild<QRadioButton>(dialog, QStringLiteral("By scale factor")));
    ASSERT_TRUE(factorField->isEnabled());
    EXPECT_FALSE(oldField->isEnabled());
    const Case factors[] = {
        {"", "  0.5 ", "\u00d7 0.5", 0.5}, {"", "2", "\u00d7 2", 2.0},   {"", "1234567", "\u00d7 1.23457e+06", 1234567.0},
        {"", "0", nullptr, 0},             {"", "-2", nullptr, 0},      {"", "inf", nullptr, 0},
        {"", "nan", nullptr, 0},           {"", "2 mm", nullptr, 0},
    };
    for (const Case &c : factors) {
        rescaleDialogType(factorField, QString::fromUtf8(c.newText));
        SCOPED_TRACE(c.newText);
        EXPECT_EQ(rescale->isEnabled(), c.shown != nullptr);
        EXPECT_EQ(readout(dialog)->text(), c.shown ? QString::fromUtf8(c.shown) : QStringLiteral("\u2014"));
        if (c.shown)
            EXPECT_DOUBLE_EQ(dialog.scaleFactor(), c.factor);
    }
}

TEST_F(RescaleDialogTest, PickedDistanceSelectionScopeAndTextChoiceCarriedOnAcceptance)
{
    const double picked = 30000.0; // 3 m in scene units
    Vorn::RescaleDialog dialog(picked, true, nullptr);
    ASSERT_TRUE(VornTest::showAndWait(dialog));
    const QString shown = Vorn::SceneUnits::instance().format(picked);
    QLineEdit *oldField = nullptr;
    QLineEdit *newField = nullptr;
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
        if (edit->text() == shown)
            oldField = edit;
        else if (edit->placeholderText() == shown)
            newField = edit;
    }
    ASSERT_TRUE(oldField && newField) << "the old distance is shown and offered as the new one's example";
    rescaleDialogType(newField, Vorn::SceneUnits::instance().format(picked * 0.8));
    EXPECT_NEAR(dialog.scaleFactor(), 0.8, 1e-9);

    QRadioButton *selected = rescaleDialogChild<QRadioButton>(dialog, QStringLiteral("Selected objects only"));
    ASSERT_TRUE(selected->isEnabled());
    rescaleDialogClick(selected);
    rescaleDialogClick(rescaleDialogChild<QCheckBox>(dialog, QStringLiteral("Scale text size")));
    QTest::mouseClick(rescaleDialogChild<QPushButton>(dialog, QStringLiteral("Rescale")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isEntireDocument());
    EXPECT_FALSE(dialog.scaleTextSize());
}
