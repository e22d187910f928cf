// Canvas pipelines: the set is all or nothing (a missing shader leaves
// nothing allocated and names the file); the uniform stride is the 96-byte
// block rounded up to the QRhi's alignment; the uniform buffer and the depth
// table grow by half plus one and never shrink; the generation counts
// uniform buffers and restarts with each creation. On OpenGL the batched fill
// shader reads its depth from the table texel that its depth code names.

#include "GpuTestSupport.h"

#include "render2d/BatchVertex.h"
#include "render2d/CanvasPipelines.h"

#include <QDir>
#include <QFile>
#include <QMatrix4x4>
#include <QTemporaryDir>
#include <QtGui/private/qshader_p.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

QStringList canvasPipelinesTestWarnings;

void canvasPipelinesTestHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        canvasPipelinesTestWarnings << message;
}

TEST(CanvasPipelines, UniformStrideRoundsTheBlockUpToTheAlignment)
{
    const struct
    {
        int alignment;
        quint32 stride;
    } cases[] = {{256, 256}, {64, 128}, {16, 96}, {1, 96}, {0, 96}};
    for (const auto &c : cases)
        EXPECT_EQ(Vorn::CanvasPipelines::uniformStrideFor(c.alignment), c.stride) << c.alignment;
}

TEST(CanvasPipelines, CreateMakesTheWholeSetAndReleaseDropsIt)
{
    GpuTest::Target target;
    ASSERT_TRUE(target.makeNull());
    Vorn::CanvasPipelines set;
    ASSERT_TRUE(set.create(target.rhi.get(), target.renderPass, 1));
    EXPECT_TRUE(set.ready);
    EXPECT_EQ(set.uniformCapacity, 1);
    EXPECT_EQ(set.uniformGeneration, 1u);
    EXPECT_EQ(set.depthTableRows, 1);
    EXPECT_EQ(set.uniformStride, Vorn::CanvasPipelines::uniformStrideFor(target.rhi->ubufAlignment()));
    ASSERT_NE(set.depthTable, nullptr);
    EXPECT_EQ(set.depthTable->format(), QRhiTexture::R32F);
    EXPECT_EQ(set.depthTable->pixelSize(), QSize(4096, 1));
    for (QRhiGraphicsPipeline *p : {set.fillStencil, set.cover, set.stroke, set.fillBatchedOpaque,
                                    set.strokeBatchedOpaque, set.fillBatchedTranslucent, set.strokeBatchedTranslucent,
                                    set.fillBatchedDepthOnly, set.texQuad})
        ASSERT_NE(p, nullptr);
    EXPECT_EQ(set.fillStencil->stencilFront().passOp, QRhiGraphicsPipeline::Invert);
    EXPECT_EQ(set.cover->stencilFront().compareOp, QRhiGraphicsPipeline::NotEqual);
    EXPECT_EQ(set.texQuad->stencilBack().depthFailOp, QRhiGraphicsPipeline::StencilZero);
    EXPECT_FALSE(set.fillBatchedDepthOnly->cbeginTargetBlends()->colorWrite);
    EXPECT_TRUE(set.isBatched(set.strokeBatchedTranslucent));
    EXPECT_FALSE(set.isBatched(set.stroke));
    ASSERT_NE(set.defaultImageBindings, nullptr);

    set.release();
    EXPECT_FALSE(set.ready);
    EXPECT_EQ(set.rhi, nullptr);
    EXPECT_EQ(set.uniformBuffer, nullptr);
    EXPECT_EQ(set.texQuad, nullptr);
    EXPECT_EQ(set.uniformGeneration, 0u);

    // A new creation with the same QRhi starts the generation over.
    ASSERT_TRUE(set.create(target.rhi.get(), target.renderPass, 1));
    EXPECT_EQ(set.uniformGeneration, 1u);
    EXPECT_FALSE(set.create(target.rhi.get(), nullptr, 1));
    EXPECT_FALSE(set.ready);
}

TEST(CanvasPipelines, MissingShaderFailsCreateAndNamesTheFile)
{
    GpuTest::Target target;
    ASSERT_TRUE(target.makeNull());
    // Every package except texquad.frag, copied out of the resources.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder also holds the Qt Quick canvas materials' packages.
    const QStringList names = QDir(QStringLiteral(":/vorn_shaders")).entryList(QDir::Files);
    ASSERT_TRUE(names.contains(QStringLiteral("texquad.frag.qsb"))) << names.join(u' ').toStdString();
    ASSERT_GE(names.size(), 12) << names.join(u' ').toStdString();
    for (const QString &name : names) {
        if (name == QStringLiteral("texquad.frag.qsb"))
            continue;
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/vorn_shaders/") + name, dir.filePath(name)));
    }

    Vorn::CanvasPipelines set;
    set.shaderRoot = dir.path() + QLatin1Char('/');
    canvasPipelinesTestWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(canvasPipelinesTestHandler);
    const bool created = set.create(target.rhi.get(), target.renderPass, 1);
    qInstallMessageHandler(previous);
    EXPECT_FALSE(created);
    ASSERT_EQ(canvasPipelinesTestWarnings.size(), 1);
    EXPECT_TRUE(canvasPipelinesTestWarnings.first().contains(QStringLiteral("'texquad.frag'")));
    EXPECT_FALSE(set.ready);
    EXPECT_EQ(set.uniformBuffer, nullptr);
    EXPECT_EQ(set.fillStencil, nullptr);
    EXPECT_EQ(set.depthTable, nullptr);
    EXPECT_EQ(set.imageSampler, nullptr);

    // An unreadable package gives an invalid shader without a message.
    QFile junk(dir.filePath(QStringLiteral("junk.vert.qsb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a shader");
    junk.close();
    EXPECT_FALSE(set.loadShader(QStringLiteral("junk.vert")).isValid());
}

TEST(CanvasPipelines, UniformBufferGrowsByHalfPlusOne)
{
    GpuTest::Target target;
    ASSERT_TRUE(target.makeNull());
    Vorn::CanvasPipelines set;
    ASSERT_TRUE(set.create(target.rhi.get(), target.renderPass, 1));

    ASSERT_TRUE(set.ensureUniformCapacity(0)); // as with 1: nothing to do
    EXPECT_EQ(set.uniformCapacity, 1);
    EXPECT_EQ(set.uniformGeneration, 1u);

    const struct
    {
        int ask;
        int capacity;
        quint64 generation;
    } steps[] = {{10, 10, 2}, {10, 10, 2}, {11, 16, 3}, {40, 40, 4}};
    for (const auto &s : steps) {
        ASSERT_TRUE(set.ensureUniformCapacity(s.ask)) << s.ask;
        EXPECT_EQ(set.uniformCapacity, s.capacity) << s.ask;
        EXPECT_EQ(set.uniformGeneration, s.generation) << s.ask;
        EXPECT_EQ(set.uniformBuffer->size(), quint32(s.capacity) * set.uniformStride);
    }

    Vorn::CanvasPipelines empty;
    EXPECT_FALSE(empty.ensureUniformCapacity(4));
    EXPECT_FALSE(empty.ensureDepthTableRows(4));
    EXPECT_EQ(empty.makeTextureBindings(set.placeholderTexture), nullptr);
    EXPECT_EQ(set.makeTextureBindings(nullptr), nullptr);
}

TEST(CanvasPipelines, DepthTableGrowsByHalfPlusOne)
{
    GpuTest::Target target;
    ASSERT_TRUE(target.makeNull());
    const struct
    {
        int start;
        int ask;
        int rows;
    } cases[] = {{1, 3, 3}, {2, 3, 4}, {4, 2, 4}, {1, 0, 1}};
    for (const auto &c : cases) {
        Vorn::CanvasPipelines set;
        ASSERT_TRUE(set.create(target.rhi.get(), target.renderPass, 1));
        ASSERT_TRUE(set.ensureDepthTableRows(c.start));
        ASSERT_EQ(set.depthTableRows, c.start);
        ASSERT_TRUE(set.ensureDepthTableRows(c.ask));
        EXPECT_EQ(set.depthTableRows, c.rows) << c.start << " " << c.ask;
        EXPECT_EQ(set.depthTable->pixelSize(), QSize(4096, c.rows));
    }
}

TEST(CanvasPipelines, BatchedFillReadsItsDepthThroughTheTable)
{
    GpuTest::Target target;
    if (!target.makeGl())
        GTEST_SKIP() << "no OpenGL 3.3 context (needs an X server, e.g. xvfb-run)";
    Vorn::CanvasPipelines set;
    ASSERT_TRUE(set.create(target.rhi.get(), target.renderPass, 1));
    ASSERT_TRUE(set.ensureDepthTableRows(3));

    // Slot 4096 (code -4097) owns fill texel 8193: row 2, column 1. Its
    // value decides whether the opaque pass (depth test Less against the
    // cleared 1.0) paints: 0.25 passes, 5.0 lies beyond the far plane.
    const float depthCases[] = {0.25f, 5.0f};
    const bool painted[] = {true, false};
    for (int i = 0; i < 2; ++i) {
        std::vector<float> table(size_t(4096) * 3, 0.9f);
        table[8193] = depthCases[i];
        table[8192] = 5.0f; // the slot's stroke texel must not be read
        QRhiResourceUpdateBatch *updates = target.rhi->nextResourceUpdateBatch();
        QRhiTextureSubresourceUploadDescription texels(table.data(), quint32(table.size() * sizeof(float)));
        texels.setSourceSize(QSize(4096, 3));
        updates->uploadTexture(set.depthTable, QRhiTextureUploadDescription(QRhiTextureUploadEntry(0, 0, texels)));

        const Vorn::FillBatchVertex quad[4] = {{-1, -1, -4097, 0, 0, 1, 1},
                                               {1, -1, -4097, 0, 0, 1, 1},
                                               {-1, 1, -4097, 0, 0, 1, 1},
                                               {1, 1, -4097, 0, 0, 1, 1}};
        const quint32 indices[6] = {0, 1, 2, 2, 1, 3};
        std::unique_ptr<QRhiBuffer> vertices(
            target.rhi->newBuffer(QRhiBuffer::Immutable, QRhiBuffer::VertexBuffer, sizeof(quad)));
        std::unique_ptr<QRhiBuffer> index(
            target.rhi->newBuffer(QRhiBuffer::Immutable, QRhiBuffer::IndexBuffer, sizeof(indices)));
        ASSERT_TRUE(vertices->create() && index->create());
        updates->uploadStaticBuffer(vertices.get(), quad);
        updates->uploadStaticBuffer(index.get(), indices);
        Vorn::Ubuf block; // identity mvp
        block.setMvp(QMatrix4x4());
        block.viewportPx[0] = block.viewportPx[1] = float(GpuTest::Target::kSize);
        set.writeUniform(updates, 0, block);

        ASSERT_TRUE(target.frame(updates, [&](QRhiCommandBuffer *cb) {
            cb->setGraphicsPipeline(set.fillBatchedOpaque);
            cb->setViewport(QRhiViewport(0, 0, GpuTest::Target::kSize, GpuTest::Target::kSize));
            const QRhiCommandBuffer::DynamicOffset offset(0, 0);
            cb->setShaderResources(set.depthBindings, 1, &offset);
            const QRhiCommandBuffer::VertexInput input(vertices.get(), 0);
            cb->setVertexInput(0, 1, &input, index.get(), 0, QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(6);
        }));
        const QColor centre = target.image().pixelColor(32, 32);
        EXPECT_EQ(centre == QColor(Qt::blue), painted[i]) << depthCases[i] << " " << centre.name().toStdString();
    }
}

} // namespace
