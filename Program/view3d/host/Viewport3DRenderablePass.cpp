// Viewport3D: the renderable pass of the rebuild: the full walk over every
// record in stacking order, kept for the next pass, and the pass that starts
// from the kept walk and bakes again only the records that changed.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TextObject.h"
#include "view3d/host/Viewport3DRebuildLists.h"
#include "view3d/scene/RenderableBake.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentMap>

#include <unordered_set>

namespace Vorn {

namespace {

bool viewport3DRenderablePassSameExclusions(const std::shared_ptr<const QSet<UniqueId>> &a,
                                            const std::shared_ptr<const QSet<UniqueId>> &b)
{
    if (a == b)
        return true;
    const bool aEmpty = !a || a->isEmpty();
    const bool bEmpty = !b || b->isEmpty();
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty;
    return *a == *b;
}

SceneBox viewport3DRenderablePassBox(const Viewport3DBakeEntry &entry)
{
    SceneBox box;
    for (int k = 0; k < 3; ++k) {
        box.c[k] = entry.box[k];
        box.h[k] = entry.box[k + 3];
    }
    return box;
}

// viewport3DRenderablePassCopyWalk: the lists of a walk (chunk members and
// entries, metrics boxes, text faces) copied between a pass and the kept walk.
template <typename From, typename To>
void viewport3DRenderablePassCopyWalk(const From &from, To &to)
{
    to.members = from.members;
    to.entries = from.entries;
    to.metrics = from.metrics;
    to.textQuads = from.textQuads;
    to.textFaces = from.textFaces;
    to.textFaceIsText = from.textFaceIsText;
}

} // namespace

bool Viewport3D::renderableDrawnIn3D(Renderable2D *rec, SceneObject **object, bool warn)
{
    *object = nullptr;
    if (!rec->isDrawable() || rec->noView3D)
        return false;
    if (!rec->ownerId.isNull() && !suppressedActors.isEmpty() && suppressedActors.contains(rec->ownerId))
        return false;
    *object = sceneObjectForRenderable(rec->id, *rec);
    if (*object && isExcluded(*object))
        return false;
    if (!renderableInRange(*rec)) {
        const UniqueId warnId = *object ? (*object)->id() : rec->id;
        if (warn && !warnedObjects.contains(warnId)) {
            warnedObjects.insert(warnId);
            qWarning().noquote() << "[3d] object" << warnId.toString()
                                 << "has coordinates out of range — not drawn in 3D";
        }
        return false;
    }
    return true;
}

void Viewport3D::renderablePassFull(RebuildLists &lists, const QRectF &bounds, bool anyBounds)
{
    Scene2DRenderer &renderer = canvasView->renderer;
    const Viewport3DBakeSettings settings = bakeSettings();
    KeptRenderablePass &kept = bakeCache->kept;
    kept.clear();
    kept.places.reserve(renderer.renderables.size());
    for (Renderable2D *rec : renderer.zOrder) {
        SceneObject *object = nullptr;
        if (!renderableDrawnIn3D(rec, &object, true))
            continue;
        Viewport3DBakeEntry *entry = bakeCache->renderableEntry(rec->id, false);
        if (!entry) {
            entry = bakeCache->renderableEntry(rec->id, true);
            bakeRenderable3D(settings, document, rec->id, *rec, *entry);
            entry->version = bakeCache->newVersion();
            ++lastRebaked;
        } else if (entry->isWaiting()) {
            entry->reset();
            bakeRenderable3D(settings, document, rec->id, *rec, *entry);
            if (!entry->isEmpty())
                entry->version = bakeCache->newVersion();
            ++lastRebaked;
        } else {
            ++lastReused;
        }
        entry->seen = true;
        KeptRenderablePass::Place place;
        place.chunk = chunkOfId(rec->id);
        place.index = int(lists.members[size_t(place.chunk)].size());
        place.metric = int(lists.metrics.size());
        lists.add(rec->id, entry);
        lists.metrics.push_back(viewport3DRenderablePassBox(*entry));
        if (entry->hasTextQuad) {
            place.text = int(lists.textFaces.size());
            lists.textFaces.push_back(entry);
            lists.textFaceIsText.push_back(rec->textDocument != nullptr || qobject_cast<TextObject *>(object) != nullptr);
            lists.textQuads.append(entry->textQuad);
        }
        kept.places.emplace(rec->id, place);
        if (entry->isWaiting())
            kept.empty.push_back(rec->id);
    }
    for (auto it = bakeCache->renderableEntries.begin(); it != bakeCache->renderableEntries.end();) {
        if (!it->second.seen) {
            it = bakeCache->renderableEntries.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
    viewport3DRenderablePassCopyWalk(lists, kept);
    kept.bounds = bounds;
    kept.anyBounds = anyBounds;
    kept.renderMode = renderMode;
    kept.suppressedActors = suppressedActors;
    kept.excluded = excludedObjectIds;
    kept.valid = true;
    lastVisited = int(renderer.zOrder.size());
}

Viewport3D::ChangedPass Viewport3D::renderablePassFromChanges(RebuildLists &lists, const std::vector<UniqueId> &changed)
{
    KeptRenderablePass &kept = bakeCache->kept;
    if (!kept.valid || kept.renderMode != renderMode || kept.suppressedActors != suppressedActors
        || !viewport3DRenderablePassSameExclusions(kept.excluded, excludedObjectIds))
        return ChangedPass::NotTaken;
    Scene2DRenderer &renderer = canvasView->renderer;

    // Every changed record must still be drawn where the kept walk listed it;
    // anything else (a record now hidden, out of range or new to the walk)
    // needs the full walk. Checked before anything is baked.
    std::unordered_set<UniqueId> visit(changed.begin(), changed.end());
    visit.insert(kept.empty.begin(), kept.empty.end());
    std::vector<std::pair<Renderable2D *, const KeptRenderablePass::Place *>> work;
    work.reserve(visit.size());
    for (const UniqueId &id : visit) {
        const auto place = kept.places.find(id);
        const auto found = renderer.renderables.find(id);
        if (place == kept.places.end() || found == renderer.renderables.end())
            return ChangedPass::NotTaken;
        SceneObject *object = nullptr;
        if (!renderableDrawnIn3D(found->second, &object, false))
            return ChangedPass::NotTaken;
        work.emplace_back(found->second, &place->second);
    }

    const Viewport3DBakeSettings settings = bakeSettings();
    // Records with text or an image (their rasters and text layouts belong
    // to this thread) and those drawn by a mesh (whose bake fills shared
    // caches) bake on this thread; the others, which only read the records
    // and their objects, bake in parallel.
    std::vector<char> hadText(work.size());
    std::vector<size_t> shared, own;
    for (size_t i = 0; i < work.size(); ++i) {
        const auto &[rec, place] = work[i];
        Viewport3DBakeEntry *entry = kept.entries[size_t(place->chunk)][size_t(place->index)];
        hadText[i] = entry->hasTextQuad ? 1 : 0;
        entry->reset();
        SceneObject *object = sceneObjectForRenderable(rec->id, *rec);
        const bool alone = rec->textDocument || !rec->image.isNull() || qobject_cast<SceneObject3D *>(object)
            || meshChildOf(object);
        (alone ? own : shared).push_back(i);
    }
    const auto bake = [&](size_t i) {
        const auto &[rec, place] = work[i];
        bakeRenderable3D(settings, document, rec->id, *rec,
                         *kept.entries[size_t(place->chunk)][size_t(place->index)]);
    };
    if (shared.size() >= 64) {
        QtConcurrent::blockingMap(shared, bake);
    } else {
        for (size_t i : shared)
            bake(i);
    }
    for (size_t i : own)
        bake(i);

    bool textChanged = false;
    std::vector<UniqueId> empty;
    for (size_t i = 0; i < work.size(); ++i) {
        const auto &[rec, place] = work[i];
        Viewport3DBakeEntry *entry = kept.entries[size_t(place->chunk)][size_t(place->index)];
        entry->version = bakeCache->newVersion();
        ++lastRebaked;
        kept.members[size_t(place->chunk)][size_t(place->index)].second = entry->version;
        kept.metrics[size_t(place->metric)] = viewport3DRenderablePassBox(*entry);
        if ((hadText[i] != 0) != entry->hasTextQuad)
            textChanged = true;
        else if (entry->hasTextQuad) {
            kept.textQuads[place->text] = entry->textQuad;
            lists.changedTextFaces.push_back(place->text);
        }
        if (entry->isWaiting())
            empty.push_back(rec->id);
        lists.all.append(entry);
    }
    kept.empty = std::move(empty);
    // A face that appears or goes changes the list of text faces: the walk
    // lists them again (the entries just baked are kept).
    if (textChanged) {
        kept.valid = false;
        return ChangedPass::WalkAgain;
    }
    viewport3DRenderablePassCopyWalk(kept, lists);
    lists.textFacesFromKept = true;
    lastReused = int(kept.places.size()) - int(work.size());
    lastVisited = int(work.size());
    return ChangedPass::Done;
}

} // namespace Vorn
