#pragma once

#include <QtGlobal>

namespace Vorn {

// InputBinding: one way of triggering a user action of an interactive surface
// (a mouse button with a gesture, a key, held modifiers, or the wheel with
// modifiers). A small value record, compared field by field. Only the modifier
// bits of ModifierMask (Shift, Control, Alt, Meta) take part in any
// comparison; keypad and group-switch bits of events are ignored everywhere.
// The gesture tells the hint bar how to draw the binding; mouse matching does
// not look at it (the asking handler decides on which event it asks).
struct InputBinding
{
    enum class Kind : qint32 { Mouse = 0, Key = 1, Wheel = 2 };
    enum class Gesture : qint32 { Press = 0, Click = 1, DoubleClick = 2, Drag = 3, Hold = 4, Wheel = 5 };

    static constexpr qint32 ModifierMask = 0x1e000000;

    Kind kind = Kind::Mouse;
    qint32 button = 0;   // Qt::MouseButton: left 1, right 2, middle 4
    qint32 keyCode = 0;  // Qt::Key
    qint32 modifiers = 0; // Qt::KeyboardModifiers
    Gesture gesture = Gesture::Press;
    bool allowExtraModifiers = false;

    static InputBinding mouse(qint32 button, Gesture gesture, qint32 modifiers);
    static InputBinding mouseAnyModifiers(qint32 button, Gesture gesture);
    static InputBinding key(qint32 keyCode, qint32 modifiers);
    static InputBinding keyAnyModifiers(qint32 keyCode);
    static InputBinding heldModifiers(qint32 modifiers);
    static InputBinding wheelModifiers(qint32 modifiers);

    // passesModifiers: the modifier rule. With extra modifiers allowed every
    // required bit must be held; otherwise the held bits must equal the
    // required ones exactly (both masked with ModifierMask).
    [[nodiscard]] bool passesModifiers(qint32 eventModifiers) const;

    friend bool operator==(const InputBinding &a, const InputBinding &b)
    {
        return a.kind == b.kind && a.button == b.button && a.keyCode == b.keyCode && a.modifiers == b.modifiers
               && a.gesture == b.gesture && a.allowExtraModifiers == b.allowExtraModifiers;
    }
    friend bool operator!=(const InputBinding &a, const InputBinding &b) { return !(a == b); }
};

} // namespace Vorn
