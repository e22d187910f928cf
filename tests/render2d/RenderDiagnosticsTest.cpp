// Render diagnostics: bucket names, the tile snapshot (entries, marks of the
// last frame, the oversized bucket) and the projection-depth debug scene,
// which is added once per scene and stacks above everything else.

#include "GpuTestSupport.h"
#include "RenderTestSupport.h"

#include "render2d/GridCoordinates.h"
#include "render2d/RenderDiagnostics.h"
#include "render2d/Scene2DRenderer.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Vorn::Scene2DRenderer;

TEST(RenderDiagnostics, BucketNames)
{
    const struct
    {
        int bucket;
        const char *name;
    } cases[] = {{0, "Grid / background"},      {1, "Opaque tile fills"},          {2, "Opaque tile strokes"},
                 {3, "Translucent tile fills"}, {4, "Translucent tile strokes"},   {5, "Texture / text / gradient"},
                 {6, "Overlay chrome"},         {7, "Selection highlight"},        {8, "Projection depth prepass"},
                 {9, "Projection ink"},         {10, "?"},                         {-1, "?"}};
    for (const auto &c : cases)
        EXPECT_EQ(Vorn::drawBucketName(c.bucket), QString::fromLatin1(c.name)) << c.bucket;
}

TEST(RenderDiagnostics, EmptyRendererHasAnEmptySnapshot)
{
    Scene2DRenderer renderer;
    const Vorn::TileDebugInfo info = renderer.tileDebugInfo();
    EXPECT_EQ(info.tileCount, 0);
    EXPECT_TRUE(info.tiles.isEmpty());
    EXPECT_FALSE(info.hasOversized);
    EXPECT_FALSE(info.lastRebuildFull);
}

TEST(RenderDiagnostics, SnapshotCountsTilesMarksAndTheOversizedBucket)
{
    Scene2DRenderer renderer;
    Vorn::Renderable2D *a = RenderTest::makeRecord(renderer, QRectF(100, 100, 200, 200), 0.0, 1);
    Vorn::Renderable2D *b = RenderTest::makeRecord(renderer, QRectF(40000, 100, 200, 200), 1.0, 1);
    b->fillColor = QColor(0, 0, 255, 100); // translucent: drawn from the arena
    renderer.renderableChanged(b->id);
    Vorn::Renderable2D *big = RenderTest::makeRecord(renderer, QRectF(-50000, -50000, 100000, 100000), 2.0, 1);
    renderer.tileDebugEnabled = true;
    renderer.updateTiles(nullptr, 1.0, QRectF());
    renderer.frameStats.fullRebuild = 1;
    // The marks as a frame would leave them.
    renderer.drawnTileKeys.clear();
    renderer.rebuiltTileKeys.clear();
    renderer.drawnTileKeys.insert(renderer.centreTileKey(a));
    renderer.rebuiltTileKeys.insert(renderer.centreTileKey(b));
    renderer.oversizedDrawn = true;
    renderer.oversizedRebuilt = false;

    const Vorn::TileDebugInfo info = renderer.tileDebugInfo();
    ASSERT_EQ(info.tileCount, 2);
    ASSERT_EQ(info.tiles.size(), 3);
    EXPECT_TRUE(info.hasOversized);
    EXPECT_TRUE(info.lastRebuildFull);
    EXPECT_DOUBLE_EQ(info.tileSize, renderer.tileSize);
    EXPECT_EQ(info.visibleCount, 2); // tile of a, oversized bucket
    EXPECT_EQ(info.rebuiltCount, 1); // tile of b

    int opaqueTriangles = 0, arenaTriangles = 0;
    for (qsizetype i = 0; i < 2; ++i) {
        const Vorn::TileDebugEntry &e = info.tiles[i];
        EXPECT_FALSE(e.oversized);
        EXPECT_EQ(e.ix, Vorn::gridKeyColumn(e.key));
        EXPECT_EQ(e.iy, Vorn::gridKeyRow(e.key));
        EXPECT_EQ(e.visible, e.key == renderer.centreTileKey(a));
        EXPECT_EQ(e.rebuilt, e.key == renderer.centreTileKey(b));
        opaqueTriangles += e.fillTriangles;
        arenaTriangles += e.arenaFillTriangles;
    }
    EXPECT_GT(opaqueTriangles, 0);
    EXPECT_EQ(opaqueTriangles, a->solidFill.indices.size() / 3);
    EXPECT_GT(arenaTriangles, 0);
    EXPECT_EQ(arenaTriangles, b->fillArenaIndices.size() / 3);

    const Vorn::TileDebugEntry &over = info.tiles.last();
    EXPECT_TRUE(over.oversized);
    EXPECT_EQ(over.key, Vorn::kTileOversized);
    EXPECT_EQ(over.ix, std::numeric_limits<qint32>::min());
    EXPECT_EQ(over.iy, 0);
    EXPECT_EQ(over.fillTriangles, big->solidFill.indices.size() / 3);
    EXPECT_TRUE(over.visible);
    EXPECT_FALSE(over.rebuilt);
    EXPECT_EQ(over.bounds, renderer.oversizedTile.bounds);
}

TEST(RenderDiagnostics, DebugSceneIsAddedOncePerScene)
{
    Scene2DRenderer renderer;
    RenderTest::makeRecord(renderer, QRectF(0, 0, 10, 10), 5e14, 1);
    renderer.ensureProjDepthDebugScene();
    renderer.ensureProjDepthDebugScene();
    ASSERT_EQ(renderer.renderables.size(), 8u);
    EXPECT_TRUE(renderer.projectionDirty);

    // Stacked above every ordinary record, in the order of the table.
    std::vector<const Vorn::Renderable2D *> boxes;
    for (const Vorn::Renderable2D *r : renderer.zOrder) {
        if (r->z >= 1e15)
            boxes.push_back(r);
    }
    ASSERT_EQ(boxes.size(), 7u);
    EXPECT_EQ(boxes.front(), *std::next(renderer.zOrder.begin()));
    for (size_t n = 0; n < boxes.size(); ++n)
        EXPECT_DOUBLE_EQ(boxes[n]->z, 1e15 + double(n));

    // The fourth box: (1400, 0), 7000 x 700 at depth 200.
    const Vorn::Renderable2D *bar = boxes[3];
    EXPECT_EQ(bar->bounds, QRectF(-2100, -350, 7000, 700));
    EXPECT_TRUE(bar->noSnap);
    EXPECT_TRUE(bar->noPick);
    EXPECT_EQ(bar->fillMode, 0);
    EXPECT_FALSE(bar->strokeEnabled);
    ASSERT_TRUE(bar->projected);
    const Vorn::ProjectedGeometry &g = *bar->projected;
    ASSERT_EQ(g.vertices.size(), 4);
    EXPECT_FLOAT_EQ(g.vertices[2].x, 4900.0f);
    EXPECT_FLOAT_EQ(g.vertices[2].y, 350.0f);
    EXPECT_FLOAT_EQ(g.vertices[2].z, 200.0f);
    EXPECT_EQ(g.indices, (QList<quint32>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(g.fillColour, QColor(120, 60, 60));
    ASSERT_EQ(g.lines.size(), 5);
    EXPECT_FLOAT_EQ(g.lines[4].start.x, -2100.0f); // the diagonal
    EXPECT_FLOAT_EQ(g.lines[4].end.y, 350.0f);
    EXPECT_FLOAT_EQ(g.lines[0].width, 1.6f);
    EXPECT_EQ(g.lines[0].colour, QColor(255, 190, 190));

    // Clearing the scene lets it be added again.
    renderer.clear();
    renderer.ensureProjDepthDebugScene();
    EXPECT_EQ(renderer.renderables.size(), 7u);
}

TEST(RenderDiagnostics, FirstFrameAddsTheDebugSceneWhenSwitchedOn)
{
    GpuTest::Target target;
    ASSERT_TRUE(target.makeNull());
    Scene2DRenderer renderer;
    renderer.initResources(target.rhi.get(), target.renderPass, 1);
    renderer.switchesRead = true; // the test run's environment stays out
    renderer.projDepthDebug = true;
    const Vorn::Camera2D camera = RenderTest::camera(QPointF(0, 0), 0.01, 0.0, 64, 64);
    for (int frame = 0; frame < 2; ++frame) {
        QRhiCommandBuffer *cb = nullptr;
        ASSERT_EQ(target.rhi->beginOffscreenFrame(&cb), QRhi::FrameOpSuccess);
        renderer.render(cb, target.rt, camera, Qt::white, QSize(64, 64), 1.0, {}, {});
        ASSERT_EQ(target.rhi->endOffscreenFrame(), QRhi::FrameOpSuccess);
        EXPECT_EQ(renderer.renderables.size(), 7u) << frame;
    }
    EXPECT_GT(renderer.inkFillIndexCount, 0);
    renderer.releaseResources();
}

} // namespace
