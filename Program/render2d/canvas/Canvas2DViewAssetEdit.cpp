#include "render2d/canvas/Canvas2DView.h"

#include "render2d/ActorViewProvider.h"
#include "render2d/PlacementTransform2D.h"
#include "render2d/ViewProvider.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"

namespace Vorn {

void Canvas2DView::enterAssetEdit(Asset *asset, Actor *instance)
{
    if (!document || !asset)
        return;
    exitAllContainerEdits();
    pushContainerEdit(assetEditEntry(asset, instance));
}

void Canvas2DView::enterAssetEditForSelection(Asset *asset)
{
    enterAssetEdit(asset, actorForAsset(asset));
}

ContainerEditEntry Canvas2DView::assetEditEntry(Asset *asset, Actor *instance) const
{
    ContainerEditEntry entry;
    entry.kind = ContainerEditEntry::Asset;
    entry.asset = asset;
    entry.instance = instance;
    entry.containerId = asset ? asset->id() : UniqueId();
    entry.instanceId = instance ? instance->id() : UniqueId();
    // The parts are drawn through the instance's placement (none without one).
    entry.placement = worldTransform2D(instance);
    return entry;
}

Actor *Canvas2DView::actorForAsset(Asset *asset) const
{
    if (!document || !asset)
        return nullptr;
    const auto instances = [asset](DocumentObject *object) {
        auto *actor = qobject_cast<Actor *>(object);
        return actor && actor->assetDefLink().target() == asset ? actor : nullptr;
    };
    for (DocumentObject *object : selectedObjects()) {
        if (Actor *actor = instances(object))
            return actor;
    }
    for (const auto &object : document->objects()) {
        if (Actor *actor = instances(object.get()))
            return actor;
    }
    return nullptr;
}

Asset *Canvas2DView::editedAsset() const
{
    if (containerEditStack.isEmpty() || containerEditStack.last().kind != ContainerEditEntry::Asset)
        return nullptr;
    return containerEditStack.last().asset;
}

void Canvas2DView::placeAssetPart(const UniqueId &id, const QTransform &placement)
{
    ViewProvider *provider = providers.value(id);
    if (!provider)
        return;
    QList<UniqueId> ids{id};
    if (auto *actor = qobject_cast<ActorViewProvider *>(provider))
        ids.append(actor->itemIds());
    for (const UniqueId &rid : std::as_const(ids)) {
        Renderable2D *r = renderer.getRenderable(rid, false);
        if (!r)
            continue;
        r->setPath(placement.map(r->path));
        renderer.renderableChanged(rid);
    }
}

void Canvas2DView::showEditedAssetParts()
{
    if (containerEditStack.isEmpty() || !document)
        return;
    ContainerEditEntry &entry = containerEditStack.last();
    if (entry.kind != ContainerEditEntry::Asset || !entry.asset)
        return;
    const QTransform placement = entry.placement;
    for (DocumentObject *part : entry.asset->childObjectsAttribute().targets()) {
        if (!part || providers.contains(part->id()))
            continue;
        ViewProvider *provider = makeProvider(part);
        if (!provider)
            continue;
        const UniqueId id = part->id();
        providers.insert(id, provider);
        entry.scopeIds.append(id);
        placeAssetPart(id, placement);
        entry.connections.append(connect(part, &DocumentObject::objectChanged, this, [this, id, placement] {
            placeAssetPart(id, placement);
            scheduleRepaint();
        }));
    }
}

} // namespace Vorn
