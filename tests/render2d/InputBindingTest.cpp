// Input bindings: the modifier rule (exact or with extras, masked to Shift,
// Control, Alt and Meta), which bindings each matching operation considers,
// first-action-wins lookups, and the hints built from a map.

#include "render2d/InputBindingMap.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using Vorn::InputBinding;
using Vorn::InputBindingMap;
using Gesture = Vorn::InputBinding::Gesture;

constexpr qint32 kShift = Qt::ShiftModifier;
constexpr qint32 kCtrl = Qt::ControlModifier;
constexpr qint32 kAlt = Qt::AltModifier;
constexpr qint32 kKeypad = Qt::KeypadModifier;

InputBindingMap bindingTestMap()
{
    InputBindingMap map;
    InputBinding addBinding = InputBinding::mouse(Qt::LeftButton, Gesture::Click, kShift);
    addBinding.allowExtraModifiers = true;
    map.setAction(1, QStringLiteral("Select"), {InputBinding::mouseAnyModifiers(Qt::LeftButton, Gesture::Click)})
        .setAction(2, QStringLiteral("Box select"), {InputBinding::mouse(Qt::LeftButton, Gesture::Drag, 0)})
        .setAction(4, QStringLiteral("Add to selection"), {addBinding})
        .setAction(7, QStringLiteral("Deselect"), {InputBinding::keyAnyModifiers(Qt::Key_Escape)})
        .setAction(11, QStringLiteral("Held"), {InputBinding::heldModifiers(kAlt)})
        .setAction(12, QStringLiteral("Wheel"), {InputBinding::wheelModifiers(0)})
        .setAction(13, QStringLiteral("Empty"), {})
        .setAction(1, QStringLiteral("Second select"), {InputBinding::mouse(Qt::RightButton, Gesture::Press, 0)});
    return map;
}

TEST(InputBindingTest, ConstructorsFillTheirRows)
{
    const InputBinding m = InputBinding::mouse(Qt::MiddleButton, Gesture::Drag, kShift);
    EXPECT_EQ(m.kind, InputBinding::Kind::Mouse);
    EXPECT_EQ(m.button, 4);
    EXPECT_EQ(m.modifiers, kShift);
    EXPECT_FALSE(m.allowExtraModifiers);
    EXPECT_TRUE(InputBinding::mouseAnyModifiers(Qt::LeftButton, Gesture::Click).allowExtraModifiers);
    const InputBinding k = InputBinding::key(Qt::Key_Delete, kCtrl);
    EXPECT_EQ(k.kind, InputBinding::Kind::Key);
    EXPECT_EQ(k.keyCode, Qt::Key_Delete);
    EXPECT_EQ(k.gesture, Gesture::Press);
    const InputBinding h = InputBinding::heldModifiers(kAlt);
    EXPECT_EQ(h.gesture, Gesture::Hold);
    EXPECT_TRUE(h.allowExtraModifiers);
    const InputBinding w = InputBinding::wheelModifiers(kCtrl);
    EXPECT_EQ(w.kind, InputBinding::Kind::Wheel);
    EXPECT_EQ(w.gesture, Gesture::Wheel);
    EXPECT_FALSE(w.allowExtraModifiers);
    EXPECT_EQ(InputBinding::key(Qt::Key_A, 0), InputBinding::key(Qt::Key_A, 0));
    EXPECT_NE(InputBinding::key(Qt::Key_A, 0), InputBinding::keyAnyModifiers(Qt::Key_A));
}

TEST(InputBindingTest, MouseMatchingFollowsTheModifierRule)
{
    const InputBindingMap map = bindingTestMap();
    struct Case
    {
        qint32 id;
        qint32 button;
        qint32 modifiers;
        bool expected;
    };
    const Case cases[] = {
        {1, Qt::LeftButton, kShift, true},           // any modifiers
        {2, Qt::LeftButton, kShift, false},          // exact, none required
        {2, Qt::LeftButton, kKeypad, true},          // the keypad bit is masked out
        {2, Qt::RightButton, 0, false},              // other button
        {4, Qt::LeftButton, kShift, true},           // required and opened to extras
        {4, Qt::LeftButton, kShift | kCtrl, true},   // extras allowed
        {4, Qt::LeftButton, kCtrl, false},           // required bit missing
        {1, Qt::RightButton, 0, false},              // a second action with the same id is never consulted
        {99, Qt::LeftButton, 0, false},              // unknown id
    };
    for (const Case &c : cases)
        EXPECT_EQ(map.matchesMouse(c.id, c.button, c.modifiers), c.expected) << c.id << " " << c.modifiers;

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    EXPECT_TRUE(map.matchesMouse(4, &press));
    EXPECT_FALSE(map.matchesMouse(4, static_cast<const QMouseEvent *>(nullptr)));
}

TEST(InputBindingTest, KeyWheelAndHeldMatching)
{
    const InputBindingMap map = bindingTestMap();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_TRUE(map.matchesKey(7, &escape));
    EXPECT_FALSE(map.matchesKey(7, Qt::Key_Delete, 0));
    // A held-modifier binding never answers a key event, not even key code 0.
    EXPECT_FALSE(map.matchesKey(11, 0, kAlt));
    EXPECT_TRUE(map.matchesHeldModifiers(11, kAlt | kShift));
    EXPECT_FALSE(map.matchesHeldModifiers(11, kShift));
    // A click binding that needs no modifier holds nothing.
    EXPECT_FALSE(map.matchesHeldModifiers(1, kShift));
    EXPECT_TRUE(map.matchesHeldModifiers(4, kShift));
    EXPECT_TRUE(map.matchesHeldModifiers(4, kShift | kCtrl));
    EXPECT_FALSE(map.matchesHeldModifiers(4, 0));
    EXPECT_TRUE(map.matchesWheelModifiers(12, 0));
    EXPECT_FALSE(map.matchesWheelModifiers(12, kCtrl));
}

TEST(InputBindingTest, HintsUseTheActionNameUnlessLabelled)
{
    const InputBindingMap map = bindingTestMap();
    const Vorn::InputHint named = map.hintFor(7, true);
    EXPECT_EQ(named.label, QStringLiteral("Deselect"));
    EXPECT_TRUE(named.active);
    ASSERT_EQ(named.bindings.size(), 1);
    EXPECT_EQ(map.hintFor(7, false, QStringLiteral("Cancel")).label, QStringLiteral("Cancel"));
    EXPECT_EQ(map.hintFor(99, true), Vorn::InputHint());
    EXPECT_NE(map.hintFor(7, true), map.hintFor(7, false));

    Vorn::InputHints hints;
    map.appendHint(hints, 13, false); // no bindings
    map.appendHint(hints, 99, false); // unknown
    EXPECT_TRUE(hints.isEmpty());
    map.appendHint(hints, 1, false);
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints.first().label, QStringLiteral("Select")); // the first action with id 1
}

} // namespace
