#include "library/DocumentSource.h"

#include "library/AssetDeletion.h"
#include "library/AssetOperations.h"
#include "library/LibraryModelServices.h"
#include "render2d/SymbolPainting.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/PdfObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TitleBlockLayout.h"
#include "scene/data/TitleBlockSlot.h"
#include "store/DocumentAssetStore.h"
#include "store/LibraryAsset.h"
#include "store/LibraryOrganisation.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace Vorn {

namespace {

QString documentSourceText(const DocumentObject *object, const char *name)
{
    const Attribute *attribute = object ? object->attribute(QLatin1String(name)) : nullptr;
    return attribute ? attribute->value().toString() : QString();
}

void documentSourceWalkKinds(const std::vector<DocumentObject *> &objects, bool &has2D, bool &has3D, int depth)
{
    if (depth > 64) // a group cycle in a damaged file must not recurse for ever
        return;
    for (DocumentObject *object : objects) {
        if (!object)
            continue;
        if (qobject_cast<ComputedGeometryObject *>(object)) {
            has2D = has3D = true;
        } else if (qobject_cast<SceneObject3D *>(object)) {
            has3D = true;
        } else if (auto *flat = qobject_cast<SceneObject2D *>(object)) {
            has2D = true;
            if (flat->extrudeHeightAttribute().get() > 0.0)
                has3D = true;
        } else if (auto *group = qobject_cast<SceneGroup *>(object)) {
            documentSourceWalkKinds(group->childrenLinks().targets(), has2D, has3D, depth + 1);
        }
    }
}

QPixmap documentSourceGdtfPlaceholder(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    font.setPixelSize(side < 40 ? 9 : side / 4);
    painter.setFont(font);
    painter.setPen(QColor(210, 150, 60));
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("GDTF"));
    return pixmap;
}

QPixmap documentSourceCubePlaceholder(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double c = side / 2.0;
    const double r = 0.3 * side;
    const double k = 0.866;
    const QPointF top(c, c - r), upperRight(c + k * r, c - 0.5 * r), lowerRight(c + k * r, c + 0.5 * r),
        bottom(c, c + r), lowerLeft(c - k * r, c + 0.5 * r), upperLeft(c - k * r, c - 0.5 * r), centre(c, c);
    const QColor teal(48, 176, 168);
    QColor faint = teal;
    faint.setAlpha(40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faint);
    painter.drawPolygon(QPolygonF{upperLeft, top, upperRight, centre}, Qt::OddEvenFill);
    QPen pen(teal, std::max(side / 42.0, 1.5), Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygonF{top, upperRight, lowerRight, bottom, lowerLeft, upperLeft});
    painter.drawLine(centre, top);
    painter.drawLine(centre, lowerLeft);
    painter.drawLine(centre, lowerRight);
    return pixmap;
}

} // namespace

QString assetContentKind(const Asset *asset)
{
    if (!asset)
        return QStringLiteral("2d-object");
    if (asset->isTitleBlockPartAttribute().get())
        return QStringLiteral("title-block-part");
    if (asset->isDataTagStyleAttribute().get())
        return QStringLiteral("data-tag-style");
    const QString equipment = documentSourceText(asset, "EquipmentType");
    if (!equipment.isEmpty())
        return equipment;
    bool has2D = false;
    bool has3D = false;
    documentSourceWalkKinds(asset->childObjectsAttribute().targets(), has2D, has3D, 0);
    if (has3D)
        return has2D ? QStringLiteral("2d3d-object") : QStringLiteral("3d-object");
    return QStringLiteral("2d-object");
}

QString rawAssetKind(const AssetRecord &record)
{
    if (record.mimeType == QLatin1String("application/gdtf"))
        return QStringLiteral("gdtf");
    if (record.mimeType.startsWith(QLatin1String("model/"))
        || record.mimeType == QLatin1String("application/octet-stream"))
        return QStringLiteral("3d-object");
    return QStringLiteral("texture");
}

DocumentSource::DocumentSource(QObject *parent)
    : LibrarySource(parent)
{
}

DocumentSource::~DocumentSource() = default;

QString DocumentSource::id() const
{
    return QStringLiteral("document");
}

QString DocumentSource::displayName() const
{
    return QStringLiteral("This Document");
}

bool DocumentSource::isLibraryRelevant(const DocumentObject *object)
{
    if (!object)
        return false;
    if (object->typeName() == QLatin1String("Asset"))
        return true;
    if (auto *actor = qobject_cast<const Actor *>(object); actor && !actor->assetDefLink().targetId().isNull())
        return true;
    if (auto *instance = qobject_cast<const AssetInstance *>(object);
        instance && !instance->symbolAssetLink().targetId().isNull())
        return true;
    if (auto *tag = qobject_cast<const DataTagInstance *>(object);
        tag && asLink(tag->attribute(QStringLiteral("StyleLink")))
        && !asLink(tag->attribute(QStringLiteral("StyleLink")))->targetId().isNull())
        return true;
    if (qobject_cast<const PdfObject *>(object) && !documentSourceText(object, "SourceAssetId").isEmpty())
        return true;
    if (qobject_cast<const EquipmentObject *>(object) && !documentSourceText(object, "Model3DAssetId").isEmpty())
        return true;
    if (qobject_cast<const SceneObject3D *>(object) && !documentSourceText(object, "MeshAssetId").isEmpty())
        return true;
    if (qobject_cast<const SceneObject2D *>(object) && !documentSourceText(object, "FillTextureId").isEmpty())
        return true;
    return qobject_cast<const TitleBlockLayout *>(object) != nullptr;
}

void DocumentSource::setDocument(Document *document)
{
    if (document == m_document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    m_indexValid = false;
    m_pendingAdds.clear();
    m_evaluationScheduled = false;
    if (m_document) {
        connect(m_document, &Document::objectAdded, this, &DocumentSource::onObjectAdded);
        connect(m_document, &Document::bulkObjectsAdded, this, &DocumentSource::onBulkObjectsAdded);
        connect(m_document, &Document::aboutToRemoveObject, this, &DocumentSource::onObjectAboutToBeRemoved);
        connect(m_document, &Document::undone, this, &DocumentSource::onDocumentUndoneRedone);
        connect(m_document, &Document::redone, this, &DocumentSource::onDocumentUndoneRedone);
        connectAssetSignals();
    }
    Q_EMIT structureChanged();
}

void DocumentSource::setAssetStore(DocumentAssetStore *store)
{
    m_assetStore = store;
    Q_EMIT structureChanged();
}

void DocumentSource::setOrganisation(LibraryOrganisation *organisation)
{
    m_organisation = organisation;
    Q_EMIT structureChanged();
}

void DocumentSource::refresh()
{
    markStaleAndEmit();
}

void DocumentSource::invalidateAndEmit()
{
    markStaleAndEmit();
}

void DocumentSource::markStaleAndEmit()
{
    m_indexValid = false;
    Q_EMIT structureChanged();
}

void DocumentSource::connectAsset(DocumentObject *object)
{
    connect(object, &DocumentObject::objectChanged, this, &DocumentSource::invalidateAndEmit, Qt::UniqueConnection);
}

void DocumentSource::connectAssetSignals()
{
    ensureIndex();
    for (Asset *asset : std::as_const(m_assetsById))
        connectAsset(asset);
}

void DocumentSource::ensureIndex() const
{
    if (m_indexValid)
        return;
    m_assetsById.clear();
    m_symbolUses.clear();
    m_rawAssetUses.clear();
    m_meshUses.clear();
    if (!m_document) {
        m_indexValid = true;
        return;
    }
    QSet<QString> meshOwnerKeys;
    for (const auto &owned : m_document->objects()) {
        DocumentObject *object = owned.get();
        if (!object)
            continue;
        if (object->typeName() == QLatin1String("Asset")) {
            if (auto *asset = qobject_cast<Asset *>(object)) {
                m_assetsById.insert(asset->id().toString(), asset);
                const QString archive = asset->gdtfArchiveIdAttribute().get();
                if (!archive.isEmpty())
                    ++m_rawAssetUses[archive];
            }
        }
        if (auto *actor = qobject_cast<Actor *>(object); actor && !actor->assetDefLink().targetId().isNull())
            ++m_symbolUses[actor->assetDefLink().targetId().toString()];
        if (auto *layout = qobject_cast<TitleBlockLayout *>(object)) {
            for (const TitleBlockSlot &slot : layout->storedSlots()) {
                const QString part = slot.content.value(QStringLiteral("part")).toString();
                if (!part.isEmpty())
                    ++m_symbolUses[part];
            }
        }
        if (auto *instance = qobject_cast<AssetInstance *>(object);
            instance && !instance->symbolAssetLink().targetId().isNull())
            ++m_symbolUses[instance->symbolAssetLink().targetId().toString()];
        if (auto *tag = qobject_cast<DataTagInstance *>(object); tag && !tag->styleLink().targetId().isNull())
            ++m_symbolUses[tag->styleLink().targetId().toString()];
        if (qobject_cast<SceneObject2D *>(object)) {
            const QString texture = documentSourceText(object, "FillTextureId");
            if (!texture.isEmpty())
                ++m_rawAssetUses[texture];
        }
        if (qobject_cast<PdfObject *>(object)) {
            const QString pdf = documentSourceText(object, "SourceAssetId");
            if (!pdf.isEmpty())
                ++m_rawAssetUses[pdf];
        }
        if (qobject_cast<EquipmentObject *>(object)) {
            const QString model = documentSourceText(object, "Model3DAssetId");
            if (!model.isEmpty())
                ++m_rawAssetUses[model];
        }
        if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
            const QString meshId = mesh->meshAssetIdAttribute().get();
            if (!meshId.isEmpty()) {
                SceneObject *owner = Ops::outermostOwner(mesh);
                const QString key = meshId + QChar(0x1F) + owner->id().toString();
                if (!meshOwnerKeys.contains(key)) {
                    meshOwnerKeys.insert(key);
                    ++m_meshUses[meshId];
                }
            }
        }
    }
    m_indexValid = true;
}

Asset *DocumentSource::findAsset(const QString &itemId) const
{
    ensureIndex();
    return m_assetsById.value(itemId, nullptr);
}

int DocumentSource::useCount(const QString &itemId) const
{
    ensureIndex();
    if (m_symbolUses.contains(itemId))
        return m_symbolUses.value(itemId);
    if (m_meshUses.contains(itemId))
        return m_meshUses.value(itemId);
    return m_rawAssetUses.value(itemId, 0);
}

bool DocumentSource::hasMeshUses(const QString &itemId) const
{
    ensureIndex();
    return m_meshUses.contains(itemId);
}

LibraryItem DocumentSource::itemFor(const QString &id, const QString &kind, const QString &name,
                                    const QString &folder) const
{
    LibraryItem item;
    item.id = id;
    item.sourceId = this->id();
    item.kind = kind;
    item.name = name;
    item.folder = folder;
    if (m_organisation)
        item.tags = m_organisation->itemTags(id);
    return item;
}

QStringList DocumentSource::folders() const
{
    return m_organisation ? m_organisation->folders() : QStringList();
}

QList<LibraryItem> DocumentSource::items(const QString &folder) const
{
    ensureIndex();
    QList<LibraryItem> list;
    const auto inFolder = [&](const QString &id) {
        return (m_organisation ? m_organisation->itemFolder(id) : QString()) == folder;
    };
    for (auto it = m_assetsById.cbegin(); it != m_assetsById.cend(); ++it) {
        if (!inFolder(it.key()))
            continue;
        Asset *asset = it.value();
        LibraryItem item = itemFor(it.key(), assetContentKind(asset),
                                   asset->name().isEmpty() ? QStringLiteral("Unnamed") : asset->name(), folder);
        for (const Attribute *attribute : asset->attributes())
            item.modified = std::max(item.modified, std::uint32_t(attribute->modifiedStamp()));
        item.useCount = m_symbolUses.value(it.key(), 0);
        list.append(item);
    }
    if (m_document) {
        for (const auto &owned : m_document->objects()) {
            auto *layout = qobject_cast<TitleBlockLayout *>(owned.get());
            if (!layout || !inFolder(layout->id().toString()))
                continue;
            const QString name = layout->nameAttribute().get();
            list.append(itemFor(layout->id().toString(), QStringLiteral("title-block"),
                                name.isEmpty() ? QStringLiteral("Title Block") : name, folder));
        }
    }
    if (m_assetStore) {
        for (const AssetRecord &record : m_assetStore->assetIds()) {
            if (!inFolder(record.id))
                continue;
            LibraryItem item = itemFor(record.id, rawAssetKind(record),
                                       record.name.isEmpty() ? QStringLiteral("Image") : record.name, folder);
            item.useCount = m_meshUses.contains(record.id) ? m_meshUses.value(record.id)
                                                            : m_rawAssetUses.value(record.id, 0);
            list.append(item);
        }
    }
    return list;
}

QStringList DocumentSource::availableKinds() const
{
    ensureIndex();
    QStringList kinds;
    const auto add = [&kinds](const QString &kind) {
        if (!kinds.contains(kind))
            kinds.append(kind);
    };
    for (Asset *asset : std::as_const(m_assetsById))
        add(assetContentKind(asset));
    if (m_document) {
        for (const auto &owned : m_document->objects()) {
            if (qobject_cast<TitleBlockLayout *>(owned.get())) {
                add(QStringLiteral("title-block"));
                break;
            }
        }
    }
    if (m_assetStore) {
        for (const AssetRecord &record : m_assetStore->assetIds())
            add(rawAssetKind(record));
    }
    return kinds;
}

QPixmap DocumentSource::thumbnail(const QString &itemId, int side) const
{
    if (Asset *asset = findAsset(itemId))
        return renderSymbolThumbnail(asset, side);
    if (m_document) {
        if (auto *layout = qobject_cast<TitleBlockLayout *>(m_document->findObject(UniqueId::fromString(itemId))))
            return renderLayoutPartThumbnail(m_document, layout, side);
    }
    if (!m_assetStore || side <= 0)
        return QPixmap();
    const AssetRecord record = m_assetStore->assetInfo(itemId);
    if (!record.id.isEmpty()) {
        const QString kind = rawAssetKind(record);
        if (kind == QLatin1String("gdtf"))
            return documentSourceGdtfPlaceholder(side);
        if (kind == QLatin1String("3d-object"))
            return documentSourceCubePlaceholder(side);
    }
    if (const std::shared_ptr<LibraryAsset> payload = m_assetStore->asset(itemId))
        return payload->icon().pixmap(side, side);
    return QPixmap();
}

bool DocumentSource::isEditable() const
{
    return true;
}

QColor DocumentSource::folderColour(const QString &folder) const
{
    const quint32 colour = m_organisation ? m_organisation->folderColour(folder) : 0;
    return colour ? QColor::fromRgba(colour) : QColor();
}

bool DocumentSource::setFolderColour(const QString &folder, const QColor &colour)
{
    if (!m_organisation)
        return false;
    m_organisation->setFolderColour(folder, colour.isValid() ? colour.rgba() : 0);
    Q_EMIT structureChanged();
    return true;
}

bool DocumentSource::createFolder(const QString &folder)
{
    if (!m_organisation)
        return false;
    m_organisation->createFolder(folder);
    Q_EMIT structureChanged();
    return true;
}

bool DocumentSource::renameFolder(const QString &oldPath, const QString &newPath)
{
    if (!m_organisation || !m_organisation->renameFolder(oldPath, newPath))
        return false;
    Q_EMIT structureChanged();
    return true;
}

bool DocumentSource::deleteFolder(const QString &folder)
{
    if (!m_organisation || !m_organisation->deleteFolder(folder))
        return false;
    Q_EMIT structureChanged();
    return true;
}

bool DocumentSource::moveItem(const QString &itemId, const QString &folder)
{
    if (!m_organisation)
        return false;
    m_organisation->setItemFolder(itemId, folder);
    Q_EMIT structureChanged();
    return true;
}

bool DocumentSource::setItemColour(const QString &itemId, const QColor &colour)
{
    if (!m_organisation)
        return false;
    m_organisation->setItemColour(itemId, colour.isValid() ? colour.rgba() : 0);
    Q_EMIT itemChanged(itemId);
    return true;
}

bool DocumentSource::setItemTags(const QString &itemId, const QStringList &tags)
{
    if (!m_organisation)
        return false;
    m_organisation->setItemTags(itemId, tags);
    Q_EMIT itemChanged(itemId);
    return true;
}

bool DocumentSource::canRename(const QString &itemId) const
{
    if (findAsset(itemId))
        return true;
    return m_assetStore && m_assetStore->hasBlob(itemId);
}

bool DocumentSource::canDuplicate(const QString &itemId) const
{
    return m_document && findAsset(itemId);
}

bool DocumentSource::canDelete(const QString &itemId) const
{
    return canRename(itemId);
}

bool DocumentSource::renameItem(const QString &itemId, const QString &name)
{
    bool renamed = false;
    if (Asset *asset = findAsset(itemId))
        renamed = Ops::renameAsset(m_document, asset, name);
    else if (m_assetStore)
        renamed = m_assetStore->renameAsset(itemId, name);
    if (renamed)
        markStaleAndEmit();
    return renamed;
}

QString DocumentSource::duplicateItem(const QString &itemId)
{
    Asset *asset = m_document ? findAsset(itemId) : nullptr;
    Asset *copy = asset ? Ops::duplicateAsset(m_document, asset) : nullptr;
    if (!copy)
        return QString();
    if (m_organisation) {
        m_organisation->setItemFolder(copy->id().toString(), m_organisation->itemFolder(itemId));
        markStaleAndEmit();
    }
    return copy->id().toString();
}

bool DocumentSource::deleteItem(const QString &itemId)
{
    if (Asset *asset = findAsset(itemId)) {
        Ops::deleteAsset(m_document, asset, Ops::DeleteAssetChoice::DeleteInstances, nullptr);
        markStaleAndEmit();
        return true;
    }
    if (!m_assetStore)
        return false;
    if (m_document && m_meshUses.contains(itemId)) {
        Ops::deleteMeshAsset(m_document, m_assetStore, itemId);
        markStaleAndEmit();
        return true;
    }
    if (!m_assetStore->removeAsset(itemId))
        return false;
    libraryModelServices().notifyModelAssetChanged(itemId);
    markStaleAndEmit();
    return true;
}

int DocumentSource::deleteMeshItems(const QStringList &itemIds)
{
    if (!m_assetStore || !m_document)
        return 0;
    ensureIndex();
    QStringList meshes;
    QStringList others;
    for (const QString &id : itemIds)
        (m_meshUses.contains(id) ? meshes : others).append(id);
    const int owners = meshes.isEmpty() ? 0 : Ops::deleteMeshAssets(m_document, m_assetStore, meshes);
    for (const QString &id : std::as_const(others)) {
        if (m_assetStore->removeAsset(id))
            libraryModelServices().notifyModelAssetChanged(id);
    }
    markStaleAndEmit();
    return owners;
}

bool DocumentSource::setItemObjectType(const QString &itemId, const QString &typeName)
{
    Asset *asset = findAsset(itemId);
    if (!asset || !Ops::setAssetObjectType(m_document, asset, typeName))
        return false;
    markStaleAndEmit();
    return true;
}

bool DocumentSource::restoreMeshAsset(DocumentObject *object)
{
    if (!m_assetStore || !object)
        return false;
    auto *mesh = qobject_cast<SceneObject3D *>(object);
    if (!mesh)
        return false;
    const QString meshId = mesh->meshAssetIdAttribute().get();
    if (meshId.isEmpty() || !m_assetStore->hasAssetEntry(meshId))
        return false;
    return m_assetStore->copyAssetFrom(meshId);
}

void DocumentSource::onObjectAdded(DocumentObject *object)
{
    if (!object)
        return;
    if (object->typeName() == QLatin1String("Asset"))
        connectAsset(object);
    const bool restored = restoreMeshAsset(object);
    if (qobject_cast<SceneObject3D *>(object))
        m_meshObjectsAdded = true;
    if (restored)
        markStaleAndEmit();
    else
        queuePendingAdd(object);
}

void DocumentSource::onBulkObjectsAdded(const QList<DocumentObject *> &objects)
{
    if (objects.isEmpty())
        return;
    bool restored = false;
    for (DocumentObject *object : objects) {
        if (!object)
            continue;
        if (object->typeName() == QLatin1String("Asset"))
            connectAsset(object);
        restored |= restoreMeshAsset(object);
        if (qobject_cast<SceneObject3D *>(object))
            m_meshObjectsAdded = true;
        queuePendingAdd(object);
    }
    if (restored)
        markStaleAndEmit();
}

void DocumentSource::queuePendingAdd(DocumentObject *object)
{
    if (!object)
        return;
    m_pendingAdds.append(QPointer<QObject>(object));
    if (!m_evaluationScheduled) {
        m_evaluationScheduled = true;
        QTimer::singleShot(0, this, &DocumentSource::evaluatePendingAdds);
    }
}

void DocumentSource::evaluatePendingAdds()
{
    m_evaluationScheduled = false;
    bool relevant = false;
    for (const QPointer<QObject> &pending : std::as_const(m_pendingAdds)) {
        if (pending && isLibraryRelevant(qobject_cast<DocumentObject *>(pending.data()))) {
            relevant = true;
            break;
        }
    }
    m_pendingAdds.clear();
    if (relevant)
        markStaleAndEmit();
}

void DocumentSource::onObjectAboutToBeRemoved(DocumentObject *object)
{
    if (isLibraryRelevant(object))
        markStaleAndEmit();
}

void DocumentSource::onDocumentUndoneRedone()
{
    if (!m_document || !m_assetStore || !m_meshObjectsAdded)
        return;
    m_meshObjectsAdded = false;
    bool restored = false;
    for (const auto &owned : m_document->objects())
        restored |= restoreMeshAsset(owned.get());
    if (restored)
        markStaleAndEmit();
}

} // namespace Vorn
