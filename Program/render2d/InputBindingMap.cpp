#include "render2d/InputBindingMap.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace Vorn {

InputBindingMap &InputBindingMap::setAction(qint32 id, const QString &name,
                                            std::initializer_list<InputBinding> bindings)
{
    m_actions.append(Action{id, name, QList<InputBinding>(bindings)});
    return *this;
}

const InputBindingMap::Action *InputBindingMap::findAction(qint32 id) const
{
    for (const Action &action : m_actions) {
        if (action.id == id)
            return &action;
    }
    return nullptr;
}

bool InputBindingMap::passesModifiers(const InputBinding &binding, qint32 eventModifiers)
{
    const qint32 held = eventModifiers & InputBinding::ModifierMask;
    const qint32 required = binding.modifiers & InputBinding::ModifierMask;
    if (binding.allowExtraModifiers)
        return (held & required) == required;
    return held == required;
}

template <typename Fits>
bool InputBindingMap::matches(qint32 id, qint32 modifiers, const Fits &fits) const
{
    const Action *action = findAction(id);
    if (!action)
        return false;
    for (const InputBinding &binding : action->bindings) {
        if (fits(binding) && passesModifiers(binding, modifiers))
            return true;
    }
    return false;
}

bool InputBindingMap::matchesMouse(qint32 id, qint32 button, qint32 modifiers) const
{
    return matches(id, modifiers, [button](const InputBinding &b) {
        return b.kind == InputBinding::Kind::Mouse && b.button == button;
    });
}

bool InputBindingMap::matchesMouse(qint32 id, const QMouseEvent *event) const
{
    if (!event)
        return false;
    return matchesMouse(id, qint32(event->button()), qint32(event->modifiers().toInt()));
}

bool InputBindingMap::matchesKey(qint32 id, qint32 keyCode, qint32 modifiers) const
{
    return matches(id, modifiers, [keyCode](const InputBinding &b) {
        return b.kind == InputBinding::Kind::Key && b.gesture != InputBinding::Gesture::Hold && b.keyCode == keyCode;
    });
}

bool InputBindingMap::matchesKey(qint32 id, const QKeyEvent *event) const
{
    if (!event)
        return false;
    return matchesKey(id, event->key(), qint32(event->modifiers().toInt()));
}

bool InputBindingMap::matchesWheelModifiers(qint32 id, qint32 modifiers) const
{
    return matches(id, modifiers, [](const InputBinding &b) { return b.kind == InputBinding::Kind::Wheel; });
}

bool InputBindingMap::matchesHeldModifiers(qint32 id, qint32 modifiers) const
{
    return matches(id, modifiers, [](const InputBinding &b) {
        if (b.gesture == InputBinding::Gesture::Hold)
            return true;
        return b.kind == InputBinding::Kind::Mouse && (b.modifiers & InputBinding::ModifierMask) != 0;
    });
}

InputHint InputBindingMap::hintFor(qint32 id, bool active, const QString &label) const
{
    const Action *action = findAction(id);
    if (!action)
        return InputHint();
    InputHint hint;
    hint.bindings = action->bindings;
    hint.label = label.isEmpty() ? action->name : label;
    hint.active = active;
    return hint;
}

void InputBindingMap::appendHint(InputHints &hints, qint32 id, bool active, const QString &label) const
{
    const Action *action = findAction(id);
    if (!action || action->bindings.isEmpty())
        return;
    hints.append(hintFor(id, active, label));
}

} // namespace Vorn
