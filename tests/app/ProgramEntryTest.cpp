// The program as a user runs it: help and version without any display, the
// registered mode with its output and exit codes (also with counting off),
// modes not in this build, a drawing named on the command line opened on the
// way to the shown window (with the start-up phases in order), and the crash
// guard: a start-up open killed midway skips only the next automatic reopen.

#include "AppProcess.h"
#include "AppTestSupport.h"
#include "ProjectFileSupport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A profile whose disclaimer was dismissed, optionally with a last drawing.
void entryPrepareProfile(const QString &profile, const QString &lastFile = QString())
{
    const QString config = profile + QStringLiteral("/home/.config/MirlowApp");
    QDir().mkpath(config + QStringLiteral("/MirlowApp"));
    QSettings ini(config + QStringLiteral("/MirlowApp/config.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Disclaimer/dismissedVersion"), 1);
    ini.setValue(QStringLiteral("Document/lastFilePath"), lastFile);
    ini.setValue(QStringLiteral("Document/autoloadLastFile"), true);
}

bool entryCrashGuard(const QString &profile)
{
    QSettings guard(profile + QStringLiteral("/home/.config/MirlowApp/MirlowApp.conf"), QSettings::NativeFormat);
    return guard.value(QStringLiteral("FileOpen/loading"), false).toBool();
}

} // namespace

TEST(ProgramEntry, HelpAndVersionWithoutDisplay)
{
    AppTest::app();
    QTemporaryDir profile;
    QProcessEnvironment env = AppTest::appEnvironment(profile.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    AppTest::AppRun run = AppTest::runApp({QStringLiteral("--version")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Vorn Mirlow Nightly 0.1.0.20261216+00000000\n")));
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("[lifecycle] T+")));

    run = AppTest::runApp({QStringLiteral("--help")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Usage: MirlowApp [drawing.VORN]")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("  MirlowApp --usage-selftest\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Exit codes: 0 done")));

    // No mode and no display: a clear message instead of an invisible window.
    run = AppTest::runApp({}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no display is available")));
}

TEST(ProgramEntry, UsageSelfTestMode)
{
    AppTest::app();
    QTemporaryDir profile;
    QProcessEnvironment env = AppTest::appEnvironment(profile.path());
    AppTest::AppRun run = AppTest::runApp({QStringLiteral("--usage-selftest")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("enabled: 1\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"selftest.alpha\":2")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"selftest.dyn-key\":1")));
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("PASS\n")));

    env.insert(QStringLiteral("VORN_NO_ANALYTICS"), QStringLiteral("1"));
    run = AppTest::runApp({QStringLiteral("some.VORN"), QStringLiteral("--usage-selftest")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("enabled: 0\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("\"counts\":{}")));
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("PASS\n")));
}

TEST(ProgramEntry, ModesNotInThisBuildFail)
{
    AppTest::app();
    QTemporaryDir profile;
    const AppTest::AppRun run =
        AppTest::runApp({QStringLiteral("--perf-lifecycle"), QStringLiteral("out.csv")},
                        AppTest::appEnvironment(profile.path()));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("MirlowApp: --perf-lifecycle is not available in this build.")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("startup: window shown")));
}

TEST(ProgramEntry, OpensTheDrawingNamedOnTheCommandLine)
{
    AppTest::app();
    QTemporaryDir profile;
    entryPrepareProfile(profile.path());
    const QString drawing = profile.filePath(QStringLiteral("Hall.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(drawing, 50));
    const AppTest::AppRun run =
        AppTest::runApp({drawing, profile.filePath(QStringLiteral("Other.vorn"))}, AppTest::appEnvironment(profile.path()),
                        QStringLiteral("startup: ready (idle)"));
    const QStringList order = {QStringLiteral("startup  begin"), QStringLiteral("file-open  begin  Hall.VORN"),
                               QStringLiteral("file-open  end"), QStringLiteral("startup: window shown"),
                               QStringLiteral("startup: ready (idle)")};
    qsizetype at = 0;
    for (const QString &step : order) {
        const qsizetype found = run.out.indexOf(step, at);
        EXPECT_GE(found, 0) << step.toStdString() << "\n" << run.out.toStdString();
        at = std::max(at, found);
    }
    // The open is measured in its parts.
    EXPECT_TRUE(run.out.contains(QStringLiteral("ms + view ")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("Other.vorn")));
    EXPECT_FALSE(entryCrashGuard(profile.path()));
}

TEST(ProgramEntry, CrashGuardSkipsOnlyTheNextAutoReopen)
{
    AppTest::app();
    QTemporaryDir profile;
    const QString drawing = profile.filePath(QStringLiteral("Big.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(drawing, 40000));
    entryPrepareProfile(profile.path(), drawing);
    const QProcessEnvironment env = AppTest::appEnvironment(profile.path());

    // Killed while the last drawing is being reopened.
    AppTest::AppRun run = AppTest::runApp({}, env, QStringLiteral("file-open  begin"), true);
    EXPECT_FALSE(run.out.contains(QStringLiteral("file-open  end"))) << "the open ended before the kill";
    EXPECT_TRUE(entryCrashGuard(profile.path()));

    // Next start: no automatic reopen, the guard is reset, start-up goes on.
    run = AppTest::runApp({}, env, QStringLiteral("startup: ready (idle)"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("[startup] Skipping autoload \u2014 previous open crashed")))
        << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("file-open")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("startup: window shown")));
    EXPECT_FALSE(entryCrashGuard(profile.path()));

    // The start after that reopens the last drawing again.
    run = AppTest::runApp({}, env, QStringLiteral("startup: ready (idle)"));
    EXPECT_TRUE(run.out.contains(QStringLiteral("file-open  begin  Big.VORN")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("file-open  end")));
    EXPECT_FALSE(entryCrashGuard(profile.path()));

    // A drawing named on the command line is opened even after a crashed open.
    AppTest::runApp({}, env, QStringLiteral("file-open  begin"), true);
    ASSERT_TRUE(entryCrashGuard(profile.path()));
    const QString small = profile.filePath(QStringLiteral("Small.VORN"));
    ASSERT_TRUE(AppTest::writeProjectFile(small, 5));
    run = AppTest::runApp({small}, env, QStringLiteral("startup: ready (idle)"));
    EXPECT_TRUE(run.out.contains(QStringLiteral("file-open  begin  Small.VORN")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("Skipping autoload")));
    EXPECT_FALSE(entryCrashGuard(profile.path()));
}
