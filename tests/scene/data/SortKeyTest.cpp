// Invariants checked here:
// - sortKeyAfter and sortKeyBetween give exactly the documented keys for the
//   documented inputs, including keys that are not in their own form.
// - Counting up from the empty key runs "a1".."a9","aa".."az","b11",.. and every
//   result sorts after its input both as a string and by base-36 value.
// - sortKeyBetween gives a key strictly between two ordered keys, and repeated
//   insertion below one upper key grows the key but never past 66 characters,
//   a cut key ending in 'i'.
// - sortKeyValue reads keys as base-36 fractions, skipping non-digits.

#include "scene/data/SortKey.h"

#include <gtest/gtest.h>

#include <QString>

namespace Vorn {
namespace {

struct AfterCase
{
    const char *key;
    const char *expected;
};

TEST(SortKeyTest, AfterGivesDocumentedKeys)
{
    const AfterCase cases[] = {
        {"", "a1"},    {"a1", "a2"},   {"a9", "aa"},  {"az", "b11"}, {"b1z", "b21"}, {"bzz", "c111"},
        {"a1h", "b"},  {"y", "z"},     {"z", "za1"},  {"b10", "c"},  {"0005", "1"},  {"A5", "A6"},
        {"0h", "1"},   {"czzz", "d1111"},
    };
    for (const AfterCase &c : cases)
        EXPECT_EQ(sortKeyAfter(QString::fromLatin1(c.key)), QString::fromLatin1(c.expected)) << c.key;
}

TEST(SortKeyTest, AfterOfFullHeadedZKeyFallsBackAndAppends)
{
    const QString key = QStringLiteral("z") + QString(26, QLatin1Char('z'));
    EXPECT_EQ(sortKeyAfter(key), key + QStringLiteral("a1"));
}

struct BetweenCase
{
    const char *lower;
    const char *upper;
    const char *expected;
};

TEST(SortKeyTest, BetweenGivesDocumentedKeys)
{
    const BetweenCase cases[] = {
        {"a1", "a2", "a1h"}, {"a1", "b11", "ai"}, {"a1", "a1h", "a18"}, {"a5", "a7", "a6"},
        {"ay", "az", "ayh"}, {"", "a1", "4"},     {"", "1", "0h"},      {"a1", "", "a2"},
        {"a1", "a3", "a2"},  {"a2", "a3", "a2h"}, {"a8", "a9", "a8h"},
        // Keys out of order or equal: documented results, above the lower key.
        {"a1", "a1", "a1h"}, {"a1", "a10", "a10h"},
        // The six keys of sending six objects below "a1", one after the other.
        {"4", "a1", "7"},    {"7", "a1", "8"},    {"8", "a1", "9"},      {"9", "a1", "9h"}, {"9h", "a1", "9q"},
    };
    for (const BetweenCase &c : cases) {
        EXPECT_EQ(sortKeyBetween(QString::fromLatin1(c.lower), QString::fromLatin1(c.upper)),
                  QString::fromLatin1(c.expected))
            << c.lower << " / " << c.upper;
    }
}

struct ValueCase
{
    const char *key;
    double expected;
};

TEST(SortKeyTest, ValueReadsBase36Fraction)
{
    const ValueCase cases[] = {
        {"", 0.0},         {"a1", 0.278549}, {"a2", 0.279321}, {"b11", 0.306349},
        {"a1h", 0.278914}, {"4", 0.111111},  {"0h", 0.013117},
    };
    for (const ValueCase &c : cases)
        EXPECT_NEAR(sortKeyValue(QString::fromLatin1(c.key)), c.expected, 5e-7) << c.key;

    EXPECT_DOUBLE_EQ(sortKeyValue(QStringLiteral("A5")), 5.0 / 36.0);
    EXPECT_DOUBLE_EQ(sortKeyValue(QStringLiteral("A5")), sortKeyValue(QStringLiteral("5")));
    EXPECT_DOUBLE_EQ(sortKeyValue(QStringLiteral("a10")), sortKeyValue(QStringLiteral("a1")));
    EXPECT_LT(sortKeyValue(QString(80, QLatin1Char('z'))), 1.0);
}

TEST(SortKeyTest, CountingUpFromEmptyKeyIsOrderedByStringAndValue)
{
    QStringList seen;
    QString key;
    for (int i = 0; i < 2000; ++i) {
        const QString next = sortKeyAfter(key);
        ASSERT_LT(key, next) << key.toStdString();
        ASSERT_LT(sortKeyValue(key), sortKeyValue(next)) << key.toStdString();
        seen.append(next);
        key = next;
    }
    EXPECT_EQ(seen.mid(0, 10), QStringList({"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "aa"}));
    EXPECT_EQ(seen.at(34), QStringLiteral("az"));
    EXPECT_EQ(seen.at(35), QStringLiteral("b11"));
    EXPECT_EQ(seen.at(36), QStringLiteral("b12"));
}

TEST(SortKeyTest, BetweenLiesStrictlyBetweenOrderedKeys)
{
    const char *keys[] = {"", "0h", "1", "4", "9", "9z", "a1", "a1h", "a18", "a2", "ay", "ayh", "az",
                          "b11", "b1z", "b21", "c111", "z", "za1", "zz"};
    for (const char *lowText : keys) {
        for (const char *highText : keys) {
            const QString low = QString::fromLatin1(lowText);
            const QString high = QString::fromLatin1(highText);
            if (high.isEmpty() || !(low < high))
                continue;
            const QString mid = sortKeyBetween(low, high);
            EXPECT_LT(low, mid) << lowText << " / " << highText;
            EXPECT_LT(mid, high) << lowText << " / " << highText;
        }
    }
}

TEST(SortKeyTest, RepeatedInsertionBelowOneKeyIsBoundedAt66Characters)
{
    const QString upper = QStringLiteral("a1");
    QString key;
    qsizetype longest = 0;
    bool cut = false;
    for (int i = 0; i < 2000; ++i) {
        const QString next = sortKeyBetween(key, upper);
        ASSERT_LT(next, upper) << i;
        ASSERT_LE(next.size(), 66) << i;
        if (next.size() < 66) {
            ASSERT_LT(key, next) << i; // every key before the cut moves strictly up
        }
        longest = std::max(longest, next.size());
        if (next.size() == 66 && next.endsWith(QLatin1Char('i')))
            cut = true;
        key = next;
    }
    EXPECT_EQ(longest, 66);
    EXPECT_TRUE(cut);
}

// Advancing by n gives what n single steps give, across carries and head
// letters, and for keys not of the counting form (stepped one by one).
TEST(SortKeyTest, AdvanceGivesWhatStepByStepGives)
{
    const char *const keys[] = {"", "a1", "a9", "az", "b1z", "bzy", "b11", "czzy", "b10", "b05", "5", "y", "A5"};
    const qint64 steps[] = {0, 1, 2, 34, 35, 36, 1224, 1225, 1226, 3000};
    for (const char *start : keys) {
        QString stepped = QString::fromLatin1(start);
        qint64 done = 0;
        for (const qint64 n : steps) {
            for (; done < n; ++done)
                stepped = sortKeyAfter(stepped);
            EXPECT_EQ(sortKeyAdvance(QString::fromLatin1(start), n), stepped) << start << " + " << n;
        }
    }
    EXPECT_TRUE(sortKeyCounts(QStringLiteral("b1z")));
    EXPECT_FALSE(sortKeyCounts(QStringLiteral("b05")));
    EXPECT_FALSE(sortKeyCounts(QStringLiteral("b1")));
    EXPECT_FALSE(sortKeyCounts(QString()));
    // A long count in one go: 35^3 keys after "c111" the head grows.
    EXPECT_EQ(sortKeyAdvance(QStringLiteral("c111"), 42875), QStringLiteral("d1111"));
}

} // namespace
} // namespace Vorn
