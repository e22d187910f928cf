// Selection highlight mesh: one vertex and one index buffer for the whole
// selection, rebuilt only while dirty; every piece's indices address its own
// vertices; fill-only shapes are outlined from their path, projected line art
// from its marked edges (all edges when none is marked); hidden outlines and
// unknown ids contribute nothing; an empty selection leaves no buffers.

#include "GpuTestSupport.h"
#include "RenderTestSupport.h"

#include "render2d/Scene2DRenderer.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class HighlightMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(target.makeNull());
        renderer.initResources(target.rhi.get(), target.renderPass, 1);
    }
    void TearDown() override { renderer.releaseResources(); }

    // rebuild: runs the rebuild in a submitted batch.
    void rebuild()
    {
        QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
        renderer.rebuildSelectionHighlight(updates);
        ASSERT_TRUE(target.submit(updates));
    }

    QList<Vorn::StrokeVertex> vertices()
    {
        const QByteArray bytes = target.readBuffer(renderer.highlightVertexBuffer);
        QList<Vorn::StrokeVertex> list(bytes.size() / qsizetype(sizeof(Vorn::StrokeVertex)));
        std::memcpy(list.data(), bytes.constData(), size_t(bytes.size()));
        return list;
    }

    QList<quint32> indices()
    {
        const QByteArray bytes = target.readBuffer(renderer.highlightIndexBuffer);
        QList<quint32> list(bytes.size() / qsizetype(sizeof(quint32)));
        std::memcpy(list.data(), bytes.constData(), size_t(bytes.size()));
        return list;
    }

    // projectedRecord: a record whose projected art is two segments, the
    // second marked when marked is set.
    Vorn::Renderable2D *projectedRecord(bool marked)
    {
        Vorn::Renderable2D *rec = RenderTest::makeRecord(renderer, QRectF(0, 0, 50, 50));
        auto art = std::make_shared<Vorn::ProjectedGeometry>();
        art->lines.append({{0, 0, 0}, {50, 0, 0}, 1.0f, Qt::black, false});
        art->lines.append({{0, 50, 0}, {50, 50, 0}, 1.0f, Qt::black, marked});
        rec->projected = art;
        return rec;
    }

    GpuTest::Target target;
    Vorn::Scene2DRenderer renderer;
};

TEST_F(HighlightMeshTest, TwoSquaresShareOneMeshWithOffsetIndices)
{
    Vorn::Renderable2D *a = RenderTest::makeRecord(renderer, QRectF(0, 0, 10, 10));
    Vorn::Renderable2D *b = RenderTest::makeRecord(renderer, QRectF(100, 0, 10, 10));
    b->strokeEnabled = true; // reuses its own stroke mesh
    renderer.setSelectionHighlight({a->id, b->id}, Qt::blue, 2.0);
    rebuild();
    EXPECT_FALSE(renderer.selectionDirty);
    EXPECT_FALSE(b->geometryDirty);

    const QList<Vorn::StrokeVertex> v = vertices();
    const QList<quint32> i = indices();
    const Vorn::StrokeGeometry square = Vorn::buildStrokeGeometry(a->path);
    ASSERT_EQ(v.size(), 2 * square.vertices.size());
    ASSERT_EQ(i.size(), 2 * square.indices.size());
    EXPECT_EQ(renderer.highlightIndexCount, i.size());
    EXPECT_EQ(renderer.frameStats.uploadedBytes, i.size() * 4 + v.size() * 28);

    // Whichever piece came first, the second addresses the vertices after it.
    const qsizetype n = square.vertices.size();
    double firstX = 0.0, secondX = 0.0;
    for (qsizetype k = 0; k < square.indices.size(); ++k) {
        ASSERT_LT(i[k], quint32(n));
        ASSERT_GE(i[k + square.indices.size()], quint32(n));
        firstX = std::max(firstX, double(v[i[k]].segA[0]));
        secondX = std::max(secondX, double(v[i[k + square.indices.size()]].segA[0]));
    }
    EXPECT_EQ(std::min(firstX, secondX), 10.0);
    EXPECT_EQ(std::max(firstX, secondX), 110.0);

    // Clean: no rebuild, the buffers stay.
    const QRhiBuffer *kept = renderer.highlightVertexBuffer;
    rebuild();
    EXPECT_EQ(renderer.highlightVertexBuffer, kept);
}

TEST_F(HighlightMeshTest, ProjectedArtUsesMarkedEdgesOrAll)
{
    const struct
    {
        bool marked;
        int segments;
    } cases[] = {{true, 1}, {false, 2}};
    for (const auto &c : cases) {
        Vorn::Renderable2D *rec = projectedRecord(c.marked);
        renderer.setSelectionHighlight({rec->id}, Qt::blue, 2.0);
        rebuild();
        // One straight segment is one quad: four vertices.
        EXPECT_EQ(vertices().size(), 4 * c.segments) << c.marked;
        renderer.removeRenderable(rec->id);
    }
}

TEST_F(HighlightMeshTest, NothingToOutlineLeavesNoBuffers)
{
    Vorn::Renderable2D *hidden = RenderTest::makeRecord(renderer, QRectF(0, 0, 10, 10));
    hidden->selectionOutlineHidden = true;
    Vorn::Renderable2D *empty = renderer.getRenderable(Vorn::UniqueId::create(), true);
    const QList<QList<Vorn::UniqueId>> selections = {
        {}, {hidden->id}, {empty->id}, {Vorn::UniqueId::create()}};
    for (const QList<Vorn::UniqueId> &ids : selections) {
        // Start from a drawn highlight so that the rebuild has to drop it.
        Vorn::Renderable2D *shown = RenderTest::makeRecord(renderer, QRectF(0, 0, 5, 5));
        renderer.setSelectionHighlight({shown->id}, Qt::blue, 2.0);
        rebuild();
        ASSERT_GT(renderer.highlightIndexCount, 0);
        renderer.setSelectionHighlight(ids, Qt::blue, 2.0);
        rebuild();
        EXPECT_EQ(renderer.highlightIndexCount, 0) << ids.size();
        EXPECT_EQ(renderer.highlightVertexBuffer, nullptr);
        EXPECT_EQ(renderer.highlightIndexBuffer, nullptr);
        renderer.removeRenderable(shown->id);
    }
}

TEST_F(HighlightMeshTest, WithoutAQRhiTheRequestStaysPending)
{
    Vorn::Scene2DRenderer bare;
    Vorn::Renderable2D *rec = RenderTest::makeRecord(bare, QRectF(0, 0, 10, 10));
    bare.setSelectionHighlight({rec->id}, Qt::blue, 2.0);
    bare.rebuildSelectionHighlight(nullptr);
    EXPECT_TRUE(bare.selectionDirty);
    EXPECT_EQ(bare.highlightIndexCount, 0);
}

} // namespace
