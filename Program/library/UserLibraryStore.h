#pragma once

#include "render2d/UserLibraryRows.h"
#include "store/SqliteDatabase.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Vorn {

// UserLibraryStore: one library database file (SQLite): the user's own
// library, and under another file the cloud catalog's cache. It holds assets
// (a JSON description with an optional PNG thumbnail and an optional attached
// model), the folder tree they are filed in, a source index (which source
// file produced which asset) and a cache of converted meshes per asset. It
// never interprets what it stores.
//
// Every operation declines (false, 0 or empty, the file untouched) while the
// store is not open. Failures are results; the operations marked "error kept"
// also leave the database's text in lastError(). Nothing is cached in memory:
// every read goes to the file. Values reach SQL only through bindings. One
// thread at a time; no busy timeout, so a file another connection holds
// locked fails at once with SQLite's message.
class UserLibraryStore : public UserLibraryRows
{
public:
    struct AssetRow
    {
        QString id;
        QString name;
        QString type; // "symbol" for a row without a type
        QString folderPath;
        quint32 colour = 0; // ARGB, 0 = none
        QStringList tags;
    };

    struct SourceEntry
    {
        QString assetId;
        int importVer = 0;
        int thumbVer = 0;
        bool found = false;
    };

    // File path to bytes: the files of one converted mesh.
    using MeshFiles = QHash<QString, QByteArray>;

    UserLibraryStore() = default;
    ~UserLibraryStore() override;
    UserLibraryStore(const UserLibraryStore &) = delete;
    UserLibraryStore &operator=(const UserLibraryStore &) = delete;

    // Opens or creates the file (an empty path means defaultPath()), creating
    // its folder, and brings its schema up to date. Open only after a complete
    // schema: a file that is not a library database is closed again.
    [[nodiscard]] bool open(const QString &path);
    bool isOpen() const { return m_database.isOpen(); }
    static QString defaultPath();
    QString databasePath() const { return m_path; }
    QString lastError() const { return m_lastError; }

    // Assets. exportAsset inserts, or updates the row in place keeping its
    // folder, colour, tags and creation time (error kept).
    [[nodiscard]] bool exportAsset(const QString &id, const QString &name, const QString &geometryJson,
                                   const QByteArray &thumbnail, const QString &type, const QString &folderPath,
                                   const QByteArray &modelBlob, const QString &modelFormat);
    [[nodiscard]] bool setThumbnail(const QString &id, const QByteArray &thumbnail) override;
    bool hasAsset(const QString &id) const;
    QByteArray thumbnail(const QString &id) const;
    QString geometryJson(const QString &id) const override;
    QByteArray modelBlob(const QString &id) const;
    QString modelFormat(const QString &id) const override;
    qint64 modifiedAt(const QString &id) const;
    // Trims the name (a blank one is refused) and stamps the modification time.
    bool renameAsset(const QString &id, const QString &name);
    bool moveAsset(const QString &id, const QString &folderPath);
    bool setAssetColour(const QString &id, quint32 rgba);
    bool setAssetTags(const QString &id, const QStringList &tags);
    // The copy's fresh id (36 characters), empty on failure (error kept). An id
    // that names no row gives no id either.
    QString duplicateAsset(const QString &id);
    // The row and its cached meshes; its source-index entries stay.
    bool deleteAsset(const QString &id);
    // Every row ordered by name.
    QList<AssetRow> listAssets() const;
    // Changes whenever the rows may have changed (by this connection or by
    // another one); empty while closed.
    QString revision() const;
    // The same rows as UserLibraryRows gives them to the thumbnail routines.
    QList<Row> listRows() const override;

    // Folders.
    bool createFolder(const QString &path);
    quint32 folderColour(const QString &path) const;
    bool setFolderColour(const QString &path, quint32 rgba);
    // Both run in one transaction, so they apply whole or not at all.
    bool renameFolder(const QString &oldPath, const QString &newPath);
    bool deleteFolder(const QString &path);
    QStringList listFolders() const;

    // Source index (signature: lower-case hex SHA-256 of the source file).
    SourceEntry sourceEntry(const QString &sourceSig) const;
    [[nodiscard]] bool setSourceEntry(const QString &sourceSig, const QString &assetId, int importVer, int thumbVer);
    [[nodiscard]] bool setThumbVersion(const QString &assetId, int thumbVer);

    // Converted-mesh cache.
    [[nodiscard]] bool putBalsamMesh(const QString &assetId, const QString &meshKey, const MeshFiles &files);
    bool hasBalsamMesh(const QString &assetId, const QString &meshKey) const;
    MeshFiles balsamMesh(const QString &assetId, const QString &meshKey) const;
    QHash<QString, MeshFiles> balsamMeshes(const QString &assetId) const;
    [[nodiscard]] bool pruneBalsamMeshes(const QString &assetId, const QString &keepPrefix);

private:
    [[nodiscard]] bool ensureSchema();
    [[nodiscard]] bool hasColumn(const QString &column);
    // Commits the open transaction when ok, else (or when the commit fails)
    // notes the database's error and rolls it back; whether it committed.
    [[nodiscard]] bool finishTransaction(bool ok);
    // The first column of a one-key SELECT by id.
    QByteArray blobById(const char *sql, const QString &id) const;
    QString textById(const char *sql, const QString &id) const;

    mutable SqliteDatabase m_database;
    QString m_path;
    // The last listing and the revision it was read at.
    mutable QList<AssetRow> m_listedRows;
    mutable QString m_listedRevision;
    QString m_lastError;
};

} // namespace Vorn
