#pragma once

#include "store/AssetRecord.h"

#include <QList>
#include <QSet>
#include <QString>

namespace Vorn {

class SqliteDatabase;

// DocumentAssetStore: the embedded assets (images, PDF pages, fixture and model
// files) and the cached viewport renders and sheet previews of one project file,
// held in memory while the document is open. The document store owns one and
// calls ensureSchema when it opens a file, saveToDatabase inside its save
// transaction and loadFromDatabase during a load.
//
// So far only the tables exist: this store holds no assets and no caches yet, and
// its save and load leave the four tables' rows as they are, so a file written
// with assets keeps them.
class DocumentAssetStore
{
public:
    DocumentAssetStore() = default;
    DocumentAssetStore(const DocumentAssetStore &) = delete;
    DocumentAssetStore &operator=(const DocumentAssetStore &) = delete;

    // Creates asset_registry, viewport_renders, sheet_previews and assets_image when
    // absent. A failure is logged as a warning and leaves the database's error text.
    [[nodiscard]] static bool ensureSchema(SqliteDatabase &database);

    // Rewrites the four tables from memory; runs inside the caller's transaction,
    // which the caller rolls back when this returns false.
    [[nodiscard]] bool saveToDatabase(SqliteDatabase &database);
    // Replaces the assets and caches in memory by the file's content.
    [[nodiscard]] bool loadFromDatabase(SqliteDatabase &database);

    // Drops every cached sheet preview whose sheet id is not in the set.
    void retainSheetPreviews(const QSet<QString> &sheetIds);

    // A copy of every registry record.
    QList<AssetRecord> assetIds() const;

    QString lastError() const { return m_lastError; }

private:
    QString m_lastError;
};

} // namespace Vorn
