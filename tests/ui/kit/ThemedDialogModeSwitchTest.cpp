// Themed dialog and mode switch: the dialog is filled with the working copy's
// window colour (tint included) and calls applyTheme once per theme change
// before it repaints; the mode switch emits only when the user picks the other
// segment, not on setMode, and restyles with equal segment widths.

#include "UiKitTestSupport.h"
#include "ui/kit/ModeSwitchWidget.h"
#include "ui/kit/ThemedDialog.h"

#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

using Vorn::ModeSwitchWidget;

namespace {

class ThemedDialogProbe : public Vorn::ThemedDialog
{
public:
    QStringList calls;

protected:
    void applyTheme() override { calls.append(QStringLiteral("applyTheme")); }
    void paintEvent(QPaintEvent *event) override
    {
        calls.append(QStringLiteral("paint"));
        Vorn::ThemedDialog::paintEvent(event);
    }
};

} // namespace

TEST(ThemedDialog, FillsWithTheWindowColourAndRestylesFirst)
{
    Vorn::ThemeManager *manager = UiKitTest::theme("Dark");
    ThemedDialogProbe dialog;
    dialog.resize(120, 80);
    ASSERT_TRUE(UiKitTest::showAndWait(dialog));
    EXPECT_EQ(UiKitTest::grabPixel(dialog, 60, 40), Vorn::UiTheme::Dark.windowBackground);

    QCoreApplication::processEvents();
    dialog.calls.clear();
    manager->setModeTint(true);
    UiKitTest::handlePostedEvents();
    ASSERT_FALSE(dialog.calls.isEmpty());
    EXPECT_EQ(dialog.calls.first(), QStringLiteral("applyTheme"));
    EXPECT_EQ(dialog.calls.count(QStringLiteral("applyTheme")), 1);
    EXPECT_EQ(UiKitTest::grabPixel(dialog, 60, 40), QColor(22, 23, 29));

    manager->setTheme("Light");
    EXPECT_EQ(dialog.calls.count(QStringLiteral("applyTheme")), 2);
    manager->setModeTint(false);
    EXPECT_EQ(UiKitTest::grabPixel(dialog, 60, 40), Vorn::UiTheme::Light.windowBackground);
}

TEST(ModeSwitchWidget, ClicksAndSetMode)
{
    UiKitTest::theme("Light");
    ModeSwitchWidget modeSwitch;
    ASSERT_TRUE(UiKitTest::showAndWait(modeSwitch));
    QSignalSpy spy(&modeSwitch, &ModeSwitchWidget::modeSelected);

    QTest::mouseClick(modeSwitch.paperworkButton(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ModeSwitchWidget::Mode>(), ModeSwitchWidget::Paperwork);
    QTest::mouseClick(modeSwitch.paperworkButton(), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);

    modeSwitch.setMode(ModeSwitchWidget::Design);
    EXPECT_TRUE(modeSwitch.designButton()->isChecked());
    EXPECT_EQ(spy.count(), 1);
    modeSwitch.setMode(ModeSwitchWidget::Paperwork);
    EXPECT_TRUE(modeSwitch.paperworkButton()->isChecked());
    EXPECT_EQ(spy.count(), 1);
    QTest::mouseClick(modeSwitch.designButton(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<ModeSwitchWidget::Mode>(), ModeSwitchWidget::Design);
}

TEST(ModeSwitchWidget, RestylesWithEqualSegments)
{
    for (const Vorn::UiTheme::Palette *p : {&Vorn::UiTheme::Light, &Vorn::UiTheme::Dark}) {
        UiKitTest::theme(std::string_view(p->name.data(), size_t(p->name.size())));
        ModeSwitchWidget modeSwitch;
        ASSERT_TRUE(UiKitTest::showAndWait(modeSwitch));
        QToolButton *design = modeSwitch.designButton();
        QToolButton *paperwork = modeSwitch.paperworkButton();
        const QFontMetrics metrics(paperwork->font());
        EXPECT_EQ(design->width(), paperwork->width());
        EXPECT_EQ(paperwork->width(), metrics.horizontalAdvance(QStringLiteral("Paperwork")) + 16);
        // The unchecked segment shows panelBackground inside its border.
        const QImage image = paperwork->grab().toImage();
        EXPECT_EQ(UiKitTest::pixel(image, 3, paperwork->height() / 2), p->panelBackground) << p->name.data();
        EXPECT_EQ(UiKitTest::pixel(image, 0, paperwork->height() / 2), p->borderColor) << p->name.data();
    }
}
