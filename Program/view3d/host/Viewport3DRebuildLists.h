#pragma once

#include "view3d/host/Viewport3D.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QList>
#include <QVariantList>

#include <array>
#include <utility>
#include <vector>

namespace Vorn {

// Viewport3D::RebuildLists: the scratch lists of one rebuild pass: per chunk
// the (id, version) members and their entries in merge order, every entry of
// the pass (for the parallel edge-quad step), the metrics boxes and the new
// text-quad list.
struct Viewport3D::RebuildLists
{
    std::array<Viewport3DBakeCache::ChunkMembers, Viewport3D::kChunkCount> members;
    std::array<std::vector<Viewport3DBakeEntry *>, Viewport3D::kChunkCount> entries;
    QList<Viewport3DBakeEntry *> all;
    std::vector<SceneBox> metrics;
    QVariantList textQuads;
    // The entries with a textured face, and per face whether it is text
    // (else an image, which keeps more of its resolution in the atlas).
    std::vector<const Viewport3DBakeEntry *> textFaces;
    std::vector<bool> textFaceIsText;
    // Set by a pass that started from the kept walk: the faces that changed
    // (indices into textFaces); the others are those of the last pass.
    bool textFacesFromKept = false;
    std::vector<int> changedTextFaces;

    void add(const UniqueId &id, Viewport3DBakeEntry *entry)
    {
        const int k = chunkOfId(id);
        members[size_t(k)].emplace_back(id, entry->version);
        entries[size_t(k)].push_back(entry);
        all.append(entry);
    }
};

} // namespace Vorn
