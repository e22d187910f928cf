#include "view3d/scene/ChunkBytes.h"

#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <algorithm>
#include <cstring>

#include <QByteArray>
#include <QVector3D>

namespace Vorn {

namespace {

// ChunkBytesView: one bucket of an entry seen the same way for both vertex
// kinds.
struct ChunkBytesView
{
    const std::vector<float> *vertices = nullptr;
    const std::vector<std::uint32_t> *indices = nullptr;
    const float *boundsMin = nullptr;
    const float *boundsMax = nullptr;
    int floatsPerVertex = 0;

    [[nodiscard]] std::uint32_t vertexCount() const { return std::uint32_t(vertices->size() / size_t(floatsPerVertex)); }
};

ChunkBytesView chunkBytesView(const Viewport3DBakeEntry &entry, int bucket)
{
    const auto of = [](const auto &buffer, int floats) {
        return ChunkBytesView{&buffer.vertices, &buffer.indices, buffer.boundsMin, buffer.boundsMax, floats};
    };
    switch (bucket) {
    case 0:
        return of(entry.fillsOpaque, MeshBuffer3D::kFloatsPerVertex);
    case 1:
        return of(entry.fillsBlend, MeshBuffer3D::kFloatsPerVertex);
    case 2:
        return of(entry.edges, MeshBuffer3D::kFloatsPerVertex);
    default:
        return of(entry.edgeQuads, EdgeQuadAccum::kFloatsPerVertex);
    }
}

void chunkBytesGrow(QVector3D &lo, QVector3D &hi, const ChunkBytesView &view)
{
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], view.boundsMin[k]);
        hi[k] = std::max(hi[k], view.boundsMax[k]);
    }
}

// chunkBytesWrite: the bucket of the entry written at its slot: vertices
// copied, indices rebased on the slot's first vertex.
void chunkBytesWrite(const ChunkBytesView &view, std::uint32_t firstVertex, std::uint32_t firstIndex, char *vertexBytes,
                     char *indexBytes)
{
    if (!view.vertices->empty())
        std::memcpy(vertexBytes + size_t(firstVertex) * size_t(view.floatsPerVertex) * sizeof(float),
                    view.vertices->data(), view.vertices->size() * sizeof(float));
    auto *indices = reinterpret_cast<std::uint32_t *>(indexBytes) + firstIndex;
    for (std::uint32_t i : *view.indices)
        *indices++ = i + firstVertex;
}

} // namespace

void mergeChunkBytes(const std::vector<Viewport3DBakeEntry *> &entries, ChunkBytes &bytes,
                     std::vector<ChunkSlot> &placed)
{
    placed.assign(entries.size(), ChunkSlot());
    std::array<std::uint32_t, kChunkBuckets> vertices{}, indices{};
    for (size_t i = 0; i < entries.size(); ++i) {
        ChunkSlot &slot = placed[i];
        for (int b = 0; b < kChunkBuckets; ++b) {
            const ChunkBytesView view = chunkBytesView(*entries[i], b);
            slot.firstVertex[size_t(b)] = vertices[size_t(b)];
            slot.vertexCount[size_t(b)] = view.vertexCount();
            slot.firstIndex[size_t(b)] = indices[size_t(b)];
            slot.indexCount[size_t(b)] = std::uint32_t(view.indices->size());
            vertices[size_t(b)] += slot.vertexCount[size_t(b)];
            indices[size_t(b)] += slot.indexCount[size_t(b)];
        }
    }
    for (int b = 0; b < kChunkBuckets; ++b) {
        MeshUploadBytes &out = bytes[size_t(b)];
        out = MeshUploadBytes();
        if (indices[size_t(b)] == 0)
            continue;
        const int floats = b == 3 ? EdgeQuadAccum::kFloatsPerVertex : MeshBuffer3D::kFloatsPerVertex;
        out.vertices.resize(qsizetype(vertices[size_t(b)]) * floats * qsizetype(sizeof(float)));
        out.indices.resize(qsizetype(indices[size_t(b)]) * qsizetype(sizeof(std::uint32_t)));
        QVector3D lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
        char *vertexBytes = out.vertices.data();
        char *indexBytes = out.indices.data();
        for (size_t i = 0; i < entries.size(); ++i) {
            const ChunkBytesView view = chunkBytesView(*entries[i], b);
            if (view.vertices->empty())
                continue;
            chunkBytesWrite(view, placed[i].firstVertex[size_t(b)], placed[i].firstIndex[size_t(b)], vertexBytes,
                            indexBytes);
            chunkBytesGrow(lo, hi, view);
        }
        out.boundsMin = lo;
        out.boundsMax = hi;
    }
}

bool entryFitsSlot(const Viewport3DBakeEntry &entry, const ChunkSlot &slot)
{
    for (int b = 0; b < kChunkBuckets; ++b) {
        const ChunkBytesView view = chunkBytesView(entry, b);
        if (view.vertexCount() != slot.vertexCount[size_t(b)] || view.indices->size() != slot.indexCount[size_t(b)])
            return false;
    }
    return true;
}

void patchChunkItems(const std::array<SceneGeometry3D *, kChunkBuckets> &items,
                     const std::vector<std::pair<const Viewport3DBakeEntry *, const ChunkSlot *>> &patches,
                     bool shared)
{
    std::vector<std::uint32_t> rebased;
    for (int b = 0; b < kChunkBuckets; ++b) {
        SceneGeometry3D *item = items[size_t(b)];
        if (!item || !item->hasData())
            continue;
        for (const auto &[entry, slot] : patches) {
            if (slot->vertexCount[size_t(b)] == 0)
                continue;
            const ChunkBytesView view = chunkBytesView(*entry, b);
            const std::uint32_t first = slot->firstVertex[size_t(b)];
            rebased.resize(view.indices->size());
            for (size_t i = 0; i < rebased.size(); ++i)
                rebased[i] = (*view.indices)[i] + first;
            bool same = false;
            {
                // A moved shape keeps its triangles. The shared copy of the
                // indices is let go before anything is written.
                const QByteArray kept = item->indexBytes();
                const qsizetype at = qsizetype(slot->firstIndex[size_t(b)]) * qsizetype(sizeof(std::uint32_t));
                const qsizetype size = qsizetype(rebased.size() * sizeof(std::uint32_t));
                same = at + size <= kept.size() && std::memcmp(kept.constData() + at, rebased.data(), size_t(size)) == 0;
            }
            const qsizetype vertexSize = qsizetype(view.vertices->size() * sizeof(float));
            item->patchBytes(qsizetype(first) * view.floatsPerVertex * qsizetype(sizeof(float)), view.vertices->data(),
                             vertexSize, qsizetype(slot->firstIndex[size_t(b)]) * qsizetype(sizeof(std::uint32_t)),
                             rebased.data(), same ? 0 : qsizetype(rebased.size() * sizeof(std::uint32_t)),
                             QVector3D(view.boundsMin[0], view.boundsMin[1], view.boundsMin[2]),
                             QVector3D(view.boundsMax[0], view.boundsMax[1], view.boundsMax[2]), shared);
        }
    }
}

} // namespace Vorn
