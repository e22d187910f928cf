// The headless SVG build, run as the program: a drawing becomes a project
// file with the asset "SVG Test" and its actor; an unreadable file, a drawing
// that builds nothing and incomplete arguments each give their line on
// standard output and their exit code.

#include "AppProcess.h"

#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "store/DocumentStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SvgBuildMode : public ::testing::Test
{
protected:
    VornTest::AppRun run(const QStringList &arguments)
    {
        return VornTest::runApp(arguments, VornTest::appEnvironment(dir.filePath(QStringLiteral("profile")), true));
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = VornTest::writeInputFile(QDir(dir.path()), name, bytes);
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(SvgBuildMode, BuildsAProjectFileFromAnSvg)
{
    const QString svg = write(QStringLiteral("plan.svg"),
                              "<svg xmlns='http://www.w3.org/2000/svg'><rect width='10' height='5' fill='red'/>"
                              "<circle cx='20' cy='20' r='4'/><path d='M0 0 L5 5 L10 0'/></svg>");
    const QString out = dir.filePath(QStringLiteral("plan.vorn"));
    const VornTest::AppRun result = run({QStringLiteral("--svg-build-vorn"), svg, out});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Built Actor with 3 native children.\n"))) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("OK: saved %1\n").arg(out)));

    Vorn::registerDocumentObjectTypes();
    Vorn::Document document;
    Vorn::DocumentStore store;
    ASSERT_TRUE(store.open(out));
    ASSERT_TRUE(store.load(&document, false, true));
    QList<Vorn::Asset *> assets;
    QList<Vorn::Actor *> actors;
    for (const auto &object : document.objects()) {
        if (auto *asset = qobject_cast<Vorn::Asset *>(object.get()))
            assets.append(asset);
        if (auto *actor = qobject_cast<Vorn::Actor *>(object.get()))
            actors.append(actor);
    }
    ASSERT_EQ(assets.size(), 1);
    EXPECT_EQ(assets.first()->name(), QStringLiteral("SVG Test"));
    EXPECT_EQ(assets.first()->childObjectsAttribute().size(), 3);
    ASSERT_EQ(actors.size(), 1);
    EXPECT_EQ(actors.first()->assetDefLink().target(), assets.first());
}

TEST_F(SvgBuildMode, FailuresSayWhyOnStandardOutput)
{
    const QString empty = write(QStringLiteral("empty.svg"), "<svg xmlns='http://www.w3.org/2000/svg'/>");
    const QString out = dir.filePath(QStringLiteral("out.vorn"));
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString line;
    };
    const QString missing = dir.filePath(QStringLiteral("gone.svg"));
    const Case cases[] = {
        {{QStringLiteral("--svg-build-vorn"), empty}, 64,
         QStringLiteral("Usage: MirlowApp --svg-build-vorn <in.svg> <out.vorn>\n")},
        {{QStringLiteral("--svg-build-vorn"), missing, out}, 1, QStringLiteral("FAIL: cannot read %1\n").arg(missing)},
        {{QStringLiteral("--svg-build-vorn"), empty, out}, 1,
         QStringLiteral("FAIL: build produced no Actor (objectCount=0)\n")},
    };
    for (const Case &c : cases) {
        const VornTest::AppRun result = run(c.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.line.toStdString();
        EXPECT_TRUE(result.out.contains(c.line)) << result.out.toStdString() << result.err.toStdString();
    }
}

} // namespace
