#include "render2d/TileBufferPool.h"

#include "render2d/BatchVertex.h"
#include "render2d/RhiObjectRelease.h"

#include <algorithm>
#include <limits>

namespace Vorn {

namespace {

// Pages start small (a scene of a few records keeps small buffers) and double
// up to the largest size, in bytes of vertices.
constexpr qint64 kTileBufferPoolFirstPageBytes = qint64(2) << 20;
constexpr qint64 kTileBufferPoolLargestPageBytes = qint64(32) << 20;

// Indices per vertex a page has room for: filled areas are triangle fans and
// strips (about three per vertex), strokes quads (one and a half per vertex).
qint64 tileBufferPoolIndicesPerVertex(TileBufferPool::Part part)
{
    return part == TileBufferPool::Part::Fill ? 3 : 2;
}

} // namespace

qint32 TileBufferPool::vertexBytes(Part part)
{
    return part == Part::Fill ? qint32(sizeof(FillBatchVertex)) : qint32(sizeof(StrokeBatchVertex));
}

qint32 TileBufferPool::pageFor(QRhi *rhi, Part part, qint32 vertexCount, qint32 indexCount)
{
    std::vector<Page> &list = pages(part);
    for (size_t i = 0; i < list.size(); ++i) {
        const Page &page = list[i];
        if (!page.draining && page.vertexCapacity - page.vertexEnd >= vertexCount
            && page.indexCapacity - page.indexEnd >= indexCount)
            return qint32(i);
    }
    const qint64 stride = vertexBytes(part);
    qint64 bytes = list.empty() ? kTileBufferPoolFirstPageBytes
                                : std::min(2 * qint64(list.back().vertexCapacity) * stride, kTileBufferPoolLargestPageBytes);
    qint64 vertices = std::max<qint64>(bytes / stride, vertexCount);
    qint64 indices = std::max<qint64>(vertices * tileBufferPoolIndicesPerVertex(part), indexCount);
    if (vertices * stride > std::numeric_limits<quint32>::max() || indices * 4 > std::numeric_limits<quint32>::max())
        return -1;
    Page page;
    page.vertexBuffer = rhi->newBuffer(QRhiBuffer::Static, QRhiBuffer::VertexBuffer, quint32(vertices * stride));
    page.indexBuffer = rhi->newBuffer(QRhiBuffer::Static, QRhiBuffer::IndexBuffer, quint32(indices * 4));
    const bool vertexOk = page.vertexBuffer->create();
    const bool indexOk = page.indexBuffer->create();
    if (!vertexOk || !indexOk) {
        releaseRhiObjects(page.vertexBuffer, page.indexBuffer);
        return -1;
    }
    page.vertexCapacity = qint32(vertices);
    page.indexCapacity = qint32(indices);
    list.push_back(page);
    return qint32(list.size() - 1);
}

bool TileBufferPool::place(QRhi *rhi, QRhiResourceUpdateBatch *updates, Part part, const void *vertices,
                           qint32 vertexCount, const QList<qint32> &indices, Range *range, qint64 *uploadedBytes)
{
    *range = Range();
    const qint32 indexCount = qint32(indices.size());
    const qint32 at = pageFor(rhi, part, vertexCount, indexCount);
    if (at < 0)
        return false;
    Page &page = pages(part)[size_t(at)];
    range->page = at;
    range->firstVertex = page.vertexEnd;
    range->vertexCount = vertexCount;
    range->firstIndex = page.indexEnd;
    range->indexCount = indexCount;
    page.vertexEnd += vertexCount;
    page.indexEnd += indexCount;
    page.liveVertices += vertexCount;
    page.liveIndices += indexCount;

    const quint32 stride = quint32(vertexBytes(part));
    const quint32 vertexBytesTotal = quint32(vertexCount) * stride;
    updates->uploadStaticBuffer(page.vertexBuffer, quint32(range->firstVertex) * stride, vertexBytesTotal, vertices);
    // The indices of the page count from its first vertex.
    std::vector<quint32> shifted(indices.size());
    for (qsizetype i = 0; i < indices.size(); ++i)
        shifted[size_t(i)] = quint32(indices[i]) + quint32(range->firstVertex);
    const quint32 indexBytes = quint32(indexCount) * 4u;
    updates->uploadStaticBuffer(page.indexBuffer, quint32(range->firstIndex) * 4u, indexBytes, shifted.data());
    *uploadedBytes += vertexBytesTotal + indexBytes;
    return true;
}

void TileBufferPool::release(Part part, Range &range)
{
    std::vector<Page> &list = pages(part);
    if (range.page < 0 || size_t(range.page) >= list.size()) {
        range = Range();
        return;
    }
    Page &page = list[size_t(range.page)];
    page.liveVertices -= range.vertexCount;
    page.liveIndices -= range.indexCount;
    range = Range();
    if (page.liveVertices <= 0 && page.liveIndices <= 0) {
        // Nothing left in the page: it starts over.
        page.liveVertices = page.liveIndices = 0;
        page.vertexEnd = page.indexEnd = 0;
        page.draining = false;
        return;
    }
    // Mostly holes and no room left to speak of: its last parts move out.
    const bool full = page.vertexCapacity - page.vertexEnd < page.vertexCapacity / 4
        || page.indexCapacity - page.indexEnd < page.indexCapacity / 4;
    if (full && 2 * qint64(page.liveVertices) < page.vertexEnd)
        page.draining = true;
}

QRhiBuffer *TileBufferPool::vertexBuffer(Part part, qint32 page) const
{
    const std::vector<Page> &list = pages(part);
    return page >= 0 && size_t(page) < list.size() ? list[size_t(page)].vertexBuffer : nullptr;
}

QRhiBuffer *TileBufferPool::indexBuffer(Part part, qint32 page) const
{
    const std::vector<Page> &list = pages(part);
    return page >= 0 && size_t(page) < list.size() ? list[size_t(page)].indexBuffer : nullptr;
}

bool TileBufferPool::draining(Part part, const Range &range) const
{
    const std::vector<Page> &list = pages(part);
    return range.page >= 0 && size_t(range.page) < list.size() && list[size_t(range.page)].draining;
}

bool TileBufferPool::anyDraining() const
{
    const auto drains = [](const Page &page) { return page.draining; };
    return std::any_of(m_fill.begin(), m_fill.end(), drains) || std::any_of(m_stroke.begin(), m_stroke.end(), drains);
}

void TileBufferPool::releaseBuffers()
{
    for (std::vector<Page> *list : {&m_fill, &m_stroke}) {
        for (Page &page : *list)
            releaseRhiObjects(page.vertexBuffer, page.indexBuffer);
        list->clear();
    }
}

} // namespace Vorn
