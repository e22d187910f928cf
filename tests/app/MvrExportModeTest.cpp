// The headless MVR export, run as the program with no display at all
// (QT_QPA_PLATFORM and DISPLAY unset): a project file becomes an MVR file and
// the summary line names what went in; a missing input, an output that
// cannot be written and incomplete arguments each give their line on
// standard error and their exit code, and no file is left behind.

#include "AppProcess.h"

#include "io/mvr/MvrArchive.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LineObject.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MvrExportMode : public ::testing::Test
{
protected:
    VornTest::AppRun run(const QStringList &arguments)
    {
        QProcessEnvironment env = VornTest::appEnvironment(dir.filePath(QStringLiteral("profile")), true);
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        return VornTest::runApp(arguments, env);
    }

    // A project with one 3D box and one line.
    QString project()
    {
        Vorn::registerDocumentObjectTypes();
        const QString path = dir.filePath(QStringLiteral("show.VORN"));
        Vorn::Document document;
        auto *model = document.createObject<Vorn::GeneralSceneDescription>();
        document.setActiveContainer(model);
        auto *mesh = document.createObject<Vorn::SceneObject3D>();
        mesh->labelAttribute().set(QStringLiteral("Crate"));
        mesh->meshVerticesAttribute().set({{0, 0, 0}, {10000, 0, 0}, {0, 10000, 0}});
        document.createObject<Vorn::LineObject>();
        Vorn::DocumentStore store;
        EXPECT_TRUE(store.open(path));
        EXPECT_TRUE(store.save(&document));
        store.close();
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(MvrExportMode, WritesTheProjectAsMvrWithoutADisplay)
{
    const QString in = project();
    const QString out = dir.filePath(QStringLiteral("show.mvr"));
    const VornTest::AppRun result = run({QStringLiteral("--export-mvr"), in, out});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("export-mvr: Collecting objects… (0%)\n"))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("export-mvr: note: 1 drawing-only item")));
    EXPECT_TRUE(result.err.contains(QStringLiteral(
        "export-mvr: show.VORN -> %1: 1 object(s) (1 skipped): 0 fixtures, 0 trusses, 0 hoists, 0 focus points, "
        "0 video screens, 0 projectors, 1 scene objects, 0 groups, 0 fixture types, 0 without GDTF, "
        "1 2D-only left out\n").arg(out)))
        << result.err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Vorn::MvrArchive archive;
    ASSERT_TRUE(Vorn::openMvrArchive(archive, file.readAll()));
    EXPECT_TRUE(archive.sceneDescriptionBytes().contains("name=\"Crate\""));
    EXPECT_EQ(archive.names.size(), 2); // the scene and the box's model
}

TEST_F(MvrExportMode, BadArgumentsAndTargetsGiveTheirCodes)
{
    const QString in = project();
    const QString usage = QStringLiteral("Usage: MirlowApp --export-mvr <in.VORN|in.mvr> <out.mvr>\n");
    const QString missing = dir.filePath(QStringLiteral("none.VORN"));
    const QString noFolder = dir.filePath(QStringLiteral("gone/show.mvr"));
    const struct
    {
        QStringList arguments;
        int exitCode;
        QString line;
    } cases[] = {
        {{QStringLiteral("--export-mvr"), in}, 64, usage},
        {{QStringLiteral("--export-mvr"), in, QStringLiteral("-o")}, 64, usage},
        {{QStringLiteral("--export-mvr"), missing, dir.filePath(QStringLiteral("a.mvr"))}, 1,
         QStringLiteral("export-mvr: no such file %1\n").arg(missing)},
        {{QStringLiteral("--export-mvr"), in, noFolder}, 4,
         QStringLiteral("export-mvr: FAILED: Couldn't write the MVR file: Could not open %1 for writing: ").arg(noFolder)},
    };
    for (const auto &c : cases) {
        const VornTest::AppRun result = run(c.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.line.toStdString();
        EXPECT_TRUE(result.err.contains(c.line)) << result.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.mvr"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

// An MVR file (named with the suffix in capitals) goes through the MVR
// import into a scratch document and out again: every fixture of the
// original is in the new file under its own MVR ID; a damaged MVR file ends
// with the import's FAILED line and exit code 1.
TEST_F(MvrExportMode, ReexportsAnMvrFileThroughTheImport)
{
    const QString source = QStringLiteral(VORN_SOURCE_ROOT "/../shared/testdata/gdtf-mvr/basic_gdtf.mvr");
    QFile original(source);
    if (!original.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "MVR test file missing: " << source.toStdString();
    Vorn::MvrArchive before;
    ASSERT_TRUE(Vorn::openMvrArchive(before, original.readAll()));
    const QString in = dir.filePath(QStringLiteral("show.MVR"));
    ASSERT_TRUE(QFile::link(source, in));
    const QString out = dir.filePath(QStringLiteral("again.mvr"));
    const VornTest::AppRun result = run({QStringLiteral("--export-mvr"), in, out});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("export-mvr: format "))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QRegularExpression(QStringLiteral("export-mvr: show\\.MVR -> .*: [1-9]\\d* fixtures"))))
        << result.err.toStdString();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    Vorn::MvrArchive after;
    ASSERT_TRUE(Vorn::openMvrArchive(after, written.readAll()));
    const QString scene = QString::fromUtf8(after.sceneDescriptionBytes());
    const QRegularExpression fixture(QStringLiteral("<Fixture [^>]*uuid=\"([^\"]+)\""));
    int fixtures = 0;
    for (const QRegularExpressionMatch &m : fixture.globalMatch(QString::fromUtf8(before.sceneDescriptionBytes()))) {
        ++fixtures;
        EXPECT_TRUE(scene.contains(QStringLiteral("uuid=\"%1\"").arg(m.captured(1).toUpper())))
            << m.captured(1).toStdString();
    }
    EXPECT_GT(fixtures, 0);

    const QString broken = dir.filePath(QStringLiteral("broken.mvr"));
    QFile damaged(broken);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("PK\x03\x04 not really an archive");
    damaged.close();
    const QString nothing = dir.filePath(QStringLiteral("nothing.mvr"));
    const VornTest::AppRun failed = run({QStringLiteral("--export-mvr"), broken, nothing});
    ASSERT_TRUE(failed.finished);
    EXPECT_EQ(failed.exitCode, 1) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("export-mvr: FAILED: "))) << failed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(nothing));
}

} // namespace
