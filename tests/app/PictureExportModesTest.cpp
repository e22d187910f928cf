// The headless picture and manifest modes, run as the program:
// - "--scene-manifest" and "--export-png" take a DXF drawing through the
//   import worker with no display at all (QT_QPA_PLATFORM and DISPLAY unset):
//   the manifest lists the top-level objects with bounds and points at the
//   scale used, the picture has the size asked for with the drawing inked on
//   the Dark background;
// - "--export-png-2d" and "--export-png-3d" draw a project's model space and
//   3D scene into PNG files of the size asked for;
// - wrong arguments give the usage text or their message and 64, an empty
//   drawing 2, an unwritable target 3, and no file is left behind.

#include "AppProcess.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LineObject.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A DXF of a line on "Walls", a circle on "0" and a point on "Walls".
const char kPictureModesDxf[] = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
                                "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
                                "0\nLAYER\n2\nWalls\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
                                "0\nSECTION\n2\nENTITIES\n"
                                "0\nLINE\n8\nWalls\n10\n0\n20\n0\n11\n4\n21\n2\n"
                                "0\nCIRCLE\n8\n0\n10\n1\n20\n1\n40\n1\n"
                                "0\nPOINT\n8\nWalls\n10\n3\n20\n3\n"
                                "0\nENDSEC\n0\nEOF\n";

class PictureExportModes : public ::testing::Test
{
protected:
    // Without any display, as over ssh or in CI; or on the test's own display.
    VornTest::AppRun run(const QStringList &arguments, bool display = false)
    {
        QProcessEnvironment env = VornTest::appEnvironment(dir.filePath(QStringLiteral("profile")), display);
        if (!display)
            for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                env.remove(QString::fromLatin1(name));
        return VornTest::runApp(arguments, env, QString(), false, 120000);
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = VornTest::writeInputFile(QDir(dir.path()), name, bytes);
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
        return path;
    }
    // A project of a few red lines (2D) or one 1 m box (3D), or nothing.
    QString project(const QString &name, bool lines, bool box)
    {
        Vorn::registerDocumentObjectTypes();
        const QString path = dir.filePath(name);
        Vorn::Document document;
        auto *model = document.createObject<Vorn::GeneralSceneDescription>();
        document.setActiveContainer(model);
        if (lines) {
            for (int i = 0; i < 3; ++i) {
                auto *line = document.createObject<Vorn::LineObject>();
                line->attribute(QStringLiteral("EndPoint"))->setValue(QVariantList{20000.0, 10000.0 * i, 0.0});
                line->attribute(QStringLiteral("StrokeColor"))->setValue(0xFFFF0000u);
            }
        }
        if (box) {
            const glm::dvec3 c[8] = {{0, 0, 0},         {10000, 0, 0},     {10000, 10000, 0},     {0, 10000, 0},
                                     {0, 0, 10000},     {10000, 0, 10000}, {10000, 10000, 10000}, {0, 10000, 10000}};
            const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
            std::vector<glm::dvec3> triangles;
            for (const auto &q : quads)
                for (const int t : {1, 2})
                    for (const int k : {q[0], q[t], q[t + 1]})
                        triangles.push_back(c[k]);
            auto *mesh = document.createObject<Vorn::SceneObject3D>();
            mesh->meshVerticesAttribute().set(triangles);
        }
        Vorn::DocumentStore store;
        EXPECT_TRUE(store.open(path));
        EXPECT_TRUE(store.save(&document));
        store.close();
        return path;
    }
    static QJsonObject readJson(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    // Pixels that differ from the picture's top-left corner.
    static int inked(const QImage &image)
    {
        const QRgb ground = image.pixel(0, 0);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) != ground ? 1 : 0;
        return n;
    }
    QTemporaryDir dir;
};

TEST_F(PictureExportModes, SceneManifestListsTheDrawingAtTheScaleUsed)
{
    const QString drawing = write(QStringLiteral("plan.dxf"), kPictureModesDxf);
    QJsonObject manifests[2];
    const char *scales[2] = {"1", "10"};
    for (int i = 0; i < 2; ++i) {
        const QString out = dir.filePath(QStringLiteral("plan-%1.json").arg(i));
        const VornTest::AppRun result = run({QStringLiteral("--scene-manifest"), drawing, out, QStringLiteral("--scale"),
                                             QString::fromLatin1(scales[i])});
        ASSERT_TRUE(result.finished);
        ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(
            QStringLiteral("scene-manifest: plan.dxf -> %1 (3 objects, scale=%2)\n").arg(out, QLatin1String(scales[i]))))
            << result.out.toStdString();
        manifests[i] = readJson(out);
    }
    const QJsonObject &one = manifests[0];
    EXPECT_EQ(one[QStringLiteral("source")].toString(), QStringLiteral("plan.dxf"));
    EXPECT_EQ(one[QStringLiteral("entityCount")].toInt(), 3);
    EXPECT_EQ(one[QStringLiteral("objectCount")].toInt(), 3);
    const QJsonArray objects = one[QStringLiteral("objects")].toArray();
    ASSERT_EQ(objects.size(), 3);
    QStringList layerNames;
    for (const QJsonValue &value : objects)
        layerNames.append(value[QStringLiteral("layer")].toString());
    EXPECT_EQ(layerNames, (QStringList{QStringLiteral("Walls"), QStringLiteral("0"), QStringLiteral("Walls")}));
    // The line from (0, 0) to (4, 2) at one scene unit per unit, the scene's
    // y axis pointing the other way.
    QList<double> lineBounds;
    for (const QJsonValue &value : objects.at(0)[QStringLiteral("bounds")].toArray())
        lineBounds.append(value.toDouble());
    EXPECT_EQ(lineBounds, (QList<double>{0, -2, 4, 0}));
    QStringList layers;
    for (const QJsonValue &layer : one[QStringLiteral("layers")].toArray())
        layers.append(layer[QStringLiteral("name")].toString());
    EXPECT_TRUE(layers.contains(QStringLiteral("Walls")));
    QStringList sorted = layers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(layers, sorted);
    // Ten times the scale, ten times the coordinates.
    const QJsonArray tenfold = manifests[1][QStringLiteral("objects")].toArray();
    ASSERT_EQ(tenfold.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonArray a = objects.at(i)[QStringLiteral("verts")].toArray();
        const QJsonArray b = tenfold.at(i)[QStringLiteral("verts")].toArray();
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.isEmpty());
        for (int k = 0; k < a.size(); ++k)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(b.at(k).toArray().at(c).toDouble(), 10.0 * a.at(k).toArray().at(c).toDouble(), 1e-6);
    }
}

TEST_F(PictureExportModes, DwgPictureWithoutADisplay)
{
    const QString drawing = write(QStringLiteral("plan.dxf"), kPictureModesDxf);
    const QString out = dir.filePath(QStringLiteral("plan.png"));
    const VornTest::AppRun result =
        run({QStringLiteral("--export-png"), drawing, out, QStringLiteral("--size"), QStringLiteral("640x360")});
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("export-png: plan.dxf -> %1 (3 entities, scale=10)\n").arg(out)))
        << result.out.toStdString();
    const QImage picture(out);
    ASSERT_EQ(picture.size(), QSize(640, 360));
    EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(26, 27, 29)); // the Dark background
    EXPECT_GT(inked(picture), 100);
}

TEST_F(PictureExportModes, WrongArgumentsAndEmptyDrawings)
{
    const QString drawing = write(QStringLiteral("plan.dxf"), kPictureModesDxf);
    const QString empty = write(QStringLiteral("empty.dxf"), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const QString json = dir.filePath(QStringLiteral("out.json"));
    const QString pngUsage =
        QStringLiteral("Usage: MirlowApp --export-png <dwg> <png> [--size WxH] [--scale N] [--quick]\n");
    const QString manifestUsage = QStringLiteral("Usage: MirlowApp --scene-manifest <in> <out.json> [--scale N]\n");
    const QString png3dUsage = QStringLiteral("Usage: MirlowApp --export-png-3d <in.VORN> <png> [--size WxH] "
                                              "[--view <name>|all]\n       [--render-mode shaded|hidden-line] "
                                              "[--stroke-bias <su>]\n");
    const struct
    {
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
    } cases[] = {
        {{QStringLiteral("--export-png"), drawing}, 64, {}, pngUsage},
        {{QStringLiteral("--export-png"), drawing, QStringLiteral("-o")}, 64, {}, pngUsage},
        {{QStringLiteral("--export-png"), drawing, out, QStringLiteral("--size")}, 64, {}, pngUsage},
        {{QStringLiteral("--export-png"), drawing, out, QStringLiteral("--size"), QStringLiteral("1920")}, 64, {},
         QStringLiteral("--size must be WxH (e.g. 1920x1080)\n")},
        {{QStringLiteral("--export-png"), drawing, out, QStringLiteral("--scale"), QStringLiteral("-2")}, 64, {},
         QStringLiteral("--scale must be a positive number\n")},
        {{QStringLiteral("--export-png"), empty, out}, 2,
         QStringLiteral("export-png: scene is empty (no renderable entities)\n"), {}},
        {{QStringLiteral("--scene-manifest"), drawing}, 64, {}, manifestUsage},
        {{QStringLiteral("--scene-manifest"), drawing, json, QStringLiteral("--scale")}, 64, {}, manifestUsage},
        {{QStringLiteral("--scene-manifest"), drawing, json, QStringLiteral("--scale"), QStringLiteral("0")}, 64, {},
         QStringLiteral("--scale must be a positive number\n")},
        {{QStringLiteral("--scene-manifest"), drawing, dir.filePath(QStringLiteral("gone/out.json"))}, 3,
         QStringLiteral("scene-manifest: cannot write %1\n").arg(dir.filePath(QStringLiteral("gone/out.json"))), {}},
        {{QStringLiteral("--export-png-3d"), drawing}, 64, {}, png3dUsage},
        {{QStringLiteral("--export-png-3d"), drawing, out, QStringLiteral("--size"), QStringLiteral("12")}, 64, {},
         QStringLiteral("--size must be WxH (e.g. 1280x960)\n")},
        {{QStringLiteral("--export-png-2d"), drawing}, 64, {},
         QStringLiteral("Usage: MirlowApp --export-png-2d <in.VORN> <png> [--size WxH] [--with-grid] [--white] "
                        "[--rhi]\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const VornTest::AppRun result = run(c.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(c.out)) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(c.err)) << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_FALSE(QFileInfo::exists(json));
    }
}

// Drawn through OpenGL on the test's display: the 2D picture in the Light
// theme's white, the 3D scene from a direction, an orbit of frames.
TEST_F(PictureExportModes, ProjectPicturesIn2DAnd3D)
{
    const QString flat = project(QStringLiteral("flat.VORN"), true, false);
    const QString solid = project(QStringLiteral("solid.VORN"), false, true);
    const QString nothing = project(QStringLiteral("nothing.VORN"), false, false);
    // A white 2D picture leaves the stored theme as it was.
    const QString settingsPath = dir.filePath(QStringLiteral("profile/home/.config/MirlowApp/MirlowApp.conf"));
    const QString flatPng = dir.filePath(QStringLiteral("flat.png"));
    VornTest::AppRun result = run({QStringLiteral("--export-png-2d"), flat, flatPng, QStringLiteral("--size"),
                                   QStringLiteral("400x300"), QStringLiteral("--white")},
                                  true);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("export-png-2d: flat.VORN -> %1 (").arg(flatPng)));
    QImage picture(flatPng);
    ASSERT_EQ(picture.size(), QSize(400, 300));
    EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(Qt::white));
    EXPECT_GT(inked(picture), 50);
    EXPECT_FALSE(QSettings(settingsPath, QSettings::IniFormat).contains(QStringLiteral("theme/name")));

    const QString solidPng = dir.filePath(QStringLiteral("solid.png"));
    result = run({QStringLiteral("--export-png-3d"), solid, solidPng, QStringLiteral("--size"), QStringLiteral("320x240"),
                  QStringLiteral("--view"), QStringLiteral("0,0,1")},
                 true);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("export-png-3d: solid.VORN -> %1 (view=0,0,1)\n").arg(solidPng)));
    picture = QImage(solidPng);
    ASSERT_EQ(picture.size(), QSize(320, 240));
    EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(26, 27, 29)); // the Dark theme's background
    EXPECT_GT(inked(picture), 500);

    const QString frames = dir.filePath(QStringLiteral("frames"));
    result = run({QStringLiteral("--export-png-3d"), solid, frames, QStringLiteral("--size"), QStringLiteral("160x120"),
                  QStringLiteral("--orbit"), QStringLiteral("3")},
                 true);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_EQ(QDir(frames).entryList(QDir::Files),
              (QStringList{QStringLiteral("frame_0000.png"), QStringLiteral("frame_0001.png"),
                           QStringLiteral("frame_0002.png")}));
    EXPECT_TRUE(result.out.contains(QStringLiteral("export-png-3d: orbit 3 frames -> %1\n").arg(frames)));

    const QString none = dir.filePath(QStringLiteral("none.png"));
    const struct
    {
        QStringList arguments;
        int exitCode;
        QString line;
    } failures[] = {
        {{QStringLiteral("--export-png-3d"), solid, none, QStringLiteral("--view"), QStringLiteral("Top")}, 3,
         QStringLiteral("export-png-3d: unknown view 'Top'\n")},
        {{QStringLiteral("--export-png-3d"), solid, none, QStringLiteral("--view"), QStringLiteral("0,0,0")}, 3,
         QStringLiteral("export-png-3d: unknown view '0,0,0'\n")},
        {{QStringLiteral("--export-png-3d"), nothing, none}, 2,
         QStringLiteral("export-png-3d: scene is empty (nothing bakes to 3D)\n")},
        {{QStringLiteral("--export-png-2d"), nothing, none}, 2,
         QStringLiteral("export-png-2d: scene is empty (no renderable content)\n")},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        result = run(c.arguments, true);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(c.line)) << result.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(none));
    }
}

// With no display there is no OpenGL: the 2D picture is painted by the
// renderer in software instead (never a blank picture), and the 3D picture,
// which cannot be drawn, fails with its reason and no file.
TEST_F(PictureExportModes, ProjectPicturesWithoutADisplay)
{
    const QString flat = project(QStringLiteral("flat.VORN"), true, false);
    const QString solid = project(QStringLiteral("solid.VORN"), false, true);
    const QString flatPng = dir.filePath(QStringLiteral("flat.png"));
    VornTest::AppRun result = run({QStringLiteral("--export-png-2d"), flat, flatPng, QStringLiteral("--size"),
                                   QStringLiteral("400x300")});
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("export-png-2d: no OpenGL on this display, drawn in software\n")));
    const QImage picture(flatPng);
    ASSERT_EQ(picture.size(), QSize(400, 300));
    EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(26, 27, 29));
    EXPECT_GT(inked(picture), 50);

    const QString solidPng = dir.filePath(QStringLiteral("solid.png"));
    result = run({QStringLiteral("--export-png-3d"), solid, solidPng});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 3) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("export-png-3d: no OpenGL on this display: the 3D view cannot draw\n")));
    EXPECT_FALSE(QFileInfo::exists(solidPng));
}

} // namespace
