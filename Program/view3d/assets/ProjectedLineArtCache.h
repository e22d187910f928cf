#pragma once

#include "view3d/assets/MeshLineArt.h"

#include <QList>

class QObject;

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Vorn {

class DocumentAssetStore;
class SceneObject;
class SceneObject3D;

// ProjectedLineArtCache: the process-wide memo of plan line art of mesh
// parts: the upward-facing triangles (the fill) and the lines seen looking
// straight down. The key leaves out the part's plan position and its turn
// about the vertical axis, which travel beside the shared art in a PlacedArt,
// so every copy of a model that is only moved and turned in plan shares one
// entry. At most 4096 entries, least recently used first out. GUI thread
// only; arts are immutable and shared.
class ProjectedLineArtCache
{
public:
    struct Art
    {
        std::vector<glm::dvec3> fill;
        QList<MeshLineArt::Segment> segments;
        [[nodiscard]] bool hasContent() const { return !fill.empty() || !segments.isEmpty(); }
    };

    // MeshKey: which vertex list: by the identity of a shared soup, or by content.
    struct MeshKey
    {
        std::uint64_t hash = 0;
        bool byContent = false;
        static MeshKey identity(const void *soup);
        static MeshKey content(const std::vector<glm::dvec3> &vertices);
        static MeshKey fromHash(std::uint64_t contentHash) { return {contentHash, true}; }
    };

    struct Key
    {
        std::uint64_t meshHash = 0;
        bool byContent = false;
        double orientation[9] = {};
        double smoothAngle = 0.0;
        bool snapSilhouettes = false;
        double isolineSpacing = 0.0;
        bool vertexNormals = false;
        bool operator==(const Key &other) const;
    };

    struct LookupResult
    {
        std::shared_ptr<const Art> art;
        double cos = 1.0;
        double sin = 0.0;
    };

    static ProjectedLineArtCache *instance();

    // lookup: the art of the vertices mapped by `linear` with its plan turn
    // factored out, and that turn.
    LookupResult lookup(MeshKey key, const glm::dmat3 &linear, double smoothAngle,
                        const std::vector<glm::dvec3> &vertices, bool snapSilhouettes, double isolineSpacing,
                        bool vertexNormals);
    // clear: reports the statistics line (when anything was looked up) and empties.
    void clear();

    [[nodiscard]] std::uint64_t hits() const { return m_hits; }
    [[nodiscard]] std::uint64_t misses() const { return m_misses; }
    [[nodiscard]] std::size_t entryCount() const { return m_entries.size(); }

    static constexpr std::size_t k_maxEntries = 4096;

private:
    struct KeyHash
    {
        std::size_t operator()(const Key &key) const noexcept;
    };
    struct Entry
    {
        std::shared_ptr<const Art> art;
        std::uint64_t lastUse = 0;
    };

    std::unordered_map<Key, Entry, KeyHash> m_entries;
    std::uint64_t m_clock = 0;
    std::uint64_t m_hits = 0;
    std::uint64_t m_misses = 0;
};

// PlacedArt: a shared art placed in plan: a point (x, y, z) lands at
// (x·cos − y·sin + offset.x, x·sin + y·cos + offset.y, z + offset.z).
struct PlacedArt
{
    std::shared_ptr<const ProjectedLineArtCache::Art> art;
    glm::dvec3 offset{0.0};
    double rotationCos = 1.0;
    double rotationSin = 0.0;
};

// soupContentHash: the content hash of a vertex list (equal to a mesh
// object's own mesh hash for equal vertices).
[[nodiscard]] std::uint64_t soupContentHash(const std::vector<glm::dvec3> &vertices);

// splitPlanRotation: m = Rz(angle)·rest with rest's x axis in the x–z plane;
// false (rest = m, angle 0) when the x axis points straight up or down.
bool splitPlanRotation(const glm::dmat3 &m, glm::dmat3 &rest, double &angle);

// projectMeshPart: the plan art of the vertices placed by the part's world
// matrix and pivot, through the cache. fromAsset vertices are model metres
// with y up; others are scene units with z up. mirrored negates heights.
[[nodiscard]] PlacedArt projectMeshPart(SceneObject *part, const std::vector<glm::dvec3> &vertices,
                                        ProjectedLineArtCache::MeshKey key, bool rigMember, bool mirrored,
                                        double isolineSpacing, bool fromAsset);

// classifyMeshPart: the art of one mesh part: its stored vertices, else the
// triangle soup of its model asset from the soup cache (empty while the soup
// is not there yet; the cache announces it).
[[nodiscard]] PlacedArt classifyMeshPart(SceneObject3D *part, DocumentAssetStore *store, bool mirrored);

// meshPartsOf: the mesh parts of an object: a mesh object with stored
// vertices or a model asset id itself; in a group (composites, rig members
// and lighting devices included) every such mesh object among its children,
// depth first in pre-order, at most 16 levels below the group; else none.
[[nodiscard]] QList<SceneObject3D *> meshPartsOf(QObject *object);

// trussMemberArt: the art of the whole procedural truss of the truss member
// that holds the part; empty for pipes and parts outside members.
[[nodiscard]] PlacedArt trussMemberArt(SceneObject *part, bool mirrored);

} // namespace Vorn
