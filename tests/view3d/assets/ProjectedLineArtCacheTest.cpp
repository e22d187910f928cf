// Projected line art: copies of a model moved and turned in plan share one
// cached art placed by their own offset and turn, which lands every line on
// the analytic projection of the model's edges; a tilt makes an entry of its
// own; the least recently used entry leaves first; model assets are read
// through the soup cache, reused on a second request and refreshed after
// the asset changes.

#include "ModelAssetsTestSupport.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/MeshSoupCache.h"
#include "view3d/assets/ProjectedLineArtCache.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using Vorn::PlacedArt;
using Vorn::ProjectedLineArtCache;

glm::dvec3 projectedTestPlace(const PlacedArt &placed, const glm::dvec3 &p)
{
    return {p.x * placed.rotationCos - p.y * placed.rotationSin + placed.offset.x,
            p.x * placed.rotationSin + p.y * placed.rotationCos + placed.offset.y, p.z + placed.offset.z};
}

class ProjectedLineArtCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modelAssetsEnsureApp();
        static std::once_flag once;
        std::call_once(once, [] { Vorn::registerDocumentObjectTypes(); });
        ProjectedLineArtCache::instance()->clear();
        Vorn::MeshSoupCache::instance()->clear();
        Vorn::BalsamCache::instance()->setSynchronous(true);
    }
    void TearDown() override { Vorn::BalsamCache::instance()->setSynchronous(false); }

    Vorn::SceneObject3D *cube(double x, double y, double turn)
    {
        auto *mesh = document.createObject<Vorn::SceneObject3D>();
        mesh->meshVerticesAttribute().set(modelAssetsCube(1000.0));
        mesh->locationAttribute().set(x, y, 0);
        mesh->rotationAttribute().set(0, 0, turn);
        return mesh;
    }

    Vorn::Document document;
};

TEST_F(ProjectedLineArtCacheTest, MovedAndTurnedCopiesShareOneArt)
{
    ProjectedLineArtCache *cache = ProjectedLineArtCache::instance();
    const PlacedArt first = Vorn::classifyMeshPart(cube(0, 0, 0), nullptr, false);
    const PlacedArt second = Vorn::classifyMeshPart(cube(5000, 2000, M_PI / 2.0), nullptr, false);
    EXPECT_EQ(cache->misses(), 1u);
    EXPECT_EQ(cache->hits(), 1u);
    ASSERT_TRUE(first.art);
    EXPECT_EQ(first.art, second.art);
    EXPECT_NEAR(second.rotationCos, 0.0, 1e-12);
    EXPECT_NEAR(second.rotationSin, 1.0, 1e-12);
    EXPECT_EQ(second.offset, glm::dvec3(5000, 2000, 0));

    // The placed lines are the top square of the turned cube, and the fill its top.
    EXPECT_EQ(second.art->segments.size(), 4);
    EXPECT_EQ(second.art->fill.size(), 6u);
    const glm::dmat4 world = glm::rotate(glm::translate(glm::dmat4(1.0), glm::dvec3(5000, 2000, 0)), M_PI / 2.0,
                                         glm::dvec3(0, 0, 1));
    const glm::dvec3 top[4] = {{0, 0, 1000}, {1000, 0, 1000}, {1000, 1000, 1000}, {0, 1000, 1000}};
    for (int k = 0; k < 4; ++k) {
        const glm::dvec3 a(world * glm::dvec4(top[k], 1.0));
        const glm::dvec3 b(world * glm::dvec4(top[(k + 1) % 4], 1.0));
        const bool found = std::any_of(second.art->segments.begin(), second.art->segments.end(), [&](const auto &s) {
            const glm::dvec3 p = projectedTestPlace(second, s.start), q = projectedTestPlace(second, s.end);
            return (glm::length(p - a) < 1e-6 && glm::length(q - b) < 1e-6)
                || (glm::length(p - b) < 1e-6 && glm::length(q - a) < 1e-6);
        });
        EXPECT_TRUE(found) << "top edge " << k;
    }

    // Turned by any plan angle: still the same art.
    for (int i = 1; i <= 50; ++i)
        EXPECT_EQ(Vorn::classifyMeshPart(cube(100.0 * i, 0, 0.1 * i), nullptr, false).art, first.art) << i;
    EXPECT_EQ(cache->misses(), 1u);

    // Tilted about x: an entry of its own.
    Vorn::SceneObject3D *tilted = cube(0, 0, 0);
    tilted->rotationAttribute().set(M_PI / 6.0, 0, 0);
    const PlacedArt third = Vorn::classifyMeshPart(tilted, nullptr, false);
    EXPECT_NE(third.art, first.art);
    EXPECT_EQ(cache->misses(), 2u);

    testing::internal::CaptureStdout();
    cache->clear();
    cache->clear();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ProjectedLineArtCache] hits=51 misses=2 entries=2\n");
}

TEST_F(ProjectedLineArtCacheTest, SplitPlanRotationAndEviction)
{
    glm::dmat3 rest;
    double angle = 0.0;
    const glm::dmat3 turned(glm::rotate(glm::dmat4(1.0), 0.7, glm::dvec3(0, 0, 1)));
    ASSERT_TRUE(Vorn::splitPlanRotation(turned, rest, angle));
    EXPECT_NEAR(angle, 0.7, 1e-12);
    EXPECT_NEAR(rest[0][1], 0.0, 1e-12);
    const glm::dmat3 upright(glm::rotate(glm::dmat4(1.0), M_PI / 2.0, glm::dvec3(0, 1, 0)));
    EXPECT_FALSE(Vorn::splitPlanRotation(upright, rest, angle));
    EXPECT_EQ(angle, 0.0);

    ProjectedLineArtCache *cache = ProjectedLineArtCache::instance();
    const std::vector<glm::dvec3> triangle = {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}};
    const auto key = ProjectedLineArtCache::MeshKey::content(triangle);
    for (std::size_t i = 0; i <= ProjectedLineArtCache::k_maxEntries; ++i)
        (void)cache->lookup(key, glm::dmat3(1.0), 0.1 + double(i), triangle, false, 0.0, false);
    EXPECT_EQ(cache->entryCount(), ProjectedLineArtCache::k_maxEntries);
    const std::uint64_t misses = cache->misses();
    (void)cache->lookup(key, glm::dmat3(1.0), 0.1, triangle, false, 0.0, false); // the oldest: gone
    EXPECT_EQ(cache->misses(), misses + 1);
    testing::internal::CaptureStdout();
    cache->clear();
    (void)testing::internal::GetCapturedStdout();
}

TEST_F(ProjectedLineArtCacheTest, ModelAssetArtIsReusedAndRefreshedWhenTheAssetChanges)
{
    Vorn::DocumentAssetStore store;
    const QByteArray box = modelAssetsRead(modelAssetsPath(QStringLiteral("glTF2/BoxTextured-glTF-Binary/BoxTextured.glb")));
    const QString assetId = store.storeRawAsset(box, QStringLiteral("model/gltf-binary"), QStringLiteral("box"));
    auto *mesh = document.createObject<Vorn::SceneObject3D>();
    mesh->meshAssetIdAttribute().set(assetId);
    mesh->meshFormatAttribute().set(QStringLiteral("glb"));
    EXPECT_FALSE(Vorn::classifyMeshPart(mesh, nullptr, false).art); // no store: nothing to read

    const PlacedArt first = Vorn::classifyMeshPart(mesh, &store, false);
    ASSERT_TRUE(first.art);
    // The box is a metre wide: 10000 scene units, its top square drawn.
    double minX = 1e30, maxX = -1e30;
    for (const auto &s : first.art->segments) {
        minX = std::min({minX, s.start.x, s.end.x});
        maxX = std::max({maxX, s.start.x, s.end.x});
    }
    EXPECT_NEAR(maxX - minX, 10000.0, 1e-3);
    const PlacedArt again = Vorn::classifyMeshPart(mesh, &store, false);
    EXPECT_EQ(again.art, first.art);
    EXPECT_EQ(ProjectedLineArtCache::instance()->hits(), 1u);

    // The asset changed: the soup cache forgets it, the next request reads the new soup.
    Vorn::MeshSoupCache::instance()->invalidate(assetId);
    const PlacedArt fresh = Vorn::classifyMeshPart(mesh, &store, false);
    ASSERT_TRUE(fresh.art);
    EXPECT_NE(fresh.art, first.art);

    // Copies of the model turned by any plan angle share the art.
    const std::uint64_t misses = ProjectedLineArtCache::instance()->misses();
    for (int i = 1; i <= 50; ++i) {
        mesh->rotationAttribute().set(0, 0, 0.1 * i);
        EXPECT_EQ(Vorn::classifyMeshPart(mesh, &store, false).art, fresh.art) << i;
    }
    EXPECT_EQ(ProjectedLineArtCache::instance()->misses(), misses);
    testing::internal::CaptureStdout();
    ProjectedLineArtCache::instance()->clear();
    (void)testing::internal::GetCapturedStdout();
}

} // namespace
