// The MVR headless modes, run as a user runs them:
// - "--mvr-import-test" refuses bad arguments with its usage line (64), a
//   missing file with 1; on a real file it reports what it made, writes the
//   manifest with every fixture of the file at its MVR place, and saves the
//   project;
// - "--mvr-roundtrip-test" passes every check and ends with its verdict.

#include "AppProcess.h"
#include "AppTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MvrTestModes, ImportTestArgumentsManifestAndProject)
{
    AppTest::app();
    QTemporaryDir profile;
    const QProcessEnvironment env = AppTest::appEnvironment(profile.path());
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char *message;
    } refusals[] = {
        {{QStringLiteral("--mvr-import-test")}, 64, "Usage: MirlowApp --mvr-import-test <in.mvr>"},
        {{QStringLiteral("--mvr-import-test"), QStringLiteral("rig.mvr"), QStringLiteral("--mode"),
          QStringLiteral("merge")},
         64, "--mode must be update or copies"},
        {{QStringLiteral("--mvr-import-test"), QStringLiteral("rig.mvr"), QStringLiteral("--manifest")}, 64,
         "Usage: MirlowApp --mvr-import-test"},
        {{QStringLiteral("--mvr-import-test"), QStringLiteral("/nowhere/rig.mvr")}, 1,
         "mvr-import-test: no such file /nowhere/rig.mvr"},
    };
    for (const auto &refusal : refusals) {
        const AppTest::AppRun run = AppTest::runApp(refusal.arguments, env);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, refusal.exitCode) << refusal.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(refusal.message))) << run.err.toStdString();
    }

    const QString sample = QStringLiteral(VORN_SOURCE_ROOT "/../shared/testdata/gdtf-mvr/basic_gdtf.mvr");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no MVR test data";
    QTemporaryDir out;
    const QString manifestPath = out.filePath(QStringLiteral("rig.json"));
    const QString project = out.filePath(QStringLiteral("rig.VORN"));
    const AppTest::AppRun run = AppTest::runApp({QStringLiteral("--mvr-import-test"), sample, QStringLiteral("--manifest"),
                                                 manifestPath, QStringLiteral("--out-db"), project},
                                                env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("12 MVR object(s)"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("mvr-import-test: saved ") + project));
    EXPECT_TRUE(QFile::exists(project));
    QFile file(manifestPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(manifest.value(QStringLiteral("space")).toString(), QStringLiteral("MVR mm, Z-up, +Y upstage"));
    int fixtures = 0;
    for (const QJsonValue &value : manifest.value(QStringLiteral("objects")).toArray()) {
        const QJsonObject object = value.toObject();
        if (object.value(QStringLiteral("type")).toString() != QLatin1String("LightingDevice"))
            continue;
        ++fixtures;
        // Every fixture of the sample hangs at the same height, 4348.757076 mm.
        EXPECT_NEAR(object.value(QStringLiteral("worldMvr")).toArray().at(11).toDouble(), 4348.757076, 1e-3);
    }
    EXPECT_EQ(fixtures, 4);
}

TEST(MvrTestModes, RoundtripTestPasses)
{
    AppTest::app();
    QTemporaryDir profile;
    const AppTest::AppRun run =
        AppTest::runApp({QStringLiteral("--mvr-roundtrip-test")}, AppTest::appEnvironment(profile.path()));
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.out.contains(QStringLiteral("FAIL "))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("mvr-roundtrip-test: PASS\n")));
    EXPECT_EQ(run.exitCode, 0);
}
