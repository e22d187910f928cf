// The stacking-order test mode, run as the program itself on the display:
// a run of the overlap scene writes a picture of each view after every edit
// and a statistics row for each, and its incrementally drawn pictures equal
// a full rebuild; a second run against the first run's pictures matches
// them all, and one picture altered by hand is reported as different and
// fails the run; incomplete command lines print the usage line.

#include "AppProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kZOrderUsage =
    QStringLiteral("Usage: MirlowApp --zorder-test <outDir> [--scene overlap|dense] [--baseline <dir>] [--size WxH]\n");

class ZOrderTestMode : public ::testing::Test
{
protected:
    VornTest::AppRun run(const QStringList &arguments, bool display = true)
    {
        return VornTest::runApp(arguments, VornTest::appEnvironment(dir.filePath(QStringLiteral("profile")), display),
                                QString(), false, 240000);
    }
    // A run of the overlap scene at a small size into the folder.
    VornTest::AppRun overlapRun(const QString &out, const QString &baseline = QString())
    {
        QStringList arguments{QStringLiteral("--zorder-test"), out, QStringLiteral("--size"),
                              QStringLiteral("320x200")};
        if (!baseline.isEmpty())
            arguments << QStringLiteral("--baseline") << baseline;
        return run(arguments);
    }
    static QStringList stepLines(const QString &out)
    {
        QStringList lines;
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("zorder overlap ")) && line.contains(QStringLiteral(" full=")))
                lines.append(line);
        return lines;
    }
    QTemporaryDir dir;
};

TEST_F(ZOrderTestMode, RunsEveryStepAndMatchesItsOwnBaseline)
{
    const QString first = dir.filePath(QStringLiteral("first/nested"));
    VornTest::AppRun result = overlapRun(first);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("\nzorder overlap rhi api: 1\n"))) << result.out.toStdString();
    EXPECT_EQ(stepLines(result.out).size(), 50) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("zorder overlap RESULT: selfcheck 0 significant px\n")));

    // Every step's picture of both views, at the asked size, and the final
    // full rebuilds.
    QFile csv(QDir(first).filePath(QStringLiteral("overlap_stats.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList rows = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 51);
    EXPECT_EQ(rows.first(), QStringLiteral("step,name,view,full_rebuilds,partial_rebuilds,objects_rebaked,"
                                           "partial_scanned,tile_rebuild_ms,baseline_diff_px,baseline_max_ch"));
    int rebuilds = 0;
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList f = rows.at(i).split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 10) << rows.at(i).toStdString();
        const QString picture = QStringLiteral("overlap_%1_%2_%3.png")
                                    .arg(f.at(0).toInt(), 2, 10, QLatin1Char('0'))
                                    .arg(f.at(1), f.at(2));
        const QImage image(QDir(first).filePath(picture));
        EXPECT_EQ(image.size(), QSize(320, 200)) << picture.toStdString();
        EXPECT_EQ(f.at(8), QStringLiteral("NA"));
        rebuilds += f.at(3).toInt() + f.at(4).toInt();
    }
    EXPECT_EQ(rows.at(1).section(QLatin1Char(','), 0, 2), QStringLiteral("0,initial,fit"));
    EXPECT_EQ(rows.last().section(QLatin1Char(','), 0, 2), QStringLiteral("24,redo-resize,zoom"));
    EXPECT_GT(rebuilds, 0) << "the renderer's tile rebuilds are counted";
    for (const char *view : {"fit", "zoom"}) {
        const QString rebuilt = QStringLiteral("overlap_final_fullrebuild_%1.png").arg(QLatin1String(view));
        EXPECT_FALSE(QImage(QDir(first).filePath(rebuilt)).isNull()) << view;
    }

    // The same scene again, against the first run's pictures.
    const QString second = dir.filePath(QStringLiteral("second"));
    result = overlapRun(second, first);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    const QStringList matched = stepLines(result.out);
    ASSERT_EQ(matched.size(), 50);
    for (const QString &line : matched)
        EXPECT_TRUE(line.contains(QStringLiteral("  baseline=OK ("))) << line.toStdString();
    EXPECT_TRUE(result.out.contains(
        QStringLiteral("zorder overlap RESULT: selfcheck 0 significant px, baseline 0 significant px, missing 0\n")));

    // One baseline picture painted over: that step is a difference, the run fails.
    const QString altered = QDir(first).filePath(QStringLiteral("overlap_05_front-opaque_zoom.png"));
    QImage image(altered);
    {
        QPainter painter(&image);
        painter.fillRect(QRect(10, 10, 40, 30), QColor(255, 0, 255));
    }
    ASSERT_TRUE(image.save(altered));
    result = overlapRun(dir.filePath(QStringLiteral("third")), first);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1);
    const QStringList lines = stepLines(result.out);
    ASSERT_EQ(lines.size(), 50);
    for (const QString &line : lines) {
        const bool isAltered = line.startsWith(QStringLiteral("zorder overlap 05 front-opaque"))
            && line.contains(QStringLiteral(" zoom "));
        EXPECT_EQ(line.contains(QStringLiteral("  baseline=DIFF ")), isAltered) << line.toStdString();
    }
    EXPECT_TRUE(result.out.contains(QStringLiteral(" significant px, missing 0\n")));
    EXPECT_FALSE(result.out.contains(QStringLiteral(", baseline 0 significant px")));
}

TEST_F(ZOrderTestMode, IncompleteCommandLinesPrintTheUsage)
{
    const QList<QStringList> cases{
        {QStringLiteral("--zorder-test")},
        {QStringLiteral("--zorder-test"), QStringLiteral("--size"), QStringLiteral("800x600")},
        {QStringLiteral("--zorder-test"), QString()},
    };
    for (const QStringList &arguments : cases) {
        const VornTest::AppRun result = run(arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 64) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.endsWith(kZOrderUsage)) << result.err.toStdString();
    }
    // Without a display the canvas cannot draw: a clear failure.
    const VornTest::AppRun result = run({QStringLiteral("--zorder-test"), dir.filePath(QStringLiteral("none"))}, false);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("zorder: the canvas draws into a window and there is no display")))
        << result.err.toStdString();
}

} // namespace
