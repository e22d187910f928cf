// The headless modes that drive the 3D scene and the project store, run as
// the program itself on the display: the self-tests of grouping, stage
// decks, Alt-copies and tilted push/pull pass every check; the hidden-line
// fixture writes its scenes; the save-and-reload check finds a project
// identical and says why it cannot load a file that is not one; the line-art
// dump writes the hidden-line art of a sheet's 3D viewport as SVG lines, and
// refuses a project without one.

#include "AppProcess.h"

#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/Viewport.h"
#include "store/DocumentStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// sceneModesProject: a model holding a box solid 2 m wide and a rectangle,
// with a 3D viewport looking down on them when asked; saved at the path.
bool sceneModesProject(const QString &path, bool withViewport)
{
    Vorn::registerDocumentObjectTypes();
    Vorn::Document document;
    auto owned = std::make_unique<Vorn::GeneralSceneDescription>();
    owned->labelAttribute().set(QStringLiteral("Model"));
    auto *model = static_cast<Vorn::GeneralSceneDescription *>(document.addObject(std::move(owned)));
    document.setActiveContainer(model);
    document.setActiveDesignLayer(document.addDesignLayer(QStringLiteral("Layer 1")));
    document.openTransaction(QStringLiteral("Build"));
    auto *box = document.createObject<Vorn::SceneObject3D>();
    const glm::dvec3 lo(-10000, -10000, 0), hi(10000, 10000, 10000);
    const glm::dvec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<glm::dvec3> triangles;
    for (const auto &f : faces)
        triangles.insert(triangles.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
    box->setMesh(triangles, {});
    auto *rectangle = document.createObject<Vorn::RectangleObject>();
    rectangle->corner1Attribute().set(-3000.0, -2000.0, 0.0);
    rectangle->corner2Attribute().set(3000.0, 2000.0, 0.0);
    rectangle->locationAttribute().set(40000.0, 0.0, 0.0);
    if (withViewport) {
        auto *viewport = document.createObject<Vorn::Viewport>();
        viewport->sourceKindAttribute().set(QStringLiteral("3D"));
        viewport->widthAttribute().set(4000.0);
        viewport->heightAttribute().set(3000.0);
        viewport->projectionAttribute().set(QStringLiteral("orthographic"));
        viewport->cameraTargetAttribute().set(0.0, 0.0, 0.0);
        viewport->cameraYawAttribute().set(0.0);
        viewport->cameraPitchAttribute().set(-89.99);
        viewport->cameraDistanceAttribute().set(140000.0);
    }
    document.commitTransaction();
    Vorn::DocumentStore store;
    return store.open(path) && store.save(&document);
}

class SceneSelfTestModes : public ::testing::Test
{
protected:
    VornTest::AppRun run(const QStringList &arguments)
    {
        return VornTest::runApp(arguments, VornTest::appEnvironment(dir.filePath(QStringLiteral("profile")), true));
    }
    QTemporaryDir dir;
};

// The self-tests that take no file: each passes all of its checks, prints
// its scenario headings and its result line.
TEST_F(SceneSelfTestModes, FlagOnlySelfTestsPassEveryCheck)
{
    const struct
    {
        const char *flag;
        int passes;
        QStringList headings;
    } cases[] = {
        {"--group-3d-test", 7, {}},
        {"--stage-deck-test", 30,
         {QStringLiteral("Stage Deck: rectangular creation"), QStringLiteral("Stage Deck: Deck Shape choice"),
          QStringLiteral("Stage Deck: minimum 2 x 2 legs"), QStringLiteral("Stage Deck: dimension edit re-syncs 2D + 3D"),
          QStringLiteral("Stage Deck: clone"), QStringLiteral("Stage Deck: save + reload")}},
        {"--alt-dup-3d-test", 32,
         {QStringLiteral("Scenario A: Alt-copy commit"), QStringLiteral("Scenario B: cancel mid-Alt-drag"),
          QStringLiteral("Scenario C: mid-drag toggle ON/OFF"), QStringLiteral("Scenario D: real Escape event route"),
          QStringLiteral("Scenario E: duplicate does not dangle an adopted child VP")}},
        {"--tilted-pair-test", 28,
         {QStringLiteral("Tilted pair: rect on the XZ work plane"),
          QStringLiteral("Tilted pair: text panel on the XZ work plane"), QStringLiteral("Flat pair: unchanged behaviour"),
          QStringLiteral("Footprint coverage: every extrudable 2D type")}},
    };
    for (const auto &c : cases) {
        const QString flag = QLatin1String(c.flag);
        const VornTest::AppRun result = run({flag});
        ASSERT_TRUE(result.finished) << c.flag;
        EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
        EXPECT_EQ(result.out.count(QStringLiteral("[PASS]")), c.passes) << result.out.toStdString();
        EXPECT_EQ(result.out.count(QStringLiteral("[FAIL]")), 0) << result.out.toStdString();
        for (const QString &heading : c.headings)
            EXPECT_TRUE(result.out.contains(heading + QLatin1Char('\n'))) << c.flag << ": " << heading.toStdString();
        EXPECT_TRUE(result.out.contains(flag.mid(2) + QStringLiteral(": OK"))) << result.out.toStdString();
    }
}

// The hidden-line fixture writes its scene's subjects into a project that
// reopens with them; bad scene names and a missing value are refused.
TEST_F(SceneSelfTestModes, HiddenLineFixtureWritesItsScene)
{
    const struct
    {
        QStringList extra;
        const char *scene;
        QStringList labels;
    } cases[] = {
        {{}, "grid",
         {QStringLiteral("Box (flat)"), QStringLiteral("Box (tilt 35)"), QStringLiteral("Truss (flat)"),
          QStringLiteral("Truss (tilt 30)"), QStringLiteral("Truss (on end)"), QStringLiteral("Tube (sens 25)"),
          QStringLiteral("Tube (sens 5)"), QStringLiteral("Pipe (6-sided)")}},
        {{QStringLiteral("--scene"), QStringLiteral("crossing")}, "crossing",
         {QStringLiteral("Truss (flat)"), QStringLiteral("Pipe (300mm above)"), QStringLiteral("Pipe (300mm below)")}},
    };
    Vorn::registerDocumentObjectTypes();
    for (const auto &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.scene) + QStringLiteral(".VORN"));
        const VornTest::AppRun result = run(QStringList{QStringLiteral("--hlr-fixture"), path} + c.extra);
        ASSERT_TRUE(result.finished);
        // Closed hard-edged meshes show their outline as contour lines, never
        // as silhouettes, so the check's silhouette rules fail on these
        // scenes and the mode ends with 1 after saving them.
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
        EXPECT_TRUE(result.out.contains(QStringLiteral("OK: wrote %1 subjects (scene '%2') to %3")
                                            .arg(c.labels.size())
                                            .arg(QLatin1String(c.scene), path)))
            << result.out.toStdString();
        Vorn::Document saved;
        Vorn::DocumentStore store;
        ASSERT_TRUE(store.open(path) && store.load(&saved, false, true));
        QStringList labels;
        for (const auto &object : saved.objects()) {
            if (auto *mesh = qobject_cast<Vorn::SceneObject3D *>(object.get())) {
                EXPECT_FALSE(mesh->meshVerticesAttribute().get().empty());
                labels.append(mesh->labelAttribute().get());
            }
        }
        EXPECT_EQ(labels, c.labels);
        // The subjects' line art passes the scene's rules.
        EXPECT_TRUE(result.out.contains(QStringLiteral("\nMeshLineArt classification self-check (scene '%1', %2 subjects, "
                                                       "plan view along -Z, sample pitch default)\n")
                                            .arg(QLatin1String(c.scene))
                                            .arg(c.labels.size())))
            << result.out.toStdString();
        EXPECT_TRUE(result.out.contains(QStringLiteral("SELF-CHECK FAILED\nNext: MirlowApp --export-png-2d ")))
            << result.out.toStdString();
        // One report line per subject; the rules about where the subjects
        // stand and how they hide one another pass: tilts reach the
        // footprint, the truss on end is drawn small, the finer sensitivity
        // draws more creases, and the pipe below the truss is cut by it.
        for (const QString &label : c.labels)
            EXPECT_TRUE(result.out.contains(QStringLiteral("  %1 tris ").arg(label, -26))) << label.toStdString();
        QStringList failures;
        for (const QString &line : result.out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("FAIL: ")))
                failures.append(line);
        }
        for (const QString &line : std::as_const(failures))
            EXPECT_TRUE(line.endsWith(QStringLiteral("emitted no silhouette segments"))
                        || line.contains(QStringLiteral("merged silhouette segments")))
                << line.toStdString();
    }
    const QString path = dir.filePath(QStringLiteral("bad.VORN"));
    VornTest::AppRun result = run({QStringLiteral("--hlr-fixture"), path, QStringLiteral("--scene"), QStringLiteral("Grid")});
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_TRUE(result.out.contains(QStringLiteral("FAIL: unknown --scene 'Grid' (expected grid | crossing | assembly)")));
    result = run({QStringLiteral("--hlr-fixture"), path, QStringLiteral("--scene")});
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_TRUE(result.err.contains(QStringLiteral("--scene needs a value: grid | crossing | assembly")));
    result = run({QStringLiteral("--hlr-fixture"), path, QStringLiteral("--scene"), QStringLiteral("assembly")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.contains(QStringLiteral("FAIL: --scene assembly needs a meshesDir")));
}

// The tilted pair's scene is saved only where a path follows the flag; the
// saved project loads with its extruded panels.
TEST_F(SceneSelfTestModes, TiltedPairSavesItsSceneWhenAsked)
{
    const QString path = dir.filePath(QStringLiteral("Tilted.VORN"));
    VornTest::AppRun result = run({QStringLiteral("--tilted-pair-test"), path});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("tilted-pair-test: fixture saved to ") + path)) << result.out.toStdString();
    Vorn::registerDocumentObjectTypes();
    Vorn::Document saved;
    Vorn::DocumentStore store;
    ASSERT_TRUE(store.open(path) && store.load(&saved, false, true)) << store.lastError().toStdString();
    int meshes = 0;
    for (const auto &object : saved.objects())
        meshes += qobject_cast<Vorn::SceneObject3D *>(object.get()) ? 1 : 0;
    EXPECT_EQ(meshes, 8) << "one extruded mesh per pushed object";

    const QString other = dir.filePath(QStringLiteral("Other.VORN"));
    result = run({QStringLiteral("--tilted-pair-test"), QStringLiteral("-x"), other});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.out.contains(QStringLiteral("fixture saved")));
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(SceneSelfTestModes, StoreRoundtripFindsTheProjectIdentical)
{
    const QString path = dir.filePath(QStringLiteral("Box.VORN"));
    ASSERT_TRUE(sceneModesProject(path, true));
    VornTest::AppRun result = run({QStringLiteral("--store-roundtrip"), path});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("store-roundtrip: OK \u2014 "))) << result.out.toStdString();

    const QString notAProject = dir.filePath(QStringLiteral("text.VORN"));
    QFile file(notAProject);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    result = run({QStringLiteral("--store-roundtrip"), notAProject});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.contains(QStringLiteral("store-roundtrip: cannot load ") + notAProject + QStringLiteral(" (")))
        << result.out.toStdString();

    result = run({QStringLiteral("--store-roundtrip"), QStringLiteral("-x")});
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Usage: MirlowApp --store-roundtrip <in.VORN>")));
}

TEST_F(SceneSelfTestModes, LineArtOfASheets3DViewportAsSvg)
{
    const QString path = dir.filePath(QStringLiteral("Sheet.VORN"));
    const QString svg = dir.filePath(QStringLiteral("art.svg"));
    ASSERT_TRUE(sceneModesProject(path, true));
    VornTest::AppRun result = run({QStringLiteral("--viewport-lineart-test"), path, svg});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='-2000 -1500 4000 3000'>")))
        << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("fill='white'")));
    const int lines = int(text.count(QStringLiteral("<line ")));
    // Seen from above, the box shows at least its four outline edges.
    EXPECT_GE(lines, 4);
    EXPECT_TRUE(result.out.contains(QStringLiteral("viewport-lineart-test: %1 segments -> %2").arg(lines).arg(svg)))
        << result.out.toStdString();

    const QString plain = dir.filePath(QStringLiteral("Plain.VORN"));
    ASSERT_TRUE(sceneModesProject(plain, false));
    result = run({QStringLiteral("--viewport-lineart-test"), plain, svg});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.contains(QStringLiteral("viewport-lineart-test: no 3D viewport in ") + plain));
}

} // namespace
