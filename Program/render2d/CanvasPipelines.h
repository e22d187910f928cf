#pragma once

#include <QString>
#include <QtGlobal>

class QRhi;
class QRhiBuffer;
class QRhiGraphicsPipeline;
class QRhiRenderPassDescriptor;
class QRhiResourceUpdateBatch;
class QRhiSampler;
class QRhiShaderResourceBindings;
class QRhiTexture;
class QShader;
class QColor;
class QMatrix4x4;

namespace Vorn {

// Ubuf: the 96-byte std140 uniform block every canvas shader reads; one slot
// of the pipelines' uniform buffer holds one. The float members are, in the
// batched shaders, only mvp, viewportPx and zoom.
struct Ubuf
{
    float mvp[16] = {};        // world to clip, column-major
    float color[4] = {};       // straight alpha
    float viewportPx[2] = {};  // render target size, device pixels
    float halfWidthPx = 0.0f;  // half stroke width in device pixels; depth of a texquad
    float zoom = 0.0f;         // device pixels per world unit

    void setMvp(const QMatrix4x4 &matrix);
    // setColor: the colour's straight RGBA, its alpha times alphaFactor.
    void setColor(const QColor &colour, double alphaFactor = 1.0);
};

static_assert(sizeof(Ubuf) == 96, "every canvas shader reads a 96-byte uniform block");

// CanvasPipelines: every QRhi object the 2D canvas draws with that belongs
// to no single renderable: nine pipelines, the uniform buffer sliced into
// per-draw slots, the binding sets, the depth table texture and the samplers.
// Created for one QRhi and render target (all or nothing); grows its uniform
// buffer and depth table within that QRhi and never shrinks them. Used only
// on the thread that owns the QRhi.
class CanvasPipelines
{
public:
    static constexpr int kUniformBlockSize = int(sizeof(Ubuf));
    static constexpr int kDepthTableWidth = 4096;

    CanvasPipelines() = default;
    ~CanvasPipelines();
    CanvasPipelines(const CanvasPipelines &) = delete;
    CanvasPipelines &operator=(const CanvasPipelines &) = delete;

    // create: the whole set for this QRhi, render pass and sample count;
    // false (and nothing left allocated) when any part fails.
    [[nodiscard]] bool create(QRhi *newRhi, QRhiRenderPassDescriptor *renderPass, int sampleCount);
    void release();
    // loadShader: the package shaderRoot + name + ".qsb"; invalid when it
    // cannot be opened (logged) or parsed.
    [[nodiscard]] QShader loadShader(const QString &name) const;
    // ensureUniformCapacity: at least slotCount slots; deletes the old buffer at
    // once, so call it before the frame's pass begins.
    [[nodiscard]] bool ensureUniformCapacity(int slotCount);
    // ensureDepthTableRows: a depth table of at least rows rows of 4096 texels;
    // the old texture is released after the frame in flight.
    [[nodiscard]] bool ensureDepthTableRows(int rows);
    // ensureDepthTable: the name the depth-table upload knows it by.
    [[nodiscard]] bool ensureDepthTable(int rows) { return ensureDepthTableRows(rows); }
    // makeTextureBindings: uniform slot plus texture at binding 1 for the
    // texquad pipeline; the caller owns the result. Null on failure.
    [[nodiscard]] QRhiShaderResourceBindings *makeTextureBindings(QRhiTexture *texture) const;
    [[nodiscard]] bool rebuildBindings();

    // uniformStrideFor: 96 rounded up to a multiple of the alignment.
    [[nodiscard]] static quint32 uniformStrideFor(int alignment);
    // writeUniform: queues block into slot through batch (no-op without a buffer).
    void writeUniform(QRhiResourceUpdateBatch *batch, int slot, const Ubuf &block) const;

    // Where loadShader looks; tests point it elsewhere to check failure paths.
    QString shaderRoot = QStringLiteral(":/vorn_shaders/");

    QRhi *rhi = nullptr;
    bool ready = false;
    quint32 uniformStride = 0;
    int uniformCapacity = 0;
    QRhiBuffer *uniformBuffer = nullptr;
    QRhiShaderResourceBindings *plainBindings = nullptr;
    QRhiShaderResourceBindings *depthBindings = nullptr;
    quint64 uniformGeneration = 0;
    QRhiTexture *depthTable = nullptr;
    QRhiSampler *depthSampler = nullptr;
    int depthTableRows = 0;
    QRhiGraphicsPipeline *fillStencil = nullptr;
    QRhiGraphicsPipeline *cover = nullptr;
    QRhiGraphicsPipeline *stroke = nullptr;
    QRhiGraphicsPipeline *fillBatchedOpaque = nullptr;
    QRhiGraphicsPipeline *strokeBatchedOpaque = nullptr;
    QRhiGraphicsPipeline *fillBatchedTranslucent = nullptr;
    QRhiGraphicsPipeline *strokeBatchedTranslucent = nullptr;
    QRhiGraphicsPipeline *fillBatchedDepthOnly = nullptr;
    QRhiGraphicsPipeline *texQuad = nullptr;
    QRhiSampler *imageSampler = nullptr;
    QRhiTexture *placeholderTexture = nullptr;
    QRhiShaderResourceBindings *defaultImageBindings = nullptr;

    // isBatched: the pipeline samples the depth table (drawn with depthBindings).
    [[nodiscard]] bool isBatched(const QRhiGraphicsPipeline *pipeline) const;

private:
    [[nodiscard]] bool createUniformBuffer(int capacity);
};

} // namespace Vorn
