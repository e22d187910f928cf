#pragma once

#include "store/AssetRecord.h"
#include "store/SheetPreview.h"
#include "store/StashedAsset.h"
#include "store/ViewportRender.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace Vorn {

class LibraryAsset;
class SqliteDatabase;

// DocumentAssetStore: the embedded assets (images, PDF pages, fixture and model
// files) and the cached viewport renders and sheet previews of one project file,
// held in memory while the document is open. The document store owns one and
// calls ensureSchema when it opens a file, saveToDatabase inside its save
// transaction and loadFromDatabase during a load; a store can also live on its own
// as a scratch holder.
//
// Assets are known by their asset id (a UUID of 36 characters without braces;
// lookups compare exactly). An id is in the registry exactly when its asset is
// held; the stash holds assets taken out by an undoable deletion, is never saved
// and survives loads. GUI thread only, no locks. Failures are a false or empty
// result; the imports and the database operations also leave a message in
// lastError().
class DocumentAssetStore
{
public:
    DocumentAssetStore();
    ~DocumentAssetStore();
    DocumentAssetStore(const DocumentAssetStore &) = delete;
    DocumentAssetStore &operator=(const DocumentAssetStore &) = delete;

    // Creates asset_registry, viewport_renders, sheet_previews and assets_image when
    // absent. A failure is logged as a warning and leaves the database's error text.
    [[nodiscard]] static bool ensureSchema(SqliteDatabase &database);

    // Rewrites the four tables from memory; runs inside the caller's transaction,
    // which the caller rolls back when this returns false.
    [[nodiscard]] bool saveToDatabase(SqliteDatabase &database);
    // Replaces the assets and caches in memory by the file's content (the stash
    // stays). A registry row without its payload row is not loaded.
    [[nodiscard]] bool loadFromDatabase(SqliteDatabase &database);

    QString lastError() const { return m_lastError; }

    // The three ways in: each returns the new asset's id, or an empty id with
    // lastError() set. An empty name takes the file name, "image" or "asset".
    QString importImageFile(const QString &path, const QString &name);
    QString storeImageData(const QByteArray &png, const QString &name);
    QString storeRawAsset(const QByteArray &bytes, const QString &mimeType, const QString &name);

    // The held asset, or null; callers that need the payload cast it to ImageAsset.
    std::shared_ptr<LibraryAsset> asset(const QString &id) const;
    bool hasBlob(const QString &id) const;
    // A copy of every registry record (order not defined).
    QList<AssetRecord> assetIds() const;
    // A copy of the record; all fields empty when the id is not held.
    AssetRecord assetInfo(const QString &id) const;

    // Sets the name trimmed; false for an unknown id or a blank name.
    bool renameAsset(const QString &id, const QString &name);
    // Forgets the asset for good (it cannot be restored from the stash).
    bool removeAsset(const QString &id);
    // Forgets every asset whose id is not in the list.
    void purgeUnused(const QStringList &idsInUse);

    // Moves the asset into the stash (true when it is already there).
    bool takeAsset(const QString &id);
    // The id is in the stash.
    bool hasAssetEntry(const QString &id) const;
    // Moves a stashed asset back; an asset held meanwhile under the id wins.
    bool copyAssetFrom(const QString &id);
    // Shares one asset of another store (the same object, not a copy); false for
    // an empty id, one held here already or one the other store does not hold.
    bool mergeFrom(const DocumentAssetStore &other, const AssetRecord &record);

    // Viewport renders. The returned pointers are valid until the table changes;
    // entries read from the file are not seen until pruneViewportRenders.
    ViewportRender *viewportRender(const QString &viewportId);
    // Inserts or replaces the entry in use and drops a loaded one of the same id.
    void setViewportRender(const QString &viewportId, const ViewportRender &render);
    void removeViewportRender(const QString &viewportId);
    // Empties both viewport tables; sheet previews stay.
    void clearRenderCaches();
    // Takes the entries read from the file over (an entry stored since wins).
    void pruneViewportRenders();

    // Sheet previews; the pointer is valid until the table changes.
    SheetPreview *sheetPreview(const QString &sheetId);
    void setSheetPreview(const QString &sheetId, const SheetPreview &preview);
    void removeSheetPreview(const QString &sheetId);
    // Drops every cached sheet preview whose sheet id is not in the set.
    void retainSheetPreviews(const QSet<QString> &sheetIds);

private:
    // Registers a new asset under a fresh id; returns the id.
    QString addNewAsset(const QString &name, const QByteArray &data, const QString &mimeType, int width, int height);
    [[nodiscard]] bool failWith(const QString &error);
    [[nodiscard]] bool saveRenderCaches(SqliteDatabase &database);
    void loadRenderCaches(SqliteDatabase &database);

    QHash<QString, AssetRecord> m_registry;
    QHash<QString, std::shared_ptr<LibraryAsset>> m_assets;
    QHash<QString, StashedAsset> m_stash;
    QHash<QString, ViewportRender> m_viewportRenders;
    QHash<QString, ViewportRender> m_loadedViewportRenders;
    QHash<QString, SheetPreview> m_sheetPreviews;
    QString m_lastError;
};

} // namespace Vorn
