// Input hints: the hub marks hints whose modifiers are held (from real key
// events through the application), skips publications that change nothing,
// withdraws only the current source's hints; the bar measures and draws the
// row (empty width, "/" between bindings, held-modifier caps, filled caps while
// active).

#include "UiKitTestSupport.h"
#include "ui/kit/InputHintBar.h"
#include "ui/kit/InputHintHub.h"

#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using Vorn::InputBinding;
using Vorn::InputHint;
using Vorn::InputHintBar;
using Vorn::InputHintHub;
using Vorn::InputHints;

namespace {

InputHints inputHintsShiftClick()
{
    return {InputHint{{InputBinding::mouse(Qt::LeftButton, InputBinding::Gesture::Click, Qt::ShiftModifier)},
                      QStringLiteral("Add to selection"),
                      false}};
}

} // namespace

TEST(InputBinding, ConstructorsAndEquality)
{
    constexpr InputBinding held = InputBinding::heldModifiers(Qt::ShiftModifier);
    EXPECT_EQ(held.kind, InputBinding::Kind::Key);
    EXPECT_EQ(held.keyCode, 0);
    EXPECT_EQ(held.gesture, InputBinding::Gesture::Hold);
    EXPECT_TRUE(held.allowExtraModifiers);
    EXPECT_FALSE(InputBinding::wheelModifiers(Qt::ControlModifier).allowExtraModifiers);
    InputBinding opened = InputBinding::mouse(Qt::LeftButton, InputBinding::Gesture::Click, Qt::ShiftModifier);
    EXPECT_NE(opened, InputBinding::mouseAnyModifiers(Qt::LeftButton, InputBinding::Gesture::Click));
    opened.allowExtraModifiers = true;
    EXPECT_NE(opened, InputBinding::mouse(Qt::LeftButton, InputBinding::Gesture::Click, Qt::ShiftModifier));
    const InputHint a{{held}, QStringLiteral("x"), false};
    InputHint b = a;
    EXPECT_EQ(a, b);
    b.active = true;
    EXPECT_NE(a, b);
}

TEST(InputHintHub, PublicationsAndSources)
{
    UiKitTest::app();
    InputHintHub *hub = InputHintHub::instance();
    QObject first;
    QObject second;
    QSignalSpy spy(hub, &InputHintHub::hintsChanged);

    hub->publish(&first, inputHintsShiftClick());
    hub->publish(&first, inputHintsShiftClick());
    EXPECT_EQ(spy.count(), 1);
    hub->publish(&second, inputHintsShiftClick());
    EXPECT_EQ(spy.count(), 2);

    QWidget stranger;
    hub->clearSource(&stranger);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(hub->currentHints().size(), 1);

    hub->clearSource(nullptr); // the current source is alive: not its call
    EXPECT_EQ(hub->currentHints().size(), 1);

    QWidget view;
    hub->publish(&view, inputHintsShiftClick());
    hub->clearSource(&view);
    EXPECT_TRUE(hub->currentHints().isEmpty());
    EXPECT_EQ(spy.count(), 4);
    EXPECT_TRUE(spy.last().at(0).value<InputHints>().isEmpty());
}

TEST(InputHintHub, DestroyedSourceIsClearedWithNull)
{
    UiKitTest::app();
    InputHintHub *hub = InputHintHub::instance();
    {
        QWidget gone;
        hub->publish(&gone, inputHintsShiftClick());
    }
    hub->clearSource(nullptr);
    EXPECT_TRUE(hub->currentHints().isEmpty());
}

TEST(InputHintBar, EmptyBarMeasuresEightPixels)
{
    UiKitTest::app();
    InputHintBar bar;
    EXPECT_EQ(bar.sizeHint().width(), 8);
    EXPECT_EQ(bar.minimumSizeHint().width(), 0);
    EXPECT_GE(bar.sizeHint().height(), 20);
}

TEST(InputHintBar, MeasuresBindingsAndSeparators)
{
    UiKitTest::app();
    InputHintBar bar;
    const QFontMetrics fm = bar.fontMetrics();
    const auto width = [&bar](const InputHints &hints) {
        bar.setHints(hints);
        return bar.sizeHint().width();
    };
    const int label = fm.horizontalAdvance(QStringLiteral("Go"));

    // A held Shift: only its cap (w + 10, then 2 back), then 4 and the label.
    const int held = width({InputHint{{InputBinding::heldModifiers(Qt::ShiftModifier)}, QStringLiteral("Go"), false}});
    EXPECT_EQ(held, 4 + fm.horizontalAdvance(QStringLiteral("Shift")) + 10 - 2 + 4 + label + 4);

    // Two keys: Esc cap, " / ", F2 cap (its native text).
    const int keys = width({InputHint{{InputBinding::key(Qt::Key_Escape), InputBinding::key(Qt::Key_F2)},
                                      QStringLiteral("Go"),
                                      false}});
    EXPECT_EQ(keys, 4 + fm.horizontalAdvance(QStringLiteral("Esc")) + 8 + 2 + fm.horizontalAdvance(QStringLiteral("/"))
                        + 2 + fm.horizontalAdvance(QStringLiteral("F2")) + 8 + 4 + label + 4);

    // A drag glyph: 10 for the mouse and the arrow's advance + 1; a leading text adds 18.
    bar.setLeadingText(QStringLiteral("Line"));
    const int drag = width({InputHint{{InputBinding::mouse(Qt::LeftButton, InputBinding::Gesture::Drag)},
                                      QStringLiteral("Go"),
                                      false}});
    EXPECT_EQ(drag, 4 + fm.horizontalAdvance(QStringLiteral("Line")) + 18 + 10
                        + fm.horizontalAdvance(QStringLiteral("\u2194")) + 1 + 4 + label + 4);
}

// Shift pressed on a real window fills the Shift cap of a Shift-click hint; the
// release empties it again; with no hints published the key changes nothing.
TEST(InputHintBar, HeldShiftFillsTheCap)
{
    for (const char *themeName : {"Light", "Dark"}) {
        Vorn::ThemeManager *manager = UiKitTest::theme(themeName);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new InputHintBar;
        bar->setFixedHeight(24);
        layout->addWidget(bar);
        window.resize(400, 60);
        InputHintHub *hub = InputHintHub::instance();
        QObject::connect(hub, &InputHintHub::hintsChanged, bar, &InputHintBar::setHints);
        ASSERT_TRUE(UiKitTest::showAndWait(window));

        hub->clearSource(nullptr);
        QSignalSpy spy(hub, &InputHintHub::hintsChanged);
        QTest::keyPress(&window, Qt::Key_Shift);
        QTest::keyRelease(&window, Qt::Key_Shift);
        EXPECT_EQ(spy.count(), 0);

        hub->publish(&window, inputHintsShiftClick());
        const int top = (bar->height() - 14) / 2;
        const QColor ink = manager->palette.textPrimary;
        EXPECT_NE(UiKitTest::grabPixel(*bar, 5, top + 7), ink) << themeName;

        QTest::keyPress(&window, Qt::Key_Shift);
        ASSERT_EQ(hub->currentHints().size(), 1);
        EXPECT_TRUE(hub->currentHints().at(0).active);
        EXPECT_EQ(UiKitTest::grabPixel(*bar, 5, top + 7), ink) << themeName;

        QTest::keyRelease(&window, Qt::Key_Shift, Qt::ShiftModifier);
        EXPECT_FALSE(hub->currentHints().at(0).active);
        EXPECT_NE(UiKitTest::grabPixel(*bar, 5, top + 7), ink) << themeName;
        hub->clearSource(&window);
    }
}
