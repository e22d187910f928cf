#include "library/GlobalLibrarySource.h"

#include "library/GdtfResourceIndex.h"
#include "library/LibraryModelServices.h"
#include "library/UserLibraryImport.h"
#include "library/UserLibraryStore.h"
#include "ops/ObjectJson.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"

namespace Vorn {

GlobalLibrarySource::GlobalLibrarySource(QObject *parent)
    : PlacingLibrarySource(parent)
{
}

GlobalLibrarySource::~GlobalLibrarySource() = default;

void GlobalLibrarySource::dropCaches()
{
    m_previewCache.clear();
    m_previewDocument.reset();
    m_itemsByFolder.clear();
    m_itemsRevision.clear();
    libraryModelServices().notifyUserLibraryRowsChanged();
}

void GlobalLibrarySource::setStore(UserLibraryStore *store)
{
    m_store = store;
    dropCaches();
    Q_EMIT structureChanged();
}

void GlobalLibrarySource::invalidateCache()
{
    dropCaches();
    Q_EMIT structureChanged();
}

bool GlobalLibrarySource::announce(bool ok)
{
    if (ok)
        Q_EMIT structureChanged();
    return ok;
}

QString GlobalLibrarySource::id() const
{
    return QStringLiteral("global");
}

QString GlobalLibrarySource::displayName() const
{
    return QStringLiteral("User Library");
}

QStringList GlobalLibrarySource::folders() const
{
    return m_store ? m_store->listFolders() : QStringList();
}

QList<LibraryItem> GlobalLibrarySource::items(const QString &folder) const
{
    if (!m_store)
        return {};
    // A search through the whole library asks for every folder in turn: the
    // rows are sorted into folders once per revision of the database.
    const QString revision = m_store->revision();
    if (revision.isEmpty() || revision != m_itemsRevision) {
        m_itemsByFolder.clear();
        for (const UserLibraryStore::AssetRow &row : m_store->listAssets()) {
            LibraryItem item;
            item.id = row.id;
            item.sourceId = id();
            item.kind = row.type;
            item.name = row.name.isEmpty() ? QStringLiteral("Unnamed") : row.name;
            item.folder = row.folderPath;
            if (row.colour)
                item.colour = QColor::fromRgba(row.colour);
            item.tags = row.tags;
            m_itemsByFolder[row.folderPath].append(item);
        }
        m_itemsRevision = revision;
    }
    return m_itemsByFolder.value(folder);
}

QStringList GlobalLibrarySource::availableKinds() const
{
    QStringList kinds;
    if (!m_store)
        return kinds;
    for (const UserLibraryStore::AssetRow &row : m_store->listAssets()) {
        if (!kinds.contains(row.type))
            kinds.append(row.type);
    }
    return kinds;
}

QPixmap GlobalLibrarySource::thumbnail(const QString &itemId, int side) const
{
    const QByteArray bytes = m_store ? m_store->thumbnail(itemId) : QByteArray();
    QPixmap pixmap;
    if (bytes.isEmpty() || !pixmap.loadFromData(bytes, "PNG"))
        return QPixmap();
    if (pixmap.width() <= side && pixmap.height() <= side)
        return pixmap;
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QList<SymbolOutlineShape> GlobalLibrarySource::previewPaths(const QString &itemId) const
{
    if (!m_store || itemId.isEmpty())
        return {};
    if (auto cached = m_previewCache.constFind(itemId); cached != m_previewCache.cend())
        return *cached;
    const QString json = m_store->geometryJson(itemId);
    QList<SymbolOutlineShape> shapes;
    if (!json.isEmpty()) {
        if (!m_previewDocument)
            m_previewDocument = std::make_shared<Document>();
        Document *scratch = m_previewDocument.get();
        const QList<SceneObject *> objects = ObjectJson::objectsFromJson(scratch, json.toUtf8());
        auto *asset = scratch->createObject<Asset>();
        bool attached = false;
        for (SceneObject *object : objects) {
            if (!qobject_cast<SceneObject2D *>(object))
                continue;
            object->parentAssetLink().set(asset);
            asset->childObjectsAttribute().append(object);
            attached = true;
        }
        if (attached)
            shapes = symbolOutlineShapes(asset);
    }
    m_previewCache.insert(itemId, shapes);
    return shapes;
}

QString GlobalLibrarySource::geometryJson(const QString &itemId) const
{
    return m_store ? m_store->geometryJson(itemId) : QString();
}

bool GlobalLibrarySource::isEditable() const
{
    return true;
}

QColor GlobalLibrarySource::folderColour(const QString &folder) const
{
    const quint32 colour = m_store ? m_store->folderColour(folder) : 0;
    return colour ? QColor::fromRgba(colour) : QColor();
}

bool GlobalLibrarySource::setFolderColour(const QString &folder, const QColor &colour)
{
    return m_store && announce(m_store->setFolderColour(folder, colour.isValid() ? colour.rgba() : 0));
}

bool GlobalLibrarySource::createFolder(const QString &folder)
{
    return m_store && announce(m_store->createFolder(folder));
}

bool GlobalLibrarySource::renameFolder(const QString &oldPath, const QString &newPath)
{
    return m_store && announce(m_store->renameFolder(oldPath, newPath));
}

bool GlobalLibrarySource::deleteFolder(const QString &folder)
{
    return m_store && announce(m_store->deleteFolder(folder));
}

bool GlobalLibrarySource::moveItem(const QString &itemId, const QString &folder)
{
    return m_store && announce(m_store->moveAsset(itemId, folder));
}

bool GlobalLibrarySource::setItemColour(const QString &itemId, const QColor &colour)
{
    if (!m_store || !m_store->setAssetColour(itemId, colour.isValid() ? colour.rgba() : 0))
        return false;
    Q_EMIT itemChanged(itemId);
    return true;
}

bool GlobalLibrarySource::setItemTags(const QString &itemId, const QStringList &tags)
{
    if (!m_store || !m_store->setAssetTags(itemId, tags))
        return false;
    Q_EMIT itemChanged(itemId);
    return true;
}

bool GlobalLibrarySource::canRename(const QString &) const
{
    return m_store != nullptr;
}

bool GlobalLibrarySource::canDuplicate(const QString &) const
{
    return m_store != nullptr;
}

bool GlobalLibrarySource::canDelete(const QString &) const
{
    return m_store != nullptr;
}

bool GlobalLibrarySource::renameItem(const QString &itemId, const QString &name)
{
    return m_store && announce(m_store->renameAsset(itemId, name));
}

QString GlobalLibrarySource::duplicateItem(const QString &itemId)
{
    const QString copy = m_store ? m_store->duplicateAsset(itemId) : QString();
    if (!copy.isEmpty())
        Q_EMIT structureChanged();
    return copy;
}

bool GlobalLibrarySource::deleteItem(const QString &itemId)
{
    return m_store && announce(m_store->deleteAsset(itemId));
}

QString GlobalLibrarySource::itemFilePath(const QString &) const
{
    return m_store ? m_store->databasePath() : QString();
}

bool GlobalLibrarySource::requiresImport() const
{
    return true;
}

bool GlobalLibrarySource::importItem(const QString &itemId, Document *document)
{
    return importUserLibraryItem(m_store, assetStore, placementPoint(), itemId, document);
}

bool GlobalLibrarySource::isGdtfItemInDocument(const QString &itemId, Document *document) const
{
    return m_store && document && m_store->modelFormat(itemId) == QLatin1String("gdtf")
        && findDocumentGdtfAsset(document, itemId);
}

Asset *GlobalLibrarySource::ensureGdtfAsset(const QString &itemId, Document *document)
{
    return ensureUserLibraryGdtfAsset(m_store, assetStore, itemId, document);
}

} // namespace Vorn
