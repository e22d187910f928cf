#pragma once

#include "render2d/InputBinding.h"

#include <QList>
#include <QString>

namespace Vorn {

// InputHint: one entry of the input hint bar: the bindings drawn as key caps
// and mouse glyphs, the text after them, and whether it is drawn emphasised
// (the modifiers it needs are held now). Equality over all three fields lets
// the hint hub skip publications that change nothing.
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

// InputHints: hints in display order.
using InputHints = QList<InputHint>;

} // namespace Vorn
