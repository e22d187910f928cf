#include "scene/data/SortKey.h"

#include <algorithm>

namespace Vorn {

namespace {

// Digit value of a key character, or -1 for anything that is not a key digit.
int sortKeyDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 10;
    return -1;
}

QChar sortKeyDigitChar(int value)
{
    return value < 10 ? QChar(u'0' + value) : QChar(u'a' + (value - 10));
}

// The fallback of sortKeyAfter: bump the first digit that can be bumped and drop
// the rest, which always gives a greater string.
QString sortKeyAfterFallback(const QString &key)
{
    for (qsizetype i = 0; i < key.size(); ++i) {
        const int v = sortKeyDigitValue(key.at(i));
        if (v >= 0 && v < 35)
            return key.left(i) + sortKeyDigitChar(v + 1);
    }
    return key + QStringLiteral("a1");
}

bool sortKeyIsHeaded(const QString &key)
{
    if (key.isEmpty())
        return false;
    const char16_t head = key.at(0).unicode();
    return head >= u'a' && head <= u'z' && key.size() == qsizetype(head - u'a') + 2;
}

constexpr qsizetype kSortKeyLengthLimitPlace = 64;

} // namespace

double sortKeyValue(const QString &key)
{
    double value = 0.0;
    double scale = 1.0 / 36.0;
    for (const QChar c : key) {
        const int v = sortKeyDigitValue(c);
        if (v < 0)
            continue;
        value += v * scale;
        scale /= 36.0;
    }
    return value;
}

QString sortKeyAfter(const QString &key)
{
    if (key.isEmpty())
        return QStringLiteral("a1");
    if (!sortKeyIsHeaded(key))
        return sortKeyAfterFallback(key);

    // Count up like a number whose digits run '1'..'9', 'a'..'z' (no '0').
    QString result = key;
    for (qsizetype i = result.size() - 1; i >= 1; --i) {
        const int v = sortKeyDigitValue(result.at(i));
        if (v < 1)
            return sortKeyAfterFallback(key); // '0' or not a digit: not our own form
        if (v < 35) {
            result[i] = sortKeyDigitChar(v + 1);
            return result;
        }
        result[i] = QLatin1Char('1');
    }
    const char16_t head = key.at(0).unicode();
    if (head == u'z')
        return sortKeyAfterFallback(key);
    // Every digit carried: one head letter up, one more digit.
    return QChar(char16_t(head + 1)) + QString(key.size(), QLatin1Char('1'));
}

bool sortKeyCounts(const QString &key)
{
    if (!sortKeyIsHeaded(key))
        return false;
    for (qsizetype i = 1; i < key.size(); ++i) {
        if (sortKeyDigitValue(key.at(i)) < 1)
            return false;
    }
    return true;
}

QString sortKeyAdvance(const QString &key, qint64 steps)
{
    // Beyond this many steps a count is not followed exactly; no document hands
    // out that many keys.
    constexpr qint64 kCountLimit = qint64(1) << 56;
    QString result = key;
    while (steps > 0) {
        if (!sortKeyCounts(result)) {
            result = sortKeyAfter(result);
            --steps;
            continue;
        }
        // The steps left before every digit is 'z' (the next one grows the head).
        qint64 room = 0;
        for (qsizetype i = 1; i < result.size(); ++i) {
            const qint64 left = 35 - sortKeyDigitValue(result.at(i));
            room = room > (kCountLimit - left) / 35 ? kCountLimit : room * 35 + left;
        }
        if (steps <= room) {
            qint64 carry = steps;
            for (qsizetype i = result.size() - 1; i >= 1 && carry > 0; --i) {
                const qint64 value = sortKeyDigitValue(result.at(i)) - 1 + carry;
                result[i] = sortKeyDigitChar(int(value % 35) + 1);
                carry = value / 35;
            }
            return result;
        }
        result = result.left(1) + QString(result.size() - 1, QLatin1Char('z'));
        result = sortKeyAfter(result);
        steps -= room + 1;
    }
    return result;
}

QString sortKeyBetween(const QString &lower, const QString &upper)
{
    if (upper.isEmpty())
        return sortKeyAfter(lower);

    QString result;
    result.reserve(std::max(lower.size(), upper.size()) + 1);
    bool below = false; // the result already sorts before `upper`
    for (qsizetype i = 0;; ++i) {
        const int lo = i < lower.size() ? sortKeyDigitValue(lower.at(i)) : -1;
        const int hi = i < upper.size() ? sortKeyDigitValue(upper.at(i)) : -1;
        if (below || hi < 0) {
            if (lo <= 34) {
                result.append(sortKeyDigitChar((lo + 36) / 2));
                return result;
            }
            result.append(QLatin1Char('z'));
            below = true;
        } else if (lo + 1 < hi) {
            if (lo + hi <= 1) {
                // Nothing fits below '1' or '2' in one place: go one place deeper.
                result.append(QLatin1Char('0'));
                below = true;
                continue;
            }
            result.append(sortKeyDigitChar((lo + hi) / 2));
            return result;
        } else {
            const int c = std::max(lo, 0);
            result.append(sortKeyDigitChar(c));
            below = c < hi;
        }
        if (i >= kSortKeyLengthLimitPlace) {
            result.append(QLatin1Char('i'));
            return result;
        }
    }
}

} // namespace Vorn
