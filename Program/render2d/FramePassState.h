#pragma once

// Only for .cpp files: pulls in the private QRhi header.
#include <QtGui/private/qrhi_p.h>

namespace Vorn {

class CanvasPipelines;

// FramePassState: the recorder's cache of the bound pipeline, bindings,
// dynamic offset and viewport inside one render pass, so redundant state
// changes are never recorded.
class FramePassState
{
public:
    FramePassState(QRhiCommandBuffer *commandBuffer, const CanvasPipelines &canvasPipelines, const QSize &targetSize);

    // bindPipeline: only on a change; re-applies the viewport and forgets the
    // bound uniforms (a new pipeline needs its resources set again).
    void bindPipeline(QRhiGraphicsPipeline *pipeline);
    // bindUniforms: binding 0 at offset; the plain bindings become the depth
    // table bindings while a batched pipeline is bound.
    void bindUniforms(QRhiShaderResourceBindings *bindings, quint32 offset);
    // setViewport: takes effect at the next pipeline bind; forgets everything.
    void setViewport(const QRhiViewport &newViewport);
    [[nodiscard]] const QRhiViewport &initialViewport() const { return initial; }

    QRhiCommandBuffer *cb = nullptr;
    const CanvasPipelines &pipelines;

private:
    void forget();

    QRhiViewport initial;
    QRhiViewport viewport;
    QRhiGraphicsPipeline *currentPipeline = nullptr;
    QRhiShaderResourceBindings *currentBindings = nullptr;
    quint32 currentOffset = 0;
};

} // namespace Vorn
