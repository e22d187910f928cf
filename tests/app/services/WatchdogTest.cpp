// Hang watchdog: a GUI thread blocked past the threshold is reported once with
// its sampled stack (log and hang event report) and its recovery is logged;
// a paused watchdog reports nothing; the threshold floor, the off switch and
// balanced pauses.

#include "ServicesTestSupport.h"
#include "app/services/CrashReporting.h"
#include "app/services/Watchdog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

// Keeps the GUI thread busy without returning to the event loop; exported so
// that the hang report names it.
Q_NEVER_INLINE Q_DECL_EXPORT void watchdogTestBusyWait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    volatile quint64 spins = 0;
    while (timer.elapsed() < ms)
        spins = spins + 1;
}

namespace {

// Runs one DISABLED_WatchdogChild test in a child process with a 1 s threshold.
VornTest::ChildRun watchdogRunChild(const char *test, const QString &profile)
{
    return VornTest::runThisTestBinary(QStringLiteral("WatchdogChild.") + QLatin1String(test),
                                       {QStringLiteral("VORN_HANG_THRESHOLD_MS=1000"), QStringLiteral("-VORN_HANG_WATCHDOG")},
                                       profile);
}

// Blocks the GUI thread for 3 s, optionally paused, then runs the loop on for
// 2.5 s so that a recovery can be seen.
void watchdogChildScenario(bool paused)
{
    ServicesTest::app();
    Vorn::crash::initCrashReporting();
    std::printf("REPORTS=%s\n", qPrintable(Vorn::crash::reportsPath()));
    std::fflush(stdout);
    {
        Vorn::hang::Watchdog watchdog;
        QTimer::singleShot(100, [&watchdog, paused] {
            if (paused)
                watchdog.pause();
            watchdogTestBusyWait(3000);
            if (paused)
                watchdog.resume();
        });
        QTimer::singleShot(5600, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    Vorn::crash::shutdownCrashReporting();
}

} // namespace

TEST(WatchdogChild, DISABLED_BlocksTheGuiThread)
{
    watchdogChildScenario(false);
}

TEST(WatchdogChild, DISABLED_BlocksWhilePaused)
{
    watchdogChildScenario(true);
}

TEST(Watchdog, StalledGuiThreadIsReportedWithItsStackAndRecovers)
{
    ServicesTest::app();
    QTemporaryDir profile;
    const VornTest::ChildRun run = watchdogRunChild("DISABLED_BlocksTheGuiThread", profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("[hang] watchdog armed (threshold 1000 ms).")));
    EXPECT_EQ(run.err.count(QStringLiteral("[hang] main thread unresponsive for ")), 1) << run.err.toStdString();
    const QRegularExpressionMatch header =
        QRegularExpression(QStringLiteral("unresponsive for (\\d+) ms — sampled stack \\((\\d+) frames?, innermost first\\):"))
            .match(run.err);
    ASSERT_TRUE(header.hasMatch()) << run.err.toStdString();
    EXPECT_GE(header.captured(1).toInt(), 1000);
    EXPECT_GT(header.captured(2).toInt(), 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("[hang]   #00 0x"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral(" test_app_services+0x")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("[hang] main thread recovered after ~")));

    const QRegularExpressionMatch reports = QRegularExpression(QStringLiteral("REPORTS=(.*)\n")).match(run.out);
    ASSERT_TRUE(reports.hasMatch());
    const QDir folder(reports.captured(1));
    const QStringList files = folder.entryList({QStringLiteral("event-hang-*.txt")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString report = QString::fromUtf8(ServicesTest::readFile(folder.filePath(files.first())));
    EXPECT_TRUE(report.contains(
        QStringLiteral("message: Application hang: main thread event loop unresponsive for over 1 s")));
    EXPECT_TRUE(report.contains(QStringLiteral("\"hang_report_no\":1")));
    EXPECT_TRUE(report.contains(QStringLiteral("watchdogTestBusyWait"))) << report.toStdString();
}

TEST(Watchdog, PausedWatchdogReportsNothing)
{
    ServicesTest::app();
    QTemporaryDir profile;
    const VornTest::ChildRun run = watchdogRunChild("DISABLED_BlocksWhilePaused", profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("[hang] watchdog armed")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("unresponsive"))) << run.err.toStdString();
    const QRegularExpressionMatch reports = QRegularExpression(QStringLiteral("REPORTS=(.*)\n")).match(run.out);
    ASSERT_TRUE(reports.hasMatch());
    EXPECT_TRUE(QDir(reports.captured(1)).entryList({QStringLiteral("event-hang-*")}, QDir::Files).isEmpty());
}

TEST(Watchdog, ThresholdSwitchAndPauses)
{
    ServicesTest::app();
    qputenv("VORN_HANG_THRESHOLD_MS", "200");
    {
        Vorn::hang::Watchdog watchdog;
        EXPECT_TRUE(watchdog.isArmed());
        EXPECT_EQ(watchdog.thresholdMs(), 1000);
    }
    qunsetenv("VORN_HANG_THRESHOLD_MS");
    {
        Vorn::hang::Watchdog watchdog;
        EXPECT_EQ(watchdog.thresholdMs(), 5000);
        watchdog.pause();
        watchdog.pause();
        watchdog.resume();
        EXPECT_TRUE(watchdog.isPaused());
        watchdog.resume();
        EXPECT_FALSE(watchdog.isPaused());
        watchdog.resume(); // without a pause: nothing
        watchdog.pause();
        EXPECT_TRUE(watchdog.isPaused());
        watchdog.resume();
    }
    qputenv("VORN_HANG_WATCHDOG", "0");
    {
        Vorn::hang::Watchdog watchdog;
        EXPECT_FALSE(watchdog.isArmed());
        watchdog.pause();
        EXPECT_TRUE(watchdog.isPaused());
        watchdog.resume();
        EXPECT_FALSE(watchdog.isPaused());
    }
    qunsetenv("VORN_HANG_WATCHDOG");
}
