#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Vorn {

// containsWholeWord: whether the token occurs in the text with no letter or
// digit directly before or after it (punctuation, '_' and '-' separate words).
bool containsWholeWord(const QString &text, const QString &token);

// pickerSearchScore: how well the lower-case query tokens match a library
// entry: 0 without tokens, -1 when a token is a whole word of neither the
// name nor the folder; else 1000 per token found in the name, 500 per token
// found only in the folder, 2000 more when the name starts with the first
// token and 1500 more when the folder starts with any token.
int pickerSearchScore(const QStringList &tokens, const QString &name, const QString &folder);

// pickerFallbackScore: the loose match used when no entry matched by tokens:
// the whole lower-case query against "name folder" (lower case), 100 minus
// the position of a substring match, else the characters of the query in
// order (3 for each that directly follows the previous match, 1 otherwise);
// none when the characters do not all occur in order. A substring far into
// the text scores 0 or less and still counts.
std::optional<int> pickerFallbackScore(const QString &query, const QString &name, const QString &folder);

} // namespace Vorn
