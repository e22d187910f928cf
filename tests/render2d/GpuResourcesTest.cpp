// GPU resources and switches: the environment switches are read once with
// their defaults and clamps; a renderable's upload rebuilds exactly the
// buffers its meshes need and counts the bytes; textures get mipmaps only
// above 1 x 1 and are reused at an unchanged size; releasing and
// re-initialising drops every GPU object and the next frame's uploads and
// highlight rebuild them.

#include "GpuTestSupport.h"
#include "RenderTestSupport.h"

#include "render2d/RhiObjectRelease.h"
#include "render2d/Scene2DRenderer.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char *const kGpuResourcesTestVariables[] = {
    "VORN_GPU_NO_CULL",   "VORN_GPU_NO_SORT",      "VORN_GPU_NO_INPLACE", "VORN_PROJ_DEPTH",
    "VORN_PROJ_DEPTH_DEBUG", "VORN_PROJ_STROKE_BIAS", "VORN_PROJ_TIE_STEP", "VORN_PROJ_BAND_MIN",
    "VORN_PROJ_TIE_CYCLE", "VORN_PROJ_ZSHADE"};

// Switches read with only the given variable set.
Vorn::Scene2DRenderer *gpuResourcesTestRead(Vorn::Scene2DRenderer &r, const char *name, const char *value)
{
    for (const char *v : kGpuResourcesTestVariables)
        qunsetenv(v);
    if (name)
        qputenv(name, value);
    r.readEnvironmentSwitches();
    if (name)
        qunsetenv(name);
    return &r;
}

TEST(GpuSwitches, DefaultsBeforeAndAfterTheFirstRead)
{
    Vorn::Scene2DRenderer r;
    EXPECT_FALSE(r.switchesRead);
    EXPECT_TRUE(r.projDepth);
    EXPECT_EQ(r.projTieCycle, 8);
    EXPECT_EQ(r.projBandMin, 0.0f);

    gpuResourcesTestRead(r, nullptr, nullptr);
    EXPECT_TRUE(r.switchesRead);
    EXPECT_FALSE(r.noCull || r.noSort || r.noInPlace || r.projDepthDebug);
    EXPECT_TRUE(r.projDepth);
    EXPECT_FLOAT_EQ(r.projStrokeBias, 0.0003f);
    EXPECT_FLOAT_EQ(r.projTieStep, 0.001f);
    EXPECT_FLOAT_EQ(r.projBandMin, 0.001953125f);
    EXPECT_EQ(r.projTieCycle, 8);
    EXPECT_FLOAT_EQ(r.projZShade, 0.2f);
}

TEST(GpuSwitches, ParsingAndClamps)
{
    struct Case
    {
        const char *name;
        const char *value;
        std::function<double(const Vorn::Scene2DRenderer &)> read;
        double expected;
    };
    const auto flag = [](bool Vorn::Scene2DRenderer::*m) {
        return [m](const Vorn::Scene2DRenderer &r) { return r.*m ? 1.0 : 0.0; };
    };
    const auto real = [](float Vorn::Scene2DRenderer::*m) {
        return [m](const Vorn::Scene2DRenderer &r) { return double(r.*m); };
    };
    const auto cycle = [](const Vorn::Scene2DRenderer &r) { return double(r.projTieCycle); };
    using R = Vorn::Scene2DRenderer;
    const Case cases[] = {
        {"VORN_GPU_NO_CULL", "1", flag(&R::noCull), 1},
        {"VORN_GPU_NO_CULL", "0", flag(&R::noCull), 0},
        {"VORN_GPU_NO_SORT", "7", flag(&R::noSort), 1},
        {"VORN_GPU_NO_INPLACE", "yes", flag(&R::noInPlace), 0},
        {"VORN_PROJ_DEPTH", "0", flag(&R::projDepth), 0},
        {"VORN_PROJ_DEPTH", "abc", flag(&R::projDepth), 0},
        {"VORN_PROJ_DEPTH", "2", flag(&R::projDepth), 1},
        {"VORN_PROJ_DEPTH_DEBUG", "1", flag(&R::projDepthDebug), 1},
        {"VORN_PROJ_TIE_CYCLE", "0", cycle, 1},
        {"VORN_PROJ_TIE_CYCLE", "abc", cycle, 1},
        {"VORN_PROJ_TIE_CYCLE", "12", cycle, 12},
        {"VORN_PROJ_BAND_MIN", "5", real(&R::projBandMin), 1.0},
        {"VORN_PROJ_BAND_MIN", "0.000001", real(&R::projBandMin), 0.00001},
        {"VORN_PROJ_BAND_MIN", "abc", real(&R::projBandMin), 0.001953125},
        {"VORN_PROJ_BAND_MIN", "0.01", real(&R::projBandMin), 0.01},
        {"VORN_PROJ_ZSHADE", "-1", real(&R::projZShade), 0.0},
        {"VORN_PROJ_ZSHADE", "2", real(&R::projZShade), 1.0},
        {"VORN_PROJ_ZSHADE", "0.5", real(&R::projZShade), 0.5},
        {"VORN_PROJ_STROKE_BIAS", "-0.5", real(&R::projStrokeBias), 0.0},
        {"VORN_PROJ_STROKE_BIAS", "abc", real(&R::projStrokeBias), 0.0003},
        {"VORN_PROJ_STROKE_BIAS", "0.002", real(&R::projStrokeBias), 0.002},
        {"VORN_PROJ_TIE_STEP", "0", real(&R::projTieStep), 0.0},
        {"VORN_PROJ_TIE_STEP", "nan", real(&R::projTieStep), 0.001},
    };
    for (const Case &c : cases) {
        Vorn::Scene2DRenderer r;
        gpuResourcesTestRead(r, c.name, c.value);
        EXPECT_NEAR(c.read(r), c.expected, 1e-9) << c.name << "=" << c.value;
    }
}

TEST(GpuSwitches, EnsureReadsOnlyOnce)
{
    for (const char *v : kGpuResourcesTestVariables)
        qunsetenv(v);
    Vorn::Scene2DRenderer r;
    qputenv("VORN_GPU_NO_SORT", "1");
    r.ensureEnvironmentSwitches();
    qunsetenv("VORN_GPU_NO_SORT");
    EXPECT_TRUE(r.noSort);
    r.projDepth = false; // as the projection debug dialog may do
    r.ensureEnvironmentSwitches();
    EXPECT_TRUE(r.noSort);
    EXPECT_FALSE(r.projDepth);
}

// A scene renderer bound to the Null backend.
class GpuResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(target.makeNull());
        renderer.initResources(target.rhi.get(), target.renderPass, 1);
        ASSERT_TRUE(renderer.pipelines.ready);
    }
    void TearDown() override { renderer.releaseResources(); }

    Vorn::Renderable2D *texturedRecord(const QSize &imageSize)
    {
        Vorn::Renderable2D *rec = RenderTest::makeRecord(renderer, QRectF(0, 0, 10, 20), 0.0, 3);
        rec->strokeEnabled = true;
        QImage image(imageSize, QImage::Format_RGBA8888);
        image.fill(Qt::green);
        rec->setImage(image);
        rec->tessellate();
        return rec;
    }

    GpuTest::Target target;
    Vorn::Scene2DRenderer renderer;
};

TEST_F(GpuResourcesTest, UploadBuildsTheBuffersItsMeshesNeed)
{
    Vorn::Renderable2D *rec = texturedRecord(QSize(4, 2));
    QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
    renderer.uploadRenderableBuffers(rec, updates);

    EXPECT_FALSE(rec->gpuDirty);
    ASSERT_NE(rec->stencilVertexBuffer, nullptr);
    EXPECT_EQ(rec->stencilVertexBuffer->size(), quint32(rec->stencilFill.vertices.size() * 4));
    EXPECT_EQ(rec->stencilIndexBuffer->size(), quint32(rec->stencilFill.indices.size() * 4));
    EXPECT_EQ(rec->coverBuffer->size(), 32u);
    EXPECT_EQ(rec->strokeVertexBuffer->size(), quint32(rec->strokeMesh.vertices.size() * 28));
    EXPECT_EQ(rec->strokeIndexBuffer->size(), quint32(rec->strokeMesh.indices.size() * 4));
    ASSERT_NE(rec->imageQuadBuffer, nullptr);
    EXPECT_EQ(rec->imageQuadBuffer->size(), 64u);
    EXPECT_EQ(renderer.frameStats.bufferUploads, 1);
    const qint64 expected = 64
        + 4
            * (rec->stencilFill.indices.size() + rec->stencilFill.vertices.size()
               + 7 * rec->strokeMesh.vertices.size() + rec->strokeMesh.indices.size());
    EXPECT_EQ(renderer.frameStats.uploadedBytes, expected);
    ASSERT_TRUE(target.submit(updates));

    // The quad follows the bounds in strip order with its texture corners.
    const QByteArray bytes = target.readBuffer(rec->imageQuadBuffer);
    ASSERT_EQ(bytes.size(), 64);
    float quad[16];
    std::memcpy(quad, bytes.constData(), sizeof(quad));
    const float expectedQuad[16] = {0, 0, 0, 0, 10, 0, 1, 0, 0, 20, 0, 1, 10, 20, 1, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(quad[i], expectedQuad[i]) << i;
}

TEST_F(GpuResourcesTest, StrokeOnlyRecordGetsOnlyStrokeBuffers)
{
    Vorn::Renderable2D *rec = RenderTest::makeRecord(renderer, QRectF(0, 0, 10, 10), 0.0, 0);
    rec->strokeEnabled = true;
    rec->tessellate();
    QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
    renderer.uploadRenderableBuffers(rec, updates);
    EXPECT_EQ(rec->stencilVertexBuffer, nullptr);
    EXPECT_EQ(rec->coverBuffer, nullptr);
    EXPECT_EQ(rec->imageQuadBuffer, nullptr);
    EXPECT_NE(rec->strokeVertexBuffer, nullptr);
    EXPECT_NE(rec->strokeIndexBuffer, nullptr);
    updates->release();
}

TEST_F(GpuResourcesTest, TexturesMipmapAbove1x1AndAreReusedAtTheSameSize)
{
    const struct
    {
        QSize size;
        bool mipmapped;
    } cases[] = {{QSize(1, 1), false}, {QSize(2, 1), true}, {QSize(1, 3), true}};
    for (const auto &c : cases) {
        Vorn::Renderable2D *rec = texturedRecord(c.size);
        QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
        renderer.frameStats = {};
        renderer.uploadTexture(rec, updates);
        ASSERT_NE(rec->texture, nullptr);
        EXPECT_EQ(rec->texture->pixelSize(), c.size);
        EXPECT_EQ(rec->texture->flags().testFlag(QRhiTexture::UsedWithGenerateMips), c.mipmapped);
        EXPECT_EQ(rec->texture->flags().testFlag(QRhiTexture::MipMapped), c.mipmapped);
        ASSERT_NE(rec->textureBindings, nullptr);
        EXPECT_EQ(rec->bindingsGeneration, renderer.pipelines.uniformGeneration);
        EXPECT_FALSE(rec->textureDirty);
        EXPECT_EQ(renderer.frameStats.textureUploads, 1);
        EXPECT_EQ(renderer.frameStats.uploadedBytes, c.size.width() * c.size.height() * 4);
        ASSERT_TRUE(target.submit(updates));
    }

    // Same size: texture and bindings stay; another size: both are new.
    Vorn::Renderable2D *rec = texturedRecord(QSize(8, 8));
    QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
    renderer.uploadTexture(rec, updates);
    const QRhiTexture *first = rec->texture;
    const QRhiShaderResourceBindings *firstBindings = rec->textureBindings;
    QImage again(8, 8, QImage::Format_RGBA8888);
    again.fill(Qt::red);
    rec->setImage(again);
    renderer.uploadTexture(rec, updates);
    EXPECT_EQ(rec->texture, first);
    EXPECT_EQ(rec->textureBindings, firstBindings);
    // A batch must not outlive the texture it uploads into: the replacement
    // deletes the old texture at once, so it goes into the next batch.
    ASSERT_TRUE(target.submit(updates));
    rec->setImage(QImage(16, 8, QImage::Format_RGBA8888));
    updates = target.rhi->nextResourceUpdateBatch();
    renderer.uploadTexture(rec, updates);
    EXPECT_EQ(rec->texture->pixelSize(), QSize(16, 8));
    ASSERT_TRUE(target.submit(updates));
}

TEST_F(GpuResourcesTest, NullImageDropsTextureAndStaysDirty)
{
    Vorn::Renderable2D *rec = texturedRecord(QSize(4, 4));
    QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
    renderer.uploadTexture(rec, updates);
    ASSERT_NE(rec->texture, nullptr);
    ASSERT_TRUE(target.submit(updates));
    rec->setImage(QImage());
    updates = target.rhi->nextResourceUpdateBatch();
    renderer.uploadTexture(rec, updates);
    EXPECT_EQ(rec->texture, nullptr);
    EXPECT_EQ(rec->textureBindings, nullptr);
    EXPECT_TRUE(rec->textureDirty);

    // Nothing happens for a record that is not a textured fill.
    Vorn::Renderable2D *solid = RenderTest::makeRecord(renderer, QRectF(0, 0, 4, 4));
    solid->setImage(QImage(2, 2, QImage::Format_RGBA8888));
    renderer.uploadTexture(solid, updates);
    EXPECT_EQ(solid->texture, nullptr);
    EXPECT_TRUE(solid->textureDirty);
    ASSERT_TRUE(target.submit(updates));
}

TEST_F(GpuResourcesTest, ReleaseAndReinitialiseRebuildsEverything)
{
    Vorn::Renderable2D *rec = texturedRecord(QSize(4, 4));
    Vorn::Renderable2D *outline = RenderTest::makeRecord(renderer, QRectF(20, 0, 10, 10), 0.0, 1);
    renderer.setSelectionHighlight({outline->id}, Qt::blue, 2.0);
    QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
    renderer.uploadRenderableBuffers(rec, updates);
    renderer.uploadTexture(rec, updates);
    renderer.rebuildSelectionHighlight(updates);
    ASSERT_TRUE(target.submit(updates));
    ASSERT_GT(renderer.highlightIndexCount, 0);

    renderer.releaseResources();
    EXPECT_EQ(renderer.rhi, nullptr);
    EXPECT_FALSE(renderer.pipelines.ready);
    EXPECT_EQ(rec->texture, nullptr);
    EXPECT_EQ(rec->stencilVertexBuffer, nullptr);
    EXPECT_TRUE(rec->gpuDirty);
    EXPECT_TRUE(rec->textureDirty);
    EXPECT_EQ(renderer.highlightVertexBuffer, nullptr);
    EXPECT_EQ(renderer.highlightIndexCount, 0);
    EXPECT_TRUE(renderer.selectionDirty);
    EXPECT_TRUE(renderer.fullRebuild);

    renderer.initResources(target.rhi.get(), target.renderPass, 1);
    ASSERT_TRUE(renderer.pipelines.ready);
    EXPECT_TRUE(renderer.projectionDirty);
    updates = target.rhi->nextResourceUpdateBatch();
    renderer.uploadRenderableBuffers(rec, updates);
    renderer.uploadTexture(rec, updates);
    renderer.rebuildSelectionHighlight(updates);
    EXPECT_NE(rec->texture, nullptr);
    EXPECT_NE(rec->imageQuadBuffer, nullptr);
    EXPECT_GT(renderer.highlightIndexCount, 0);
    ASSERT_TRUE(target.submit(updates));
}

TEST_F(GpuResourcesTest, DepthTableUploadSizesAndRetries)
{
    const struct
    {
        qint32 slotCount;
        int rows;
    } cases[] = {{0, 1}, {2048, 1}, {2049, 2}};
    for (const auto &c : cases) {
        renderer.nextSlot = c.slotCount;
        renderer.depthTable.assign(size_t(2) * size_t(c.slotCount), 0.5f);
        renderer.depthTableDirty = true;
        renderer.frameStats = {};
        QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
        renderer.uploadDepthTable(updates);
        EXPECT_FALSE(renderer.depthTableDirty);
        EXPECT_EQ(renderer.depthTable.size(), size_t(c.rows) * 4096);
        EXPECT_GE(renderer.pipelines.depthTableRows, c.rows);
        EXPECT_EQ(renderer.frameStats.uploadedBytes, qint64(c.rows) * 4096 * 4);
        ASSERT_TRUE(target.submit(updates));
    }
    renderer.nextSlot = 0;

    // Without pipelines the table stays dirty for the next attempt.
    Vorn::Scene2DRenderer bare;
    bare.depthTableDirty = true;
    QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
    bare.uploadDepthTable(updates);
    EXPECT_TRUE(bare.depthTableDirty);
    updates->release();
}

} // namespace
