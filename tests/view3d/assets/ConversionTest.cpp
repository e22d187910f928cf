// Conversion into Qt Quick 3D assets and the converted-model cache: real
// models convert in process and by the converter program into a folder with
// a component and mesh files that read back as the model's triangles; the
// cache converts once per key, remembers failures, announces background
// conversions once and seeds stored conversions.

#include "ModelAssetsTestSupport.h"

#include "diagnostics/PerfCounters.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/BalsamRunner.h"
#include "view3d/assets/QssgMeshReader.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Vorn::BalsamCache;
using Vorn::BalsamResult;

qint64 conversionTestCount(const char *name)
{
    return Vorn::perf::snapshot().value(QLatin1String(name)).count;
}

size_t conversionTestTriangles(const QString &folder, const QStringList &meshFiles)
{
    size_t points = 0;
    for (const QString &file : meshFiles)
        points += Vorn::readQssgMesh(folder + QLatin1Char('/') + file).size();
    return points / 3;
}

class ConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modelAssetsEnsureApp();
        BalsamCache::instance()->clear();
        BalsamCache::instance()->setSynchronous(false);
        Vorn::perf::reset();
    }
    void TearDown() override { BalsamCache::instance()->setSynchronous(false); }

    QTemporaryDir dir;
    const QByteArray box = modelAssetsRead(modelAssetsPath(QStringLiteral("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb")));
};

TEST_F(ConversionTest, BothRunnersConvertARealModel)
{
    using Runner = BalsamResult (*)(const QByteArray &, const QString &, const QString &);
    for (Runner runner : {&Vorn::convertModelInProcess, &Vorn::runBalsamProcess}) {
        const QString folder = dir.filePath(runner == &Vorn::convertModelInProcess ? QStringLiteral("in/a/b")
                                                                                   : QStringLiteral("exe"));
        const BalsamResult result = runner(box, QStringLiteral(".GLB"), folder);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/source.glb")));
        EXPECT_TRUE(result.qmlPath.endsWith(QLatin1String(".qml")));
        EXPECT_TRUE(QFileInfo::exists(result.qmlPath));
        ASSERT_FALSE(result.meshFiles.isEmpty());
        EXPECT_TRUE(result.meshFiles.first().startsWith(QLatin1String("meshes/")));
        EXPECT_EQ(conversionTestTriangles(folder, result.meshFiles), 12u); // the box
    }
}

TEST_F(ConversionTest, RunnerRefusals)
{
    BalsamResult result = Vorn::convertModelInProcess({}, QStringLiteral("glb"), dir.filePath(QStringLiteral("e")));
    EXPECT_EQ(result.error, QStringLiteral("empty model bytes"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("e"))));
    EXPECT_EQ(Vorn::runBalsamProcess({}, QStringLiteral("glb"), dir.filePath(QStringLiteral("e"))).error,
              QStringLiteral("empty model bytes"));

    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString under = dir.filePath(QStringLiteral("file/sub"));
    result = Vorn::convertModelInProcess(box, QStringLiteral("glb"), under);
    EXPECT_EQ(result.error, QStringLiteral("could not create output dir %1").arg(under));

    // Bytes the importer cannot read: refused with a message, nothing recorded.
    for (const char *ext : {"glb", "3ds", "-!"}) {
        SCOPED_TRACE(ext);
        const QString folder = dir.filePath(QStringLiteral("junk-") + QString::number(qHash(QLatin1String(ext))));
        result = Vorn::convertModelInProcess(QByteArray(300, '\x7f'), QString::fromLatin1(ext), folder);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(result.qmlPath.isEmpty());
        EXPECT_TRUE(result.meshFiles.isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("junk-") + QString::number(qHash(QLatin1String("-!")))
                                              + QStringLiteral("/source.glb"))));
}

TEST_F(ConversionTest, SynchronousCacheConvertsOnceAndRemembersFailures)
{
    BalsamCache *cache = BalsamCache::instance();
    cache->setSynchronous(true);
    QSignalSpy converted(cache, &BalsamCache::assetConverted);
    int calls = 0;
    const auto boxBytes = [&] { ++calls; return box; };
    EXPECT_EQ(cache->request(QString(), QStringLiteral("glb"), boxBytes), BalsamCache::NoSource);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cache->request(QStringLiteral("box"), QStringLiteral("glb"), boxBytes), BalsamCache::Ready);
    EXPECT_EQ(cache->request(QStringLiteral("box"), QStringLiteral("glb"), boxBytes), BalsamCache::Ready);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(converted.count(), 0);
    EXPECT_EQ(conversionTestCount("balsam.hit"), 1);
    EXPECT_TRUE(cache->hasBounds(QStringLiteral("box")));
    EXPECT_EQ(cache->bounds(QStringLiteral("box")).max, QVector3D(0.5f, 0.5f, 0.5f));
    const QStringList meshes = cache->meshFiles(QStringLiteral("box"));
    ASSERT_FALSE(meshes.isEmpty());
    EXPECT_FALSE(cache->convertedFilePath(QStringLiteral("box"), meshes.first()).isEmpty());

    // The component vanished from disk: the next request converts again.
    QFile::remove(cache->qmlPath(QStringLiteral("box")));
    EXPECT_EQ(cache->request(QStringLiteral("box"), QStringLiteral("glb"), boxBytes), BalsamCache::Ready);
    EXPECT_EQ(calls, 2);

    EXPECT_EQ(cache->request(QStringLiteral("junk"), QStringLiteral("obj"), [] { return QByteArray(); }),
              BalsamCache::NoSource);
    EXPECT_EQ(cache->request(QStringLiteral("junk"), QStringLiteral("glb"), [] { return QByteArray(64, 'x'); }),
              BalsamCache::Failed);
    int lateCalls = 0;
    EXPECT_EQ(cache->request(QStringLiteral("junk"), QStringLiteral("glb"), [&] { ++lateCalls; return box; }),
              BalsamCache::Failed);
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(conversionTestCount("balsam.convert.failed"), 1);
    EXPECT_FALSE(cache->seed(QStringLiteral("junk"), {{QStringLiteral("a.qml"), "x"}}));
}

TEST_F(ConversionTest, BackgroundConversionIsAnnouncedOnce)
{
    BalsamCache *cache = BalsamCache::instance();
    QSignalSpy converted(cache, &BalsamCache::assetConverted);
    const auto boxBytes = [&] { return box; };
    EXPECT_EQ(cache->request(QStringLiteral("bg"), QStringLiteral("glb"), boxBytes), BalsamCache::Pending);
    EXPECT_EQ(cache->request(QStringLiteral("bg"), QStringLiteral("glb"), boxBytes), BalsamCache::Pending);
    EXPECT_EQ(cache->requestSync(QStringLiteral("bg"), QStringLiteral("glb"), boxBytes), BalsamCache::Pending);
    EXPECT_FALSE(cache->isSynchronous());
    EXPECT_TRUE(cache->hasPendingConversions());
    EXPECT_EQ(conversionTestCount("balsam.hit.pending"), 1);
    ASSERT_TRUE(converted.wait(60000));
    EXPECT_EQ(converted.count(), 1);
    EXPECT_EQ(converted.first().first().toString(), QStringLiteral("bg"));
    EXPECT_FALSE(cache->hasPendingConversions());
    EXPECT_EQ(cache->request(QStringLiteral("bg"), QStringLiteral("glb"), boxBytes), BalsamCache::Ready);
    EXPECT_TRUE(cache->bounds(QStringLiteral("bg")).valid);
    QCoreApplication::processEvents();
    EXPECT_EQ(converted.count(), 1);
}

TEST_F(ConversionTest, SeedsAndFolders)
{
    BalsamCache *cache = BalsamCache::instance();
    EXPECT_FALSE(cache->seed(QStringLiteral("s"), {{QStringLiteral("meshes/a.mesh"), "m"}}));
    EXPECT_TRUE(QFileInfo::exists(cache->assetDir(QStringLiteral("s")) + QStringLiteral("/meshes/a.mesh")));
    EXPECT_TRUE(cache->qmlPath(QStringLiteral("s")).isEmpty());
    EXPECT_TRUE(cache->seed(QStringLiteral("s"), {{QStringLiteral("meshes/a.mesh"), "m"}, {QStringLiteral("A.qml"), "q"}}));
    EXPECT_EQ(cache->meshFiles(QStringLiteral("s")), QStringList{QStringLiteral("meshes/a.mesh")});
    EXPECT_EQ(conversionTestCount("balsam.seed"), 1);
    EXPECT_TRUE(cache->seed(QStringLiteral("s"), {{QStringLiteral("B.qml"), "other"}})); // converted: nothing written
    EXPECT_FALSE(QFileInfo::exists(cache->assetDir(QStringLiteral("s")) + QStringLiteral("/B.qml")));

    EXPECT_EQ(cache->assetDir(QStringLiteral("a.b")), cache->assetDir(QStringLiteral("a/b")));
    EXPECT_NE(cache->assetDir(QStringLiteral("a-b")), cache->assetDir(QStringLiteral("a_b")) + QStringLiteral("x"));
    EXPECT_TRUE(cache->assetDir(QStringLiteral("a b")).endsWith(QLatin1String("/a_b")));
    EXPECT_TRUE(cache->assetDir(QString()).isEmpty());
    EXPECT_FALSE(cache->bounds(QStringLiteral("nothing")).valid);
    cache->setBounds(QString(), {true, {}, {1, 1, 1}});
    EXPECT_FALSE(cache->hasBounds(QString()));

    const int ideal[] = {1, 3, 4, 7, 16};
    const int pool[] = {1, 1, 2, 3, 8};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(BalsamCache::conversionThreadCount(ideal[i]), pool[i]);
}

} // namespace
