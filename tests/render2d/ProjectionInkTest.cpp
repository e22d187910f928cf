// Projection ink: every drawable renderable with projected content joins one
// batch, in stacking order (z, then creation); faces and edges carry their
// colour times the renderable's opacity, faces shaded by their own depth
// spread; each stacking band owns one slice of the depth range, nearer
// geometry lies nearer, renderables of one band are nudged in a cycle and
// edges lie the stroke bias nearer than faces. A change that keeps counts,
// order and depth extent is patched in place; anything else rebuilds. Without
// a QRhi only the CPU side exists; with one (the Null backend here) the
// buffers are created and uploaded.

#include "RenderTestSupport.h"

#include "render2d/ProjectionInk.h"
#include "render2d/RhiObjectRelease.h"
#include "render2d/Scene2DRenderer.h"

#include <gtest/gtest.h>

#include <QtGui/private/qrhinull_p.h>

#include <memory>

namespace {

using Vorn::ProjectedGeometry;
using Vorn::Renderable2D;
using Vorn::UniqueId;

// The values the renderer's switches give when the environment sets none.
void inkDefaults(Vorn::Scene2DRenderer &r)
{
    r.projDepth = true;
    r.projStrokeBias = 3e-4f;
    r.projTieStep = 0.001f;
    r.projTieCycle = 8;
    r.projBandMin = 0.001953125f;
    r.projZShade = 0.2f;
}

std::shared_ptr<ProjectedGeometry> inkTriangle(float z0, float z1, float z2, const QColor &colour = Qt::red)
{
    auto g = std::make_shared<ProjectedGeometry>();
    g->vertices = {{0, 0, z0}, {10, 0, z1}, {0, 10, z2}};
    g->indices = {0, 1, 2};
    g->fillColour = colour;
    return g;
}

std::shared_ptr<ProjectedGeometry> inkEdge(float za, float zb, float widthPx = 1.0f, const QColor &colour = Qt::black)
{
    auto g = std::make_shared<ProjectedGeometry>();
    g->lines = {{{0, 0, za}, {10, 5, zb}, widthPx, colour, false}};
    return g;
}

class ProjectionInkTest : public ::testing::Test
{
protected:
    void SetUp() override { inkDefaults(renderer); }

    Renderable2D *add(std::shared_ptr<ProjectedGeometry> geometry, double z = 0.0, qint64 zBand = 0)
    {
        const UniqueId id = UniqueId::create();
        Renderable2D *r = renderer.getRenderable(id, true);
        QPainterPath path;
        path.addRect(QRectF(0, 0, 10, 10));
        r->setPath(path);
        r->projected = std::move(geometry);
        r->z = z;
        r->zBand = zBand;
        renderer.renderableChanged(id);
        return r;
    }

    const Vorn::InkEntry &entry(const Renderable2D *r) const
    {
        const auto found = renderer.inkEntries.constFind(r->id);
        EXPECT_NE(found, renderer.inkEntries.constEnd());
        return *found;
    }

    Vorn::Scene2DRenderer renderer;
};

TEST_F(ProjectionInkTest, MembersInStackingOrder)
{
    Renderable2D *top = add(inkTriangle(0, 0, 0), 2.0);
    Renderable2D *first = add(inkTriangle(0, 0, 0), 1.0);
    Renderable2D *second = add(inkEdge(0, 0), 1.0);
    Renderable2D *hidden = add(inkTriangle(0, 0, 0), 0.0);
    hidden->visible = false;
    hidden->inInk = true;
    Renderable2D *transparent = add(inkEdge(0, 0), 0.0);
    transparent->opacityFactor = 0.0;
    Renderable2D *empty = add(std::make_shared<ProjectedGeometry>(), 0.0);

    const Vorn::InkGeometry ink = renderer.buildProjectionInk(1.0);
    EXPECT_EQ(renderer.inkRenderableCount, 3);
    EXPECT_EQ(renderer.projectionCount, 5);
    EXPECT_EQ(renderer.inkEntries.size(), 3);
    for (const Renderable2D *r : {top, first, second})
        EXPECT_TRUE(r->inInk);
    for (const Renderable2D *r : {hidden, transparent, empty})
        EXPECT_FALSE(r->inInk);

    EXPECT_EQ(entry(first).fillOffset, 0);
    EXPECT_EQ(entry(first).fillCount, 3);
    EXPECT_EQ(entry(second).fillCount, 0);
    EXPECT_EQ(entry(second).strokeOffset, 0);
    EXPECT_EQ(entry(second).strokeCount, 4);
    EXPECT_EQ(entry(top).fillOffset, 3);
    ASSERT_EQ(ink.fillVertices.size(), 6u);
    // The second face's indices address its own vertices.
    EXPECT_EQ(ink.fillIndices, (std::vector<quint32>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(entry(first).parameters.indexInBand, 0);
    EXPECT_EQ(entry(second).parameters.indexInBand, 1);
    EXPECT_EQ(entry(top).parameters.indexInBand, 2);
}


std::shared_ptr<ProjectedGeometry> inkFaceAndEdge(float z0, float z1, float z2, float za, float zb)
{
    auto g = inkTriangle(z0, z1, z2);
    g->lines = inkEdge(za, zb)->lines;
    return g;
}

TEST_F(ProjectionInkTest, BandsSliceTheDepthRangeNearerIsSmaller)
{
    Renderable2D *low = add(inkFaceAndEdge(0, 5, 10, 10, 0), 0.0, 0);
    Renderable2D *high = add(inkTriangle(3, 3, 3), 2000000.0, 1);
    const Vorn::InkGeometry ink = renderer.buildProjectionInk(1.0);

    // bias 3e-4, tie step 0.001, cycle 8: tie range 0.0083.
    const Vorn::InkParameters &p = entry(low).parameters;
    EXPECT_EQ(p.bandCount, 2);
    EXPECT_EQ(p.bandIndex, 0);
    EXPECT_FLOAT_EQ(p.tieStep, 0.001f);
    EXPECT_NEAR(p.tieRange, 0.0083, 1e-7);
    EXPECT_EQ(entry(high).parameters.bandIndex, 1);
    EXPECT_EQ(entry(low).minZ, 0.0);
    EXPECT_EQ(entry(low).maxZ, 10.0);

    ASSERT_EQ(ink.fillVertices.size(), 6u);
    EXPECT_NEAR(ink.fillVertices[0].depth, 1.0, 1e-6);      // farthest point of the first band
    EXPECT_NEAR(ink.fillVertices[1].depth, 0.752075, 1e-6);
    EXPECT_NEAR(ink.fillVertices[2].depth, 0.50415, 1e-6);  // nearest point of the first band
    EXPECT_NEAR(ink.fillVertices[3].depth, 0.252075, 1e-6); // flat band: the middle of its slice
    ASSERT_EQ(ink.strokeVertices.size(), 4u);
    EXPECT_NEAR(ink.strokeVertices[0].depth, 0.504, 1e-6);   // edge end at z 10, bias nearer
    EXPECT_NEAR(ink.strokeVertices[2].depth, 0.99985, 1e-6); // edge end at z 0
    EXPECT_EQ(ink.strokeVertices[0].depth, ink.strokeVertices[1].depth);

    // Faces shaded by their own depth spread: the lowest darkened by 0.2.
    EXPECT_NEAR(ink.fillVertices[0].r, 0.8, 1e-6);
    EXPECT_NEAR(ink.fillVertices[1].r, 0.9, 1e-6);
    EXPECT_NEAR(ink.fillVertices[2].r, 1.0, 1e-6);
    EXPECT_NEAR(ink.fillVertices[3].r, 1.0, 1e-6); // flat: no shading
}

TEST_F(ProjectionInkTest, VertexColoursAndEdgeLayout)
{
    auto g = inkTriangle(0, 0, 0, QColor(255, 0, 0, 128));
    g->fillOpacity = 0.5;
    g->lines = {{{1, 2, 0}, {3, 4, 0}, 2.0f, QColor(0, 0, 255, 200), false},
                   {{5, 6, 0}, {7, 8, 0}, 1.0f, Qt::black, false}};
    Renderable2D *r = add(g);
    r->opacity = 0.5;
    const Vorn::InkGeometry ink = renderer.buildProjectionInk(2.0);

    ASSERT_EQ(ink.fillVertices.size(), 3u);
    EXPECT_NEAR(ink.fillVertices[0].a, 128.0 / 255.0 * 0.25, 1e-6);
    EXPECT_EQ(ink.fillVertices[1].x, 10.0f);

    ASSERT_EQ(ink.strokeVertices.size(), 8u);
    const float corners[4][2] = {{0, -1}, {0, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vorn::StrokeBatchVertex &v = ink.strokeVertices[size_t(i)];
        EXPECT_EQ(v.endSel, corners[i][0]);
        EXPECT_EQ(v.side, corners[i][1]);
        EXPECT_EQ(v.segA[0], 1.0f);
        EXPECT_EQ(v.segB[1], 4.0f);
        EXPECT_EQ(v.arc, 0.0f);
        EXPECT_EQ(v.halfWidthPx, 2.0f); // device pixels
        EXPECT_NEAR(v.a, 200.0 / 255.0 * 0.5, 1e-6); // no fill alpha, no shading
        EXPECT_EQ(v.b, 1.0f);
    }
    EXPECT_EQ(ink.strokeIndices, (std::vector<quint32>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
}

TEST_F(ProjectionInkTest, TieCycleRepeatsWithinOneBand)
{
    std::vector<Renderable2D *> members;
    for (int i = 0; i < 9; ++i)
        members.push_back(add(inkTriangle(1, 1, 1), double(i)));
    const Vorn::InkGeometry ink = renderer.buildProjectionInk(1.0);
    const auto depthOf = [&](int i) { return ink.fillVertices[size_t(entry(members[size_t(i)]).fillOffset)].depth; };
    EXPECT_EQ(depthOf(8), depthOf(0));
    EXPECT_NEAR(depthOf(0) - depthOf(1), 0.001, 1e-6);
    EXPECT_NEAR(depthOf(0), 0.50415, 1e-6);
    EXPECT_EQ(entry(members[8]).parameters.indexInBand, 8);
}

TEST_F(ProjectionInkTest, TuningValuesAreBounded)
{
    add(inkFaceAndEdge(0, 1, 2, 0, 2));
    renderer.projStrokeBias = 0.5f;
    (void)renderer.buildProjectionInk(1.0);
    const Vorn::InkParameters p = renderer.inkEntries.begin()->parameters;
    EXPECT_EQ(p.strokeBias, 0.125f);
    EXPECT_FLOAT_EQ(p.tieStep, 0.015625f);
    EXPECT_NEAR(p.tieRange, 0.25, 1e-7);

    renderer.projDepth = false;
    const Vorn::InkGeometry flat = renderer.buildProjectionInk(1.0);
    for (const auto &v : flat.fillVertices)
        EXPECT_EQ(v.depth, 0.0f);
    for (const auto &v : flat.strokeVertices)
        EXPECT_EQ(v.depth, 0.0f);
}

TEST_F(ProjectionInkTest, DepthBandOfTheInk)
{
    const float width = 0.001953125f;
    Renderable2D *a = add(inkTriangle(0, 0, 0));
    Renderable2D *b = add(inkEdge(0, 0));
    (void)renderer.buildProjectionInk(1.0);
    EXPECT_EQ(renderer.inkDepthLow, 0.0f); // no depths assigned yet
    EXPECT_EQ(renderer.inkDepthHigh, 1.0f);

    struct Case
    {
        float depthA, depthB, low, high;
    };
    for (const Case c : {Case{0.2f, 0.6f, 0.2f, 0.6f}, Case{0.3f, 0.3f, 0.3f - width / 2, 0.3f + width / 2},
                         Case{1.0f, 1.0f, 1.0f - width, 1.0f}, Case{0.0f, 0.0f, 0.0f, width}}) {
        renderer.rankedCount = 2;
        a->depth = c.depthA;
        b->depth = c.depthB;
        (void)renderer.buildProjectionInk(1.0);
        EXPECT_FLOAT_EQ(renderer.inkDepthLow, c.low) << c.depthA;
        EXPECT_FLOAT_EQ(renderer.inkDepthHigh, c.high) << c.depthA;
    }
}

TEST_F(ProjectionInkTest, BrokenFacesDrawOnlyTheirEdges)
{
    auto outOfRange = inkFaceAndEdge(0, 0, 0, 0, 0);
    outOfRange->indices = {0, 1, 5};
    Renderable2D *broken = add(outOfRange);
    auto stray = inkTriangle(0, 0, 0);
    stray->indices = {0, 1, 2, 0};
    Renderable2D *partial = add(stray);
    const Vorn::InkGeometry ink = renderer.buildProjectionInk(1.0);
    EXPECT_EQ(entry(broken).fillCount, 0);
    EXPECT_EQ(entry(broken).strokeCount, 4);
    EXPECT_EQ(entry(partial).fillCount, 3);
    // Only whole triangles enter the shared index list.
    EXPECT_EQ(ink.fillIndices, (std::vector<quint32>{0, 1, 2}));
}

TEST_F(ProjectionInkTest, ChangesPatchInPlaceOrRebuild)
{
    RenderTest::readyTiles(renderer);
    Renderable2D *r = add(inkFaceAndEdge(0, 1, 2, 0, 2));
    renderer.updateProjectionInk(nullptr, 1.0);
    EXPECT_TRUE(renderer.inkBuilt);
    EXPECT_FALSE(renderer.projectionDirty);
    EXPECT_EQ(renderer.inkEntries.size(), 1);
    EXPECT_EQ(renderer.inkFillIndexCount, 0); // no QRhi: CPU side only
    EXPECT_EQ(renderer.inkFillVertexBuffer, nullptr);

    // Colour and position: patched.
    r->projected->fillColour = Qt::blue;
    r->projected->vertices[1].x = 50.0f;
    renderer.renderableChanged(r->id);
    ASSERT_EQ(renderer.changedProjectionIds.size(), 1u);
    renderer.updateProjectionInk(nullptr, 1.0);
    EXPECT_EQ(renderer.frameStats.incrementalUpdates, 1);
    EXPECT_TRUE(renderer.changedProjectionIds.empty());

    // A new segment changes the counts: rebuilt.
    r->projected->lines.append(r->projected->lines.first());
    renderer.renderableChanged(r->id);
    renderer.updateProjectionInk(nullptr, 1.0);
    EXPECT_EQ(renderer.frameStats.incrementalUpdates, 1);
    EXPECT_EQ(entry(r).strokeCount, 8);

    // A wider depth extent moves every point of the band: rebuilt.
    r->projected->vertices[0].z = -4.0f;
    renderer.renderableChanged(r->id);
    renderer.updateProjectionInk(nullptr, 1.0);
    EXPECT_EQ(renderer.frameStats.incrementalUpdates, 1);
    EXPECT_EQ(entry(r).minZ, -4.0);

    // Another screen: edge widths are device pixels, so everything is rebuilt.
    renderer.updateProjectionInk(nullptr, 2.0);
    EXPECT_EQ(renderer.inkDevicePixelRatio, 2.0);
    EXPECT_EQ(entry(r).parameters.devicePixelRatio, 2.0);

    // Hidden: the patch refuses and the rebuild drops it.
    r->visible = false;
    renderer.renderableChanged(r->id);
    EXPECT_FALSE(renderer.patchProjectionInk(nullptr));
    renderer.updateProjectionInk(nullptr, 2.0);
    EXPECT_EQ(renderer.inkRenderableCount, 0);
    EXPECT_FALSE(r->inInk);
    EXPECT_TRUE(renderer.patchProjectionInk(nullptr)); // nothing changed
}

TEST_F(ProjectionInkTest, NullBackendGetsBuffersAndUploads)
{
    QRhiNullInitParams params;
    std::unique_ptr<QRhi> rhi(QRhi::create(QRhi::Null, &params));
    ASSERT_TRUE(rhi);
    renderer.rhi = rhi.get();
    RenderTest::readyTiles(renderer);
    Renderable2D *r = add(inkFaceAndEdge(0, 1, 2, 0, 2));

    QRhiResourceUpdateBatch *batch = rhi->nextResourceUpdateBatch();
    renderer.updateProjectionInk(batch, 1.0);
    EXPECT_NE(renderer.inkFillVertexBuffer, nullptr);
    EXPECT_NE(renderer.inkStrokeIndexBuffer, nullptr);
    EXPECT_EQ(renderer.inkFillIndexCount, 3);
    EXPECT_EQ(renderer.inkStrokeIndexCount, 6);
    EXPECT_EQ(renderer.inkFillVertexBuffer->size(), 3u * 28u);
    EXPECT_EQ(renderer.inkStrokeVertexBuffer->size(), 4u * 52u);
    const qint64 built = 3 * 28 + 3 * 4 + 4 * 52 + 6 * 4;
    EXPECT_EQ(renderer.frameStats.uploadedBytes, built);

    r->opacity = 0.5;
    renderer.renderableChanged(r->id);
    renderer.updateProjectionInk(batch, 1.0);
    EXPECT_EQ(renderer.frameStats.incrementalUpdates, 1);
    EXPECT_EQ(renderer.frameStats.uploadedBytes, built + 3 * 28 + 4 * 52);

    batch->release();
    renderer.releaseProjectionBuffers();
    EXPECT_EQ(renderer.inkFillVertexBuffer, nullptr);
    EXPECT_FALSE(renderer.inkBuilt);
    renderer.rhi = nullptr;
}

} // namespace
