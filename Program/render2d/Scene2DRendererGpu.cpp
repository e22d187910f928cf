#include "render2d/Scene2DRenderer.h"

#include "render2d/RhiObjectRelease.h"
#include "render2d/RhiStaticBuffer.h"

#include <QElapsedTimer>

#include <algorithm>

namespace Vorn {

namespace {

// How a float switch treats values below its floor: cut to 0, or clamp into
// [low, high].
enum class GpuSwitchFloatRule { NonNegative, Clamp };

struct GpuSwitchFloat
{
    const char *name;
    float Scene2DRenderer::*member;
    float fallback;
    GpuSwitchFloatRule rule;
    float low;
    float high;
};

constexpr GpuSwitchFloat kGpuSwitchFloats[] = {
    {"VORN_PROJ_STROKE_BIAS", &Scene2DRenderer::projStrokeBias, 0.0003f, GpuSwitchFloatRule::NonNegative, 0.0f, 0.0f},
    {"VORN_PROJ_TIE_STEP", &Scene2DRenderer::projTieStep, 0.001f, GpuSwitchFloatRule::NonNegative, 0.0f, 0.0f},
    {"VORN_PROJ_BAND_MIN", &Scene2DRenderer::projBandMin, 0.001953125f, GpuSwitchFloatRule::Clamp, 0.00001f, 1.0f},
    {"VORN_PROJ_ZSHADE", &Scene2DRenderer::projZShade, 0.2f, GpuSwitchFloatRule::Clamp, 0.0f, 1.0f},
};

struct GpuSwitchFlag
{
    const char *name;
    bool Scene2DRenderer::*member;
    bool fallback; // when the variable is not set
};

constexpr GpuSwitchFlag kGpuSwitchFlags[] = {
    {"VORN_GPU_NO_CULL", &Scene2DRenderer::noCull, false},
    {"VORN_GPU_NO_SORT", &Scene2DRenderer::noSort, false},
    {"VORN_GPU_NO_INPLACE", &Scene2DRenderer::noInPlace, false},
    {"VORN_PROJ_DEPTH", &Scene2DRenderer::projDepth, true},
    {"VORN_PROJ_DEPTH_DEBUG", &Scene2DRenderer::projDepthDebug, false},
};

float gpuSwitchReadFloat(const GpuSwitchFloat &spec)
{
    bool ok = false;
    const float value = qEnvironmentVariable(spec.name).toFloat(&ok);
    if (!ok || value != value)
        return spec.fallback;
    if (spec.rule == GpuSwitchFloatRule::NonNegative)
        return value <= 0.0f ? 0.0f : value;
    return std::clamp(value, spec.low, spec.high);
}

} // namespace

void Scene2DRenderer::readEnvironmentSwitches()
{
    for (const GpuSwitchFlag &flag : kGpuSwitchFlags)
        this->*flag.member = qEnvironmentVariableIsSet(flag.name) ? qEnvironmentVariableIntValue(flag.name) != 0
                                                                  : flag.fallback;
    for (const GpuSwitchFloat &value : kGpuSwitchFloats)
        this->*value.member = gpuSwitchReadFloat(value);
    // Not an integer reads as 0, which the floor turns into 1.
    projTieCycle = qEnvironmentVariableIsSet("VORN_PROJ_TIE_CYCLE")
        ? std::max(qEnvironmentVariableIntValue("VORN_PROJ_TIE_CYCLE"), 1)
        : 8;
    switchesRead = true;
}

void Scene2DRenderer::ensureEnvironmentSwitches()
{
    if (!switchesRead)
        readEnvironmentSwitches();
}

void Scene2DRenderer::releaseRenderableGpuResources()
{
    for (auto &entry : renderables)
        entry.second->releaseGpuResources();
}

void Scene2DRenderer::initResources(QRhi *newRhi, QRhiRenderPassDescriptor *renderPass, int sampleCount)
{
    rhi = newRhi;
    // A failed creation leaves the pipelines not ready; frames then record nothing.
    if (!pipelines.create(rhi, renderPass, sampleCount))
        qWarning("Scene2DRenderer: the canvas pipelines could not be created");
    // Image bindings refer to the old uniform buffer, tiles and ink to the old QRhi.
    releaseRenderableGpuResources();
    resetTiles();
    releaseProjectionBuffers();
    projectionDirty = true;
}

void Scene2DRenderer::releaseResources()
{
    releaseRenderableGpuResources();
    releaseChromeBuffers();
    resetTiles();
    releaseSelectionHighlight();
    releaseProjectionBuffers();
    pipelines.release();
    rhi = nullptr;
}

void Scene2DRenderer::uploadRenderableBuffers(Renderable2D *r, QRhiResourceUpdateBatch *updates)
{
    if (!r || !rhi || !updates)
        return;
    QElapsedTimer timer;
    timer.start();
    ++frameStats.bufferUploads;

    // Also drops the texture and its bindings; uploadTexture, called right
    // after, makes them again.
    r->releaseGpuResources();

    const StencilFillGeometry &fill = r->stencilFill;
    if (!fill.indices.isEmpty()) {
        r->stencilVertexBuffer = createStaticBuffer(rhi, updates, QRhiBuffer::VertexBuffer, fill.vertices.constData(),
                                                 fill.vertices.size() * qsizetype(sizeof(float)));
        r->stencilIndexBuffer = createStaticBuffer(rhi, updates, QRhiBuffer::IndexBuffer, fill.indices.constData(),
                                                fill.indices.size() * qsizetype(sizeof(quint32)));
        r->coverBuffer = createStaticBuffer(rhi, updates, QRhiBuffer::VertexBuffer, r->coverQuad, sizeof(r->coverQuad));
    }
    const StrokeGeometry &stroke = r->strokeMesh;
    if (!stroke.indices.isEmpty()) {
        r->strokeVertexBuffer = createStaticBuffer(rhi, updates, QRhiBuffer::VertexBuffer, stroke.vertices.constData(),
                                                stroke.vertices.size() * qsizetype(sizeof(StrokeVertex)));
        r->strokeIndexBuffer = createStaticBuffer(rhi, updates, QRhiBuffer::IndexBuffer, stroke.indices.constData(),
                                               stroke.indices.size() * qsizetype(sizeof(quint32)));
    }
    if (r->fillMode == 3) {
        QPointF corners[4];
        if (r->hasImageQuad) {
            std::copy(std::begin(r->imageQuad), std::end(r->imageQuad), corners);
        } else {
            const QRectF &b = r->bounds;
            corners[0] = b.topLeft();
            corners[1] = QPointF(b.x() + b.width(), b.y());
            corners[2] = QPointF(b.x(), b.y() + b.height());
            corners[3] = QPointF(b.x() + b.width(), b.y() + b.height());
        }
        // Triangle strip order with texture coordinates (0,0) (1,0) (0,1) (1,1).
        const float quad[4][4] = {
            {float(corners[0].x()), float(corners[0].y()), 0.0f, 0.0f},
            {float(corners[1].x()), float(corners[1].y()), 1.0f, 0.0f},
            {float(corners[2].x()), float(corners[2].y()), 0.0f, 1.0f},
            {float(corners[3].x()), float(corners[3].y()), 1.0f, 1.0f},
        };
        r->imageQuadBuffer = createStaticBuffer(rhi, updates, QRhiBuffer::VertexBuffer, quad, sizeof(quad));
        frameStats.uploadedBytes += qint64(sizeof(quad));
    }
    frameStats.uploadedBytes += 4
        * (qint64(fill.indices.size()) + qint64(fill.vertices.size()) + 7 * qint64(stroke.vertices.size())
           + qint64(stroke.indices.size()));

    r->gpuDirty = false;
    frameStats.uploadNs += timer.nsecsElapsed();
}

void Scene2DRenderer::uploadTexture(Renderable2D *r, QRhiResourceUpdateBatch *updates)
{
    if (!r || !rhi || !updates || r->fillMode != 3 || !r->textureDirty)
        return;
    QElapsedTimer timer;
    timer.start();

    if (r->image.isNull()) {
        releaseRhiObjects(r->textureBindings, r->texture);
        frameStats.uploadNs += timer.nsecsElapsed();
        return;
    }

    const QSize size = r->image.size();
    if (!r->texture || r->texture->pixelSize() != size) {
        releaseRhiObjects(r->textureBindings, r->texture);
        const bool mipmapped = size.width() > 1 || size.height() > 1;
        const QRhiTexture::Flags flags =
            mipmapped ? QRhiTexture::Flags(QRhiTexture::MipMapped | QRhiTexture::UsedWithGenerateMips)
                      : QRhiTexture::Flags();
        QRhiTexture *texture = rhi->newTexture(QRhiTexture::RGBA8, size, 1, flags);
        if (!texture->create()) {
            delete texture;
            frameStats.uploadNs += timer.nsecsElapsed();
            return;
        }
        r->texture = texture;
    }
    // Also covers a reused texture whose bindings could not be made before.
    if (!r->textureBindings) {
        r->textureBindings = pipelines.makeTextureBindings(r->texture);
        r->bindingsGeneration = pipelines.uniformGeneration;
    }

    const QRhiTextureUploadDescription upload(
        QRhiTextureUploadEntry(0, 0, QRhiTextureSubresourceUploadDescription(r->image)));
    updates->uploadTexture(r->texture, upload);
    if (r->texture->flags().testFlag(QRhiTexture::UsedWithGenerateMips))
        updates->generateMips(r->texture);

    r->textureDirty = false;
    ++frameStats.textureUploads;
    frameStats.uploadedBytes += r->image.sizeInBytes();
    frameStats.uploadNs += timer.nsecsElapsed();
}

void Scene2DRenderer::uploadDepthTable(QRhiResourceUpdateBatch *updates)
{
    if (!depthTableDirty || !updates)
        return;
    const int rows = depthTableRows();
    // Retried at the next tile update while the texture cannot be had.
    if (!pipelines.ensureDepthTable(rows))
        return;
    depthTable.resize(size_t(rows) * CanvasPipelines::kDepthTableWidth, 0.0f);
    const QByteArray bytes(reinterpret_cast<const char *>(depthTable.data()),
                           qsizetype(depthTable.size() * sizeof(float)));
    QRhiTextureSubresourceUploadDescription texels(bytes);
    texels.setSourceSize(QSize(CanvasPipelines::kDepthTableWidth, rows));
    updates->uploadTexture(pipelines.depthTable, QRhiTextureUploadDescription(QRhiTextureUploadEntry(0, 0, texels)));
    depthTableDirty = false;
    frameStats.uploadedBytes += bytes.size();
}

} // namespace Vorn
