#include "render2d/FramePassState.h"

#include "render2d/CanvasPipelines.h"

namespace Vorn {

FramePassState::FramePassState(QRhiCommandBuffer *commandBuffer, const CanvasPipelines &canvasPipelines,
                               const QSize &targetSize)
    : cb(commandBuffer)
    , pipelines(canvasPipelines)
    , initial(0.0f, 0.0f, float(targetSize.width()), float(targetSize.height()))
    , viewport(initial)
{
}

void FramePassState::forget()
{
    currentPipeline = nullptr;
    currentBindings = nullptr;
    currentOffset = 0;
}

void FramePassState::bindPipeline(QRhiGraphicsPipeline *pipeline)
{
    if (pipeline == currentPipeline)
        return;
    cb->setGraphicsPipeline(pipeline);
    cb->setViewport(viewport);
    currentPipeline = pipeline;
    currentBindings = nullptr;
    currentOffset = 0;
}

void FramePassState::bindUniforms(QRhiShaderResourceBindings *bindings, quint32 offset)
{
    if (bindings == pipelines.plainBindings && pipelines.isBatched(currentPipeline))
        bindings = pipelines.depthBindings;
    if (bindings == currentBindings && offset == currentOffset)
        return;
    const QRhiCommandBuffer::DynamicOffset dynamicOffset(0, offset);
    cb->setShaderResources(bindings, 1, &dynamicOffset);
    currentBindings = bindings;
    currentOffset = offset;
}

void FramePassState::setViewport(const QRhiViewport &newViewport)
{
    viewport = newViewport;
    forget();
}

} // namespace Vorn
