#include "library/AssetOperations.h"

#include "library/DataTagStylePropagation.h"
#include "library/LibraryJsonNumber.h"
#include "library/UserLibraryStore.h"
#include "ops/ObjectJson.h"
#include "ops/OperationStep.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "store/DocumentStore.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace Vorn::Ops {

namespace {

// Gives each copy to the asset: 2D copies point back at it, every copy joins
// its "ChildObjects".
void assetOperationsAdoptCopies(Asset *asset, const QList<SceneObject *> &copies)
{
    for (SceneObject *copy : copies) {
        if (qobject_cast<SceneObject2D *>(copy))
            copy->parentAssetLink().set(asset);
        asset->childObjectsAttribute().append(copy);
    }
}

QList<DocumentObject *> assetOperationsChildren(const Asset *asset)
{
    QList<DocumentObject *> children;
    for (DocumentObject *child : asset->childObjectsAttribute().targets()) {
        if (child)
            children.append(child);
    }
    return children;
}

qint64 assetOperationsFileSeconds(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch();
}

} // namespace

bool renameAsset(Document *document, Asset *asset, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!document || !asset || trimmed.isEmpty())
        return false;
    OperationStep step(*document, QStringLiteral("Rename Asset"));
    asset->nameAttribute().set(trimmed);
    step.commit();
    return true;
}

bool setAssetObjectType(Document *document, Asset *asset, const QString &typeName)
{
    if (!document || !asset || asset->equipmentTypeAttribute().get() == typeName)
        return false;
    OperationStep step(*document, QStringLiteral("Set Object Type"));
    asset->equipmentTypeAttribute().set(typeName);
    step.commit();
    return true;
}

int replaceSymbol(Document *document, const QList<Actor *> &actors, Asset *replacement)
{
    if (!document || !replacement || actors.isEmpty())
        return 0;
    OperationStep step(*document, QStringLiteral("Replace Symbol"));
    int changed = 0;
    for (Actor *actor : actors) {
        if (!actor || actor->assetDefLink().target() == replacement)
            continue;
        actor->assetDefLink().set(replacement);
        ++changed;
    }
    step.commit();
    return changed;
}

QList<Actor *> actorsUsingAsset(Document *document, const Asset *asset)
{
    QList<Actor *> actors;
    if (!document || !asset)
        return actors;
    const UniqueId id = asset->id();
    for (const auto &owned : document->objects()) {
        auto *actor = qobject_cast<Actor *>(owned.get());
        if (actor && actor->assetDefLink().targetId() == id)
            actors.append(actor);
    }
    return actors;
}

Asset *duplicateAsset(Document *document, Asset *asset)
{
    if (!document || !asset)
        return nullptr;
    const QList<DocumentObject *> children = assetOperationsChildren(asset);
    if (children.isEmpty())
        return nullptr;
    OperationStep step(*document, QStringLiteral("Duplicate Asset"));
    auto *copy = document->createObject<Asset>();
    const QString name = asset->name().isEmpty() ? QStringLiteral("Unnamed") : asset->name();
    copy->nameAttribute().set(name + QStringLiteral(" Copy"));
    assetOperationsAdoptCopies(copy, ObjectJson::cloneObjectsInto(document, children));
    step.commit();
    return copy;
}

bool exportAssetToFile(const Asset *asset, const QString &path, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!asset)
        return fail(QStringLiteral("No asset."));
    const QList<DocumentObject *> children = assetOperationsChildren(asset);
    if (children.isEmpty())
        return fail(QStringLiteral("The asset has no geometry."));
    auto scratch = std::make_unique<Document>();
    DocumentStore store;
    if (!store.open(path))
        return fail(QStringLiteral("Could not open %1").arg(path));
    if (QFileInfo(path).size() > 0 && !store.load(scratch.get(), true, true))
        return fail(QStringLiteral("Could not read %1").arg(path));
    const QList<SceneObject *> copies = ObjectJson::cloneObjectsInto(scratch.get(), children);
    auto *copy = scratch->createObject<Asset>();
    copy->nameAttribute().set(asset->name());
    assetOperationsAdoptCopies(copy, copies);
    if (!store.save(scratch.get()))
        return fail(QStringLiteral("Could not save %1").arg(path));
    return true;
}

AssetOrigin assetOrigin(const Asset *asset)
{
    AssetOrigin origin;
    if (!asset)
        return origin;
    const Attribute *attribute = asset->attribute(QStringLiteral("OriginRef"));
    const QJsonDocument parsed =
        QJsonDocument::fromJson(attribute ? attribute->value().toString().toUtf8() : QByteArray());
    if (!parsed.isObject())
        return origin;
    const QJsonObject object = parsed.object();
    origin.kind = object.value(QStringLiteral("kind")).toString();
    origin.path = object.value(QStringLiteral("path")).toString();
    origin.itemId = object.value(QStringLiteral("itemId")).toString();
    origin.mtime = libraryJsonInt64(object.value(QStringLiteral("mtime")));
    origin.valid = !origin.kind.isEmpty() && !origin.itemId.isEmpty();
    return origin;
}

bool hasAssetOrigin(const Asset *asset)
{
    return assetOrigin(asset).valid;
}

bool isAssetOriginNewer(const Asset *asset, const UserLibraryStore *store)
{
    const AssetOrigin origin = assetOrigin(asset);
    if (!origin.valid)
        return false;
    if (origin.kind == QLatin1String("userlib"))
        return store && origin.mtime < store->modifiedAt(origin.itemId);
    if (origin.kind == QLatin1String("vornlib"))
        return QFileInfo::exists(origin.path) && origin.mtime < assetOperationsFileSeconds(origin.path);
    return false;
}

bool refreshAssetFromSource(Document *document, Asset *asset, const UserLibraryStore *store)
{
    if (!document || !asset)
        return false;
    const AssetOrigin origin = assetOrigin(asset);
    if (!origin.valid)
        return false;
    OperationStep step(*document, QStringLiteral("Refresh Asset from Source"));
    qint64 mtime = origin.mtime;
    QList<SceneObject *> copies;
    if (origin.kind == QLatin1String("userlib") && store) {
        const QString json = store->geometryJson(origin.itemId);
        if (!json.isEmpty()) {
            copies = ObjectJson::objectsFromJson(document, json.toUtf8());
            mtime = store->modifiedAt(origin.itemId);
        }
    } else if (origin.kind == QLatin1String("vornlib")) {
        auto scratch = std::make_unique<Document>();
        DocumentStore source;
        // Only an existing file is opened: opening creates a missing one.
        if (QFileInfo::exists(origin.path) && source.open(origin.path) && source.load(scratch.get(), true, true)) {
            for (const auto &owned : scratch->objects()) {
                auto *candidate = qobject_cast<Asset *>(owned.get());
                if (!candidate || candidate->id().toString() != origin.itemId)
                    continue;
                copies = ObjectJson::cloneObjectsInto(document, assetOperationsChildren(candidate));
                mtime = assetOperationsFileSeconds(origin.path);
                break;
            }
        }
    }
    if (copies.isEmpty())
        return false; // the step rolls back whatever was made
    for (DocumentObject *old : assetOperationsChildren(asset)) {
        const UniqueId id = old->id();
        asset->childObjectsAttribute().remove(old);
        document->removeObject(id);
    }
    assetOperationsAdoptCopies(asset, copies);
    QJsonObject originJson{{QStringLiteral("kind"), origin.kind}, {QStringLiteral("itemId"), origin.itemId},
                           {QStringLiteral("mtime"), double(mtime)}};
    if (!origin.path.isEmpty())
        originJson.insert(QStringLiteral("path"), origin.path);
    asset->originRefAttribute().set(QString::fromUtf8(QJsonDocument(originJson).toJson(QJsonDocument::Compact)));
    if (asset->isDataTagStyleAttribute().get())
        propagateDataTagStyle(document, asset);
    step.commit();
    return true;
}

} // namespace Vorn::Ops
