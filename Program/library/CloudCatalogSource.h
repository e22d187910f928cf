#pragma once

#include "library/CloudCatalogManifest.h"
#include "library/LibrarySource.h"
#include "library/UserLibraryStore.h"
#include "scene/data/Document.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkRequest;

namespace Vorn {

class DocumentAssetStore;
class GlobalLibrarySource;

// CloudCatalogSource: the library source "Vorn Library" over the cloud
// catalog, a bundle on a web service: a JSON manifest of every asset, and per
// asset a content-addressed CBOR payload (checked against the manifest's
// SHA-256) and a PNG thumbnail. Payloads and thumbnails are downloaded on
// demand into a cache folder and a downloaded item is written into the
// catalog cache database, from which a private user-library source imports it.
// In local edit mode the source lists and edits that database instead, and
// passes on the change signals of those edits.
//
// Everything is outside input: ids, digests and hashes name cache files only
// when they are plain file-name components, files are written only below the
// cache root (canonicalised), the key header goes only to the catalog's own
// origin, and every failure ends as a false result or downloadFinished(id,
// false), never a crash. GUI thread only; downloadItem waits in a nested event
// loop. Imports are placed at the placement point, handed to the private
// source before each import (a queued import keeps the point it was queued
// with).
class CloudCatalogSource : public PlacingLibrarySource
{
    Q_OBJECT

public:
    // One asset of the catalog's manifest (also read on its own by the
    // manifest parser).
    using ManifestEntry = CatalogManifestEntry;

    // Where the service and the cache are.
    struct Settings
    {
        QUrl baseUrl;      // ends with "/catalog/"
        QString apiKey;    // "PASTE_..." means not configured: no manifest request
        QString cacheRoot; // the cache folder, created when missing
    };

    // Reads the settings ("Library/catalogUrl", "Library/catalogKey") and
    // uses the application's local data folder for the cache.
    explicit CloudCatalogSource(QObject *parent = nullptr);
    CloudCatalogSource(const Settings &settings, QObject *parent = nullptr);
    ~CloudCatalogSource() override;

    static Settings defaultSettings();
    static QString defaultBaseUrl();

    void setAssetStore(DocumentAssetStore *store);
    void setLocalEditing(bool on);
    bool isLocalEditing() const { return m_localEditing; }
    bool isFullyDownloaded() const;
    bool isItemLocal(const QString &id) const;
    // Blocking download (30 s without data aborts); true when the item can be
    // imported without the network.
    bool downloadItem(const QString &id);
    void startDownload(const QString &id);
    void downloadAll();
    // Copies a row of another store (the user library) into the cache store.
    bool copyFromStore(UserLibraryStore *from, const QString &id);
    void deleteLocalCopy();

    const QList<CatalogManifestEntry> &entries() const { return m_manifest.entries; }
    QString cacheRoot() const { return m_cacheRoot; }
    UserLibraryStore &cacheStore() { return m_store; }

    QString id() const override;
    QString displayName() const override;
    QStringList folders() const override;
    QList<LibraryItem> items(const QString &folder) const override;
    QStringList availableKinds() const override;
    QPixmap thumbnail(const QString &itemId, int side) const override;
    QList<SymbolOutlineShape> previewPaths(const QString &itemId) const override;
    QString geometryJson(const QString &itemId) const override;
    bool isEditable() const override;
    QColor folderColour(const QString &folder) const override;
    bool setFolderColour(const QString &folder, const QColor &colour) override;
    bool createFolder(const QString &folder) override;
    bool renameFolder(const QString &oldPath, const QString &newPath) override;
    bool deleteFolder(const QString &folder) override;
    bool moveItem(const QString &itemId, const QString &folder) override;
    bool setItemColour(const QString &itemId, const QColor &colour) override;
    bool setItemTags(const QString &itemId, const QStringList &tags) override;
    bool canRename(const QString &itemId) const override;
    bool canDuplicate(const QString &itemId) const override;
    bool canDelete(const QString &itemId) const override;
    bool renameItem(const QString &itemId, const QString &name) override;
    QString duplicateItem(const QString &itemId) override;
    bool deleteItem(const QString &itemId) override;
    bool requiresImport() const override;
    // A remote item is queued behind its download (true at once).
    bool importItem(const QString &itemId, Document *document) override;

Q_SIGNALS:
    void downloadProgress(const QString &id, qint64 received, qint64 total);
    void downloadFinished(const QString &id, bool ok);
    void bulkProgress(int done, int total);

private:
    struct PendingImport
    {
        QPointer<Document> document;
        DocumentAssetStore *assetStore = nullptr;
        QPointF placement;
        bool importWhenDone = true;
    };

    QUrl resolveUrl(const QString &relative) const;
    QNetworkRequest makeRequest(const QUrl &url) const;
    void requestManifest();
    void loadCachedManifest();
    void parseManifest(const QByteArray &json);
    QString payloadPath(const CatalogManifestEntry &entry) const;
    QString thumbnailPath(const CatalogManifestEntry &entry) const;
    const CatalogManifestEntry *entryOf(const QString &id) const;
    bool payloadExists(const CatalogManifestEntry &entry) const;
    bool fetchPayloadBlocking(const CatalogManifestEntry &entry);
    bool materializeItem(const QString &id);
    void fetchThumbnail(const CatalogManifestEntry &entry) const;
    void beginPayloadDownload(const QString &id);
    void completeDownload(const QString &id);
    void finishDownload(const QString &id, bool ok);
    bool importThroughMirror(const QString &id, Document *document, DocumentAssetStore *store, QPointF placement);

    QNetworkAccessManager *m_network = nullptr;
    CatalogManifest m_manifest;
    QUrl m_baseUrl;
    QString m_apiKey;
    QString m_cacheRoot;
    UserLibraryStore m_store;
    GlobalLibrarySource *m_mirror = nullptr;
    DocumentAssetStore *m_assetStore = nullptr;
    mutable QSet<QString> m_pendingThumbnails;
    QSet<QString> m_materialised;
    QHash<QString, PendingImport> m_queuedImports;
    QSet<QString> m_inFlight;
    QSet<QString> m_bulk;
    int m_bulkTotal = 0;
    int m_bulkDone = 0;
    bool m_localEditing = false;
};

} // namespace Vorn
