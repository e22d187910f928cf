#include "render2d/InputBinding.h"

namespace Vorn {

InputBinding InputBinding::mouse(qint32 button, Gesture gesture, qint32 modifiers)
{
    InputBinding b;
    b.kind = Kind::Mouse;
    b.button = button;
    b.modifiers = modifiers;
    b.gesture = gesture;
    return b;
}

InputBinding InputBinding::mouseAnyModifiers(qint32 button, Gesture gesture)
{
    InputBinding b = mouse(button, gesture, 0);
    b.allowExtraModifiers = true;
    return b;
}

InputBinding InputBinding::key(qint32 keyCode, qint32 modifiers)
{
    InputBinding b;
    b.kind = Kind::Key;
    b.keyCode = keyCode;
    b.modifiers = modifiers;
    b.gesture = Gesture::Press;
    return b;
}

InputBinding InputBinding::keyAnyModifiers(qint32 keyCode)
{
    InputBinding b = key(keyCode, 0);
    b.allowExtraModifiers = true;
    return b;
}

InputBinding InputBinding::heldModifiers(qint32 modifiers)
{
    InputBinding b;
    b.kind = Kind::Key;
    b.modifiers = modifiers;
    b.gesture = Gesture::Hold;
    b.allowExtraModifiers = true;
    return b;
}

InputBinding InputBinding::wheelModifiers(qint32 modifiers)
{
    InputBinding b;
    b.kind = Kind::Wheel;
    b.modifiers = modifiers;
    b.gesture = Gesture::Wheel;
    return b;
}

bool InputBinding::passesModifiers(qint32 eventModifiers) const
{
    const qint32 held = eventModifiers & ModifierMask;
    const qint32 required = modifiers & ModifierMask;
    if (allowExtraModifiers)
        return (held & required) == required;
    return held == required;
}

} // namespace Vorn
