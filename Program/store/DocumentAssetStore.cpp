#include "store/DocumentAssetStore.h"

#include "store/SqliteDatabase.h"

#include <QDebug>

namespace Vorn {

namespace {

struct AssetStoreTable
{
    const char *name;
    const char *createSql;
};

// Creation order matters only for assets_image, whose rows refer to asset_registry.
const AssetStoreTable kAssetStoreTables[] = {
    {"asset_registry",
     "CREATE TABLE IF NOT EXISTS asset_registry (  id    TEXT PRIMARY KEY,  type  TEXT NOT NULL,  name  TEXT NOT NULL)"},
    {"viewport_renders",
     "CREATE TABLE IF NOT EXISTS viewport_renders (  viewport_id TEXT PRIMARY KEY,  state_key   TEXT NOT NULL,  "
     "source_rect TEXT NOT NULL,  visible     TEXT NOT NULL,  deps        TEXT NOT NULL,  png         BLOB NOT NULL)"},
    {"sheet_previews", "CREATE TABLE IF NOT EXISTS sheet_previews (  sheet_id TEXT PRIMARY KEY,  png      BLOB NOT NULL)"},
    {"assets_image",
     "CREATE TABLE IF NOT EXISTS assets_image (  asset_id   TEXT PRIMARY KEY REFERENCES asset_registry(id) ON DELETE "
     "CASCADE,  mime_type  TEXT NOT NULL,  width      INTEGER NOT NULL,  height     INTEGER NOT NULL,  data       "
     "BLOB NOT NULL)"},
};

} // namespace

bool DocumentAssetStore::ensureSchema(SqliteDatabase &database)
{
    for (const AssetStoreTable &table : kAssetStoreTables) {
        if (!database.exec(QString::fromLatin1(table.createSql))) {
            qWarning().noquote() << QStringLiteral("DocumentAssetStore::ensureSchema: %1:").arg(QLatin1String(table.name))
                                 << database.lastError();
            return false;
        }
    }
    return true;
}

bool DocumentAssetStore::saveToDatabase(SqliteDatabase &)
{
    return true;
}

bool DocumentAssetStore::loadFromDatabase(SqliteDatabase &)
{
    return true;
}

void DocumentAssetStore::retainSheetPreviews(const QSet<QString> &)
{
}

QList<AssetRecord> DocumentAssetStore::assetIds() const
{
    return {};
}

} // namespace Vorn
