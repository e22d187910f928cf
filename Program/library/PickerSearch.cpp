#include "library/PickerSearch.h"

namespace Vorn {

bool containsWholeWord(const QString &text, const QString &token)
{
    if (token.isEmpty())
        return false;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(token, from, Qt::CaseSensitive);
        if (at < 0)
            return false;
        const qsizetype end = at + token.size();
        const bool startsWord = at == 0 || !text.at(at - 1).isLetterOrNumber();
        const bool endsWord = end == text.size() || !text.at(end).isLetterOrNumber();
        if (startsWord && endsWord)
            return true;
        from = at + 1;
    }
}

int pickerSearchScore(const QStringList &tokens, const QString &name, const QString &folder)
{
    if (tokens.isEmpty())
        return 0;
    if (name.isEmpty() && folder.isEmpty())
        return -1;
    const QString lowerName = name.toLower();
    const QString lowerFolder = folder.toLower();
    int score = 0;
    for (const QString &token : tokens) {
        if (containsWholeWord(lowerName, token))
            score += 1000;
        else if (containsWholeWord(lowerFolder, token))
            score += 500;
        else
            return -1;
    }
    if (lowerName.startsWith(tokens.first()))
        score += 2000;
    for (const QString &token : tokens) {
        if (lowerFolder.startsWith(token)) {
            score += 1500;
            break;
        }
    }
    return score;
}

std::optional<int> pickerFallbackScore(const QString &query, const QString &name, const QString &folder)
{
    const QString q = query.toLower();
    const QString haystack = name.toLower() + QLatin1Char(' ') + folder.toLower();
    const qsizetype at = haystack.indexOf(q);
    if (at >= 0)
        return int(100 - at);
    int score = 0;
    qsizetype matched = 0;
    qsizetype previous = -2;
    for (qsizetype pos = 0; pos < haystack.size() && matched < q.size(); ++pos) {
        if (haystack.at(pos) != q.at(matched))
            continue;
        score += pos == previous + 1 ? 3 : 1;
        previous = pos;
        ++matched;
    }
    if (matched != q.size())
        return std::nullopt;
    return score;
}

} // namespace Vorn
