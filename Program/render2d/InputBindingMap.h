#pragma once

#include "ui/kit/InputBinding.h"
#include "ui/kit/InputHint.h"

#include <QList>
#include <QString>

#include <initializer_list>

class QKeyEvent;
class QMouseEvent;

namespace Vorn {

// InputBindingMap: the per-action binding table of one interactive surface
// (the canvas, the 3D viewport, a tool family). Surfaces ask it whether an
// event triggers an action instead of testing buttons, keys and modifiers by
// hand, and build their input hints from it. Filled once (setAction, in
// order) and read-only afterwards. Lookups take the first action with an id;
// matching stops at the first binding that matches.
class InputBindingMap
{
public:
    struct Action
    {
        qint32 id = 0;
        QString name;
        QList<InputBinding> bindings;
    };

    // setAction: appends an action (never replaces one with the same id).
    InputBindingMap &setAction(qint32 id, const QString &name, std::initializer_list<InputBinding> bindings);

    [[nodiscard]] const Action *findAction(qint32 id) const;
    [[nodiscard]] const QList<Action> &actions() const { return m_actions; }

    // matchesMouse: a Mouse binding with the event's button passes the
    // modifier rule. Asked on press, release and double click only.
    [[nodiscard]] bool matchesMouse(qint32 id, const QMouseEvent *event) const;
    [[nodiscard]] bool matchesMouse(qint32 id, qint32 button, qint32 modifiers) const;
    // matchesKey: a Key binding (not Hold) with the event's key code passes.
    [[nodiscard]] bool matchesKey(qint32 id, const QKeyEvent *event) const;
    [[nodiscard]] bool matchesKey(qint32 id, qint32 keyCode, qint32 modifiers) const;
    [[nodiscard]] bool matchesWheelModifiers(qint32 id, qint32 modifiers) const;
    // matchesHeldModifiers: among the modifier-holding bindings (gesture Hold
    // of any kind, and Mouse bindings that need at least one modifier).
    [[nodiscard]] bool matchesHeldModifiers(qint32 id, qint32 modifiers) const;

    // hintFor: the action's bindings with the label (the action's name when
    // empty); an empty hint for an unknown id.
    [[nodiscard]] InputHint hintFor(qint32 id, bool active, const QString &label = QString()) const;
    // passesModifiers: the modifier rule. With extra modifiers allowed every
    // required bit must be held; otherwise the held bits must equal the
    // required ones exactly (both masked with InputBinding::ModifierMask).
    [[nodiscard]] static bool passesModifiers(const InputBinding &binding, qint32 eventModifiers);

    // appendHint: appends hintFor only for an action with at least one binding.
    void appendHint(InputHints &hints, qint32 id, bool active, const QString &label = QString()) const;

private:
    template <typename Fits>
    [[nodiscard]] bool matches(qint32 id, qint32 modifiers, const Fits &fits) const;

    QList<Action> m_actions;
};

} // namespace Vorn
