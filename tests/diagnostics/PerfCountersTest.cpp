// Performance counters: counters appear on first use, counts and times add up
// exactly from many threads at once, the snapshot is ordered by name with
// case-distinct names kept apart, and a reset removes them all. Every test
// starts from no counters.

#include "diagnostics/PerfCounters.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QFuture>
#include <QList>

#include <gtest/gtest.h>

class PerfCounters : public ::testing::Test
{
protected:
    void SetUp() override { Vorn::perf::reset(); }
};

TEST_F(PerfCounters, CountCreatesCounterWithoutTime)
{
    EXPECT_TRUE(Vorn::perf::snapshot().isEmpty());
    Vorn::perf::addCount("test.count.only", 3);
    const auto snap = Vorn::perf::snapshot();
    ASSERT_TRUE(snap.contains(QStringLiteral("test.count.only")));
    EXPECT_EQ(snap.value(QStringLiteral("test.count.only")).count, 3);
    EXPECT_EQ(snap.value(QStringLiteral("test.count.only")).totalNs, 0);
}

TEST_F(PerfCounters, CaseDistinctNamesInOrder)
{
    Vorn::perf::addTiming("test.Case", 10, 1);
    Vorn::perf::addTiming("test.case", 20, 2);
    const auto snap = Vorn::perf::snapshot();
    EXPECT_EQ(snap.value(QStringLiteral("test.Case")).totalNs, 10);
    EXPECT_EQ(snap.value(QStringLiteral("test.case")).count, 2);
    const QStringList keys = snap.keys();
    EXPECT_LT(keys.indexOf(QStringLiteral("test.Case")), keys.indexOf(QStringLiteral("test.case")));
}

TEST_F(PerfCounters, ConcurrentUpdatesAddUp)
{
    constexpr int kThreads = 8;
    constexpr int kUpdates = 5000;
    QList<QFuture<void>> futures;
    for (int t = 0; t < kThreads; ++t) {
        futures << QtConcurrent::run([] {
            for (int i = 0; i < kUpdates; ++i) {
                Vorn::perf::addTiming("test.concurrent", 7, 1);
                Vorn::perf::addCount("test.concurrent.n", 2);
            }
        });
    }
    for (QFuture<void> &f : futures)
        f.waitForFinished();
    const auto snap = Vorn::perf::snapshot();
    EXPECT_EQ(snap.value(QStringLiteral("test.concurrent")).count, kThreads * kUpdates);
    EXPECT_EQ(snap.value(QStringLiteral("test.concurrent")).totalNs, 7LL * kThreads * kUpdates);
    EXPECT_EQ(snap.value(QStringLiteral("test.concurrent.n")).count, 2LL * kThreads * kUpdates);
}
