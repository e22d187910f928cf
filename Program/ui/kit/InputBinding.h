#pragma once

#include <QtGlobal>

namespace Vorn {

// InputBinding: one way of triggering a user action (a mouse button, a key, held
// modifiers or the wheel with modifiers), a small value record compared field by
// field. Interactive surfaces keep their actions' bindings in binding tables and
// hand them to the input hint bar; the hint bar draws them as key caps and
// mouse glyphs. Only the Shift, Control, Alt and Meta bits (ModifierMask) of any
// modifier value take part in a comparison.
struct InputBinding
{
    enum class Kind : qint32 { Mouse = 0, Key = 1, Wheel = 2 };
    enum class Gesture : qint32 { Press = 0, Click = 1, DoubleClick = 2, Drag = 3, Hold = 4, Wheel = 5 };
    static constexpr qint32 ModifierMask = 0x1e000000;

    Kind kind = Kind::Mouse;
    qint32 button = 0;     // a Qt::MouseButton value for mouse bindings, else 0
    qint32 keyCode = 0;    // a Qt::Key value for key bindings, else 0
    qint32 modifiers = 0;  // Qt::KeyboardModifiers the binding requires
    Gesture gesture = Gesture::Press;
    bool allowExtraModifiers = false;

    static constexpr InputBinding mouse(qint32 button, Gesture gesture, qint32 modifiers = 0)
    {
        return {Kind::Mouse, button, 0, modifiers, gesture, false};
    }
    static constexpr InputBinding mouseAnyModifiers(qint32 button, Gesture gesture)
    {
        return {Kind::Mouse, button, 0, 0, gesture, true};
    }
    static constexpr InputBinding key(qint32 keyCode, qint32 modifiers = 0)
    {
        return {Kind::Key, 0, keyCode, modifiers, Gesture::Press, false};
    }
    static constexpr InputBinding keyAnyModifiers(qint32 keyCode)
    {
        return {Kind::Key, 0, keyCode, 0, Gesture::Press, true};
    }
    static constexpr InputBinding heldModifiers(qint32 modifiers)
    {
        return {Kind::Key, 0, 0, modifiers, Gesture::Hold, true};
    }
    static constexpr InputBinding wheelModifiers(qint32 modifiers)
    {
        return {Kind::Wheel, 0, 0, modifiers, Gesture::Wheel, false};
    }

    friend constexpr bool operator==(const InputBinding &a, const InputBinding &b)
    {
        return a.kind == b.kind && a.button == b.button && a.keyCode == b.keyCode && a.modifiers == b.modifiers
            && a.gesture == b.gesture && a.allowExtraModifiers == b.allowExtraModifiers;
    }
    friend constexpr bool operator!=(const InputBinding &a, const InputBinding &b) { return !(a == b); }
};

} // namespace Vorn
