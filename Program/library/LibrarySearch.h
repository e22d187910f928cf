#pragma once

#include "library/LibraryItem.h"

#include <QList>
#include <QString>

namespace Vorn {

// LibrarySearchTerm: one term of a library search: a plain word or phrase, or
// a "type:", "tag:" or "folder:" term, possibly negated with a leading '-'.
struct LibrarySearchTerm
{
    QString field; // "type", "tag", "folder", or empty for a plain term
    QString value; // lower-cased, never empty
    bool negated = false;

    bool operator==(const LibrarySearchTerm &other) const = default;
};

// LibrarySearchQuery: every term must hold together; no terms match everything.
struct LibrarySearchQuery
{
    QList<LibrarySearchTerm> terms;

    // Whether the item meets every term; `kindCaption` is the shown caption
    // of the item's kind (empty when the kind is not registered), which a
    // "type:" term also looks in.
    bool matches(const LibraryItem &item, const QString &kindCaption) const;
};

// Reads a search text. Nothing fails: an unknown prefix stays part of a
// plain word, an unclosed quote takes the rest of the text, empty values are
// dropped.
LibrarySearchQuery parseLibrarySearch(const QString &text);

} // namespace Vorn
