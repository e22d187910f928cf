// Start-up choices: the command line's first ".VORN" (any case, only as the
// suffix), the example project on the first run (copied, marked, reused), the
// last drawing under auto-load unless the crash guard says the last open
// crashed; and the progress plan of the splash.

#include "AppTestSupport.h"
#include "app/StartupPlan.h"
#include "app/services/AppPaths.h"
#include "app/services/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class StartupPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTest::app();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
        QSettings().clear();
        Vorn::markExampleProjectShown(); // no example unless a test asks for one
        lastDrawing = folder.filePath(QStringLiteral("Last.VORN"));
        QFile file(lastDrawing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        Vorn::AppSettings settings = Vorn::loadAppSettings();
        settings.lastFilePath = lastDrawing;
        ASSERT_TRUE(Vorn::saveAppSettings(settings));
    }

    QTemporaryDir folder;
    QString lastDrawing;
    QSettings guard;
};

TEST_F(StartupPlanTest, CommandLineFirst)
{
    const QString app = QStringLiteral("MirlowApp");
    Vorn::StartupOpen open = Vorn::chooseStartupFile(
        {app, QStringLiteral("notes.vorn.txt"), QStringLiteral("b.vorn"), QStringLiteral("c.VORN")}, guard);
    EXPECT_EQ(open.path, QStringLiteral("b.vorn"));
    EXPECT_EQ(open.caption, QStringLiteral("Opening your drawing\u2026"));
    EXPECT_TRUE(open.showErrors);
}

TEST_F(StartupPlanTest, LastDrawingUnlessTheLastOpenCrashed)
{
    Vorn::StartupOpen open = Vorn::chooseStartupFile({QStringLiteral("MirlowApp")}, guard);
    EXPECT_EQ(open.path, lastDrawing);
    EXPECT_EQ(open.caption, QStringLiteral("Opening your last drawing\u2026"));
    EXPECT_FALSE(open.showErrors);

    guard.setValue(QStringLiteral("FileOpen/loading"), true);
    EXPECT_TRUE(Vorn::chooseStartupFile({QStringLiteral("MirlowApp")}, guard).path.isEmpty());
    EXPECT_FALSE(QSettings().value(QStringLiteral("FileOpen/loading")).toBool());
    EXPECT_EQ(Vorn::chooseStartupFile({QStringLiteral("MirlowApp")}, guard).path, lastDrawing);

    Vorn::AppSettings settings = Vorn::loadAppSettings();
    settings.autoloadLastFile = false;
    ASSERT_TRUE(Vorn::saveAppSettings(settings));
    EXPECT_TRUE(Vorn::chooseStartupFile({QStringLiteral("MirlowApp")}, guard).path.isEmpty());
    settings.autoloadLastFile = true;
    ASSERT_TRUE(Vorn::saveAppSettings(settings));
    QFile::remove(lastDrawing);
    EXPECT_TRUE(Vorn::chooseStartupFile({QStringLiteral("MirlowApp")}, guard).path.isEmpty());
}

TEST_F(StartupPlanTest, ExampleProjectOnTheFirstRun)
{
    const QString templates = Vorn::templatesDir();
    ASSERT_FALSE(QFileInfo::exists(templates));
    struct Cleanup
    {
        QString dir;
        ~Cleanup() { QDir(dir).removeRecursively(); }
    } cleanup{templates};
    QDir().mkpath(templates);
    QFile example(Vorn::exampleProjectPath());
    ASSERT_TRUE(example.open(QIODevice::WriteOnly));
    example.close();
    QSettings().remove(QStringLiteral("Beta/exampleShown"));

    // A drawing on the command line wins; the example is neither copied nor marked.
    Vorn::chooseStartupFile({QStringLiteral("MirlowApp"), QStringLiteral("x.VORN")}, guard);
    EXPECT_FALSE(Vorn::exampleProjectShown());

    const Vorn::StartupOpen open = Vorn::chooseStartupFile({QStringLiteral("MirlowApp")}, guard);
    EXPECT_EQ(open.caption, QStringLiteral("Opening the example project\u2026"));
    EXPECT_TRUE(open.path.endsWith(QStringLiteral("/Vorn Mirlow/Example.VORN")));
    EXPECT_TRUE(Vorn::exampleProjectShown());
    EXPECT_EQ(Vorn::chooseStartupFile({QStringLiteral("MirlowApp")}, guard).path, lastDrawing);
}

TEST(StartupProgressPlan, Fractions)
{
    const Vorn::StartupProgressPlan plan = Vorn::planStartupProgress(1500, 2000, 500);
    EXPECT_DOUBLE_EQ(plan.total, 4000);
    EXPECT_DOUBLE_EQ(plan.windowEnd, 0.04 + 0.96 * 1500 / 4000);
    EXPECT_DOUBLE_EQ(plan.loadEnd, 0.04 + 0.96 * 3500 / 4000);
    const Vorn::StartupProgressPlan nothing = Vorn::planStartupProgress(1500, 0, 400);
    EXPECT_DOUBLE_EQ(nothing.windowEnd, nothing.loadEnd);
    const Vorn::StartupProgressPlan zero = Vorn::planStartupProgress(0, 0, 0);
    EXPECT_DOUBLE_EQ(zero.total, 1.0);
    EXPECT_DOUBLE_EQ(zero.loadEnd, 0.04);
}
