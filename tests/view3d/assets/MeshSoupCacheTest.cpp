// The triangle-soup cache: GLB assets are read once (at once in synchronous
// mode, else in the background with one soupReady), other formats and single
// parts come from the converted meshes; requests are answered from the cache
// a second time and afresh after the asset is invalidated.

#include "ModelAssetsTestSupport.h"

#include "diagnostics/PerfCounters.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/MeshSoupCache.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Vorn::BalsamCache;
using Vorn::MeshSoupCache;

class MeshSoupCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modelAssetsEnsureApp();
        BalsamCache::instance()->clear();
        MeshSoupCache::instance()->clear();
        Vorn::perf::reset();
    }
    void TearDown() override { BalsamCache::instance()->setSynchronous(false); }

    static qint64 count(const char *name) { return Vorn::perf::snapshot().value(QLatin1String(name)).count; }

    const QByteArray box = modelAssetsRead(modelAssetsPath(QStringLiteral("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb")));
};

TEST_F(MeshSoupCacheTest, SynchronousGlbSoupIsBuiltOnceAndRefreshedAfterInvalidate)
{
    BalsamCache::instance()->setSynchronous(true);
    MeshSoupCache *cache = MeshSoupCache::instance();
    QSignalSpy ready(cache, &MeshSoupCache::soupReady);
    int calls = 0;
    const auto bytes = [&] { ++calls; return box; };
    EXPECT_EQ(cache->soupFor(QString(), QStringLiteral("glb"), QString(), bytes), nullptr);
    const MeshSoupCache::Soup first = cache->soupFor(QStringLiteral("a"), QStringLiteral("GLB"), QString(), bytes);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 36u);
    EXPECT_EQ(cache->soupFor(QStringLiteral("a"), QString(), QString(), bytes), first);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count("meshsoup.hit"), 1);
    EXPECT_EQ(ready.count(), 0);

    // A part of the same asset comes from the converted meshes: a second entry.
    const QStringList parts = [&] {
        (void)BalsamCache::instance()->request(QStringLiteral("a"), QStringLiteral("glb"), bytes);
        return BalsamCache::instance()->meshFiles(QStringLiteral("a"));
    }();
    ASSERT_FALSE(parts.isEmpty());
    const MeshSoupCache::Soup part = cache->soupFor(QStringLiteral("a"), QStringLiteral("glb"), parts.first(), bytes);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->size(), 36u);

    // The asset changed: both entries go, an asset whose id merely starts alike stays.
    ASSERT_TRUE(cache->soupFor(QStringLiteral("ab"), QStringLiteral("glb"), QString(), bytes));
    cache->invalidate(QStringLiteral("a"));
    const int before = calls;
    EXPECT_TRUE(cache->soupFor(QStringLiteral("ab"), QStringLiteral("glb"), QString(), bytes));
    EXPECT_EQ(calls, before);
    const MeshSoupCache::Soup again = cache->soupFor(QStringLiteral("a"), QStringLiteral("glb"), QString(), bytes);
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(calls, before + 1);
}

TEST_F(MeshSoupCacheTest, BackgroundGlbSoupIsAnnouncedOnce)
{
    MeshSoupCache *cache = MeshSoupCache::instance();
    QSignalSpy ready(cache, &MeshSoupCache::soupReady);
    const auto bytes = [&] { return box; };
    EXPECT_EQ(cache->soupFor(QStringLiteral("bg"), QStringLiteral("glb"), QString(), bytes), nullptr);
    EXPECT_TRUE(cache->isPending(QStringLiteral("bg"), QString()));
    EXPECT_EQ(cache->soupFor(QStringLiteral("bg"), QStringLiteral("glb"), QString(), bytes), nullptr);
    EXPECT_EQ(count("meshsoup.hit.pending"), 1);
    ASSERT_TRUE(ready.wait(30000));
    EXPECT_EQ(ready.count(), 1);
    const MeshSoupCache::Soup soup = cache->soupFor(QStringLiteral("bg"), QStringLiteral("glb"), QString(), bytes);
    ASSERT_TRUE(soup);
    EXPECT_EQ(soup->size(), 36u);

    // clear while a read runs: its result is dropped, nothing is announced.
    EXPECT_EQ(cache->soupFor(QStringLiteral("late"), QStringLiteral("glb"), QString(), bytes), nullptr);
    cache->clear();
    EXPECT_FALSE(ready.wait(300));
    EXPECT_EQ(ready.count(), 1);
}

TEST_F(MeshSoupCacheTest, OtherFormatsComeFromTheConversion)
{
    MeshSoupCache *cache = MeshSoupCache::instance();
    QSignalSpy ready(cache, &MeshSoupCache::soupReady);
    const QByteArray obj = modelAssetsRead(modelAssetsPath(QStringLiteral("OBJ/box.obj")));
    const auto bytes = [&] { return obj; };
    EXPECT_EQ(cache->soupFor(QStringLiteral("obj"), QStringLiteral("obj"), QString(), bytes), nullptr);
    EXPECT_TRUE(cache->isPending(QStringLiteral("obj"), QString()));
    ASSERT_TRUE(ready.wait(60000));
    const MeshSoupCache::Soup soup = cache->soupFor(QStringLiteral("obj"), QStringLiteral("obj"), QString(), bytes);
    ASSERT_TRUE(soup);
    EXPECT_EQ(soup->size(), 36u); // six quads, triangulated

    // Bytes nothing can read: a failed entry, not retried.
    BalsamCache::instance()->setSynchronous(true);
    int calls = 0;
    const auto junk = [&] { ++calls; return QByteArray(100, 'j'); };
    EXPECT_EQ(cache->soupFor(QStringLiteral("junk"), QStringLiteral("stl"), QString(), junk), nullptr);
    EXPECT_EQ(cache->soupFor(QStringLiteral("junk"), QStringLiteral("stl"), QString(), junk), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count("meshsoup.hit.failed"), 1);
}

} // namespace
