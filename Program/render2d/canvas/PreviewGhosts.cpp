#include "render2d/canvas/PreviewGhosts.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/SceneGroup.h"

#include <QSet>

#include <algorithm>

namespace Vorn {

QList<PreviewPath> renderablePreviewPaths(const Renderable2D *r)
{
    QList<PreviewPath> paths;
    if (!r)
        return paths;
    if (r->projected && (!r->projected->indices.isEmpty() || !r->projected->lines.isEmpty())) {
        for (const ProjectedGeometry::Line &segment : r->projected->lines) {
            if (!segment.colour.isValid())
                continue;
            PreviewPath stroke;
            stroke.path.moveTo(segment.start.x, segment.start.y);
            stroke.path.lineTo(segment.end.x, segment.end.y);
            stroke.colour = segment.colour;
            stroke.width = segment.width > 0.0f ? segment.width : 0.0;
            paths.append(stroke);
        }
        return paths;
    }
    if (r->path.isEmpty())
        return paths;
    if (r->fillMode == 1 && r->fillColor.isValid()) {
        PreviewPath fill;
        fill.path = r->path;
        fill.colour = r->fillColor;
        fill.fillOpacity = r->fillOpacity;
        fill.filled = true;
        paths.append(fill);
    }
    if (r->strokeEnabled && r->strokeColor.isValid()) {
        PreviewPath stroke;
        stroke.path = r->path;
        stroke.colour = r->strokeColor;
        stroke.width = r->strokeWidth;
        stroke.dash = r->strokeDash;
        paths.append(stroke);
    }
    return paths;
}

void collectObjectTree(DocumentObject *object, QHash<UniqueId, SceneObject *> &tree)
{
    if (!object || tree.contains(object->id()))
        return;
    tree.insert(object->id(), qobject_cast<SceneObject *>(object));
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *child : group->childrenLinks().targets())
            collectObjectTree(child, tree);
    }
}

bool previewDrawOrderLess(const Renderable2D *a, const Renderable2D *b)
{
    if (a->z != b->z)
        return a->z < b->z;
    return a->sequence < b->sequence;
}

namespace {

// previewGather: the renderables of a tree into `lists`, each under the listed
// object that `owners` names for its id.
void previewGather(const Scene2DRenderer &renderer, const QHash<UniqueId, SceneObject *> &tree,
                   const QHash<UniqueId, UniqueId> &owners, QHash<UniqueId, QList<PreviewSource>> &lists,
                   QHash<UniqueId, QSet<UniqueId>> &seen)
{
    for (auto it = tree.constBegin(); it != tree.constEnd(); ++it) {
        const auto found = renderer.renderables.find(it.key());
        if (found == renderer.renderables.end() || !it.value())
            continue;
        const UniqueId owner = owners.value(it.key());
        if (!seen[owner].contains(it.key())) {
            seen[owner].insert(it.key());
            lists[owner].append({found->second, it.value()});
        }
    }
    for (const auto &[id, r] : renderer.renderables) {
        if (r->ownerId.isNull() || !tree.value(r->ownerId))
            continue;
        const UniqueId owner = owners.value(r->ownerId);
        if (!seen[owner].contains(id)) {
            seen[owner].insert(id);
            lists[owner].append({r, tree.value(r->ownerId)});
        }
    }
}

void previewSortLists(QHash<UniqueId, QList<PreviewSource>> &lists)
{
    for (QList<PreviewSource> &list : lists)
        std::stable_sort(list.begin(), list.end(), [](const PreviewSource &a, const PreviewSource &b) {
            return previewDrawOrderLess(a.first, b.first);
        });
}

} // namespace

QList<PreviewSource> duplicateArrayPreviewSources(const Scene2DRenderer &renderer, DocumentObject *object)
{
    if (!object)
        return {};
    QHash<UniqueId, SceneObject *> tree;
    collectObjectTree(object, tree);
    QHash<UniqueId, UniqueId> owners;
    for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
        owners.insert(it.key(), object->id());
    QHash<UniqueId, QList<PreviewSource>> lists;
    QHash<UniqueId, QSet<UniqueId>> seen;
    previewGather(renderer, tree, owners, lists, seen);
    previewSortLists(lists);
    return lists.value(object->id());
}

QHash<UniqueId, QList<PreviewSource>> alignPreviewSources(const Scene2DRenderer &renderer,
                                                          const QList<DocumentObject *> &objects)
{
    QHash<UniqueId, SceneObject *> all;
    QHash<UniqueId, UniqueId> owners;
    for (DocumentObject *object : objects) {
        QHash<UniqueId, SceneObject *> tree;
        collectObjectTree(object, tree);
        for (auto it = tree.constBegin(); it != tree.constEnd(); ++it) {
            all.insert(it.key(), it.value());
            owners.insert(it.key(), object->id());
        }
    }
    QHash<UniqueId, QList<PreviewSource>> lists;
    QHash<UniqueId, QSet<UniqueId>> seen;
    previewGather(renderer, all, owners, lists, seen);
    previewSortLists(lists);
    return lists;
}

} // namespace Vorn
