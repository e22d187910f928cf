// Toggle switch, vector editor and About dialog: the switch flips only on a
// left click and reports it, setChecked is silent, its track and knob are
// painted as shown; the vector editor's signals (silent setValue, changing
// while typing, edited once on Enter), clamping and read-only focus; the About
// box's texts, selectable version and sharp logo, in both themes.

#include "UiKitTestSupport.h"
#include "ui/kit/AboutDialog.h"
#include "ui/kit/BrandMark.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/kit/Vec3Editor.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(ToggleSwitch, ClicksAndPainting)
{
    UiKitTest::theme("Dark");
    QWidget window;
    auto *toggle = new Vorn::ToggleSwitch(&window);
    toggle->move(10, 10);
    window.resize(60, 40);
    ASSERT_TRUE(UiKitTest::showAndWait(window));
    QList<bool> reported;
    toggle->onToggled = [&reported](bool on) { reported.append(on); };

    QTest::mouseClick(toggle, Qt::RightButton);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_TRUE(reported.isEmpty());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(reported, QList<bool>{true});
    toggle->setChecked(false);
    EXPECT_EQ(reported.size(), 1);

    // Off: knob at the left on the faint track; on: knob at the right on blue.
    const QImage off = toggle->grab().toImage();
    EXPECT_EQ(UiKitTest::pixel(off, 8, 8), QColor(232, 234, 237));
    EXPECT_NE(UiKitTest::pixel(off, 20, 8), QColor(232, 234, 237));
    toggle->setChecked(true);
    const QImage on = toggle->grab().toImage();
    EXPECT_EQ(UiKitTest::pixel(on, 20, 8), QColor(232, 234, 237));
    EXPECT_EQ(UiKitTest::pixel(on, 8, 8), QColor(0x3b, 0x82, 0xc4));
}

TEST(Vec3Editor, SignalsAndLimits)
{
    UiKitTest::theme("Light");
    Vorn::Vec3Editor editor;
    editor.resize(300, 30);
    ASSERT_TRUE(UiKitTest::showAndWait(editor));
    QSignalSpy changing(&editor, &Vorn::Vec3Editor::changing);
    QSignalSpy edited(&editor, &Vorn::Vec3Editor::edited);

    editor.setValue(1, 2, 3);
    EXPECT_EQ(changing.count(), 0);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(editor.value(), (std::array<double, 3>{1, 2, 3}));

    QDoubleSpinBox *y = editor.field(1);
    y->setFocus();
    y->selectAll();
    QTest::keyClicks(y, QStringLiteral("7"));
    ASSERT_GE(changing.count(), 1);
    EXPECT_EQ(changing.last().at(0).toDouble(), 1.0);
    EXPECT_EQ(changing.last().at(1).toDouble(), 7.0);
    EXPECT_EQ(changing.last().at(2).toDouble(), 3.0);
    QTest::keyClick(y, Qt::Key_Return);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(1).toDouble(), 7.0);

    editor.setValue(5e9, -5e9, 0);
    EXPECT_EQ(editor.value()[0], 1e9);
    EXPECT_EQ(editor.value()[1], -1e9);

    editor.setReadOnly(true);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(editor.field(axis)->focusPolicy(), Qt::NoFocus);
    editor.setReadOnly(false);
    EXPECT_EQ(editor.field(0)->focusPolicy(), Qt::WheelFocus);
    editor.setSuffix(QStringLiteral(" mm"));
    EXPECT_EQ(editor.field(2)->suffix(), QStringLiteral(" mm"));
}

TEST(AboutDialog, ContentAndThemes)
{
    for (const char *themeName : {"Light", "Dark"}) {
        Vorn::ThemeManager *manager = UiKitTest::theme(themeName);
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0.20261216+00000000"));
        Vorn::AboutDialog dialog;
        ASSERT_TRUE(UiKitTest::showAndWait(dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Vorn Mirlow"));
        auto *version = dialog.findChild<QLabel *>(QStringLiteral("vorn-about-version"));
        ASSERT_NE(version, nullptr);
        EXPECT_TRUE(version->text().startsWith(QStringLiteral("Version 0.1.0.20261216+00000000\nBuild ")));
        EXPECT_TRUE(version->textInteractionFlags() & Qt::TextSelectableByMouse);
        bool year = false;
        for (QLabel *label : dialog.findChildren<QLabel *>())
            year = year || label->text().contains(QDate::currentDate().toString(QStringLiteral("yyyy")));
        EXPECT_TRUE(year);
        auto *logo = dialog.findChild<QLabel *>(QStringLiteral("vorn-brand-logo"));
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->size(), QSize(64, 64));
        const QImage image = dialog.grab().toImage();
        EXPECT_EQ(UiKitTest::pixel(image, dialog.width() - 3, 3), manager->palette.windowBackground) << themeName;
        QDialogButtonBox *buttons = dialog.findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Close), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    }
    const QPixmap sharp = Vorn::brandMarkPixmap(64, 1.5);
    EXPECT_EQ(sharp.size(), QSize(96, 96));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(64, 64));
    const QPixmap mark = Vorn::brandMarkPixmap(56, 1.5);
    EXPECT_EQ(mark.size(), QSize(84, 84));
}
