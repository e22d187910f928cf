#include "library/UserLibraryStore.h"

#include "store/SqliteStatement.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QUuid>

namespace Vorn {

namespace {

const char *const kUserLibraryNotOpen = "Library database is not open";

qint64 userLibraryNow()
{
    return QDateTime::currentSecsSinceEpoch();
}

QString userLibraryTagsText(const QStringList &tags)
{
    if (tags.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(tags)).toJson(QJsonDocument::Compact));
}

QStringList userLibraryTagsFromText(const QString &text)
{
    QStringList tags;
    if (text.isEmpty())
        return tags;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return tags;
    for (const QJsonValue &value : doc.array()) {
        if (value.isString())
            tags.append(value.toString());
    }
    return tags;
}

// Runs one prepared statement with text bindings in order; false on any failure.
bool userLibraryRun(SqliteDatabase &database, const QString &sql, const QStringList &texts)
{
    SqliteStatement statement(database, sql);
    for (int i = 0; i < texts.size(); ++i) {
        if (!statement.bindText(i + 1, texts.at(i)))
            return false;
    }
    return statement.execute();
}

} // namespace

UserLibraryStore::~UserLibraryStore()
{
    m_database.close();
}

QString UserLibraryStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/libraries/user/user_assets.db");
}

bool UserLibraryStore::open(const QString &path)
{
    const QString absolute = path.isEmpty() ? defaultPath() : QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(absolute).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_lastError = QStringLiteral("Failed to create library directory: %1").arg(folder);
        return false;
    }
    m_path = absolute;
    if (!m_database.open(absolute)) {
        m_lastError = m_database.lastError();
        qWarning() << "UserLibraryStore: failed to open" << absolute << "-" << m_lastError;
        m_database.close();
        return false;
    }
    if (!ensureSchema()) {
        m_database.close();
        return false;
    }
    qDebug() << "UserLibraryStore: opened" << absolute;
    return true;
}

bool UserLibraryStore::hasColumn(const QString &column)
{
    SqliteStatement pragma(m_database, QStringLiteral("PRAGMA table_info(assets)"));
    while (pragma.step() == SqliteStatement::Row) {
        if (pragma.columnText(1) == column)
            return true;
    }
    return false;
}

bool UserLibraryStore::ensureSchema()
{
    if (!m_database.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS assets (  id            TEXT PRIMARY KEY,  name          TEXT NOT NULL,"
            "  thumbnail     BLOB,  geometry_json TEXT NOT NULL,  created_at    INTEGER NOT NULL,"
            "  modified_at   INTEGER NOT NULL)"))) {
        m_lastError = m_database.lastError();
        qWarning() << "UserLibraryStore::ensureSchema:" << m_lastError;
        return false;
    }
    static const std::pair<const char *, const char *> kAddedColumns[] = {
        {"type", "ALTER TABLE assets ADD COLUMN type TEXT NOT NULL DEFAULT 'symbol'"},
        {"folder_path", "ALTER TABLE assets ADD COLUMN folder_path TEXT NOT NULL DEFAULT ''"},
        {"colour", "ALTER TABLE assets ADD COLUMN colour INTEGER NOT NULL DEFAULT 0"},
        {"tags", "ALTER TABLE assets ADD COLUMN tags TEXT NOT NULL DEFAULT ''"},
        {"model_blob", "ALTER TABLE assets ADD COLUMN model_blob BLOB"},
        {"model_format", "ALTER TABLE assets ADD COLUMN model_format TEXT NOT NULL DEFAULT ''"},
    };
    for (const auto &[column, alter] : kAddedColumns) {
        if (hasColumn(QString::fromLatin1(column)))
            continue;
        if (!m_database.exec(QString::fromLatin1(alter))) {
            m_lastError = m_database.lastError();
            qWarning() << "UserLibraryStore::ensureSchema migrate:" << m_lastError;
            return false;
        }
    }
    static const char *const kTables[] = {
        "CREATE TABLE IF NOT EXISTS folders (  path       TEXT PRIMARY KEY,  colour     INTEGER NOT NULL DEFAULT 0,"
        "  created_at INTEGER NOT NULL DEFAULT 0)",
        "CREATE TABLE IF NOT EXISTS source_index (  source_sig TEXT PRIMARY KEY,  asset_id   TEXT NOT NULL,"
        "  import_ver INTEGER NOT NULL DEFAULT 0,  thumb_ver  INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX IF NOT EXISTS source_index_asset ON source_index(asset_id)",
        "CREATE TABLE IF NOT EXISTS balsam_cache (  asset_id  TEXT NOT NULL,  mesh_key  TEXT NOT NULL,"
        "  file_path TEXT NOT NULL,  file_data BLOB NOT NULL,  PRIMARY KEY (asset_id, mesh_key, file_path))",
    };
    for (const char *sql : kTables) {
        if (!m_database.exec(QString::fromLatin1(sql))) {
            m_lastError = m_database.lastError();
            return false;
        }
    }
    return true;
}

bool UserLibraryStore::exportAsset(const QString &id, const QString &name, const QString &geometryJson,
                                   const QByteArray &thumbnail, const QString &type, const QString &folderPath,
                                   const QByteArray &modelBlob, const QString &modelFormat)
{
    if (!isOpen()) {
        m_lastError = QString::fromLatin1(kUserLibraryNotOpen);
        return false;
    }
    SqliteStatement statement(m_database, QStringLiteral(
        "INSERT INTO assets  (id, name, thumbnail, geometry_json, created_at, modified_at,   type, folder_path, "
        "colour, tags, model_blob, model_format)  VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?, ?) ON CONFLICT(id) DO "
        "UPDATE SET   name = excluded.name,   thumbnail = excluded.thumbnail,   geometry_json = "
        "excluded.geometry_json,   modified_at = excluded.modified_at,   type = excluded.type,   model_blob = "
        "excluded.model_blob,   model_format = excluded.model_format"));
    if (!statement.isValid()) {
        m_lastError = statement.lastError();
        return false;
    }
    const qint64 now = userLibraryNow();
    const bool bound = statement.bindText(1, id)
        && statement.bindText(2, name.isEmpty() ? QStringLiteral("Unnamed") : name)
        && (thumbnail.isEmpty() ? statement.bindNull(3) : statement.bindBlob(3, thumbnail))
        && statement.bindText(4, geometryJson) && statement.bindInt64(5, now) && statement.bindInt64(6, now)
        && statement.bindText(7, type.isEmpty() ? QStringLiteral("symbol") : type)
        && statement.bindText(8, folderPath)
        && (modelBlob.isEmpty() ? statement.bindNull(9) : statement.bindBlob(9, modelBlob))
        && statement.bindText(10, modelFormat);
    if (!bound || !statement.execute()) {
        m_lastError = statement.lastError();
        qWarning() << "UserLibraryStore: exportAsset failed for" << name << "-" << m_lastError;
        return false;
    }
    qDebug() << "UserLibraryStore: exported" << name << "id:" << id;
    return true;
}

bool UserLibraryStore::setThumbnail(const QString &id, const QByteArray &thumbnail)
{
    if (!isOpen()) {
        m_lastError = QString::fromLatin1(kUserLibraryNotOpen);
        return false;
    }
    SqliteStatement statement(m_database, QStringLiteral("UPDATE assets SET thumbnail = ? WHERE id = ?"));
    const bool ok = (thumbnail.isEmpty() ? statement.bindNull(1) : statement.bindBlob(1, thumbnail))
        && statement.bindText(2, id) && statement.execute();
    if (!ok)
        m_lastError = statement.lastError().isEmpty() ? m_database.lastError() : statement.lastError();
    return ok;
}

bool UserLibraryStore::hasAsset(const QString &id) const
{
    if (!isOpen() || id.isEmpty())
        return false;
    SqliteStatement statement(m_database, QStringLiteral("SELECT 1 FROM assets WHERE id = ?"));
    return statement.bindText(1, id) && statement.step() == SqliteStatement::Row;
}

QByteArray UserLibraryStore::blobById(const char *sql, const QString &id) const
{
    if (!isOpen())
        return QByteArray();
    SqliteStatement statement(m_database, QString::fromLatin1(sql));
    if (!statement.bindText(1, id) || statement.step() != SqliteStatement::Row)
        return QByteArray();
    return statement.columnBlob(0);
}

QString UserLibraryStore::textById(const char *sql, const QString &id) const
{
    if (!isOpen())
        return QString();
    SqliteStatement statement(m_database, QString::fromLatin1(sql));
    if (!statement.bindText(1, id) || statement.step() != SqliteStatement::Row)
        return QString();
    return statement.columnText(0);
}

QByteArray UserLibraryStore::thumbnail(const QString &id) const
{
    return blobById("SELECT thumbnail FROM assets WHERE id = ?", id);
}

QString UserLibraryStore::geometryJson(const QString &id) const
{
    return textById("SELECT geometry_json FROM assets WHERE id = ?", id);
}

QByteArray UserLibraryStore::modelBlob(const QString &id) const
{
    return blobById("SELECT model_blob FROM assets WHERE id = ?", id);
}

QString UserLibraryStore::modelFormat(const QString &id) const
{
    return textById("SELECT model_format FROM assets WHERE id = ?", id);
}

qint64 UserLibraryStore::modifiedAt(const QString &id) const
{
    if (!isOpen())
        return 0;
    SqliteStatement statement(m_database, QStringLiteral("SELECT modified_at FROM assets WHERE id = ?"));
    if (!statement.bindText(1, id) || statement.step() != SqliteStatement::Row)
        return 0;
    return statement.columnInt64(0);
}

bool UserLibraryStore::renameAsset(const QString &id, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!isOpen() || trimmed.isEmpty())
        return false;
    SqliteStatement statement(m_database, QStringLiteral("UPDATE assets SET name = ?, modified_at = ? WHERE id = ?"));
    return statement.bindText(1, trimmed) && statement.bindInt64(2, userLibraryNow()) && statement.bindText(3, id)
        && statement.execute();
}

bool UserLibraryStore::moveAsset(const QString &id, const QString &folderPath)
{
    return isOpen()
        && userLibraryRun(m_database, QStringLiteral("UPDATE assets SET folder_path = ? WHERE id = ?"),
                          {folderPath, id});
}

bool UserLibraryStore::setAssetColour(const QString &id, quint32 rgba)
{
    if (!isOpen())
        return false;
    SqliteStatement statement(m_database, QStringLiteral("UPDATE assets SET colour = ? WHERE id = ?"));
    return statement.bindInt64(1, qint64(rgba)) && statement.bindText(2, id) && statement.execute();
}

bool UserLibraryStore::setAssetTags(const QString &id, const QStringList &tags)
{
    return isOpen()
        && userLibraryRun(m_database, QStringLiteral("UPDATE assets SET tags = ? WHERE id = ?"),
                          {userLibraryTagsText(tags), id});
}

QString UserLibraryStore::duplicateAsset(const QString &id)
{
    if (!isOpen())
        return QString();
    const QString newId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    SqliteStatement statement(m_database, QStringLiteral(
        "INSERT INTO assets  (id, name, thumbnail, geometry_json, created_at, modified_at,   type, folder_path, "
        "colour, tags, model_blob, model_format) SELECT ?, name || ' Copy', thumbnail, geometry_json, ?, ?,   "
        "type, folder_path, colour, tags, model_blob, model_format FROM assets WHERE id = ?"));
    const qint64 now = userLibraryNow();
    if (!statement.bindText(1, newId) || !statement.bindInt64(2, now) || !statement.bindInt64(3, now)
        || !statement.bindText(4, id) || !statement.execute()) {
        m_lastError = statement.lastError().isEmpty() ? m_database.lastError() : statement.lastError();
        return QString();
    }
    // A source id that names no row copies nothing; a listing would never show
    // the returned id, so it is no new item.
    if (!hasAsset(newId))
        return QString();
    return newId;
}

bool UserLibraryStore::deleteAsset(const QString &id)
{
    if (!isOpen())
        return false;
    (void)userLibraryRun(m_database, QStringLiteral("DELETE FROM balsam_cache WHERE asset_id = ?"), {id});
    return userLibraryRun(m_database, QStringLiteral("DELETE FROM assets WHERE id = ?"), {id});
}

QString UserLibraryStore::revision() const
{
    // Rows this connection changed, and the counter SQLite raises when another
    // connection commits: together they change whenever the rows may have.
    if (!isOpen())
        return QString();
    SqliteStatement version(m_database, QStringLiteral("PRAGMA data_version"));
    const qint64 others = version.step() == SqliteStatement::Row ? version.columnInt64(0) : -1;
    return QStringLiteral("%1|%2|%3")
        .arg(m_path)
        .arg(qint64(sqlite3_total_changes64(m_database.handle())))
        .arg(others);
}

QList<UserLibraryStore::AssetRow> UserLibraryStore::listAssets() const
{
    QList<AssetRow> rows;
    if (!isOpen())
        return rows;
    // The listing is asked for once per folder while a library is browsed;
    // it is read again only after the rows may have changed.
    const QString now = revision();
    if (!now.isEmpty() && now == m_listedRevision)
        return m_listedRows;
    SqliteStatement statement(
        m_database, QStringLiteral("SELECT id, name, type, folder_path, colour, tags FROM assets ORDER BY name"));
    while (statement.step() == SqliteStatement::Row) {
        AssetRow row;
        row.id = statement.columnText(0);
        row.name = statement.columnText(1);
        row.type = statement.columnText(2);
        if (row.type.isEmpty())
            row.type = QStringLiteral("symbol");
        row.folderPath = statement.columnText(3);
        row.colour = quint32(statement.columnInt64(4));
        row.tags = userLibraryTagsFromText(statement.columnText(5));
        rows.append(row);
    }
    m_listedRows = rows;
    m_listedRevision = now;
    return rows;
}

QList<UserLibraryRows::Row> UserLibraryStore::listRows() const
{
    QList<Row> rows;
    for (const AssetRow &asset : listAssets())
        rows.append({asset.id, asset.name, asset.type});
    return rows;
}

bool UserLibraryStore::createFolder(const QString &path)
{
    if (!isOpen() || path.isEmpty())
        return false;
    SqliteStatement statement(m_database,
                              QStringLiteral("INSERT OR IGNORE INTO folders (path, colour, created_at) VALUES (?, 0, ?)"));
    return statement.bindText(1, path) && statement.bindInt64(2, userLibraryNow()) && statement.execute();
}

quint32 UserLibraryStore::folderColour(const QString &path) const
{
    if (!isOpen() || path.isEmpty())
        return 0;
    SqliteStatement statement(m_database, QStringLiteral("SELECT colour FROM folders WHERE path = ?"));
    if (!statement.bindText(1, path) || statement.step() != SqliteStatement::Row)
        return 0;
    return quint32(statement.columnInt64(0));
}

bool UserLibraryStore::setFolderColour(const QString &path, quint32 rgba)
{
    if (!isOpen() || path.isEmpty())
        return false;
    SqliteStatement statement(m_database, QStringLiteral(
        "INSERT INTO folders (path, colour, created_at) VALUES (?, ?, ?) ON CONFLICT(path) DO UPDATE SET colour = "
        "excluded.colour"));
    return statement.bindText(1, path) && statement.bindInt64(2, qint64(rgba))
        && statement.bindInt64(3, userLibraryNow()) && statement.execute();
}

bool UserLibraryStore::renameFolder(const QString &oldPath, const QString &newPath)
{
    if (!isOpen() || oldPath.isEmpty() || newPath.isEmpty() || oldPath == newPath)
        return false;
    const QString prefix = oldPath + QLatin1Char('/');
    const int n = int(prefix.size());
    if (!m_database.begin()) {
        m_lastError = m_database.lastError();
        return false;
    }
    const auto exact = [&](const char *sql) {
        return userLibraryRun(m_database, QString::fromLatin1(sql), {newPath, oldPath});
    };
    const auto below = [&](const char *sql) {
        SqliteStatement statement(m_database, QString::fromLatin1(sql));
        return statement.bindText(1, newPath) && statement.bindInt(2, n) && statement.bindInt(3, n)
            && statement.bindText(4, prefix) && statement.execute();
    };
    const bool ok = exact("UPDATE folders SET path = ? WHERE path = ?")
        && below("UPDATE folders SET path = ? || substr(path, ?) WHERE substr(path, 1, ?) = ?")
        && exact("UPDATE assets SET folder_path = ? WHERE folder_path = ?")
        && below("UPDATE assets SET folder_path = ? || substr(folder_path, ?) WHERE substr(folder_path, 1, ?) = ?");
    return finishTransaction(ok);
}

bool UserLibraryStore::deleteFolder(const QString &path)
{
    if (!isOpen() || path.isEmpty())
        return false;
    const QString prefix = path + QLatin1Char('/');
    const int n = int(prefix.size());
    if (!m_database.begin()) {
        m_lastError = m_database.lastError();
        return false;
    }
    const auto run = [&](const char *sql) {
        SqliteStatement statement(m_database, QString::fromLatin1(sql));
        return statement.bindText(1, path) && statement.bindInt(2, n) && statement.bindText(3, prefix)
            && statement.execute();
    };
    const bool ok = run("DELETE FROM folders WHERE path = ? OR substr(path, 1, ?) = ?")
        && run("UPDATE assets SET folder_path = '' WHERE folder_path = ? OR substr(folder_path, 1, ?) = ?");
    return finishTransaction(ok);
}

QStringList UserLibraryStore::listFolders() const
{
    QStringList folders;
    if (!isOpen())
        return folders;
    SqliteStatement statement(m_database, QStringLiteral(
        "SELECT path FROM folders UNION SELECT DISTINCT folder_path FROM assets WHERE folder_path <> '' ORDER BY 1"));
    while (statement.step() == SqliteStatement::Row) {
        const QString path = statement.columnText(0);
        if (!path.isEmpty())
            folders.append(path);
    }
    return folders;
}

UserLibraryStore::SourceEntry UserLibraryStore::sourceEntry(const QString &sourceSig) const
{
    SourceEntry entry;
    if (!isOpen() || sourceSig.isEmpty())
        return entry;
    SqliteStatement statement(
        m_database, QStringLiteral("SELECT asset_id, import_ver, thumb_ver FROM source_index WHERE source_sig = ?"));
    if (!statement.bindText(1, sourceSig) || statement.step() != SqliteStatement::Row)
        return entry;
    entry.assetId = statement.columnText(0);
    entry.importVer = statement.columnInt(1);
    entry.thumbVer = statement.columnInt(2);
    entry.found = true;
    return entry;
}

bool UserLibraryStore::setSourceEntry(const QString &sourceSig, const QString &assetId, int importVer, int thumbVer)
{
    if (!isOpen() || sourceSig.isEmpty() || assetId.isEmpty())
        return false;
    SqliteStatement statement(m_database, QStringLiteral(
        "INSERT INTO source_index (source_sig, asset_id, import_ver, thumb_ver)  VALUES (?, ?, ?, ?) ON "
        "CONFLICT(source_sig) DO UPDATE SET   asset_id = excluded.asset_id,   import_ver = excluded.import_ver,   "
        "thumb_ver = excluded.thumb_ver"));
    const bool ok = statement.bindText(1, sourceSig) && statement.bindText(2, assetId)
        && statement.bindInt(3, importVer) && statement.bindInt(4, thumbVer) && statement.execute();
    if (!ok)
        m_lastError = m_database.lastError();
    return ok;
}

bool UserLibraryStore::setThumbVersion(const QString &assetId, int thumbVer)
{
    if (!isOpen() || assetId.isEmpty())
        return false;
    SqliteStatement statement(m_database, QStringLiteral("UPDATE source_index SET thumb_ver = ? WHERE asset_id = ?"));
    const bool ok = statement.bindInt(1, thumbVer) && statement.bindText(2, assetId) && statement.execute();
    if (!ok)
        m_lastError = m_database.lastError();
    return ok;
}

bool UserLibraryStore::putBalsamMesh(const QString &assetId, const QString &meshKey, const MeshFiles &files)
{
    if (!isOpen() || assetId.isEmpty() || meshKey.isEmpty() || files.isEmpty())
        return false;
    (void)userLibraryRun(m_database, QStringLiteral("DELETE FROM balsam_cache WHERE asset_id = ? AND mesh_key = ?"),
                         {assetId, meshKey});
    SqliteStatement insert(m_database, QStringLiteral(
        "INSERT INTO balsam_cache (asset_id, mesh_key, file_path, file_data) VALUES (?, ?, ?, ?)"));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!insert.bindText(1, assetId) || !insert.bindText(2, meshKey) || !insert.bindText(3, it.key())
            || !insert.bindBlob(4, it.value()) || !insert.execute()) {
            m_lastError = m_database.lastError();
            return false;
        }
    }
    return true;
}

bool UserLibraryStore::hasBalsamMesh(const QString &assetId, const QString &meshKey) const
{
    if (!isOpen())
        return false;
    SqliteStatement statement(
        m_database, QStringLiteral("SELECT 1 FROM balsam_cache WHERE asset_id = ? AND mesh_key = ? LIMIT 1"));
    return statement.bindText(1, assetId) && statement.bindText(2, meshKey)
        && statement.step() == SqliteStatement::Row;
}

UserLibraryStore::MeshFiles UserLibraryStore::balsamMesh(const QString &assetId, const QString &meshKey) const
{
    MeshFiles files;
    if (!isOpen())
        return files;
    SqliteStatement statement(
        m_database, QStringLiteral("SELECT file_path, file_data FROM balsam_cache WHERE asset_id = ? AND mesh_key = ?"));
    if (!statement.bindText(1, assetId) || !statement.bindText(2, meshKey))
        return files;
    while (statement.step() == SqliteStatement::Row)
        files.insert(statement.columnText(0), statement.columnBlob(1));
    return files;
}

QHash<QString, UserLibraryStore::MeshFiles> UserLibraryStore::balsamMeshes(const QString &assetId) const
{
    QHash<QString, MeshFiles> meshes;
    if (!isOpen())
        return meshes;
    SqliteStatement statement(
        m_database, QStringLiteral("SELECT mesh_key, file_path, file_data FROM balsam_cache WHERE asset_id = ?"));
    if (!statement.bindText(1, assetId))
        return meshes;
    while (statement.step() == SqliteStatement::Row)
        meshes[statement.columnText(0)].insert(statement.columnText(1), statement.columnBlob(2));
    return meshes;
}

bool UserLibraryStore::pruneBalsamMeshes(const QString &assetId, const QString &keepPrefix)
{
    if (!isOpen() || assetId.isEmpty())
        return false;
    SqliteStatement statement(m_database,
                              QStringLiteral("DELETE FROM balsam_cache WHERE asset_id = ? AND mesh_key NOT LIKE ?"));
    const bool ok = statement.bindText(1, assetId) && statement.bindText(2, keepPrefix + QLatin1Char('%'))
        && statement.execute();
    if (!ok)
        m_lastError = m_database.lastError();
    return ok;
}

bool UserLibraryStore::finishTransaction(bool ok)
{
    if (ok && m_database.commit())
        return true;
    m_lastError = m_database.lastError();
    (void)m_database.rollback();
    return false;
}

} // namespace Vorn
