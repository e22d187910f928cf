// Usage counters and the activity log: key fragments from menu texts, counts
// drained exactly once, the environment switches (decided once per process,
// so they run in child processes), the debug tally at exit, and the records of
// the activity log in order: open, samples with the input flag, usage lines
// only with pending counts, one final sample/usage/close even though both quit
// and destruction flush.

#include "ServicesTestSupport.h"
#include "app/services/ActivityMonitor.h"
#include "app/services/UsageCounters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

namespace telemetry = Vorn::telemetry;

namespace {

QList<QJsonObject> usageTestLogRecords()
{
    QList<QJsonObject> records;
    const QByteArray bytes = ServicesTest::readFile(telemetry::activityLogPath());
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.isEmpty())
            records.append(QJsonDocument::fromJson(line).object());
    }
    return records;
}

struct UsageChildRun
{
    QString out;
    QString err;
    QList<QJsonObject> records;
};

// Runs a DISABLED_UsageChild test with extra environment on a profile of its
// own and reads the activity log it left.
UsageChildRun usageRunChild(const char *test, const QStringList &environment)
{
    QTemporaryDir profile;
    QStringList entries = {QStringLiteral("-VORN_NO_ANALYTICS"), QStringLiteral("-VORN_TELEMETRY_DISABLE"),
                           QStringLiteral("-VORN_USAGE_DEBUG")};
    entries += environment;
    const VornTest::ChildRun child =
        VornTest::runThisTestBinary(QStringLiteral("UsageChild.") + QLatin1String(test), entries, profile.path());
    UsageChildRun run{child.out, child.err, {}};
    QFile log(profile.path() + QStringLiteral("/home/.config/MirlowApp/MirlowApp/activity.jsonl"));
    if (log.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (!line.isEmpty())
                run.records.append(QJsonDocument::fromJson(line).object());
        }
    }
    return run;
}

} // namespace

TEST(UsageCounters, Keys)
{
    const struct
    {
        const char16_t *text;
        const char16_t *key;
    } cases[] = {{u"Check for &Updates\u2026", u"check-for-updates"}, {u"Dyn &Key\u2026", u"dyn-key"},
                 {u"&DWG / DXF", u"dwg-dxf"},                          {u"Align && Distribute", u"align-distribute"},
                 {u"!?&&", u""},                                       {u"  Caf\u00e9 Tables 2  ", u"caf\u00e9-tables-2"}};
    for (const auto &c : cases)
        EXPECT_EQ(telemetry::usageKey(QString::fromUtf16(c.text)), QString::fromUtf16(c.key));
}

TEST(UsageCounters, RecordAndTakeOnce)
{
    ServicesTest::app();
    ASSERT_TRUE(telemetry::usageEnabled()); // the test environment leaves counting on
    telemetry::takeUsageCounts();
    telemetry::recordUsage(QStringLiteral("selftest.alpha"), 1);
    telemetry::recordUsage(QStringLiteral("selftest.alpha"), 1);
    telemetry::recordUsage(QStringLiteral("selftest.") + telemetry::usageKey(QStringLiteral("Dyn &Key\u2026")), 1);
    telemetry::recordUsage(QString(), 4);
    telemetry::recordUsage(QStringLiteral("selftest.zero"), 0);
    const QHash<QString, quint64> counts = telemetry::takeUsageCounts();
    EXPECT_EQ(counts.size(), 2);
    EXPECT_EQ(counts.value(QStringLiteral("selftest.alpha")), 2u);
    EXPECT_EQ(counts.value(QStringLiteral("selftest.dyn-key")), 1u);
    EXPECT_TRUE(telemetry::takeUsageCounts().isEmpty());
}

// Child processes only.
TEST(UsageChild, DISABLED_ReportsEnabled)
{
    ServicesTest::app();
    std::printf("ENABLED=%d\n", telemetry::usageEnabled() ? 1 : 0);
    qputenv("VORN_NO_ANALYTICS", "1"); // too late: decided on the first call
    std::printf("STILL=%d\n", telemetry::usageEnabled() ? 1 : 0);
}

TEST(UsageChild, DISABLED_RunsOneSession)
{
    VornTest::useTemporaryProfile();
    QCoreApplication::setOrganizationName(QStringLiteral("MirlowApp"));
    QCoreApplication::setApplicationName(QStringLiteral("MirlowApp"));
    int argc = 1;
    char name[] = "test_app_services";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto *monitor = new telemetry::ActivityMonitor(&app);
    Q_UNUSED(monitor);
    telemetry::recordUsage(QStringLiteral("menu.open"), 1);
    telemetry::recordUsage(QStringLiteral("menu.open"), 1);
    telemetry::recordUsage(QStringLiteral("tool.line.activate"), 1);
    telemetry::takeUsageCounts(); // drained meanwhile: the tally still counts them
    telemetry::recordUsage(QStringLiteral("file.open"), 1);
    QTimer::singleShot(50, &app, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST(UsageCounters, EnvironmentSwitches)
{
    ServicesTest::app();
    const struct
    {
        const char *env;
        const char *expected;
    } cases[] = {{"VORN_NO_ANALYTICS=1", "ENABLED=0"}, {"VORN_TELEMETRY_DISABLE=1", "ENABLED=0"},
                 {"VORN_NO_ANALYTICS=0", "ENABLED=1"}, {"VORN_NO_ANALYTICS=yes", "ENABLED=1"},
                 {"VORN_USAGE_DEBUG=0", "ENABLED=1"}};
    for (const auto &c : cases) {
        const UsageChildRun run = usageRunChild("DISABLED_ReportsEnabled", {QString::fromLatin1(c.env)});
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(c.expected))) << c.env << "\n" << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("STILL=") + QString::fromLatin1(c.expected).right(1)));
    }
}

TEST(UsageCounters, DebugTallyAtExit)
{
    ServicesTest::app();
    const UsageChildRun run = usageRunChild("DISABLED_RunsOneSession", {QStringLiteral("VORN_USAGE_DEBUG=1")});
    const QString expected = QStringLiteral("[usage] 3 distinct event(s) this session:\n"
                                            "[usage]   file.open = 1\n"
                                            "[usage]   menu.open = 2\n"
                                            "[usage]   tool.line.activate = 1\n");
    EXPECT_TRUE(run.err.contains(expected)) << run.err.toStdString();
    const UsageChildRun quiet = usageRunChild("DISABLED_RunsOneSession", {});
    EXPECT_FALSE(quiet.err.contains(QStringLiteral("[usage]")));
}

TEST(ActivityMonitor, OneSessionInOrder)
{
    ServicesTest::app();
    const UsageChildRun run = usageRunChild("DISABLED_RunsOneSession", {});
    ASSERT_EQ(run.records.size(), 4) << run.err.toStdString();
    EXPECT_EQ(run.records[0].keys(), (QStringList{QStringLiteral("ev"), QStringLiteral("t")}));
    EXPECT_EQ(run.records[0].value(QStringLiteral("ev")).toString(), QStringLiteral("open"));
    EXPECT_EQ(run.records[1].value(QStringLiteral("ev")).toString(), QStringLiteral("sample"));
    EXPECT_EQ(run.records[1].value(QStringLiteral("active")).toInt(), 0);
    EXPECT_EQ(run.records[2].value(QStringLiteral("ev")).toString(), QStringLiteral("usage"));
    EXPECT_EQ(run.records[2].value(QStringLiteral("counts")).toObject(),
              (QJsonObject{{QStringLiteral("file.open"), 1}}));
    EXPECT_EQ(run.records[3].value(QStringLiteral("ev")).toString(), QStringLiteral("close"));
    EXPECT_TRUE(run.out.contains(QStringLiteral("shutdown telemetry flush  begin")));

    // Counting off: only open, sample and close.
    const UsageChildRun off = usageRunChild("DISABLED_RunsOneSession", {QStringLiteral("VORN_NO_ANALYTICS=1")});
    ASSERT_EQ(off.records.size(), 3);
    EXPECT_EQ(off.records[2].value(QStringLiteral("ev")).toString(), QStringLiteral("close"));
    // Telemetry off: the log is never created.
    const UsageChildRun disabled =
        usageRunChild("DISABLED_RunsOneSession", {QStringLiteral("VORN_TELEMETRY_DISABLE=1")});
    EXPECT_TRUE(disabled.records.isEmpty());
}

TEST(ActivityMonitor, SamplesCountOnlyRealInput)
{
    ServicesTest::freshConfigFolder();
    telemetry::takeUsageCounts();
    QWidget target;
    target.show();
    telemetry::ActivityMonitor monitor;
    ASSERT_TRUE(monitor.isActivated());

    QTest::mouseMove(&target, QPoint(5, 5));
    monitor.onSampleTick();
    QTest::keyClick(&target, Qt::Key_A);
    telemetry::recordUsage(QStringLiteral("panel.layers.open"), 1);
    monitor.onSampleTick();
    monitor.onSampleTick();

    const QList<QJsonObject> records = usageTestLogRecords();
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[1].value(QStringLiteral("active")).toInt(), 0); // a move only
    EXPECT_EQ(records[2].value(QStringLiteral("active")).toInt(), 1); // a key press
    EXPECT_EQ(records[3].value(QStringLiteral("ev")).toString(), QStringLiteral("usage"));
    EXPECT_EQ(records[3].value(QStringLiteral("counts")).toObject().value(QStringLiteral("panel.layers.open")).toInt(), 1);
    EXPECT_EQ(records[4].value(QStringLiteral("active")).toInt(), 0); // the flag starts over
}
