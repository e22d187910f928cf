#include "library/LibraryAssetJson.h"

#include "ops/ObjectJson.h"
#include "scene/data/Asset.h"
#include "scene/data/Attribute.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/TitleBlockLayout.h"
#include "scene/data/TitleBlockSlot.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>

namespace Vorn {

namespace {

QString libraryAssetJsonCompact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QJsonArray libraryAssetJsonArray(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

// The part reference of a slot: its "part" text.
QString libraryAssetJsonSlotPart(const TitleBlockSlot &slot)
{
    return slot.content.value(QStringLiteral("part")).toString();
}

// Adopts a new object the way the document adopts every new one: the active
// container gets a chance to hold it, and otherwise it takes the active
// layer, type and department.
template <typename T>
T *libraryAssetJsonAdopt(Document *document)
{
    return document->createObject<T>();
}

} // namespace

const QStringList &libraryAssetMetadataKeys()
{
    static const QStringList keys = {
        QStringLiteral("EquipmentType"),       QStringLiteral("IsTitleBlockPart"),
        QStringLiteral("StretchEnabled"),      QStringLiteral("StretchAxis"),
        QStringLiteral("StretchLinePosition"), QStringLiteral("StretchLinePositionV"),
        QStringLiteral("MinimumWidth"),        QStringLiteral("MinimumHeight"),
        QStringLiteral("IsDataTagStyle"),      QStringLiteral("DataTagStyleFormat"),
        QStringLiteral("TagAppliesTo"),        QStringLiteral("TagPlacement"),
        QStringLiteral("TagDefaultOffset"),    QStringLiteral("TagTextUpright"),
        QStringLiteral("TagStyleRevision"),    QStringLiteral("TagLeaderShape"),
        QStringLiteral("TagLeaderObjectEnd"),  QStringLiteral("TagLeaderTagEnd"),
        QStringLiteral("TagLeaderTagAttach"),  QStringLiteral("TagLeaderShoulder"),
        QStringLiteral("TagLeaderBend"),       QStringLiteral("TagLeaderMarkerSize"),
        QStringLiteral("TagLeaderAutoHide"),   QStringLiteral("TagLeaderStrokeColor"),
        QStringLiteral("TagLeaderStrokeWidth"), QStringLiteral("TagLeaderStrokeStyle"),
    };
    return keys;
}

QJsonObject libraryAssetMetadata(const Asset *asset)
{
    QJsonObject metadata;
    if (!asset)
        return metadata;
    for (const QString &key : libraryAssetMetadataKeys()) {
        if (const Attribute *attribute = asset->attribute(key))
            metadata.insert(key, QJsonValue::fromVariant(attribute->value()));
    }
    return metadata;
}

QJsonArray libraryAssetChildRecords(const Asset *asset)
{
    QJsonArray records;
    if (!asset)
        return records;
    for (DocumentObject *child : asset->childObjectsAttribute().targets()) {
        if (auto *scene = qobject_cast<SceneObject *>(child))
            records.append(ObjectJson::serializeObject(scene));
    }
    return records;
}

QString serializeLibraryAsset(const Asset *asset)
{
    if (!asset)
        return QString();
    QJsonArray array = libraryAssetChildRecords(asset);
    array.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("@asset")},
                             {QStringLiteral("data"), libraryAssetMetadata(asset)}});
    return libraryAssetJsonCompact(array);
}

QString serializeTitleBlockLayout(Document *document, const TitleBlockLayout *layout)
{
    if (!document || !layout)
        return QString();
    QJsonArray array;
    array.append(QJsonObject{
        {QStringLiteral("type"), QStringLiteral("@layout")},
        {QStringLiteral("data"),
         QJsonObject{{QStringLiteral("Name"), layout->attribute(QStringLiteral("Name"))->value().toString()},
                     {QStringLiteral("SlotsJson"), layout->slotsJsonAttribute().get()}}}});
    QSet<QString> handled;
    for (const TitleBlockSlot &slot : slotsFromJson(layout->slotsJsonAttribute().get())) {
        const QString part = libraryAssetJsonSlotPart(slot);
        if (part.isEmpty() || handled.contains(part))
            continue;
        handled.insert(part);
        auto *asset = qobject_cast<Asset *>(document->findObject(UniqueId::fromString(part)));
        if (!asset)
            continue;
        QJsonObject data = libraryAssetMetadata(asset);
        data.insert(QStringLiteral("Name"), asset->name());
        array.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("@part")},
                                 {QStringLiteral("id"), part},
                                 {QStringLiteral("data"), data},
                                 {QStringLiteral("children"), libraryAssetChildRecords(asset)}});
    }
    return libraryAssetJsonCompact(array);
}

void applyLibraryAssetMetadata(Asset *asset, const QJsonObject &metadata)
{
    if (!asset)
        return;
    for (const QString &key : libraryAssetMetadataKeys()) {
        if (!metadata.contains(key))
            continue;
        if (Attribute *attribute = asset->attribute(key))
            attribute->setValue(metadata.value(key).toVariant());
    }
}

void applyLibraryAssetMetadataJson(Asset *asset, const QString &json)
{
    if (!asset)
        return;
    for (const QJsonValue &element : libraryAssetJsonArray(json)) {
        const QJsonObject record = element.toObject();
        if (record.value(QStringLiteral("type")).toString() == QLatin1String("@asset"))
            applyLibraryAssetMetadata(asset, record.value(QStringLiteral("data")).toObject());
    }
}

Asset *assetFromLibraryRecords(Document *document, const QJsonArray &records, const QString &name)
{
    if (!document)
        return nullptr;
    const QList<SceneObject *> objects =
        ObjectJson::objectsFromJson(document, QJsonDocument(records).toJson(QJsonDocument::Compact));
    auto *asset = libraryAssetJsonAdopt<Asset>(document);
    asset->nameAttribute().set(name);
    for (SceneObject *object : objects) {
        if (qobject_cast<SceneObject2D *>(object))
            object->parentAssetLink().set(asset);
        asset->childObjectsAttribute().append(object);
    }
    return asset;
}

bool isLibraryDocumentKind(const QString &kind)
{
    return kind == QLatin1String("title-block-part") || kind == QLatin1String("data-tag-style")
        || kind == QLatin1String("title-block");
}

DocumentObject *findImportedLibraryItem(Document *document, const QString &itemId)
{
    if (!document || itemId.isEmpty())
        return nullptr;
    for (const auto &owned : document->objects()) {
        DocumentObject *object = owned.get();
        if (!qobject_cast<Asset *>(object) && !qobject_cast<TitleBlockLayout *>(object))
            continue;
        const Attribute *origin = object->attribute(QStringLiteral("OriginRef"));
        const QString text = origin ? origin->value().toString() : QString();
        if (text.isEmpty())
            continue;
        const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8());
        if (!parsed.isObject())
            continue;
        const QJsonValue id = parsed.object().value(QStringLiteral("itemId"));
        if (id.isString() && id.toString() == itemId)
            return object;
    }
    return nullptr;
}

DocumentObject *importLibraryDocumentItem(Document *document, const QString &kind, const QString &name,
                                          const QString &json, const QString &itemId, const QString &originRef)
{
    if (!document || !isLibraryDocumentKind(kind))
        return nullptr;
    if (DocumentObject *existing = findImportedLibraryItem(document, itemId))
        return existing;
    const QJsonArray array = libraryAssetJsonArray(json);

    if (kind == QLatin1String("title-block")) {
        QJsonObject layoutData;
        QHash<QString, QString> partIds;
        for (const QJsonValue &element : array) {
            const QJsonObject record = element.toObject();
            const QString type = record.value(QStringLiteral("type")).toString();
            if (type == QLatin1String("@layout")) {
                layoutData = record.value(QStringLiteral("data")).toObject();
            } else if (type == QLatin1String("@part")) {
                const QJsonObject data = record.value(QStringLiteral("data")).toObject();
                Asset *part = assetFromLibraryRecords(document, record.value(QStringLiteral("children")).toArray(),
                                                      data.value(QStringLiteral("Name")).toString());
                applyLibraryAssetMetadata(part, data);
                part->isTitleBlockPartAttribute().set(true);
                partIds.insert(record.value(QStringLiteral("id")).toString(), part->id().toString());
            }
        }
        if (layoutData.isEmpty())
            return nullptr;
        auto *layout = libraryAssetJsonAdopt<TitleBlockLayout>(document);
        const QString layoutName = layoutData.value(QStringLiteral("Name")).toString();
        layout->nameAttribute().set(layoutName.isEmpty() ? name : layoutName);
        layout->slotsJsonAttribute().set(layoutData.value(QStringLiteral("SlotsJson")).toString());
        QList<TitleBlockSlot> slotList = layout->storedSlots();
        for (TitleBlockSlot &slot : slotList)
            slot.content.insert(QStringLiteral("part"), partIds.value(libraryAssetJsonSlotPart(slot)));
        layout->setStoredSlots(slotList);
        layout->originRefAttribute().set(originRef);
        return layout;
    }

    QJsonObject metadata;
    QJsonArray records;
    for (const QJsonValue &element : array) {
        const QJsonObject record = element.toObject();
        const QString type = record.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("@asset"))
            metadata = record.value(QStringLiteral("data")).toObject();
        else if (!type.startsWith(QLatin1Char('@')))
            records.append(record);
    }
    if (records.isEmpty())
        return nullptr;
    Asset *asset = assetFromLibraryRecords(document, records, name);
    applyLibraryAssetMetadata(asset, metadata);
    if (kind == QLatin1String("title-block-part"))
        asset->isTitleBlockPartAttribute().set(true);
    else
        asset->isDataTagStyleAttribute().set(true);
    asset->originRefAttribute().set(originRef);
    return asset;
}

} // namespace Vorn
