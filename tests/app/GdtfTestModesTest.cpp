// The GDTF modes run as a user runs them: a folder of real fixtures imported
// into a library, a library row placed with its data, a fixture built into a
// project file and read back; and the topology report's edge cases.

#include "AppProcess.h"
#include "AppTestSupport.h"

#include "app/GdtfTestModes.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

QString gdtfModesData(const char *name)
{
    return QStringLiteral(VORN_SOURCE_ROOT "/../shared/testdata/gdtf-mvr/") + QLatin1String(name);
}

TEST(GdtfTestModes, LibraryImportThenPlaceAndBuild)
{
    AppTest::app();
    QTemporaryDir profile;
    const QProcessEnvironment env = AppTest::appEnvironment(profile.path());
    const QString db = profile.filePath(QStringLiteral("user_assets.db"));
    const AppTest::AppRun import = AppTest::runApp(
        {QStringLiteral("--gdtf-to-library"), gdtfModesData("Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf"),
         QStringLiteral("--out-db"), db, QStringLiteral("--jobs"), QStringLiteral("1")},
        env, QString(), false, 120000);
    ASSERT_TRUE(import.finished);
    EXPECT_EQ(import.exitCode, 0) << import.out.toStdString() << import.err.toStdString();
    EXPECT_TRUE(import.out.contains(QStringLiteral("OK   Robin MMX Blade"))) << import.out.toStdString();

    const AppTest::AppRun place = AppTest::runApp(
        {QStringLiteral("--gdtf-place-test"), QStringLiteral("gdtf-1B290464-9CF9-4086-9FFA-1EE4AEEDF624"),
         QStringLiteral("--out-db"), db},
        env);
    ASSERT_TRUE(place.finished);
    EXPECT_EQ(place.exitCode, 0) << place.out.toStdString();
    EXPECT_TRUE(place.out.contains(QStringLiteral("meshParts=3"))) << place.out.toStdString();
    EXPECT_TRUE(place.out.contains(QStringLiteral("worldLoc=(12340,56780)")));
    EXPECT_TRUE(place.out.contains(QStringLiteral(
        "modeChoiceOptions=[Mode 1 - Standard|Mode 2 - Reduced|Mode 3 - 8 bit]")));
    EXPECT_TRUE(place.out.contains(QStringLiteral("MODE-SWITCH  mode='Mode 3 - 8 bit'  footprint=37")));

    // Placed in a canvas view far from the origin, the projected symbol sits
    // where it was put.
    const AppTest::AppRun placed = AppTest::runApp(
        {QStringLiteral("--gdtf-place-transform-test"), QStringLiteral("gdtf-1B290464-9CF9-4086-9FFA-1EE4AEEDF624"),
         QStringLiteral("--out-db"), db},
        env);
    ASSERT_TRUE(placed.finished);
    EXPECT_EQ(placed.exitCode, 0) << placed.out.toStdString();
    EXPECT_TRUE(placed.out.contains(QStringLiteral("placeAt=(37000,-21000)  projCentroid=(37000,-21000)  dist=0")))
        << placed.out.toStdString();

    const QString vorn = profile.filePath(QStringLiteral("blade.vorn"));
    const AppTest::AppRun build = AppTest::runApp(
        {QStringLiteral("--gdtf-build-vorn"), gdtfModesData("Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf"),
         vorn},
        env);
    ASSERT_TRUE(build.finished);
    EXPECT_EQ(build.exitCode, 0) << build.out.toStdString();
    EXPECT_TRUE(build.out.contains(QStringLiteral("RELOAD  mode='Mode 1 - Standard'  footprint=45")))
        << build.out.toStdString();
    EXPECT_TRUE(build.out.contains(QStringLiteral("panJoint=yes, tiltJoint=yes, panRange=[-270,270]deg")));

    // Deleting the built device (and a second placement) keeps the mesh
    // blobs, so undo brings every part back onto them.
    const AppTest::AppRun meshDelete = AppTest::runApp(
        {QStringLiteral("--gdtf-build-vorn"), gdtfModesData("Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf"),
         profile.filePath(QStringLiteral("delete.vorn")), QStringLiteral("--gdtf-mesh-delete-test")},
        env);
    ASSERT_TRUE(meshDelete.finished);
    EXPECT_EQ(meshDelete.exitCode, 0) << meshDelete.out.toStdString();
    EXPECT_TRUE(meshDelete.out.contains(QStringLiteral("MESH-DELETE (round 3)  blobs=6->6  meshParts=3  deleted=3  "
                                                       "undoRestored=3  ok\nOK\n")))
        << meshDelete.out.toStdString();
    EXPECT_FALSE(meshDelete.out.contains(QStringLiteral("RELOAD")));

}

TEST(GdtfTestModes, IncompleteCommandLinesPrintTheirUsage)
{
    AppTest::app();
    QTemporaryDir profile;
    const QProcessEnvironment env = AppTest::appEnvironment(profile.path());
    const struct
    {
        QStringList arguments;
        bool onStderr;
        const char *usage;
    } cases[] = {
        {{QStringLiteral("--mesh-topo-diag")}, true, "Usage: MirlowApp --mesh-topo-diag"},
        {{QStringLiteral("--gdtf-place-transform-test")}, false,
         "Usage: MirlowApp --gdtf-place-transform-test <rowId> [--out-db <db>]\n"},
        {{QStringLiteral("--gdtf-live-2d-test"), QStringLiteral("in.gdtf")}, true,
         "Usage: MirlowApp --gdtf-live-2d-test <in.gdtf> <out.png> [--size WxH] [--white]\n"},
    };
    for (const auto &c : cases) {
        const AppTest::AppRun run = AppTest::runApp(c.arguments, env);
        EXPECT_EQ(run.exitCode, 64) << c.usage;
        EXPECT_TRUE((c.onStderr ? run.err : run.out).contains(QLatin1String(c.usage))) << c.usage;
    }
}

TEST(GdtfTestModes, LiveRenderDrawsTheFixturePlanOnWhite)
{
    AppTest::app();
    QTemporaryDir profile;
    const QProcessEnvironment env = AppTest::appEnvironment(profile.path());
    const QString png = profile.filePath(QStringLiteral("plan.png"));
    const AppTest::AppRun run = AppTest::runApp(
        {QStringLiteral("--gdtf-live-2d-test"), gdtfModesData("Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf"),
         png, QStringLiteral("--size"), QStringLiteral("400x300"), QStringLiteral("--white")},
        env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("projectionVPs=yes  compositeProj=yes  render=ok")))
        << run.out.toStdString();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(400, 300));
    // The plan fills the middle with a margin all round: the corners are the
    // white ground, the middle column carries the fixture's ink.
    for (const QPoint corner : {QPoint(2, 2), QPoint(397, 2), QPoint(2, 297), QPoint(397, 297)})
        EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white)) << corner.x() << "," << corner.y();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        inked += image.pixelColor(200, y) != QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(inked, 100);
}

TEST(GdtfTestModes, TopologyReportOfDegenerateSoups)
{
    QString text;
    QTextStream out(&text);
    Vorn::reportSoupTopology(out, QStringLiteral("two"), {glm::dvec3(0), glm::dvec3(1)});
    Vorn::reportSoupTopology(out, QStringLiteral("same"), std::vector<glm::dvec3>(6, glm::dvec3(5, 5, 5)));
    out.flush();
    EXPECT_TRUE(text.contains(QStringLiteral("== two  (0 triangles) ==\n  EMPTY soup\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("edge len su")));
    EXPECT_TRUE(text.contains(QStringLiteral("proposed(max median*1e-3,1e-4)= 0.0001")));
    EXPECT_TRUE(text.contains(QStringLiteral("eps 0 (median*1e-2): distinctVerts 1  validFaces 0  collapsed 2")))
        << text.toStdString();
    std::vector<double> values{5, 1, 4, 2, 3};
    EXPECT_EQ(Vorn::quantileInPlace(values, 0.5), 3.0);
    EXPECT_EQ(Vorn::quantileInPlace(values, 0.9), 4.0); // rank floor(4 * 0.9) = 3
}

} // namespace
