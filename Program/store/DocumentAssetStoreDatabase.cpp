// DocumentAssetStore: the asset tables of the project file (asset_registry and
// assets_image), and the creation of all four tables of the store.

#include "store/DocumentAssetStore.h"

#include "store/ImageAsset.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"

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

bool DocumentAssetStore::failWith(const QString &error)
{
    m_lastError = error;
    return false;
}

bool DocumentAssetStore::saveToDatabase(SqliteDatabase &database)
{
    if (!database.exec(QStringLiteral("DELETE FROM assets_image"))
        || !database.exec(QStringLiteral("DELETE FROM asset_registry")))
        return failWith(database.lastError());

    // The registry goes first so that every payload row's foreign key holds.
    {
        SqliteStatement insert(database, QStringLiteral("INSERT INTO asset_registry (id, type, name) VALUES (?, ?, ?)"));
        if (!insert.isValid())
            return failWith(insert.lastError());
        for (const AssetRecord &record : std::as_const(m_registry)) {
            if (!insert.bindText(1, record.id) || !insert.bindText(2, record.type) || !insert.bindText(3, record.name)
                || !insert.execute())
                return failWith(insert.lastError());
        }
    }
    {
        SqliteStatement insert(database, QStringLiteral("INSERT INTO assets_image (asset_id, mime_type, width, height, "
                                                        "data) VALUES (?, ?, ?, ?, ?)"));
        if (!insert.isValid())
            return failWith(insert.lastError());
        for (const std::shared_ptr<LibraryAsset> &held : std::as_const(m_assets)) {
            const auto *image = dynamic_cast<const ImageAsset *>(held.get());
            if (!image)
                continue;
            if (!insert.bindText(1, image->id()) || !insert.bindText(2, image->mimeType())
                || !insert.bindInt64(3, image->width()) || !insert.bindInt64(4, image->height())
                || !insert.bindBlob(5, image->data()) || !insert.execute())
                return failWith(insert.lastError());
        }
    }
    if (!saveRenderCaches(database))
        return false;
    qDebug() << "DocumentAssetStore: saved" << m_assets.size() << "asset(s) to db";
    return true;
}

bool DocumentAssetStore::loadFromDatabase(SqliteDatabase &database)
{
    m_registry.clear();
    m_assets.clear();
    {
        // The join leaves out registry rows without a payload: they are dropped by
        // the next save.
        SqliteStatement query(database, QStringLiteral("SELECT r.id, r.name, i.mime_type, i.width, i.height, i.data "
                                                       "FROM asset_registry r JOIN assets_image i ON i.asset_id = r.id"));
        if (!query.isValid())
            return failWith(query.lastError());
        int step = SqliteStatement::StepError;
        while ((step = query.step()) == SqliteStatement::Row) {
            const QString id = query.columnText(0);
            const QString name = query.columnText(1);
            const QString mimeType = query.columnText(2);
            const int width = query.columnInt(3);
            const int height = query.columnInt(4);
            m_assets.insert(id, std::make_shared<ImageAsset>(id, name, query.columnBlob(5), mimeType, width, height));
            m_registry.insert(id, AssetRecord{id, QStringLiteral("image"), name, mimeType});
            qDebug() << "DocumentAssetStore: loaded image" << name
                     << qUtf8Printable(QStringLiteral("(%1x%2, %3)").arg(width).arg(height).arg(mimeType)) << "id:"
                     << id;
        }
        if (step == SqliteStatement::StepError)
            return failWith(query.lastError());
    }
    loadRenderCaches(database);
    qDebug() << "DocumentAssetStore: loaded" << m_assets.size() << "asset(s)," << m_loadedViewportRenders.size()
             << "viewport render(s)," << m_sheetPreviews.size() << "sheet preview(s)";
    return true;
}

} // namespace Vorn
