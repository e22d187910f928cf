#include "render2d/BakeRules.h"
#include "render2d/Scene2DRenderer.h"

#include "render2d/RhiObjectRelease.h"
#include "render2d/RhiStaticBuffer.h"

#include <QPainterPath>

namespace Vorn {

namespace {

// highlightProjectedPath: the projected lines that carry the selection
// outline: the strong ones (outlines, silhouettes, contours) when there are
// any, else all of them.
QPainterPath highlightProjectedPath(const ProjectedGeometry &projected)
{
    bool anyMarked = false;
    for (const ProjectedGeometry::Line &segment : projected.lines)
        anyMarked = anyMarked || segment.strong;
    QPainterPath path;
    for (const ProjectedGeometry::Line &segment : projected.lines) {
        if (anyMarked && !segment.strong)
            continue;
        path.moveTo(segment.start.x, segment.start.y);
        path.lineTo(segment.end.x, segment.end.y);
    }
    return path;
}

} // namespace

void Scene2DRenderer::releaseSelectionHighlight()
{
    releaseRhiObjects(highlightVertexBuffer, highlightIndexBuffer);
    highlightIndexCount = 0;
    selectionDirty = true;
}

void Scene2DRenderer::rebuildSelectionHighlight(QRhiResourceUpdateBatch *updates)
{
    // Without a GPU the request stays pending for the first frame that has one.
    if (!selectionDirty || !rhi || !updates)
        return;
    selectionDirty = false;
    releaseRhiObjects(highlightVertexBuffer, highlightIndexBuffer);
    highlightIndexCount = 0;
    if (selectedIds.empty())
        return;

    QList<StrokeVertex> vertices;
    QList<quint32> indices;
    for (const UniqueId &id : selectedIds) {
        const auto found = renderables.find(id);
        if (found == renderables.end() || found->second->selectionOutlineHidden)
            continue;
        Renderable2D *r = found->second;

        StrokeGeometry built;
        const StrokeGeometry *piece = &built;
        if (r->hasProjectedContent()) {
            const QPainterPath edges = highlightProjectedPath(*r->projected);
            if (edges.isEmpty())
                continue;
            built = buildStrokeGeometry(edges);
        } else if (r->path.isEmpty()) {
            continue;
        } else if (r->strokeEnabled) {
            // The record's own stroke mesh is the outline; reuse it.
            traceTessellation(r);
            piece = &r->strokeMesh;
            if (piece->vertices.isEmpty())
                continue;
        } else {
            built = buildStrokeGeometry(r->path);
        }

        const qsizetype base = vertices.size();
        vertices.append(piece->vertices);
        appendOffsetIndices(indices, piece->indices, base);
    }
    if (indices.isEmpty())
        return;

    const auto vertexBytes = quint32(vertices.size() * sizeof(StrokeVertex));
    const auto indexBytes = quint32(indices.size() * sizeof(quint32));
    if (!createMeshBuffers(rhi, updates, QRhiBuffer::Immutable, vertices.constData(), vertexBytes,
                           indices.constData(), indexBytes, highlightVertexBuffer, highlightIndexBuffer))
        return;
    highlightIndexCount = qint32(indices.size());
    frameStats.uploadedBytes += qint64(indexBytes) + qint64(vertexBytes);
}

} // namespace Vorn
