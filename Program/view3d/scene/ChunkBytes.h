#pragma once

#include "view3d/scene/MeshUpload.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vorn {

class SceneGeometry3D;
class Viewport3DBakeEntry;

// The four buckets of a chunk, in the order of their geometry items: opaque
// fills, translucent fills, edge lines, hidden-line edge quads.
constexpr int kChunkBuckets = 4;
using ChunkBytes = std::array<MeshUploadBytes, kChunkBuckets>;

// ChunkSlot: where one member of a chunk lies in the chunk's pushed bytes:
// per bucket its first vertex and vertex count, its first index and index
// count. A member whose new bake has the same counts is written over its
// slot instead of merging the chunk again.
struct ChunkSlot
{
    std::array<std::uint32_t, kChunkBuckets> firstVertex{};
    std::array<std::uint32_t, kChunkBuckets> vertexCount{};
    std::array<std::uint32_t, kChunkBuckets> firstIndex{};
    std::array<std::uint32_t, kChunkBuckets> indexCount{};
};

// mergeChunkBytes: the entries merged, in order, straight into the bytes of
// the four buckets (indices rebased), with the slot of every entry. Runs on
// any thread; the entries are only read.
void mergeChunkBytes(const std::vector<Viewport3DBakeEntry *> &entries, ChunkBytes &bytes,
                     std::vector<ChunkSlot> &placed);

// entryFitsSlot: the entry has, in every bucket, the vertex and index counts
// of the slot.
bool entryFitsSlot(const Viewport3DBakeEntry &entry, const ChunkSlot &slot);

// patchChunkItems: each listed entry written over its slot in the chunk's
// four items, in place (a moved shape's unchanged indices are not written),
// the bounds widened by it. Only the written bytes are touched; with
// `shared` (no frame is being prepared) also while the last frame still
// holds the items' bytes, which are otherwise copied first
// (SceneGeometry3D::patchBytes). GUI thread.
void patchChunkItems(const std::array<SceneGeometry3D *, kChunkBuckets> &items,
                     const std::vector<std::pair<const Viewport3DBakeEntry *, const ChunkSlot *>> &patches,
                     bool shared);

} // namespace Vorn
