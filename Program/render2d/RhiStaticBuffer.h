#pragma once

// Only for .cpp files: pulls in the private QRhi header.
#include "render2d/RhiObjectRelease.h"

#include <QtGui/private/qrhi_p.h>

namespace Vorn {

// createStaticBuffer: an immutable buffer of size bytes whose contents are
// queued from data into the batch; null (nothing queued) when the buffer
// cannot be created, so a draw that checks its buffers skips it.
inline QRhiBuffer *createStaticBuffer(QRhi *rhi, QRhiResourceUpdateBatch *updates, QRhiBuffer::UsageFlags usage,
                                      const void *data, qsizetype size)
{
    QRhiBuffer *buffer = rhi->newBuffer(QRhiBuffer::Immutable, usage, quint32(size));
    if (!buffer->create()) {
        delete buffer;
        return nullptr;
    }
    updates->uploadStaticBuffer(buffer, data);
    return buffer;
}

// createMeshBuffers: a vertex buffer of vertexType and an immutable 32-bit
// index buffer holding exactly the given bytes, both queued for upload.
// Both are created even when the first fails, and a half-made pair is
// dropped whole (both pointers null, nothing queued): a draw needs both.
inline bool createMeshBuffers(QRhi *rhi, QRhiResourceUpdateBatch *updates, QRhiBuffer::Type vertexType,
                              const void *vertexData, quint32 vertexBytes, const void *indexData, quint32 indexBytes,
                              QRhiBuffer *&vertexBuffer, QRhiBuffer *&indexBuffer)
{
    vertexBuffer = rhi->newBuffer(vertexType, QRhiBuffer::VertexBuffer, vertexBytes);
    indexBuffer = rhi->newBuffer(QRhiBuffer::Immutable, QRhiBuffer::IndexBuffer, indexBytes);
    const bool vertexOk = vertexBuffer->create();
    const bool indexOk = indexBuffer->create();
    if (!vertexOk || !indexOk) {
        releaseRhiObjects(vertexBuffer, indexBuffer);
        return false;
    }
    updates->uploadStaticBuffer(vertexBuffer, 0, vertexBytes, vertexData);
    updates->uploadStaticBuffer(indexBuffer, 0, indexBytes, indexData);
    return true;
}

} // namespace Vorn
