#include "render2d/CanvasPipelines.h"

#include "render2d/RhiObjectRelease.h"

#include <QColor>
#include <QFile>
#include <QMatrix4x4>
#include <QtGui/private/qshader_p.h>

#include <algorithm>
#include <cstring>

namespace Vorn {

namespace {

enum class CanvasPipelinesVertexFormat { Position, Stroke, BatchedStroke, BatchedFill, ImageQuad };
enum class CanvasPipelinesStencil { Off, Mark, Cover, TexQuad };

// CanvasPipelinesSpec: the states that differ between the nine pipelines.
struct CanvasPipelinesSpec
{
    QRhiGraphicsPipeline::Topology topology = QRhiGraphicsPipeline::Triangles;
    CanvasPipelinesVertexFormat format = CanvasPipelinesVertexFormat::Position;
    bool depthTest = false;
    bool depthWrite = false;
    QRhiGraphicsPipeline::CompareOp depthOp = QRhiGraphicsPipeline::Less;
    CanvasPipelinesStencil stencil = CanvasPipelinesStencil::Off;
    bool colourWrites = true;
    bool blend = true;
};

QRhiVertexInputLayout canvasPipelinesInputLayout(CanvasPipelinesVertexFormat format)
{
    using A = QRhiVertexInputAttribute;
    QRhiVertexInputLayout layout;
    const A strokeAttributes[] = {{0, 0, A::Float2, 0}, {0, 1, A::Float2, 8}, {0, 2, A::Float, 16},
                                  {0, 3, A::Float, 20}, {0, 4, A::Float, 24}};
    switch (format) {
    case CanvasPipelinesVertexFormat::Position:
        layout.setBindings({QRhiVertexInputBinding(8)});
        layout.setAttributes({A(0, 0, A::Float2, 0)});
        break;
    case CanvasPipelinesVertexFormat::Stroke:
        layout.setBindings({QRhiVertexInputBinding(28)});
        layout.setAttributes(std::begin(strokeAttributes), std::end(strokeAttributes));
        break;
    case CanvasPipelinesVertexFormat::BatchedStroke: {
        layout.setBindings({QRhiVertexInputBinding(52)});
        QList<A> attributes(std::begin(strokeAttributes), std::end(strokeAttributes));
        attributes << A(0, 5, A::Float4, 28) << A(0, 6, A::Float, 44) << A(0, 7, A::Float, 48);
        layout.setAttributes(attributes.cbegin(), attributes.cend());
        break;
    }
    case CanvasPipelinesVertexFormat::BatchedFill:
        layout.setBindings({QRhiVertexInputBinding(28)});
        layout.setAttributes({A(0, 0, A::Float3, 0), A(0, 1, A::Float4, 12)});
        break;
    case CanvasPipelinesVertexFormat::ImageQuad:
        layout.setBindings({QRhiVertexInputBinding(16)});
        layout.setAttributes({A(0, 0, A::Float2, 0), A(0, 1, A::Float2, 8)});
        break;
    }
    return layout;
}

QRhiGraphicsPipeline::StencilOpState canvasPipelinesStencilOps(CanvasPipelinesStencil stencil)
{
    using P = QRhiGraphicsPipeline;
    switch (stencil) {
    case CanvasPipelinesStencil::Mark:
        return {P::Keep, P::Keep, P::Invert, P::Always};
    case CanvasPipelinesStencil::Cover:
        return {P::Keep, P::Keep, P::StencilZero, P::NotEqual};
    case CanvasPipelinesStencil::TexQuad:
        return {P::Keep, P::StencilZero, P::StencilZero, P::NotEqual};
    case CanvasPipelinesStencil::Off:
        break;
    }
    return {};
}

QRhiGraphicsPipeline *canvasPipelinesMake(QRhi *rhi, QRhiRenderPassDescriptor *renderPass, int sampleCount,
                                          const QShader &vertex, const QShader &fragment,
                                          QRhiShaderResourceBindings *layout, const CanvasPipelinesSpec &spec)
{
    QRhiGraphicsPipeline *pipeline = rhi->newGraphicsPipeline();
    pipeline->setCullMode(QRhiGraphicsPipeline::None);
    pipeline->setFrontFace(QRhiGraphicsPipeline::CCW);
    pipeline->setSampleCount(sampleCount);
    pipeline->setRenderPassDescriptor(renderPass);
    pipeline->setTopology(spec.topology);
    pipeline->setShaderStages({{QRhiShaderStage::Vertex, vertex}, {QRhiShaderStage::Fragment, fragment}});
    pipeline->setVertexInputLayout(canvasPipelinesInputLayout(spec.format));
    pipeline->setShaderResourceBindings(layout);

    QRhiGraphicsPipeline::TargetBlend blend;
    if (!spec.colourWrites)
        blend.colorWrite = {};
    blend.enable = spec.blend;
    // Premultiplied alpha: the fragment shaders output (rgb * a, a).
    blend.srcColor = QRhiGraphicsPipeline::One;
    blend.dstColor = QRhiGraphicsPipeline::OneMinusSrcAlpha;
    blend.opColor = QRhiGraphicsPipeline::Add;
    blend.srcAlpha = QRhiGraphicsPipeline::One;
    blend.dstAlpha = QRhiGraphicsPipeline::OneMinusSrcAlpha;
    blend.opAlpha = QRhiGraphicsPipeline::Add;
    pipeline->setTargetBlends({blend});

    pipeline->setDepthTest(spec.depthTest);
    pipeline->setDepthWrite(spec.depthWrite);
    pipeline->setDepthOp(spec.depthOp);

    if (spec.stencil != CanvasPipelinesStencil::Off) {
        const QRhiGraphicsPipeline::StencilOpState ops = canvasPipelinesStencilOps(spec.stencil);
        pipeline->setStencilTest(true);
        pipeline->setStencilFront(ops);
        pipeline->setStencilBack(ops);
        pipeline->setStencilReadMask(0xFF);
        pipeline->setStencilWriteMask(0xFF);
    }

    if (!pipeline->create()) {
        delete pipeline;
        return nullptr;
    }
    return pipeline;
}

} // namespace

void Ubuf::setMvp(const QMatrix4x4 &matrix)
{
    std::memcpy(mvp, matrix.constData(), sizeof(mvp));
}

void Ubuf::setColor(const QColor &colour, double alphaFactor)
{
    color[0] = float(colour.redF());
    color[1] = float(colour.greenF());
    color[2] = float(colour.blueF());
    color[3] = float(colour.alphaF() * alphaFactor);
}

CanvasPipelines::~CanvasPipelines()
{
    release();
}

quint32 CanvasPipelines::uniformStrideFor(int alignment)
{
    const quint32 align = quint32(std::max(alignment, 1));
    return (quint32(kUniformBlockSize) + align - 1) / align * align;
}

bool CanvasPipelines::isBatched(const QRhiGraphicsPipeline *pipeline) const
{
    return pipeline
        && (pipeline == fillBatchedOpaque || pipeline == strokeBatchedOpaque || pipeline == fillBatchedTranslucent
            || pipeline == strokeBatchedTranslucent || pipeline == fillBatchedDepthOnly);
}

bool CanvasPipelines::createUniformBuffer(int capacity)
{
    uniformBuffer = rhi->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, int(uniformStride) * capacity);
    if (!uniformBuffer->create()) {
        releaseRhiObject(uniformBuffer);
        uniformCapacity = 0;
        return false;
    }
    uniformCapacity = capacity;
    ++uniformGeneration;
    return true;
}

bool CanvasPipelines::create(QRhi *newRhi, QRhiRenderPassDescriptor *renderPass, int sampleCount)
{
    release();
    rhi = newRhi;
    if (!rhi || !renderPass)
        return false;

    const auto fail = [this] {
        release();
        return false;
    };

    uniformStride = uniformStrideFor(rhi->ubufAlignment());
    if (!createUniformBuffer(1))
        return fail();

    if (!rhi->isTextureFormatSupported(QRhiTexture::R32F))
        qWarning("CanvasPipelines: R32F textures unsupported — the 2D canvas depth table cannot be created");
    // Exact texel fetches only: nearest, no mipmaps.
    depthSampler = rhi->newSampler(QRhiSampler::Nearest, QRhiSampler::Nearest, QRhiSampler::None,
                                   QRhiSampler::ClampToEdge, QRhiSampler::ClampToEdge, QRhiSampler::Repeat);
    if (!depthSampler->create())
        return fail();
    depthTable = rhi->newTexture(QRhiTexture::R32F, QSize(kDepthTableWidth, 1), 1, {});
    if (!depthTable->create())
        return fail();
    depthTableRows = 1;

    plainBindings = rhi->newShaderResourceBindings();
    depthBindings = rhi->newShaderResourceBindings();
    if (!rebuildBindings())
        return fail();

    const QString names[] = {QStringLiteral("fill_stencil"), QStringLiteral("cover"), QStringLiteral("stroke"),
                             QStringLiteral("stroke_batched"), QStringLiteral("fill_batched")};
    QShader vertex[5];
    QShader fragment[5];
    for (int i = 0; i < 5; ++i) {
        vertex[i] = loadShader(names[i] + QStringLiteral(".vert"));
        fragment[i] = loadShader(names[i] + QStringLiteral(".frag"));
        if (!vertex[i].isValid() || !fragment[i].isValid())
            return fail();
    }

    using P = QRhiGraphicsPipeline;
    using V = CanvasPipelinesVertexFormat;
    using S = CanvasPipelinesStencil;
    struct Entry
    {
        QRhiGraphicsPipeline **target;
        int shader;
        QRhiShaderResourceBindings *layout;
        CanvasPipelinesSpec spec;
    };
    const Entry entries[] = {
        {&fillStencil, 0, plainBindings, {P::Triangles, V::Position, false, false, P::Less, S::Mark, false, false}},
        {&cover, 1, plainBindings, {P::TriangleStrip, V::Position, false, false, P::Less, S::Cover, true, true}},
        {&stroke, 2, plainBindings, {P::Triangles, V::Stroke, false, false, P::Less, S::Off, true, true}},
        {&fillBatchedOpaque, 4, depthBindings, {P::Triangles, V::BatchedFill, true, true, P::Less, S::Off, true, false}},
        {&strokeBatchedOpaque, 3, depthBindings,
         {P::Triangles, V::BatchedStroke, true, true, P::Less, S::Off, true, false}},
        {&fillBatchedTranslucent, 4, depthBindings,
         {P::Triangles, V::BatchedFill, true, false, P::LessOrEqual, S::Off, true, true}},
        {&strokeBatchedTranslucent, 3, depthBindings,
         {P::Triangles, V::BatchedStroke, true, false, P::LessOrEqual, S::Off, true, true}},
        {&fillBatchedDepthOnly, 4, depthBindings,
         {P::Triangles, V::BatchedFill, true, true, P::Less, S::Off, false, false}},
    };
    for (const Entry &e : entries) {
        *e.target = canvasPipelinesMake(rhi, renderPass, sampleCount, vertex[e.shader], fragment[e.shader], e.layout,
                                        e.spec);
        if (!*e.target)
            return fail();
    }

    const QShader texVertex = loadShader(QStringLiteral("texquad.vert"));
    const QShader texFragment = loadShader(QStringLiteral("texquad.frag"));
    if (!texVertex.isValid() || !texFragment.isValid())
        return fail();
    imageSampler = rhi->newSampler(QRhiSampler::Linear, QRhiSampler::Linear, QRhiSampler::Linear,
                                   QRhiSampler::ClampToEdge, QRhiSampler::ClampToEdge, QRhiSampler::Repeat);
    if (!imageSampler->create())
        return fail();
    placeholderTexture = rhi->newTexture(QRhiTexture::RGBA8, QSize(1, 1), 1, {});
    if (!placeholderTexture->create())
        return fail();
    defaultImageBindings = makeTextureBindings(placeholderTexture);
    if (!defaultImageBindings)
        return fail();
    texQuad = canvasPipelinesMake(rhi, renderPass, sampleCount, texVertex, texFragment, defaultImageBindings,
                                  {P::TriangleStrip, V::ImageQuad, true, false, P::LessOrEqual, S::TexQuad, true, true});
    if (!texQuad)
        return fail();

    ready = true;
    return true;
}

void CanvasPipelines::release()
{
    releaseRhiObjects(fillStencil, cover, stroke, fillBatchedOpaque, strokeBatchedOpaque, fillBatchedTranslucent,
                      strokeBatchedTranslucent, fillBatchedDepthOnly, texQuad);
    releaseRhiObjects(defaultImageBindings, placeholderTexture, imageSampler, plainBindings, depthBindings,
                      uniformBuffer, depthTable, depthSampler);
    depthTableRows = 0;
    uniformGeneration = 0;
    uniformStride = 0;
    uniformCapacity = 0;
    rhi = nullptr;
    ready = false;
}

QShader CanvasPipelines::loadShader(const QString &name) const
{
    QFile file(shaderRoot + name + QStringLiteral(".qsb"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("CanvasPipelines: failed to open shader resource '%s' — is qt6_add_shaders wired into the "
                 "executable?",
                 qPrintable(name));
        return QShader();
    }
    return QShader::fromSerialized(file.readAll());
}

bool CanvasPipelines::ensureUniformCapacity(int slotCount)
{
    if (!rhi || !plainBindings || uniformStride == 0)
        return false;
    const int wanted = std::max(slotCount, 1);
    if (uniformBuffer && uniformCapacity >= wanted)
        return true;
    const int newCapacity = std::max(uniformCapacity + uniformCapacity / 2 + 1, wanted);
    releaseRhiObject(uniformBuffer);
    if (!createUniformBuffer(newCapacity))
        return false;
    return rebuildBindings();
}

bool CanvasPipelines::ensureDepthTableRows(int rows)
{
    if (!rhi || !plainBindings)
        return false;
    const int wanted = std::max(rows, 1);
    if (depthTable && depthTableRows >= wanted)
        return true;
    const int newRows = std::max(depthTableRows + depthTableRows / 2 + 1, wanted);
    QRhiTexture *table = rhi->newTexture(QRhiTexture::R32F, QSize(kDepthTableWidth, newRows), 1, {});
    if (!table->create()) {
        delete table;
        return false;
    }
    // The frame in flight may still sample the old table.
    if (depthTable)
        depthTable->deleteLater();
    depthTable = table;
    depthTableRows = newRows;
    return rebuildBindings();
}

bool CanvasPipelines::rebuildBindings()
{
    if (!plainBindings || !depthBindings)
        return false;
    const auto uniformBinding = QRhiShaderResourceBinding::uniformBufferWithDynamicOffset(
        0, QRhiShaderResourceBinding::VertexStage | QRhiShaderResourceBinding::FragmentStage, uniformBuffer,
        kUniformBlockSize);
    plainBindings->setBindings({uniformBinding});
    depthBindings->setBindings({uniformBinding, QRhiShaderResourceBinding::sampledTexture(
                                                    2, QRhiShaderResourceBinding::VertexStage, depthTable,
                                                    depthSampler)});
    if (!plainBindings->create())
        return false;
    return depthBindings->create();
}

QRhiShaderResourceBindings *CanvasPipelines::makeTextureBindings(QRhiTexture *texture) const
{
    if (!rhi || !uniformBuffer || !imageSampler || !texture)
        return nullptr;
    QRhiShaderResourceBindings *bindings = rhi->newShaderResourceBindings();
    bindings->setBindings(
        {QRhiShaderResourceBinding::uniformBufferWithDynamicOffset(
             0, QRhiShaderResourceBinding::VertexStage | QRhiShaderResourceBinding::FragmentStage, uniformBuffer,
             kUniformBlockSize),
         QRhiShaderResourceBinding::sampledTexture(1, QRhiShaderResourceBinding::FragmentStage, texture,
                                                   imageSampler)});
    if (!bindings->create()) {
        delete bindings;
        return nullptr;
    }
    return bindings;
}

void CanvasPipelines::writeUniform(QRhiResourceUpdateBatch *batch, int slot, const Ubuf &block) const
{
    if (!batch || !uniformBuffer || slot < 0 || slot >= uniformCapacity)
        return;
    batch->updateDynamicBuffer(uniformBuffer, quint32(slot) * uniformStride, kUniformBlockSize, &block);
}

} // namespace Vorn
