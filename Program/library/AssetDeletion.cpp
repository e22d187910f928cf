#include "library/AssetDeletion.h"

#include "library/AssetOperations.h"
#include "library/DataTagStylePropagation.h"
#include "library/LibraryModelServices.h"
#include "ops/ObjectJson.h"
#include "ops/OperationStep.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace Vorn::Ops {

namespace {

QList<AssetInstance *> assetDeletionInstances(Document *document, const Asset *asset)
{
    QList<AssetInstance *> instances;
    const UniqueId id = asset->id();
    for (const auto &owned : document->objects()) {
        auto *instance = qobject_cast<AssetInstance *>(owned.get());
        if (instance && instance->symbolAssetLink().targetId() == id)
            instances.append(instance);
    }
    return instances;
}

} // namespace

SceneObject *outermostOwner(SceneObject *object)
{
    SceneObject *owner = object;
    QSet<SceneObject *> seen; // a damaged file may hold a group cycle
    while (owner && !seen.contains(owner)) {
        seen.insert(owner);
        auto *group = qobject_cast<SceneGroup *>(owner->parentGroupLink().target());
        if (!group)
            break;
        owner = group;
    }
    return owner;
}

namespace {

void assetDeletionSubtree(SceneObject *object, QList<UniqueId> &ids, QSet<SceneObject *> &seen)
{
    if (!object || seen.contains(object)) // a damaged file may hold a group cycle
        return;
    seen.insert(object);
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *child : group->childrenLinks().targets())
            assetDeletionSubtree(qobject_cast<SceneObject *>(child), ids, seen);
    }
    ids.append(object->id());
}

} // namespace

void collectSubtreeIds(SceneObject *object, QList<UniqueId> &ids)
{
    QSet<SceneObject *> seen;
    assetDeletionSubtree(object, ids, seen);
}

void collectAssetIds(Asset *asset, QList<UniqueId> &ids)
{
    if (!asset)
        return;
    for (DocumentObject *child : asset->childObjectsAttribute().targets()) {
        if (child)
            ids.append(child->id());
    }
    ids.append(asset->id());
}

QList<SceneGroup *> deleteAsset(Document *document, Asset *asset, DeleteAssetChoice choice, Asset *replacement)
{
    QList<SceneGroup *> groups;
    if (!document || !asset)
        return groups;
    if (choice == DeleteAssetChoice::ReplaceInstances && (!replacement || replacement == asset))
        return groups;

    const QList<Actor *> actors = actorsUsingAsset(document, asset);
    const QList<AssetInstance *> instances = assetDeletionInstances(document, asset);
    const QList<DataTagInstance *> tags =
        asset->isDataTagStyleAttribute().get() ? dataTagInstancesOfStyle(document, asset) : QList<DataTagInstance *>();
    const bool replacementIsStyle = replacement && replacement->isDataTagStyleAttribute().get();

    OperationStep step(*document, QStringLiteral("Delete Asset"));
    QList<UniqueId> ids;
    const auto removeInstancesAndTags = [&] {
        for (AssetInstance *instance : instances)
            collectSubtreeIds(outermostOwner(instance), ids);
        for (DataTagInstance *tag : tags)
            collectSubtreeIds(tag, ids);
    };

    switch (choice) {
    case DeleteAssetChoice::DeleteInstances:
        for (Actor *actor : actors)
            ids.append(actor->id());
        removeInstancesAndTags();
        break;
    case DeleteAssetChoice::ConvertToGroups:
        for (Actor *actor : actors) {
            QList<DocumentObject *> snapshot;
            for (DocumentObject *child : asset->childObjectsAttribute().targets()) {
                if (child)
                    snapshot.append(child);
            }
            DocumentObject *layer = actor->designLayerLink().target();
            if (!layer)
                layer = document->activeDesignLayer();
            auto *group = document->createObject<SceneGroup>();
            group->locationAttribute().set(actor->locationAttribute().get());
            group->rotationAttribute().set(actor->rotationAttribute().get());
            group->scaleAttribute().set(actor->scaleAttribute().get());
            if (layer)
                group->designLayerLink().set(layer);
            for (SceneObject *copy : ObjectJson::cloneObjectsInto(document, snapshot)) {
                if (qobject_cast<SceneObject2D *>(copy))
                    copy->parentAssetLink().clear();
                if (layer)
                    copy->designLayerLink().set(layer);
                copy->parentGroupLink().set(group);
                group->childrenLinks().append(copy);
            }
            ids.append(actor->id());
            groups.append(group);
        }
        removeInstancesAndTags();
        break;
    case DeleteAssetChoice::ReplaceInstances:
        for (Actor *actor : actors)
            actor->assetDefLink().set(replacement);
        for (AssetInstance *instance : instances)
            instance->symbolAssetLink().set(replacement);
        for (DataTagInstance *tag : tags) {
            if (replacementIsStyle) {
                tag->styleLink().set(replacement);
                (void)refreshDataTagFromStyle(document, tag);
            } else {
                collectSubtreeIds(tag, ids);
            }
        }
        break;
    }
    collectAssetIds(asset, ids);
    if (!ids.isEmpty())
        document->removeObjects(ids);
    step.commit();
    return groups;
}

void purgeUnusedAssets(Document *document, const QList<Asset *> &assets)
{
    if (!document || assets.isEmpty())
        return;
    OperationStep step(*document, QStringLiteral("Purge Unused Assets"));
    QList<UniqueId> ids;
    for (Asset *asset : assets)
        collectAssetIds(asset, ids);
    if (!ids.isEmpty())
        document->removeObjects(ids);
    step.commit();
}

int deleteMeshAssets(Document *document, DocumentAssetStore *store, const QStringList &meshAssetIds)
{
    if (!document || meshAssetIds.isEmpty())
        return 0;
    QSet<QString> meshes;
    for (const QString &id : meshAssetIds) {
        if (!id.isEmpty())
            meshes.insert(id);
    }
    QList<UniqueId> removals;
    QSet<SceneObject *> owners;
    for (const auto &owned : document->objects()) {
        auto *mesh = qobject_cast<SceneObject3D *>(owned.get());
        if (!mesh || !meshes.contains(mesh->meshAssetIdAttribute().get()))
            continue;
        removals.append(mesh->id());
        owners.insert(outermostOwner(mesh));
    }

    OperationStep step(*document, QStringLiteral("Delete 3D Mesh Asset"));
    if (!removals.isEmpty())
        document->removeObjects(removals);
    if (!meshes.isEmpty()) {
        for (const auto &owned : document->objects()) {
            auto *asset = qobject_cast<Asset *>(owned.get());
            if (!asset || asset->gdtfMeshMapAttribute().get().isEmpty())
                continue;
            const QJsonObject map = QJsonDocument::fromJson(asset->gdtfMeshMapAttribute().get().toUtf8()).object();
            QStringList keys;
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                if (it.value().isString() && meshes.contains(it.value().toString()))
                    keys.append(it.key());
            }
            if (keys.isEmpty())
                continue;
            QJsonArray deleted = QJsonDocument::fromJson(asset->gdtfDeletedMeshesAttribute().get().toUtf8()).array();
            QSet<QString> noted;
            for (const QJsonValue &entry : std::as_const(deleted)) {
                if (entry.isString())
                    noted.insert(entry.toString());
            }
            bool appended = false;
            for (const QString &key : std::as_const(keys)) {
                if (noted.contains(key))
                    continue;
                noted.insert(key);
                deleted.append(key);
                appended = true;
            }
            if (appended) {
                asset->gdtfDeletedMeshesAttribute().set(
                    QString::fromUtf8(QJsonDocument(deleted).toJson(QJsonDocument::Compact)));
            }
        }
    }
    step.commit();

    if (store) {
        for (const QString &id : meshAssetIds) {
            if (!id.isEmpty()) {
                (void)store->takeAsset(id);
                libraryModelServices().notifyModelAssetChanged(id);
            }
        }
    }
    return int(owners.size());
}

int deleteMeshAsset(Document *document, DocumentAssetStore *store, const QString &meshAssetId)
{
    return deleteMeshAssets(document, store, QStringList{meshAssetId});
}

int meshOwnerCount(Document *document, const QString &meshAssetId)
{
    if (!document || meshAssetId.isEmpty())
        return 0;
    QSet<SceneObject *> owners;
    for (const auto &owned : document->objects()) {
        auto *mesh = qobject_cast<SceneObject3D *>(owned.get());
        if (mesh && mesh->meshAssetIdAttribute().get() == meshAssetId)
            owners.insert(outermostOwner(mesh));
    }
    return int(owners.size());
}

} // namespace Vorn::Ops
