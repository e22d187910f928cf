// The headless modes that drive the 3D scene and the project store, run as
// the program itself on the display: the grouping bake self-test passes; the
// save-and-reload check finds a project identical and says why it cannot
// load a file that is not one; the line-art dump writes the hidden-line art
// of a sheet's 3D viewport as SVG lines, and refuses a project without one.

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

TEST_F(SceneSelfTestModes, GroupedObjectsKeepTheir3DGeometry)
{
    const VornTest::AppRun result = run({QStringLiteral("--group-3d-test")});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    EXPECT_EQ(result.out.count(QStringLiteral("[PASS]")), 7) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("group-3d-test: OK")));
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
