#include "render2d/Scene2DRenderer.h"

#include "render2d/ProjectionInk.h"
#include "render2d/RhiObjectRelease.h"
#include "render2d/RhiStaticBuffer.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// inkUploadMesh: a static vertex buffer and an immutable index buffer holding
// exactly the mesh, queued for upload. Returns the index count to draw, 0
// (and no buffers) when the mesh is empty, there is no QRhi or batch, or a
// buffer cannot be created.
template <typename Vertex>
qint32 inkUploadMesh(QRhi *rhi, QRhiResourceUpdateBatch *batch, const std::vector<Vertex> &vertices,
                     const std::vector<quint32> &indices, QRhiBuffer *&vertexBuffer, QRhiBuffer *&indexBuffer,
                     qint64 &uploadedBytes)
{
    if (!rhi || !batch || indices.empty() || vertices.empty())
        return 0;
    const quint32 vertexBytes = quint32(vertices.size() * sizeof(Vertex));
    const quint32 indexBytes = quint32(indices.size() * sizeof(quint32));
    // Static, not immutable: colour and position patches rewrite parts of it.
    if (!createMeshBuffers(rhi, batch, QRhiBuffer::Static, vertices.data(), vertexBytes, indices.data(), indexBytes,
                           vertexBuffer, indexBuffer))
        return 0;
    uploadedBytes += qint64(vertexBytes) + qint64(indexBytes);
    return qint32(indices.size());
}

template <typename Vertex>
void inkPatchUpload(QRhiResourceUpdateBatch *batch, QRhiBuffer *buffer, qint32 vertexOffset,
                    const std::vector<Vertex> &vertices, qint64 &uploadedBytes)
{
    if (!batch || !buffer || vertices.empty())
        return;
    const quint32 bytes = quint32(vertices.size() * sizeof(Vertex));
    batch->uploadStaticBuffer(buffer, quint32(vertexOffset) * quint32(sizeof(Vertex)), bytes, vertices.data());
    uploadedBytes += bytes;
}

} // namespace

bool Scene2DRenderer::drawsBefore(const Renderable2D *a, const Renderable2D *b)
{
    if (a->z < b->z)
        return true;
    if (b->z < a->z)
        return false;
    return a->sequence < b->sequence;
}

void Scene2DRenderer::updateProjectionInk(QRhiResourceUpdateBatch *batch, double dpr)
{
    // Fuzzy equality: a ratio that only differs in the last bits is the same screen.
    const bool ratioUnchanged = std::abs(inkDevicePixelRatio - dpr) * 1e12
                                <= std::min(std::abs(inkDevicePixelRatio), std::abs(dpr));
    if (!projectionDirty) {
        if (!changedProjectionIds.empty()) {
            if (ratioUnchanged && inkBuilt && patchProjectionInk(batch)) {
                changedProjectionIds.clear();
                return;
            }
        } else if (ratioUnchanged) {
            return;
        }
    }
    rebuildProjectionInk(batch, dpr);
    projectionDirty = false;
    changedProjectionIds.clear();
}

void Scene2DRenderer::rebuildProjectionInk(QRhiResourceUpdateBatch *batch, double dpr)
{
    releaseProjectionBuffers();
    const InkGeometry ink = buildProjectionInk(dpr);
    inkFillIndexCount = inkUploadMesh(rhi, batch, ink.fillVertices, ink.fillIndices, inkFillVertexBuffer,
                                      inkFillIndexBuffer, frameStats.uploadedBytes);
    inkStrokeIndexCount = inkUploadMesh(rhi, batch, ink.strokeVertices, ink.strokeIndices, inkStrokeVertexBuffer,
                                        inkStrokeIndexBuffer, frameStats.uploadedBytes);
    inkBuilt = true;
}

InkGeometry Scene2DRenderer::buildProjectionInk(double dpr)
{
    inkDevicePixelRatio = dpr;
    inkEntries.clear();

    std::vector<Renderable2D *> members;
    projectionCount = 0;
    for (auto &entry : renderables) {
        Renderable2D *r = entry.second;
        const bool content = r->hasProjectedContent();
        if (content)
            ++projectionCount;
        r->inInk = content && r->isDrawable();
        if (r->inInk)
            members.push_back(r);
    }
    inkRenderableCount = qint32(members.size());
    std::sort(members.begin(), members.end(), &Scene2DRenderer::drawsBefore);

    // Depth band of the ink inside the drawing's stacking depths; too narrow
    // a band (all ink at one depth) is widened around its middle.
    float low = 0.0f;
    float high = 1.0f;
    if (rankedCount >= 1) {
        low = 1.0f;
        high = 0.0f;
        for (const Renderable2D *r : members) {
            low = std::min(low, r->depth);
            high = std::max(high, r->depth);
        }
    }
    const float bandWidth = std::clamp(projBandMin, 1e-5f, 1.0f);
    if (high - low < bandWidth) {
        const float mid = (low + high) * 0.5f;
        low = std::max(0.0f, mid - bandWidth * 0.5f);
        high = std::min(1.0f, low + bandWidth);
        if (high - low < bandWidth)
            low = std::max(0.0f, high - bandWidth);
    }
    inkDepthLow = low;
    inkDepthHigh = high;

    // Stacking groups: a new group starts where the band changes.
    std::vector<InkZRange> groups; // z extent of each group
    std::vector<qint32> groupOf(members.size(), 0);
    std::vector<qint32> indexInGroup(members.size(), 0);
    std::vector<InkZRange> ownRange(members.size());
    size_t vertexTotal = 0, indexTotal = 0, segmentTotal = 0;
    for (size_t m = 0; m < members.size(); ++m) {
        const Renderable2D *r = members[m];
        if (m == 0 || r->zBand != members[m - 1]->zBand) {
            groups.push_back({});
            indexInGroup[m] = 0;
        } else {
            indexInGroup[m] = indexInGroup[m - 1] + 1;
        }
        groupOf[m] = qint32(groups.size()) - 1;
        ownRange[m] = projectedZRange(*r->projected);
        groups.back().include(ownRange[m]);
        vertexTotal += size_t(r->projected->vertices.size());
        indexTotal += size_t(r->projected->indices.size());
        segmentTotal += size_t(r->projected->lines.size());
    }

    const float bias = std::clamp(projStrokeBias, 0.0f, 0.125f);
    const float tie = std::max(3.0f * bias, std::max(projTieStep, 0.0f));
    const qint32 cycle = std::max(1, projTieCycle);
    const float step = std::min(tie, (0.25f - bias) / float(cycle));
    const double tieRange = double(step) * cycle + double(bias);

    InkGeometry ink;
    ink.fillVertices.reserve(vertexTotal);
    ink.fillIndices.reserve(indexTotal);
    ink.strokeVertices.reserve(segmentTotal * 4);
    ink.strokeIndices.reserve(segmentTotal * 6);

    for (size_t m = 0; m < members.size(); ++m) {
        const Renderable2D *r = members[m];
        const InkZRange &groupRange = groups[size_t(groupOf[m])];
        InkParameters p;
        p.depthEnabled = projDepth;
        p.tieCycle = cycle;
        p.tieStep = step;
        p.tieRange = tieRange;
        p.bandCount = qint32(groups.size());
        p.bandIndex = groupOf[m];
        p.indexInBand = indexInGroup[m];
        p.bandMinZ = groupRange.min;
        p.bandMaxZ = groupRange.max;
        p.strokeBias = bias;
        p.zShade = std::clamp(projZShade, 0.0f, 1.0f);
        p.devicePixelRatio = dpr;

        const qint32 fillBefore = qint32(ink.fillVertices.size());
        const qint32 strokeBefore = qint32(ink.strokeVertices.size());
        appendInkGeometry(*r, p, ink.fillVertices, ink.fillIndices, ink.strokeVertices, ink.strokeIndices);

        InkEntry entry;
        entry.id = r->id;
        entry.fillOffset = fillBefore;
        entry.fillCount = qint32(ink.fillVertices.size()) - fillBefore;
        entry.strokeOffset = strokeBefore;
        entry.strokeCount = qint32(ink.strokeVertices.size()) - strokeBefore;
        entry.parameters = p;
        entry.z = r->z;
        entry.sequence = r->sequence;
        entry.zBand = r->zBand;
        entry.depth = r->depth;
        entry.minZ = ownRange[m].min;
        entry.maxZ = ownRange[m].max;
        inkEntries.insert(r->id, entry);
    }
    return ink;
}

bool Scene2DRenderer::patchProjectionInk(QRhiResourceUpdateBatch *batch)
{
    std::vector<std::pair<const Renderable2D *, const InkEntry *>> patches;
    patches.reserve(changedProjectionIds.size());
    for (const UniqueId &id : changedProjectionIds) {
        const auto entry = inkEntries.constFind(id);
        const auto found = renderables.find(id);
        if (entry == inkEntries.constEnd() || found == renderables.end())
            return false;
        const Renderable2D *r = found->second;
        if (!r->hasProjectedContent() || !r->isDrawable())
            return false;
        const ProjectedGeometry &g = *r->projected;
        const InkZRange range = projectedZRange(g);
        // Anything that moves the renderable in the stacking order, changes
        // its vertex counts or its depth extent changes other renderables'
        // vertices too: only a rebuild can place it.
        if (!(r->z == entry->z) || r->sequence != entry->sequence || r->zBand != entry->zBand
            || !(r->depth == entry->depth) || inkFaceVertexCount(g) != entry->fillCount
            || 4 * qint32(g.lines.size()) != entry->strokeCount || !(range.min == entry->minZ)
            || !(range.max == entry->maxZ))
            return false;
        patches.emplace_back(r, &*entry);
    }

    InkGeometry scratch;
    for (const auto &[r, entry] : patches) {
        scratch.fillVertices.clear();
        scratch.fillIndices.clear();
        scratch.strokeVertices.clear();
        scratch.strokeIndices.clear();
        appendInkGeometry(*r, entry->parameters, scratch.fillVertices, scratch.fillIndices, scratch.strokeVertices,
                          scratch.strokeIndices);
        inkPatchUpload(batch, inkFillVertexBuffer, entry->fillOffset, scratch.fillVertices, frameStats.uploadedBytes);
        inkPatchUpload(batch, inkStrokeVertexBuffer, entry->strokeOffset, scratch.strokeVertices,
                       frameStats.uploadedBytes);
        ++frameStats.incrementalUpdates;
    }
    return true;
}

} // namespace Vorn
