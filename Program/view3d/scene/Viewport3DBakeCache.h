#pragma once

#include "scene/data/UniqueId.h"
#include "view3d/scene/ChunkBytes.h"
#include "view3d/scene/HiddenLineArt.h"
#include "view3d/scene/KeptRenderablePass.h"
#include "view3d/scene/MeshBuffer3D.h"
#include "view3d/scene/SceneBox.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <glm/mat4x4.hpp>

#include <array>
#include <unordered_map>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Vorn {

// Viewport3DBakeEntry: what one object contributes to the 3D scene: opaque
// fills, translucent fills, edge lines, hidden-line edge quads (expanded
// from its hidden-line parts), at most one textured quad, and its box
// (render-space centre and half extent) for the scene metrics.
class Viewport3DBakeEntry
{
public:
    MeshBuffer3D fillsOpaque;
    MeshBuffer3D fillsBlend;
    MeshBuffer3D edges;
    EdgeQuadAccum edgeQuads;
    std::vector<HlPart> hlParts;
    bool hasTextQuad = false;
    // Empty because an instance table draws what it would hold: complete,
    // not waiting for anything (an empty entry is otherwise baked again).
    bool drawnByInstances = false;
    bool seen = false;
    int version = 0;
    QVariantMap textQuad;
    QImage textImage;
    QString textKey;
    float box[6] = {0, 0, 0, 0, 0, 0};

    // isEmpty: no quad, no indices in any buffer and no hidden-line part.
    [[nodiscard]] bool isEmpty() const;
    // isWaiting: empty for want of something the next pass may have.
    [[nodiscard]] bool isWaiting() const { return !drawnByInstances && isEmpty(); }
    // reset: back to a new entry's content, keeping the version.
    void reset();
    // translate: moves the whole entry by a world delta (positions, bounds,
    // edge quads and the placements of the parts).
    void translate(double dx, double dy, double dz);
};

// Viewport3DMeshEntry: the entry of a vertex mesh or model asset object with
// the inputs of its last bake.
class Viewport3DMeshEntry
{
public:
    glm::dmat4 matrix{1.0};
    const void *soup = nullptr;
    qint64 count = 0;
    quint64 meshHash = 0;
    std::shared_ptr<const std::vector<glm::dvec3>> soupRef;
    quint32 fillRgba = 0;
    quint32 edgeRgba = 0;
    float edgeWidth = 0.0f;
    double opacity = -1.0;
    int renderMode = -1;
    QString artKey;
    bool seen = false;
    Viewport3DBakeEntry entry;
};

// Viewport3DBakeCache: per-object entries kept between rebuilds, the shared
// model-space arts, per chunk the (id, version) list it was last pushed from
// with the slot of every member in its bytes, and the version counter. GUI
// thread only.
class Viewport3DBakeCache
{
public:
    static constexpr int kChunkCount = 16;
    using ChunkMembers = std::vector<std::pair<UniqueId, int>>;

    struct SharedArt
    {
        std::shared_ptr<const Viewport3DHlAssetArt> art;
        bool used = false;
    };

    // Node-based maps: entries keep their address while others are added, so
    // the rebuild can list pointers to them.
    std::unordered_map<UniqueId, Viewport3DBakeEntry> renderableEntries;
    std::unordered_map<UniqueId, Viewport3DMeshEntry> meshEntries;
    QHash<QString, SharedArt> sharedArts;
    int versionCounter = 0;
    std::array<ChunkMembers, kChunkCount> chunkMembers;
    std::array<std::vector<ChunkSlot>, kChunkCount> chunkSlots;
    bool pushedOnce = false;
    // The renderable walk of the last full pass; it points into
    // renderableEntries, so erasing any of them drops it.
    KeptRenderablePass kept;

    int newVersion() { return ++versionCounter; }
    Viewport3DBakeEntry *renderableEntry(const UniqueId &id, bool create);
    void eraseRenderableEntry(const UniqueId &id)
    {
        if (renderableEntries.erase(id) > 0)
            kept.valid = false;
    }
    Viewport3DMeshEntry &meshEntry(const UniqueId &id) { return meshEntries[id]; }
    SharedArt &sharedArt(const QString &key) { return sharedArts[key]; }
    void clearEntries();
    void clearChunks();
};

// chunkOfId: the chunk of an object or renderable id (its uuid hash, seed 0).
inline int chunkOfId(const UniqueId &id)
{
    return int(qHash(id.toUuid(), 0) & 15u);
}

// isSimilarityTransform: the linear part is a rotation (or mirror) times a
// uniform scale (columns equal in length within 1e-6 of their mean and
// orthogonal); gives the scale and the handedness (-1 or 1).
bool isSimilarityTransform(const glm::dmat4 &m, double *scale, double *handedness);

// matricesEqual: all 16 elements equal (a NaN never is).
bool matricesEqual(const glm::dmat4 &a, const glm::dmat4 &b);

// computeSceneMetrics: centre and radius of the boxes; with more than eight,
// boxes far beyond the bulk of the drawing (four times the 90th-percentile
// reach from the median centre) are left out.
void computeSceneMetrics(const std::vector<SceneBox> &boxes, float centre[3], float *radius);

} // namespace Vorn
