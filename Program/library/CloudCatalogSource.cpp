#include "library/CloudCatalogSource.h"

#include "library/GlobalLibrarySource.h"
#include "library/LibraryModelServices.h"
#include "scene/data/Document.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace Vorn {

namespace {

QByteArray cloudCatalogReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

QString CloudCatalogSource::defaultBaseUrl()
{
    // No service is configured out of the box: the host is a setting, and the
    // reserved ".invalid" name never resolves.
    return QStringLiteral("https://library.vorn-mirlow.invalid/catalog/");
}

CloudCatalogSource::Settings CloudCatalogSource::defaultSettings()
{
    QSettings settings;
    Settings out;
    out.baseUrl = QUrl(settings.value(QStringLiteral("Library/catalogUrl"), defaultBaseUrl()).toString());
    out.apiKey = settings.value(QStringLiteral("Library/catalogKey"), QStringLiteral("PASTE_CATALOG_KEY_HERE")).toString();
    out.cacheRoot = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/cache/vorn-library");
    return out;
}

CloudCatalogSource::CloudCatalogSource(QObject *parent)
    : CloudCatalogSource(defaultSettings(), parent)
{
}

CloudCatalogSource::CloudCatalogSource(const Settings &settings, QObject *parent)
    : PlacingLibrarySource(parent)
    , m_baseUrl(settings.baseUrl)
    , m_apiKey(settings.apiKey)
    , m_cacheRoot(settings.cacheRoot)
{
    m_network = new QNetworkAccessManager(this);
    QDir().mkpath(m_cacheRoot);
    (void)m_store.open(m_cacheRoot + QStringLiteral("/catalog_cache.db"));
    m_mirror = new GlobalLibrarySource(this);
    m_mirror->setStore(&m_store);
    // Edits in local edit mode run in the private source; the panel listens
    // to this one, so they are passed on while the mode is on.
    connect(m_mirror, &LibrarySource::structureChanged, this, [this] {
        if (m_localEditing)
            Q_EMIT structureChanged();
    });
    connect(m_mirror, &LibrarySource::itemChanged, this, [this](const QString &id) {
        if (m_localEditing)
            Q_EMIT itemChanged(id);
    });
    loadCachedManifest();
    requestManifest();
}

CloudCatalogSource::~CloudCatalogSource() = default;

// ---- Protocol

QUrl CloudCatalogSource::resolveUrl(const QString &relative) const
{
    QString stripped = relative;
    while (stripped.startsWith(QLatin1Char('/')))
        stripped.remove(0, 1);
    return m_baseUrl.resolved(QUrl(stripped, QUrl::TolerantMode));
}

QNetworkRequest CloudCatalogSource::makeRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    // The key is the catalog's: another origin (an absolute URL in a hostile
    // manifest) never sees it.
    if (url.scheme() == m_baseUrl.scheme() && url.host() == m_baseUrl.host() && url.port() == m_baseUrl.port())
        request.setRawHeader("X-Vorn-Key", m_apiKey.toUtf8());
    return request;
}

void CloudCatalogSource::requestManifest()
{
    if (m_apiKey.startsWith(QLatin1String("PASTE_")))
        return;
    QNetworkRequest request = makeRequest(resolveUrl(QStringLiteral("manifest.json")));
    request.setTransferTimeout(0);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QByteArray body = reply->readAll();
        QFile cache(m_cacheRoot + QStringLiteral("/manifest.json"));
        if (cache.open(QIODevice::WriteOnly | QIODevice::Truncate))
            cache.write(body);
        parseManifest(body);
    });
}

void CloudCatalogSource::loadCachedManifest()
{
    QFile cache(m_cacheRoot + QStringLiteral("/manifest.json"));
    if (!cache.open(QIODevice::ReadOnly))
        return;
    const QByteArray body = cache.readAll();
    cache.close();
    parseManifest(body);
}

void CloudCatalogSource::parseManifest(const QByteArray &json)
{
    if (!parseCatalogManifest(json, &m_manifest))
        return;
    Q_EMIT structureChanged();
}

QString CloudCatalogSource::payloadPath(const CatalogManifestEntry &entry) const
{
    return m_cacheRoot + QStringLiteral("/assets/") + entry.id + QLatin1Char('/') + entry.payloadSha256
        + QStringLiteral(".bin");
}

QString CloudCatalogSource::thumbnailPath(const CatalogManifestEntry &entry) const
{
    return m_cacheRoot + QStringLiteral("/thumbs/") + entry.id + QLatin1Char('/') + entry.thumbHash
        + QStringLiteral(".png");
}

const CatalogManifestEntry *CloudCatalogSource::entryOf(const QString &id) const
{
    const auto it = m_manifest.index.constFind(id);
    if (it == m_manifest.index.cend() || *it < 0 || *it >= m_manifest.entries.size())
        return nullptr;
    return &m_manifest.entries.at(*it);
}

bool CloudCatalogSource::payloadExists(const CatalogManifestEntry &entry) const
{
    return QFileInfo::exists(payloadPath(entry));
}

bool CloudCatalogSource::fetchPayloadBlocking(const CatalogManifestEntry &entry)
{
    if (payloadExists(entry))
        return true;
    if (entry.payloadUrl.isEmpty())
        return false;
    QNetworkRequest request = makeRequest(resolveUrl(entry.payloadUrl));
    request.setTransferTimeout(30000);
    const QString path = payloadPath(entry);
    const QString digest = entry.payloadSha256;
    QNetworkReply *reply = m_network->get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return false;
    const QByteArray body = reply->readAll();
    return !body.isEmpty() && writeCatalogFileVerified(m_cacheRoot, path, body, digest);
}

bool CloudCatalogSource::materializeItem(const QString &id)
{
    if (m_materialised.contains(id))
        return true;
    const CatalogManifestEntry *found = entryOf(id);
    if (!found)
        return false;
    // A copy: the blocking fetch runs a nested event loop in which a new
    // manifest may replace the list.
    const CatalogManifestEntry entry = *found;
    if (!payloadExists(entry) && !fetchPayloadBlocking(entry))
        return false;
    const QString path = payloadPath(entry);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    const CatalogPayload payload = decodeCatalogPayload(bytes);
    if (!payload.valid) {
        // Downloaded again next time rather than decoded again.
        QFile::remove(path);
        return false;
    }
    QByteArray thumb = payload.thumb;
    if (thumb.isEmpty() && !entry.thumbHash.isEmpty())
        thumb = cloudCatalogReadFile(thumbnailPath(entry));
    if (!storeCatalogPayload(m_store, entry.id, payload, thumb))
        return false;
    libraryModelServices().notifyUserLibraryRowsChanged();
    m_materialised.insert(entry.id);
    return true;
}

void CloudCatalogSource::fetchThumbnail(const CatalogManifestEntry &entry) const
{
    if (entry.thumbUrl.isEmpty() || entry.thumbHash.isEmpty() || m_pendingThumbnails.contains(entry.id))
        return;
    m_pendingThumbnails.insert(entry.id);
    QNetworkRequest request = makeRequest(resolveUrl(entry.thumbUrl));
    request.setTransferTimeout(0);
    const QString path = thumbnailPath(entry);
    const QString id = entry.id;
    QNetworkReply *reply = m_network->get(request);
    auto *self = const_cast<CloudCatalogSource *>(this);
    connect(reply, &QNetworkReply::finished, self, [self, reply, path, id] {
        reply->deleteLater();
        self->m_pendingThumbnails.remove(id);
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QByteArray body = reply->readAll();
        if (body.isEmpty())
            return;
        (void)writeCatalogFileVerified(self->m_cacheRoot, path, body, QString());
        Q_EMIT self->itemChanged(id);
    });
}

void CloudCatalogSource::beginPayloadDownload(const QString &id)
{
    const CatalogManifestEntry *found = entryOf(id);
    if (!found) {
        finishDownload(id, false);
        return;
    }
    const CatalogManifestEntry entry = *found;
    if (payloadExists(entry)) {
        completeDownload(id);
        return;
    }
    if (entry.payloadUrl.isEmpty()) {
        finishDownload(id, false);
        return;
    }
    if (m_inFlight.contains(id))
        return;
    m_inFlight.insert(id);
    Q_EMIT downloadProgress(id, 0, entry.payloadSize);
    QNetworkRequest request = makeRequest(resolveUrl(entry.payloadUrl));
    request.setTransferTimeout(0);
    const QString path = payloadPath(entry);
    const QString digest = entry.payloadSha256;
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, id](qint64 received, qint64 total) { Q_EMIT downloadProgress(id, received, total); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, id, path, digest] {
        reply->deleteLater();
        m_inFlight.remove(id);
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        if (body.isEmpty() || !writeCatalogFileVerified(m_cacheRoot, path, body, digest))
            finishDownload(id, false);
        else
            completeDownload(id);
    });
}

void CloudCatalogSource::completeDownload(const QString &id)
{
    const bool ok = materializeItem(id);
    if (ok) {
        if (m_queuedImports.contains(id)) {
            const PendingImport pending = m_queuedImports.take(id);
            if (pending.importWhenDone && pending.document && pending.assetStore)
                (void)importThroughMirror(id, pending.document, pending.assetStore, pending.placement);
        }
    } else {
        m_queuedImports.remove(id);
    }
    finishDownload(id, ok);
}

void CloudCatalogSource::finishDownload(const QString &id, bool ok)
{
    if (ok) {
        Q_EMIT downloadFinished(id, true);
        Q_EMIT itemChanged(id);
    } else {
        m_queuedImports.remove(id);
        Q_EMIT downloadFinished(id, false);
    }
    if (m_bulk.remove(id)) {
        ++m_bulkDone;
        Q_EMIT bulkProgress(m_bulkDone, m_bulkTotal);
    }
}

bool CloudCatalogSource::importThroughMirror(const QString &id, Document *document, DocumentAssetStore *store,
                                             QPointF placement)
{
    m_mirror->assetStore = store;
    m_mirror->setPlacementPoint(placement);
    const bool ok = m_mirror->importItem(id, document);
    m_mirror->assetStore = m_assetStore;
    return ok;
}

// ---- Own operations

void CloudCatalogSource::setAssetStore(DocumentAssetStore *store)
{
    m_assetStore = store;
    m_mirror->assetStore = store;
}

void CloudCatalogSource::setLocalEditing(bool on)
{
    if (on == m_localEditing)
        return;
    m_localEditing = on;
    Q_EMIT structureChanged();
}

bool CloudCatalogSource::isFullyDownloaded() const
{
    if (m_manifest.entries.isEmpty())
        return false;
    QSet<QString> stored;
    for (const UserLibraryStore::AssetRow &row : m_store.listAssets())
        stored.insert(row.id);
    return std::all_of(m_manifest.entries.cbegin(), m_manifest.entries.cend(),
                       [&stored](const CatalogManifestEntry &entry) { return stored.contains(entry.id); });
}

bool CloudCatalogSource::isItemLocal(const QString &id) const
{
    if (m_localEditing || m_manifest.index.isEmpty() || m_materialised.contains(id))
        return true;
    const CatalogManifestEntry *entry = entryOf(id);
    return !entry || payloadExists(*entry);
}

bool CloudCatalogSource::downloadItem(const QString &id)
{
    const CatalogManifestEntry *entry = entryOf(id);
    if (m_localEditing || m_manifest.index.isEmpty() || !entry || m_materialised.contains(id))
        return true;
    if (payloadExists(*entry))
        return true;
    Q_EMIT downloadProgress(id, 0, entry->payloadSize);
    const bool ok = materializeItem(id);
    Q_EMIT downloadFinished(id, ok);
    if (ok)
        Q_EMIT itemChanged(id);
    return ok;
}

void CloudCatalogSource::startDownload(const QString &id)
{
    const CatalogManifestEntry *entry = entryOf(id);
    if (!entry || m_materialised.contains(id) || payloadExists(*entry))
        return;
    beginPayloadDownload(id);
}

void CloudCatalogSource::downloadAll()
{
    m_bulk.clear();
    for (const CatalogManifestEntry &entry : std::as_const(m_manifest.entries)) {
        if (!entry.payloadUrl.isEmpty() && !m_materialised.contains(entry.id) && !payloadExists(entry))
            m_bulk.insert(entry.id);
    }
    m_bulkTotal = int(m_bulk.size());
    m_bulkDone = 0;
    Q_EMIT bulkProgress(0, m_bulkTotal);
    if (m_bulkTotal == 0)
        return;
    const QList<QString> ids(m_bulk.cbegin(), m_bulk.cend());
    for (const QString &id : ids)
        beginPayloadDownload(id);
    const QList<CatalogManifestEntry> all = m_manifest.entries;
    for (const CatalogManifestEntry &entry : all)
        fetchThumbnail(entry);
}

bool CloudCatalogSource::copyFromStore(UserLibraryStore *from, const QString &id)
{
    if (!from)
        return false;
    const QList<UserLibraryStore::AssetRow> rows = from->listAssets();
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&id](const auto &r) { return r.id == id; });
    if (row == rows.cend())
        return false;
    if (!m_store.exportAsset(id, row->name, from->geometryJson(id), from->thumbnail(id), row->type, row->folderPath,
                             from->modelBlob(id), from->modelFormat(id)))
        return false;
    if (row->colour)
        (void)m_store.setAssetColour(id, row->colour);
    if (!row->tags.isEmpty())
        (void)m_store.setAssetTags(id, row->tags);
    m_materialised.insert(id);
    libraryModelServices().notifyUserLibraryRowsChanged();
    Q_EMIT structureChanged();
    return true;
}

void CloudCatalogSource::deleteLocalCopy()
{
    for (const UserLibraryStore::AssetRow &row : m_store.listAssets())
        (void)m_store.deleteAsset(row.id);
    QDir(m_cacheRoot + QStringLiteral("/assets")).removeRecursively();
    QDir(m_cacheRoot + QStringLiteral("/thumbs")).removeRecursively();
    m_materialised.clear();
    m_pendingThumbnails.clear();
    m_bulk.clear();
    m_bulkTotal = 0;
    m_bulkDone = 0;
    m_mirror->invalidateCache();
    Q_EMIT structureChanged();
}

// ---- The source interface

QString CloudCatalogSource::id() const
{
    return QStringLiteral("vorn-library");
}

QString CloudCatalogSource::displayName() const
{
    return QStringLiteral("Vorn Library");
}

QStringList CloudCatalogSource::folders() const
{
    if (m_localEditing)
        return m_mirror->folders();
    QStringList folders;
    for (const CatalogManifestEntry &entry : m_manifest.entries) {
        if (!entry.folder.isEmpty() && !folders.contains(entry.folder))
            folders.append(entry.folder);
    }
    std::sort(folders.begin(), folders.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return folders;
}

QList<LibraryItem> CloudCatalogSource::items(const QString &folder) const
{
    QList<LibraryItem> list;
    if (m_localEditing) {
        list = m_mirror->items(folder);
        for (LibraryItem &item : list)
            item.sourceId = id();
        return list;
    }
    for (const CatalogManifestEntry &entry : m_manifest.entries) {
        if (entry.folder != folder)
            continue;
        LibraryItem item;
        item.id = entry.id;
        item.sourceId = id();
        item.kind = entry.type.isEmpty() ? QStringLiteral("symbol") : entry.type;
        item.name = entry.name;
        item.folder = entry.folder;
        item.modified = std::uint32_t(entry.modifiedAt);
        list.append(item);
    }
    return list;
}

QStringList CloudCatalogSource::availableKinds() const
{
    if (m_localEditing)
        return m_mirror->availableKinds();
    QStringList kinds;
    for (const CatalogManifestEntry &entry : m_manifest.entries) {
        const QString kind = entry.type.isEmpty() ? QStringLiteral("symbol") : entry.type;
        if (!kinds.contains(kind))
            kinds.append(kind);
    }
    return kinds;
}

QPixmap CloudCatalogSource::thumbnail(const QString &itemId, int side) const
{
    if (m_localEditing)
        return m_mirror->thumbnail(itemId, side);
    const CatalogManifestEntry *entry = entryOf(itemId);
    if (!entry || entry->thumbUrl.isEmpty())
        return QPixmap();
    const QString path = thumbnailPath(*entry);
    if (QFileInfo::exists(path)) {
        QPixmap pixmap(path);
        if (side > 0 && !pixmap.isNull())
            pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }
    fetchThumbnail(*entry);
    return QPixmap();
}

QList<SymbolOutlineShape> CloudCatalogSource::previewPaths(const QString &itemId) const
{
    if (m_localEditing)
        return m_mirror->previewPaths(itemId);
    const CatalogManifestEntry *entry = entryOf(itemId);
    if (!entry || (!m_materialised.contains(itemId) && !payloadExists(*entry)))
        return {};
    // Decoding a downloaded payload into the cache store is no visible change.
    if (!const_cast<CloudCatalogSource *>(this)->materializeItem(itemId))
        return {};
    return m_mirror->previewPaths(itemId);
}

QString CloudCatalogSource::geometryJson(const QString &itemId) const
{
    if (m_localEditing)
        return m_mirror->geometryJson(itemId);
    const CatalogManifestEntry *entry = entryOf(itemId);
    if (!entry)
        return QString();
    if (!entry->geometry.isEmpty())
        return entry->geometry;
    return m_materialised.contains(itemId) ? m_mirror->geometryJson(itemId) : QString();
}

bool CloudCatalogSource::isEditable() const
{
    return m_localEditing;
}

QColor CloudCatalogSource::folderColour(const QString &folder) const
{
    return m_localEditing ? m_mirror->folderColour(folder) : QColor();
}

bool CloudCatalogSource::setFolderColour(const QString &folder, const QColor &colour)
{
    return m_localEditing && m_mirror->setFolderColour(folder, colour);
}

bool CloudCatalogSource::createFolder(const QString &folder)
{
    return m_localEditing && m_mirror->createFolder(folder);
}

bool CloudCatalogSource::renameFolder(const QString &oldPath, const QString &newPath)
{
    return m_localEditing && m_mirror->renameFolder(oldPath, newPath);
}

bool CloudCatalogSource::deleteFolder(const QString &folder)
{
    return m_localEditing && m_mirror->deleteFolder(folder);
}

bool CloudCatalogSource::moveItem(const QString &itemId, const QString &folder)
{
    return m_localEditing && m_mirror->moveItem(itemId, folder);
}

bool CloudCatalogSource::setItemColour(const QString &itemId, const QColor &colour)
{
    return m_localEditing && m_mirror->setItemColour(itemId, colour);
}

bool CloudCatalogSource::setItemTags(const QString &itemId, const QStringList &tags)
{
    return m_localEditing && m_mirror->setItemTags(itemId, tags);
}

bool CloudCatalogSource::canRename(const QString &itemId) const
{
    return m_localEditing && m_mirror->canRename(itemId);
}

bool CloudCatalogSource::canDuplicate(const QString &itemId) const
{
    return m_localEditing && m_mirror->canDuplicate(itemId);
}

bool CloudCatalogSource::canDelete(const QString &itemId) const
{
    return m_localEditing && m_mirror->canDelete(itemId);
}

bool CloudCatalogSource::renameItem(const QString &itemId, const QString &name)
{
    return m_localEditing && m_mirror->renameItem(itemId, name);
}

QString CloudCatalogSource::duplicateItem(const QString &itemId)
{
    return m_localEditing ? m_mirror->duplicateItem(itemId) : QString();
}

bool CloudCatalogSource::deleteItem(const QString &itemId)
{
    return m_localEditing && m_mirror->deleteItem(itemId);
}

bool CloudCatalogSource::requiresImport() const
{
    return true;
}

bool CloudCatalogSource::importItem(const QString &itemId, Document *document)
{
    if (m_localEditing)
        return importThroughMirror(itemId, document, m_assetStore, placementPoint());
    if (m_manifest.index.isEmpty() || !entryOf(itemId))
        return false;
    if (!m_materialised.contains(itemId) && !payloadExists(*entryOf(itemId))) {
        m_queuedImports.insert(itemId, PendingImport{document, m_assetStore, placementPoint(), true});
        beginPayloadDownload(itemId);
        return true;
    }
    if (!materializeItem(itemId))
        return false;
    return importThroughMirror(itemId, document, m_assetStore, placementPoint());
}

} // namespace Vorn
