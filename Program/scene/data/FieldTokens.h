#pragma once

#include "scene/data/FieldContext.h"

#include <QString>
#include <QStringList>

namespace Vorn {

// RenderedFieldText: a format text with its field tokens replaced, and what the
// caller needs to decide whether to draw it at all.
struct RenderedFieldText
{
    QString text;
    bool hadTokens = false; // a token with a key was met (with keepTokens: any token)
    bool allEmpty = false;  // tokens were met and none produced a value or a placeholder
    bool hideShape = false; // a token with "empty=shape" came out empty
    QStringList keys;       // full keys ("object." kept), each once, in order of first use
};

// renderFieldTokens: replaces every "{key|modifiers}" token of `format` by its
// value in `context`, HTML-escaped (the format's own markup is kept as it is).
// "object." keys read the context object's fields; other keys resolve as sheet,
// project and file fields. Overrides replace values without modifiers; hidden
// and empty fields follow the token's empty rule. A "{" without a later "}" is
// plain text; tokens do not nest. Never fails.
RenderedFieldText renderFieldTokens(const QString &format, const FieldContext &context);

// parseFieldTokens: the distinct non-empty keys of the format's tokens, in order
// of first appearance, without resolving them.
QStringList parseFieldTokens(const QString &format);

} // namespace Vorn
