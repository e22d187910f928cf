// The "--dmx-patch-test" mode, run as a user runs it: every check line in its
// order, all passing, the verdict and exit code 0; "--help" lists the mode.

#include "AppProcess.h"
#include "AppTestSupport.h"
#include "PatchTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DmxPatchTestMode, AllChecksPassInOrder)
{
    AppTest::app();
    QTemporaryDir profile;
    const QProcessEnvironment env = AppTest::appEnvironment(profile.path());
    AppTest::AppRun run = AppTest::runApp({QStringLiteral("--dmx-patch-test")}, env);
    ASSERT_TRUE(run.finished);
    const QStringList checks = {
        "seed bag materialises; default = unpatched (universe/address 0)",
        "patch op ran",
        "A at 1/500 (spans 500-511, fits)",
        "B rolls to 2/1 (512+8-1 would pass 512)",
        "C rolls to 3/1 (footprint 510 would pass 512)",
        "one undo step restores all three fixtures to unpatched",
        "redo re-applies",
        "overlap detected on both B and C (universe 3)",
        "A unaffected",
        "past-512 overflow detected on A",
        "overflow alone is not an overlap",
        "renumber op ran",
        "units renumbered 101/102/103",
        "one undo step reverts the renumber",
        "channel op ran",
        "channels numbered 1/2/3",
        "sort by Position X ascending = C, A, B (left to right)",
        "channels follow the X sort order (C=1, A=2, B=3)",
        "sort by Position X descending = B first, C last",
        "sort by Purpose = Back Light, Front Wash, then empty (C) last",
        "patch addresses follow the Purpose sort order (B then A)",
        "empty Purpose (C) still sorts last when descending",
        "Line sort: ascending X groups (f0,f3,f1,f4,f2,f5)",
        "Serpentine sort: row 0 is f0,f1,f2 (L to R)",
        "Serpentine sort: row 1 is f5,f4,f3 (R to L)",
        "LoopBack sort: row 0 is f0,f1,f2 (L to R)",
        "LoopBack sort: row 1 is f3,f4,f5 (L to R)",
        "Serpentine descending: reversed route (f3 first, f0 last)",
        "Circle sort: N, E, S, W in CCW angular order from centroid",
    };
    QString expected;
    for (const QString &check : checks)
        expected += QStringLiteral("ok   ") + check + QLatin1Char('\n');
    expected += QStringLiteral("PASS\n");
    // The mode's own lines, without the program's lifecycle log.
    QString lines;
    for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("[lifecycle]")))
            lines += line + QLatin1Char('\n');
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(run.exitCode, 0);

    run = AppTest::runApp({QStringLiteral("--help")}, env);
    EXPECT_TRUE(run.out.contains(QStringLiteral("  MirlowApp --dmx-patch-test\n")));
}
