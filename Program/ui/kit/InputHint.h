#pragma once

#include "ui/kit/InputBinding.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace Vorn {

// InputHint: one entry of the input hint bar: the bindings that trigger an
// action (drawn in order with "/" between them), what the action does, and
// whether it is drawn highlighted because its modifiers are held now.
struct InputHint
{
    QList<InputBinding> bindings;
    QString label;
    bool active = false;

    friend bool operator==(const InputHint &a, const InputHint &b)
    {
        return a.bindings == b.bindings && a.label == b.label && a.active == b.active;
    }
    friend bool operator!=(const InputHint &a, const InputHint &b) { return !(a == b); }
};

using InputHints = QList<InputHint>;

} // namespace Vorn

Q_DECLARE_METATYPE(Vorn::InputHint)
