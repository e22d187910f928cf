#pragma once

#include <QList>
#include <QtGlobal>

#include <vector>

class QRhi;
class QRhiBuffer;
class QRhiResourceUpdateBatch;

namespace Vorn {

// TileBufferPool: the GPU buffers of the baked opaque geometry of the tiles, the
// oversized bucket and the lifted batch. Rather than a vertex and an index buffer
// per tile and part, every part takes a range of a few large shared pages (a
// vertex and an index buffer per page, one set of pages per vertex kind), its
// indices counted from the page's first vertex. The frame then draws the visible
// parts that lie next to each other in a page with one call, instead of one call
// per tile.
//
// Ranges are handed out at the end of a page; freed ones leave a hole until the
// whole page is free, when it starts over. A page whose space is more than half
// holes is drained: it takes nothing new, and the renderer re-bakes the parts it
// still holds elsewhere (draining() tells which), so holes never pile up.
// GUI thread only, like the rest of the renderer.
class TileBufferPool
{
public:
    enum class Part { Fill, Stroke };

    // Range: where one part's vertices and indices lie; page -1 for none.
    struct Range
    {
        qint32 page = -1;
        qint32 firstVertex = 0;
        qint32 vertexCount = 0;
        qint32 firstIndex = 0;
        qint32 indexCount = 0;
    };

    // place: a range for vertexCount vertices of the part's kind (vertices holds
    // their bytes) and its indices, both queued for upload into the batch, the
    // indices shifted by the range's first vertex. False when no page could be
    // made: nothing is queued and range stays empty.
    [[nodiscard]] bool place(QRhi *rhi, QRhiResourceUpdateBatch *updates, Part part, const void *vertices,
                             qint32 vertexCount, const QList<qint32> &indices, Range *range, qint64 *uploadedBytes);
    // release: the range is free again (and empty afterwards).
    void release(Part part, Range &range);

    QRhiBuffer *vertexBuffer(Part part, qint32 page) const;
    QRhiBuffer *indexBuffer(Part part, qint32 page) const;
    // vertexBytes: the size of one vertex of the part's kind.
    static qint32 vertexBytes(Part part);

    // draining: whether a range lies in a page that is being drained.
    [[nodiscard]] bool draining(Part part, const Range &range) const;
    [[nodiscard]] bool anyDraining() const;

    // releaseBuffers: deletes every page; every range handed out is void then.
    void releaseBuffers();

private:
    struct Page
    {
        QRhiBuffer *vertexBuffer = nullptr;
        QRhiBuffer *indexBuffer = nullptr;
        qint32 vertexCapacity = 0;
        qint32 indexCapacity = 0;
        qint32 vertexEnd = 0; // vertices handed out, holes included
        qint32 indexEnd = 0;
        qint32 liveVertices = 0;
        qint32 liveIndices = 0;
        bool draining = false;
    };

    std::vector<Page> &pages(Part part) { return part == Part::Fill ? m_fill : m_stroke; }
    const std::vector<Page> &pages(Part part) const { return part == Part::Fill ? m_fill : m_stroke; }
    [[nodiscard]] qint32 pageFor(QRhi *rhi, Part part, qint32 vertexCount, qint32 indexCount);

    std::vector<Page> m_fill;
    std::vector<Page> m_stroke;
};

} // namespace Vorn
