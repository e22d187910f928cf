// Crash reporting: the configuration values, breadcrumbs from warnings (home
// folder shown as "~", debug messages skipped, every message passed on), the
// test event report, and a child process that really crashes leaving exactly
// one readable report with its signal, its stack and its breadcrumbs.

#include "ServicesTestSupport.h"
#include "app/services/CrashReporting.h"
#include "app/services/CrashSignalHandler.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QStringList crashTestCaptured;

void crashTestCapture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    crashTestCaptured.append(message);
}

} // namespace

// A real invalid write, kept out of line and exported so that it shows by name
// in the stack. The store through a null pointer is the point of it: the
// undefined-behaviour check for null is off here, so that the sanitizer build
// too sees the SIGSEGV the crash handler must report, not the check's abort.
#if defined(__GNUC__) || defined(__clang__)
#define CRASH_TEST_NO_NULL_CHECK __attribute__((no_sanitize("null")))
#else
#define CRASH_TEST_NO_NULL_CHECK
#endif
CRASH_TEST_NO_NULL_CHECK Q_NEVER_INLINE Q_DECL_EXPORT void crashTestFault()
{
    volatile quintptr nowhere = 0; // read at run time: the compiler cannot drop the write
    *reinterpret_cast<volatile int *>(quintptr(nowhere)) = 42;
}

TEST(CrashReporting, Configuration)
{
    ServicesTest::app();
    struct Case
    {
        const char *value;
        bool configured;
    };
    const Case cases[] = {{"YOUR_SENTRY_DSN", false},
                          {"ftp://key@ingest.example/1", false},
                          {"https://0123456789abcdef0123456789abcdef@ingest.example/42", true}};
    for (const Case &c : cases) {
        qputenv("VORN_SENTRY_DSN", c.value);
        EXPECT_EQ(Vorn::crash::isDsnConfigured(), c.configured) << c.value;
    }
    qunsetenv("VORN_SENTRY_DSN");
    EXPECT_EQ(Vorn::crash::isDsnConfigured(), !Vorn::crash::dsn().isEmpty());

    qunsetenv("VORN_SENTRY_ENV");
    EXPECT_EQ(Vorn::crash::environmentName(), QStringLiteral("nightly"));
    qputenv("VORN_SENTRY_ENV", "staging");
    EXPECT_EQ(Vorn::crash::environmentName(), QStringLiteral("staging"));
    qunsetenv("VORN_SENTRY_ENV");

    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(Vorn::crash::releaseName(), QStringLiteral("vorn-mirlow@0.0.0"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3+abc"));
    EXPECT_EQ(Vorn::crash::releaseName(), QStringLiteral("vorn-mirlow@1.2.3+abc"));
    EXPECT_TRUE(Vorn::crash::reportsPath().startsWith(Vorn::crash::databasePath()));
    EXPECT_TRUE(Vorn::crash::databasePath().endsWith(QStringLiteral("crashpad-db")));
}

TEST(CrashReporting, BreadcrumbsFromWarnings)
{
    ServicesTest::app();
    crashTestCaptured.clear();
    const QtMessageHandler original = qInstallMessageHandler(&crashTestCapture);
    Vorn::crash::initCrashReporting();
    ASSERT_TRUE(Vorn::crash::isCrashReportingActive());
    crashTestCaptured.clear();

    const QString home = QDir::homePath();
    qWarning("cannot read %s/a.VORN", qPrintable(home.toUpper()));
    qDebug("debug line %s", qPrintable(home));
    qCritical("disk full");
    const QStringList crumbs = Vorn::crash::recentBreadcrumbs();
    ASSERT_GE(crumbs.size(), 2);
    EXPECT_EQ(crumbs[crumbs.size() - 2], QStringLiteral("[warning] cannot read ~/a.VORN"));
    EXPECT_EQ(crumbs.last(), QStringLiteral("[error] disk full"));
    // Everything reached the handler installed before, with the full path.
    ASSERT_EQ(crashTestCaptured.size(), 3);
    EXPECT_TRUE(crashTestCaptured[0].contains(home.toUpper()));
    EXPECT_TRUE(crashTestCaptured[1].startsWith(QStringLiteral("debug line")));

    // The test event lands in the report folder.
    Vorn::crash::sendTestEvent();
    const QStringList events =
        QDir(Vorn::crash::reportsPath()).entryList({QStringLiteral("event-custom-*.txt")}, QDir::Files);
    ASSERT_EQ(events.size(), 1);
    const QByteArray report = ServicesTest::readFile(Vorn::crash::reportsPath() + QLatin1Char('/') + events.first());
    EXPECT_TRUE(report.contains("message: It works! (Vorn Mirlow Sentry test event)"));
    EXPECT_TRUE(report.contains("[warning] cannot read ~/a.VORN"));

    Vorn::crash::shutdownCrashReporting();
    EXPECT_FALSE(Vorn::crash::isCrashReportingActive());
    const int crumbsBefore = Vorn::crash::recentBreadcrumbs().size();
    qWarning("after shutdown");
    EXPECT_EQ(Vorn::crash::recentBreadcrumbs().size(), crumbsBefore);
    EXPECT_EQ(crashTestCaptured.last(), QStringLiteral("after shutdown"));
    Vorn::crash::shutdownCrashReporting();
    qInstallMessageHandler(original);
}

// Child process only: starts reporting, leaves a breadcrumb and crashes.
TEST(CrashChild, DISABLED_CrashesAfterAWarning)
{
    ServicesTest::app();
    Vorn::crash::initCrashReporting();
    std::printf("REPORTS=%s\n", qPrintable(Vorn::crash::reportsPath()));
    std::fflush(stdout);
    qWarning("about to open %s/plots/show.VORN", qPrintable(QDir::homePath()));
    crashTestFault();
}

TEST(CrashReporting, CrashingChildLeavesOneReadableReport)
{
    ServicesTest::app();
    QTemporaryDir profile;
    // Under a sanitizer (test.sh --sanitize) the crash handler stands aside
    // and the sanitizer's own report is the crash report: the child prints it
    // (to its stderr here, not to the run's report files, since this crash is
    // meant) and leaves no report of ours.
    const bool sanitized = Vorn::crash::CrashSignalHandler::sanitizerRuntimeLoaded();
    QStringList environment;
    if (sanitized) {
        for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
            QStringList options = QString::fromLocal8Bit(qgetenv(name)).split(QLatin1Char(':'), Qt::SkipEmptyParts);
            options.removeIf([](const QString &option) {
                return option.startsWith(QLatin1String("log_path=")) || option.startsWith(QLatin1String("log_exe_name="));
            });
            environment.append(QLatin1String(name) + QLatin1Char('=') + options.join(QLatin1Char(':')));
        }
    }
    const VornTest::ChildRun run =
        VornTest::runThisTestBinary(QStringLiteral("CrashChild.DISABLED_CrashesAfterAWarning"), environment, profile.path());
    const QString out = run.out;
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("REPORTS=(.*)\n")).match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    const QDir reports(match.captured(1));
    if (sanitized) {
        EXPECT_TRUE(run.exitStatus == QProcess::CrashExit || run.exitCode != 0);
        EXPECT_TRUE(run.err.contains(QStringLiteral("ERROR: AddressSanitizer: SEGV"))) << run.err.toStdString();
        EXPECT_TRUE(reports.entryList(QDir::Files).isEmpty());
        return;
    }
    EXPECT_EQ(run.exitStatus, QProcess::CrashExit);

    const QStringList files = reports.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("crash-")));
    EXPECT_TRUE(files.first().endsWith(QStringLiteral(".txt")));
    const QString report = QString::fromUtf8(ServicesTest::readFile(reports.filePath(files.first())));
    EXPECT_TRUE(report.startsWith(QStringLiteral("Vorn Mirlow crash report\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("signal: 11 (SIGSEGV)")));
    EXPECT_TRUE(report.contains(QStringLiteral("address: 0x0\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("stack (innermost first):")));
    EXPECT_TRUE(report.contains(QStringLiteral("crashTestFault"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("[warning] about to open ~/plots/show.VORN")));
    // The child's crash did not land in this process's folder.
    EXPECT_NE(reports.absolutePath(), QDir(Vorn::crash::reportsPath()).absolutePath());
}
