// The shared pages of the tiles' baked geometry:
// - parts take consecutive ranges of a page, and a page starts over once every
//   range in it is free again;
// - a page that is mostly holes and nearly full drains: it takes nothing new and
//   says which ranges must move out; the renderer re-bakes their tiles elsewhere;
// - on OpenGL, the visible tiles of a page are drawn with one call per part
//   (fills, strokes) and show what they hold, also after a record moved to
//   another tile and after many re-bakes.

#include "GpuTestSupport.h"
#include "RenderTestSupport.h"

#include "render2d/Camera2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/TileBufferPool.h"

#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Vorn::TileBufferPool;

QList<qint32> tilePoolTestIndices(qint32 count)
{
    QList<qint32> indices;
    for (qint32 i = 0; i < count; ++i)
        indices.append(i % 3);
    return indices;
}

TEST(TileBufferPoolTest, RangesFollowEachOtherAndPagesStartOverWhenFree)
{
    GpuTest::Target target;
    ASSERT_TRUE(target.makeNull());
    QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
    TileBufferPool pool;
    const std::vector<Vorn::FillBatchVertex> vertices(10);
    qint64 uploaded = 0;
    TileBufferPool::Range a, b, c, d;
    const auto place = [&](TileBufferPool::Range *range) {
        return pool.place(target.rhi.get(), updates, TileBufferPool::Part::Fill, vertices.data(), 10,
                          tilePoolTestIndices(12), range, &uploaded);
    };
    ASSERT_TRUE(place(&a));
    ASSERT_TRUE(place(&b));
    EXPECT_EQ(a.page, 0);
    EXPECT_EQ(b.page, 0);
    EXPECT_EQ(a.firstVertex, 0);
    EXPECT_EQ(a.firstIndex, 0);
    EXPECT_EQ(b.firstVertex, 10);
    EXPECT_EQ(b.firstIndex, 12);
    EXPECT_EQ(b.indexCount, 12);
    EXPECT_EQ(uploaded, 2 * (10 * 28 + 12 * 4));
    EXPECT_NE(pool.vertexBuffer(TileBufferPool::Part::Fill, 0), nullptr);
    EXPECT_EQ(pool.vertexBuffer(TileBufferPool::Part::Stroke, 0), nullptr);

    pool.release(TileBufferPool::Part::Fill, a);
    EXPECT_EQ(a.page, -1);
    ASSERT_TRUE(place(&c)); // the hole stays until the page is empty
    EXPECT_EQ(c.firstVertex, 20);
    pool.release(TileBufferPool::Part::Fill, b);
    pool.release(TileBufferPool::Part::Fill, c);
    ASSERT_TRUE(place(&d));
    EXPECT_EQ(d.page, 0);
    EXPECT_EQ(d.firstVertex, 0);
    EXPECT_FALSE(pool.anyDraining());

    ASSERT_TRUE(target.submit(updates));
    pool.releaseBuffers();
    EXPECT_EQ(pool.vertexBuffer(TileBufferPool::Part::Fill, 0), nullptr);
}

TEST(TileBufferPoolTest, AFullPageOfHolesDrainsAndTakesNothingNew)
{
    GpuTest::Target target;
    ASSERT_TRUE(target.makeNull());
    QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
    TileBufferPool pool;
    // The first page holds 2 MiB of stroke vertices: four parts fill it to more
    // than three quarters.
    const qint32 count = qint32((2 << 20) / 52 / 4);
    const std::vector<Vorn::StrokeBatchVertex> vertices(static_cast<size_t>(count));
    qint64 uploaded = 0;
    TileBufferPool::Range parts[4];
    for (TileBufferPool::Range &range : parts)
        ASSERT_TRUE(pool.place(target.rhi.get(), updates, TileBufferPool::Part::Stroke, vertices.data(), count,
                               tilePoolTestIndices(3), &range, &uploaded));
    EXPECT_EQ(parts[3].page, 0);
    pool.release(TileBufferPool::Part::Stroke, parts[0]);
    pool.release(TileBufferPool::Part::Stroke, parts[1]);
    EXPECT_FALSE(pool.anyDraining()); // half live: not yet
    pool.release(TileBufferPool::Part::Stroke, parts[2]);
    EXPECT_TRUE(pool.anyDraining());
    EXPECT_TRUE(pool.draining(TileBufferPool::Part::Stroke, parts[3]));

    TileBufferPool::Range moved;
    ASSERT_TRUE(pool.place(target.rhi.get(), updates, TileBufferPool::Part::Stroke, vertices.data(), 10,
                           tilePoolTestIndices(3), &moved, &uploaded));
    EXPECT_EQ(moved.page, 1);
    pool.release(TileBufferPool::Part::Stroke, parts[3]);
    EXPECT_FALSE(pool.anyDraining()); // empty again: it starts over
    ASSERT_TRUE(target.submit(updates));
    pool.releaseBuffers();
}

class TileBufferPoolFrames : public ::testing::Test
{
protected:
    static constexpr double kTile = 16000.0;

    void TearDown() override { renderer.releaseResources(); }

    // frame: the 3 x 3 tiles around (24000, 24000) on the 64-pixel target.
    QImage frame()
    {
        const double size = GpuTest::Target::kSize;
        const Vorn::Camera2D camera = RenderTest::camera(QPointF(1.5 * kTile, 1.5 * kTile), size / (3.0 * kTile), 0.0,
                                                         size, size);
        QRhiCommandBuffer *cb = nullptr;
        if (target.rhi->beginOffscreenFrame(&cb) != QRhi::FrameOpSuccess)
            return {};
        renderer.render(cb, target.rt, camera, Qt::white, QSize(int(size), int(size)), 1.0, {}, {});
        if (target.rhi->endOffscreenFrame() != QRhi::FrameOpSuccess)
            return {};
        return target.image();
    }

    // The pixel at the centre of tile (column, row).
    static QPoint pixelOf(int column, int row)
    {
        const int cell = GpuTest::Target::kSize / 3;
        return QPoint(column * cell + cell / 2, row * cell + cell / 2);
    }

    GpuTest::Target target;
    Vorn::Scene2DRenderer renderer;
};

TEST_F(TileBufferPoolFrames, VisibleTilesOfAPageDrawInOneCallPerPart)
{
    if (!target.makeGl())
        GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    renderer.initResources(target.rhi.get(), target.renderPass, 1);
    renderer.switchesRead = true;

    // One outlined square in the middle of each of nine tiles, each its own colour.
    std::vector<Vorn::Renderable2D *> squares;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF rect(column * kTile + 2000, row * kTile + 2000, kTile - 4000, kTile - 4000);
            Vorn::Renderable2D *rec = RenderTest::makeRecord(renderer, rect, 0.0, 1);
            rec->fillColor = QColor(40 * column + 20, 40 * row + 20, 200);
            rec->strokeEnabled = true;
            rec->strokeColor = Qt::black;
            renderer.renderableChanged(rec->id);
            squares.push_back(rec);
        }
    }
    QImage image = frame();
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(renderer.tiles.size(), 9u);
    ASSERT_EQ(renderer.tileSize, kTile);
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::OpaqueTileFills)].drawCalls, 1);
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::OpaqueTileStrokes)].drawCalls, 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(image.pixelColor(pixelOf(i % 3, i / 3)), squares[size_t(i)]->fillColor) << i;

    // The middle square goes away and the top left one moves into its tile.
    renderer.removeRenderable(squares[4]->id);
    renderer.transformRenderables({squares[0]->id}, QTransform::fromTranslate(kTile, kTile));
    renderer.renderableChanged(squares[0]->id);
    image = frame();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(pixelOf(0, 0)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(pixelOf(1, 1)), squares[0]->fillColor);
    EXPECT_EQ(image.pixelColor(pixelOf(2, 2)), squares[8]->fillColor);

    // Restyled again and again, the tiles re-bake into fresh ranges of the page
    // (the re-baked tiles side by side), and the picture stays right.
    for (int round = 0; round < 40; ++round) {
        for (Vorn::Renderable2D *rec : squares) {
            if (rec == squares[4])
                continue;
            rec->fillColor = QColor(rec->fillColor.red(), rec->fillColor.green(), 100 + round);
            renderer.renderableChanged(rec->id);
        }
        image = frame();
        ASSERT_FALSE(image.isNull());
    }
    EXPECT_EQ(image.pixelColor(pixelOf(1, 1)), squares[0]->fillColor);
    EXPECT_EQ(image.pixelColor(pixelOf(2, 0)), squares[2]->fillColor);
    EXPECT_EQ(renderer.frameStats.buckets[int(Vorn::DrawBucket::OpaqueTileFills)].drawCalls, 1);
}

TEST_F(TileBufferPoolFrames, TilesLeftInADrainedPageMoveOutAndStayRight)
{
    if (!target.makeGl())
        GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    renderer.initResources(target.rhi.get(), target.renderPass, 1);
    renderer.switchesRead = true;

    Vorn::Renderable2D *square = RenderTest::makeRecord(renderer, QRectF(2000, 2000, 12000, 12000), 0.0, 1);
    square->fillColor = Qt::darkGreen;
    renderer.renderableChanged(square->id);
    // A filled disc of 30000 corners: a bake of it takes more than a third of
    // the first page, so its re-bakes soon leave that page mostly holes.
    Vorn::Renderable2D *disc = renderer.getRenderable(Vorn::UniqueId::create(), true);
    QPolygonF corners;
    for (int i = 0; i < 30000; ++i) {
        const double a = 2.0 * M_PI * i / 30000.0;
        corners << QPointF(40000 + 6000 * std::cos(a), 40000 + 6000 * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    disc->setPath(path);
    disc->fillMode = 1;
    disc->fillColor = Qt::red;
    renderer.renderableChanged(disc->id);

    ASSERT_FALSE(frame().isNull());
    const qint64 squareKey = square->tileKey;
    ASSERT_EQ(renderer.tiles.at(squareKey).fillRange.page, 0);
    ASSERT_GT(renderer.tiles.at(disc->tileKey).fillIndexCount, 0);
    QImage image;
    for (int round = 0; round < 4; ++round) {
        disc->fillColor = QColor(200 + 10 * round, 0, 0);
        renderer.renderableChanged(disc->id);
        image = frame();
        ASSERT_FALSE(image.isNull());
    }
    image = frame(); // the frame after the page drained moves the square out
    ASSERT_FALSE(image.isNull());
    EXPECT_NE(renderer.tiles.at(squareKey).fillRange.page, 0);
    EXPECT_FALSE(renderer.tilePool.anyDraining());
    EXPECT_EQ(image.pixelColor(pixelOf(0, 0)), QColor(Qt::darkGreen));
    EXPECT_EQ(image.pixelColor(pixelOf(2, 2)), disc->fillColor);
}

} // namespace
