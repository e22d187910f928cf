// Invariants of the learned load-time model, checked on hand-computed cases:
// - Predictions are the linear model per phase over (1, MB, objects, text objects,
//   3D objects) in thousands, never negative; built-in weights until learned.
// - One learning step moves each measured phase by 0.35 of its error, normalised by
//   the squared input length, never below 0, leaves unmeasured phases alone and
//   stores every weight at once; a new model over the same settings predicts the same.
// - Overall progress runs across the phases in proportion to their predicted times,
//   and evenly when nothing is predicted.
// - With learning switched off, predictions are fixed and nothing is stored.
// Every model here works on a settings file of its own: the user's settings are
// never read or written.

#include "store/LoadTimeModel.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <array>
#include <cstdio>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

using Features = DocumentStore::FileStatistics;

LoadPhaseTimes phaseTimes(std::array<double, 7> ms)
{
    LoadPhaseTimes out;
    out.ms = ms;
    return out;
}

TEST(LoadTimeModelTest, PredictionsFollowTheBuiltInWeights)
{
    StoreScratch scratch;
    const LoadTimeModel model(scratch.file(QStringLiteral("settings.ini")), false);
    struct Case { Features features; std::array<double, 7> expected; };
    const Case cases[] = {
        {{0, 0, 0, 0}, {4, 2, 2, 1, 4, 4, 8}},
        // Phase 1: 2 + 22 * 1 + 0.8 * 10 = 32.
        {{1, 10, 0, 0}, {4 + 8 + 3, 32, 2 + 5 + 35, 1 + 12, 4 + 4 + 8, 4 + 45, 8 + 15}},
        {{0, 2, 1, 0.5}, {4.6, 3.6, 2 + 7 + 1 + 0.75, 3.4, 4 + 1.6 + 1.5, 4 + 9 + 8 + 1.5, 8 + 3 + 2.5 + 0.75}},
    };
    for (const Case &c : cases) {
        const LoadPhaseTimes predicted = model.predictPhaseShares(c.features);
        for (int p = 0; p < 7; ++p)
            EXPECT_NEAR(predicted[p], c.expected[size_t(p)], 1e-12) << "phase " << p;
    }
    EXPECT_DOUBLE_EQ(model.predictPhaseShares({}).total(), 25.0);
}

TEST(LoadTimeModelTest, OverallProgressRunsInProportionToThePhases)
{
    const LoadPhaseTimes fixed = phaseTimes({9, 20, 17, 7, 7, 28, 12});
    const LoadPhaseTimes nothing = phaseTimes({0, 0, 0, 0, 0, 0, 0});
    struct Case { const LoadPhaseTimes *t; int phase; double fraction; double expected; };
    const Case cases[] = {
        {&fixed, 2, 0.5, (9 + 20 + 8.5) / 100.0},
        {&fixed, 0, 0.0, 0.0},
        {&fixed, 6, 1.0, 1.0},
        {&fixed, 2, 1.7, (9 + 20 + 17) / 100.0},   // fractions above 1 count as 1
        {&fixed, 2, -0.2, (9 + 20) / 100.0},       // and below 0 as 0
        {&nothing, 2, 0.5, 2.5 / 7.0},
        {&nothing, 6, 1.0, 1.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(LoadTimeModel::cumulativeFraction(*c.t, c.phase, c.fraction), c.expected, 1e-12)
            << c.phase << " " << c.fraction;
}

TEST(LoadTimeModelTest, LearningMovesMeasuredPhasesTowardsTheMeasurementAndStoresTheWeights)
{
    StoreScratch scratch;
    const QString file = scratch.file(QStringLiteral("settings.ini"));
    LoadTimeModel model(file, false);

    // Features all 0: only the constant moves, by 0.35 of the error.
    model.learn({}, phaseTimes({14, 0, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(model.weight(0, 0), 4 + (14 - 4) * 0.35);
    EXPECT_DOUBLE_EQ(model.weight(0, 1), 8.0);
    EXPECT_DOUBLE_EQ(model.weight(1, 0), 2.0);

    // Features (1, 2, 0, 0): n = 1 + 1 + 4 = 6. Phase 3 predicts 1 + 1.2 * 2 = 3.4 and
    // measures 9.4: d = 6 * 0.35 / 6 = 0.35, so w3 = (1.35, 0.35, 1.9, 0, 0). Phase 6
    // predicts 8 + 3 = 11 and measures 0: untouched.
    const Features features{1, 2, 0, 0};
    model.learn(features, phaseTimes({0, 0, 0, 9.4, 0, 0, 0}));
    EXPECT_NEAR(model.weight(3, 0), 1.35, 1e-12);
    EXPECT_NEAR(model.weight(3, 1), 0.35, 1e-12);
    EXPECT_NEAR(model.weight(3, 2), 1.9, 1e-12);
    EXPECT_EQ(model.weight(3, 3), 0.0);
    EXPECT_EQ(model.weight(6, 2), 1.5);

    // A step that would make a weight negative stores 0 for it. Phase 5 with features
    // (1, 0, 0, 0): n = 2, it predicts 4 and measures 0.001, so d = -3.999 * 0.35 / 2;
    // its per-megabyte weight, 0 so far, would become d.
    model.learn({1, 0, 0, 0}, phaseTimes({0, 0, 0, 0, 0, 0.001, 0}));
    EXPECT_EQ(model.weight(5, 1), 0.0);
    EXPECT_NEAR(model.weight(5, 0), 4 - 3.999 * 0.35 / 2, 1e-12);

    // Stored at once, under "LoadTimeModel/w%1_%2": a new model predicts the same.
    const LoadTimeModel reread(file, false);
    for (int p = 0; p < 7; ++p) {
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(reread.weight(p, i), model.weight(p, i)) << p << "_" << i;
    }
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_DOUBLE_EQ(settings.value(QStringLiteral("LoadTimeModel/w0_0")).toDouble(), 7.5);
    EXPECT_EQ(settings.value(QStringLiteral("LoadTimeModel/w5_1")).toDouble(), 0.0);

    // A stored value that is no number reads as 0.
    settings.setValue(QStringLiteral("LoadTimeModel/w5_2"), QStringLiteral("many"));
    settings.sync();
    EXPECT_EQ(LoadTimeModel(file, false).weight(5, 2), 0.0);
}

TEST(LoadTimeModelTest, ScalarsAreMovingAveragesOfTheirMeasurements)
{
    StoreScratch scratch;
    LoadTimeModel model(scratch.file(QStringLiteral("settings.ini")), false);
    EXPECT_EQ(model.scalar(QStringLiteral("startup.show"), 400.0), 400.0);
    model.updateScalar(QStringLiteral("startup.show"), 400.0); // the first measurement is stored as is
    model.updateScalar(QStringLiteral("startup.show"), 600.0);
    EXPECT_DOUBLE_EQ(model.scalar(QStringLiteral("startup.show"), 0.0), 470.0);
    model.updateScalar(QStringLiteral("startup.show"), 0.0);
    model.updateScalar(QStringLiteral("startup.show"), -5.0);
    EXPECT_DOUBLE_EQ(model.scalar(QStringLiteral("startup.show"), 0.0), 470.0);
    EXPECT_EQ(model.scalar(QStringLiteral("startup.window"), 1500.0), 1500.0);
}

TEST(LoadTimeModelTest, WithLearningSwitchedOffPredictionsAreFixedAndNothingIsStored)
{
    StoreScratch scratch;
    const QString file = scratch.file(QStringLiteral("settings.ini"));
    LoadTimeModel model(file, true);
    ASSERT_TRUE(model.isDisabled());

    const LoadPhaseTimes predicted = model.predictPhaseShares({50, 200, 10, 30});
    EXPECT_EQ(predicted.ms, (std::array<double, 7>{9, 20, 17, 7, 7, 28, 12}));
    model.learn({1, 1, 1, 1}, phaseTimes({100, 100, 100, 100, 100, 100, 100}));
    model.updateScalar(QStringLiteral("startup.window"), 900.0);
    EXPECT_EQ(model.scalar(QStringLiteral("startup.window"), 1500.0), 1500.0);
    EXPECT_EQ(model.weight(0, 0), 4.0);
    EXPECT_TRUE(QSettings(file, QSettings::IniFormat).allKeys().isEmpty());
}

// The environment switch is read once per process, at the first model that
// leaves the choice to it: a process of its own, where nothing read it yet.
TEST(LoadTimeModelTest, TheEnvironmentSwitchHoldsForTheWholeProcess)
{
    storeGuiApplication();
    for (const char *value : {"1", "0"}) {
        SCOPED_TRACE(value);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VORN_NO_LEARNED_PROGRESS"), QString::fromLatin1(value));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=LoadTimeModelChild.DISABLED_ReportsTheSwitch")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString off = QString::fromLatin1(value) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_TRUE(out.contains(QStringLiteral("OFF=") + off)) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("STILL=") + off)) << out.toStdString();
    }
}

// Child processes only.
TEST(LoadTimeModelChild, DISABLED_ReportsTheSwitch)
{
    StoreScratch scratch;
    const QString file = scratch.file(QStringLiteral("settings.ini"));
    std::printf("OFF=%d\n", LoadTimeModel(file).isDisabled() ? 1 : 0);
    qputenv("VORN_NO_LEARNED_PROGRESS", qgetenv("VORN_NO_LEARNED_PROGRESS") == "1" ? "0" : "1");
    std::printf("STILL=%d\n", LoadTimeModel(file).isDisabled() ? 1 : 0);
    std::fflush(stdout);
}

} // namespace
} // namespace Vorn
