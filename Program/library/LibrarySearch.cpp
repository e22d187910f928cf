#include "library/LibrarySearch.h"

namespace Vorn {

namespace {

// The terms are lower-cased when parsed; the texts are compared without a
// lower-cased copy of each, which a keystroke over a large library would
// otherwise make for every item.
bool librarySearchContains(const QString &text, const QString &value)
{
    return text.contains(value, Qt::CaseInsensitive);
}

bool librarySearchAnyContains(const QStringList &texts, const QString &value)
{
    for (const QString &text : texts) {
        if (librarySearchContains(text, value))
            return true;
    }
    return false;
}

bool librarySearchMeets(const LibrarySearchTerm &term, const LibraryItem &item, const QString &kindCaption)
{
    if (term.field == QLatin1String("type"))
        return librarySearchContains(item.kind, term.value) || librarySearchContains(kindCaption, term.value);
    if (term.field == QLatin1String("tag"))
        return librarySearchAnyContains(item.tags, term.value);
    if (term.field == QLatin1String("folder"))
        return librarySearchContains(item.folder, term.value);
    return librarySearchContains(item.name, term.value) || librarySearchAnyContains(item.tags, term.value);
}

} // namespace

bool LibrarySearchQuery::matches(const LibraryItem &item, const QString &kindCaption) const
{
    for (const LibrarySearchTerm &term : terms) {
        if (librarySearchMeets(term, item, kindCaption) == term.negated)
            return false;
    }
    return true;
}

LibrarySearchQuery parseLibrarySearch(const QString &text)
{
    LibrarySearchQuery query;
    const QString trimmed = text.trimmed();
    const qsizetype length = trimmed.size();
    qsizetype at = 0;
    while (true) {
        while (at < length && trimmed.at(at).isSpace())
            ++at;
        if (at >= length)
            break;
        LibrarySearchTerm term;
        if (trimmed.at(at) == QLatin1Char('-')) {
            term.negated = true;
            ++at;
            if (at >= length)
                break;
        }
        qsizetype run = at;
        while (run < length && trimmed.at(run).isLetter())
            ++run;
        if (run > at && run < length && trimmed.at(run) == QLatin1Char(':')) {
            const QString prefix = trimmed.mid(at, run - at).toLower();
            if (prefix == QLatin1String("type") || prefix == QLatin1String("tag") || prefix == QLatin1String("folder")) {
                term.field = prefix;
                at = run + 1;
            }
        }
        bool last = false;
        if (at < length && trimmed.at(at) == QLatin1Char('"')) {
            const qsizetype close = trimmed.indexOf(QLatin1Char('"'), at + 1);
            if (close < 0) {
                term.value = trimmed.mid(at + 1);
                last = true;
            } else {
                term.value = trimmed.mid(at + 1, close - at - 1);
                at = close + 1;
            }
        } else {
            qsizetype end = at;
            while (end < length && !trimmed.at(end).isSpace())
                ++end;
            term.value = trimmed.mid(at, end - at);
            at = end;
        }
        term.value = term.value.toLower();
        if (!term.value.isEmpty())
            query.terms.append(term);
        if (last)
            break;
    }
    return query;
}

} // namespace Vorn
