#pragma once

#include "scene/data/UniqueId.h"
#include "view3d/scene/SceneBox.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QVariantList>

#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorn {

class Viewport3DBakeEntry;

// KeptRenderablePass: what the last full walk over the renderables listed,
// kept so that a rebuild after a few edits visits only the records that
// changed: per chunk the (id, version) members and their entries in merge
// order, the metrics boxes, the text faces, the plan bounds, and where each
// member sits in those lists. Valid only while no entry it points at has been
// erased and the walk's inputs (stacking, origin, settings, suppressed and
// excluded objects) are those it was made with.
struct KeptRenderablePass
{
    static constexpr int kChunkCount = 16;

    struct Place
    {
        int chunk = 0;
        int index = 0;
        int metric = 0;
        int text = -1;
    };

    bool valid = false;
    std::array<std::vector<std::pair<UniqueId, int>>, kChunkCount> members;
    std::array<std::vector<Viewport3DBakeEntry *>, kChunkCount> entries;
    std::vector<SceneBox> metrics;
    QVariantList textQuads;
    std::vector<const Viewport3DBakeEntry *> textFaces;
    std::vector<bool> textFaceIsText;
    std::unordered_map<UniqueId, Place> places;
    // Members that baked to nothing: tried again on every pass, as the full
    // walk does (a truss member has no plan until the canvas paints it).
    std::vector<UniqueId> empty;
    QRectF bounds;
    bool anyBounds = false;
    int renderMode = -1;
    QSet<UniqueId> suppressedActors;
    std::shared_ptr<const QSet<UniqueId>> excluded;

    void clear() { *this = KeptRenderablePass(); }
};

} // namespace Vorn
