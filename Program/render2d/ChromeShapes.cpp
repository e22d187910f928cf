#include "render2d/ChromeShape.h"

#include "render2d/FramePassState.h"
#include "render2d/RhiObjectRelease.h"
#include "render2d/RhiStaticBuffer.h"
#include "render2d/Scene2DRenderer.h"

namespace Vorn {

namespace {

void chromeShapesCount(Scene2DRenderer::FrameStats &stats, DrawBucket bucket, int triangles)
{
    ++stats.drawCalls;
    DrawBucketStats &b = stats.buckets[int(bucket)];
    ++b.drawCalls;
    b.triangles += triangles;
}

} // namespace

QList<ChromeMesh> buildChromeMeshes(const QList<ChromeShape> &shapes, int *fillMeshes, int *strokeMeshes)
{
    QList<ChromeMesh> meshes;
    meshes.reserve(shapes.size());
    for (const ChromeShape &shape : shapes) {
        ChromeMesh mesh;
        mesh.shape = &shape;
        if (shape.filled) {
            mesh.fill = buildStencilFill(shape.path);
            if (!mesh.fill.indices.isEmpty() && fillMeshes)
                ++*fillMeshes;
        }
        if (shape.width > 0.0) {
            mesh.stroke = buildStrokeGeometry(shape.path);
            if (!mesh.stroke.indices.isEmpty() && strokeMeshes)
                ++*strokeMeshes;
        }
        meshes.append(std::move(mesh));
    }
    return meshes;
}

void Scene2DRenderer::uploadChrome(const QList<ChromeMesh> &meshes, QList<ChromeDraw> &draws,
                                   ChromeUploadContext &context)
{
    if (!rhi || !context.batch)
        return;
    for (const ChromeMesh &mesh : meshes) {
        ChromeDraw draw;
        const QColor colour = mesh.shape ? mesh.shape->colour : QColor();
        if (!mesh.fill.indices.isEmpty()) {
            Ubuf block;
            block.setMvp(context.cameraMatrix);
            block.setColor(colour, mesh.shape ? mesh.shape->fillOpacity : 1.0);
            draw.fillSlot = context.nextSlot++;
            pipelines.writeUniform(context.batch, draw.fillSlot, block);
            draw.fillIndexCount = qint32(mesh.fill.indices.size());
            const QRectF &b = mesh.fill.bounds;
            const auto x = float(b.x());
            const auto y = float(b.y());
            const auto right = float(b.x() + b.width());
            const auto bottom = float(b.y() + b.height());
            const float corners[4][2] = {{x, y}, {right, y}, {x, bottom}, {right, bottom}};
            std::copy(&corners[0][0], &corners[0][0] + 8, &draw.coverQuad[0][0]);
            draw.fillVertexBuffer = createStaticBuffer(rhi, context.batch, QRhiBuffer::VertexBuffer,
                                                       mesh.fill.vertices.constData(),
                                                       mesh.fill.vertices.size() * qsizetype(sizeof(float)));
            draw.fillIndexBuffer = createStaticBuffer(rhi, context.batch, QRhiBuffer::IndexBuffer,
                                                      mesh.fill.indices.constData(),
                                                      mesh.fill.indices.size() * qsizetype(sizeof(quint32)));
            draw.coverBuffer = createStaticBuffer(rhi, context.batch, QRhiBuffer::VertexBuffer, draw.coverQuad,
                                                  sizeof(draw.coverQuad));
        }
        if (!mesh.stroke.indices.isEmpty()) {
            Ubuf block;
            block.setMvp(context.cameraMatrix);
            block.setColor(colour);
            block.viewportPx[0] = float(context.targetSize.width());
            block.viewportPx[1] = float(context.targetSize.height());
            block.halfWidthPx = float(0.5 * (mesh.shape ? mesh.shape->width : 0.0) * context.devicePixelRatio);
            block.zoom = float(context.pixelZoom);
            draw.strokeSlot = context.nextSlot++;
            pipelines.writeUniform(context.batch, draw.strokeSlot, block);
            draw.strokeIndexCount = qint32(mesh.stroke.indices.size());
            draw.strokeVertexBuffer = createStaticBuffer(
                rhi, context.batch, QRhiBuffer::VertexBuffer, mesh.stroke.vertices.constData(),
                mesh.stroke.vertices.size() * qsizetype(sizeof(StrokeVertex)));
            draw.strokeIndexBuffer = createStaticBuffer(rhi, context.batch, QRhiBuffer::IndexBuffer,
                                                        mesh.stroke.indices.constData(),
                                                        mesh.stroke.indices.size() * qsizetype(sizeof(quint32)));
        }
        draws.append(draw);
    }
}

void Scene2DRenderer::drawChrome(const QList<ChromeDraw> &draws, DrawBucket bucket, FramePassState &pass)
{
    QRhiCommandBuffer *cb = pass.cb;
    const quint32 stride = pipelines.uniformStride;
    for (const ChromeDraw &draw : draws) {
        if (draw.fillSlot >= 0 && draw.fillVertexBuffer && draw.fillIndexBuffer && draw.coverBuffer) {
            // Invert the stencil under every fan triangle (even-odd), then
            // paint where it is odd and clear it again for the next shape.
            pass.bindPipeline(pipelines.fillStencil);
            pass.bindUniforms(pipelines.plainBindings, quint32(draw.fillSlot) * stride);
            cb->setStencilRef(0);
            const QRhiCommandBuffer::VertexInput fillInput(draw.fillVertexBuffer, 0);
            cb->setVertexInput(0, 1, &fillInput, draw.fillIndexBuffer, 0, QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(quint32(draw.fillIndexCount));
            chromeShapesCount(frameStats, bucket, draw.fillIndexCount / 3);

            pass.bindPipeline(pipelines.cover);
            pass.bindUniforms(pipelines.plainBindings, quint32(draw.fillSlot) * stride);
            cb->setStencilRef(0);
            const QRhiCommandBuffer::VertexInput coverInput(draw.coverBuffer, 0);
            cb->setVertexInput(0, 1, &coverInput);
            cb->draw(4);
            chromeShapesCount(frameStats, bucket, 2);
        }
        if (draw.strokeSlot >= 0 && draw.strokeVertexBuffer && draw.strokeIndexBuffer) {
            pass.bindPipeline(pipelines.stroke);
            pass.bindUniforms(pipelines.plainBindings, quint32(draw.strokeSlot) * stride);
            const QRhiCommandBuffer::VertexInput strokeInput(draw.strokeVertexBuffer, 0);
            cb->setVertexInput(0, 1, &strokeInput, draw.strokeIndexBuffer, 0, QRhiCommandBuffer::IndexUInt32);
            cb->drawIndexed(quint32(draw.strokeIndexCount));
            chromeShapesCount(frameStats, bucket, draw.strokeIndexCount / 3);
        }
    }
}

void Scene2DRenderer::releaseChromeBuffers()
{
    for (QList<ChromeDraw> *list : {&chromeDraws, &backgroundDraws}) {
        for (ChromeDraw &draw : *list)
            releaseRhiObjects(draw.fillVertexBuffer, draw.fillIndexBuffer, draw.coverBuffer, draw.strokeVertexBuffer,
                              draw.strokeIndexBuffer);
        list->clear();
    }
}

} // namespace Vorn
