#pragma once

#include "store/DocumentAssetStore.h"
#include "store/LibraryOrganisation.h"
#include "store/SqliteDatabase.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace Vorn {

class Document;
class DocumentTransaction;

// DocumentStore: the project file of one document (one SQLite database, ".VORN")
// and the connection to it. Writes a whole document into the open file in one
// transaction (save: rows encoded on the global thread pool, only rows that
// changed written) and reads it back (load: rows read, decoded and made into
// objects on the pool, links resolved there too); everything that touches the
// document runs on the calling thread, which owns the store and the document.
// Also carries the document's embedded assets and library organisation, which
// live in the same file.
//
// Failures are a false result and a message in lastError(), which a later success
// never clears. A failed save leaves the file as it was; a load that fails before
// it touched the document leaves the document untouched.
class DocumentStore
{
public:
    // (phase 0..4, fraction of that phase 0..1, caption); called on the calling thread.
    using ProgressCallback = std::function<void(int phase, double fraction, const QString &caption)>;

    // Durations in nanoseconds of a monotonic clock.
    struct SaveTimings
    {
        qint64 deleteNs = 0;
        qint64 mapBuildNs = 0;
        qint64 jsonEncNs = 0;
        qint64 serializeNs = 0;
        qint64 writeNs = 0;
        qint64 assetNs = 0;
        qint64 stackNs = 0;
        qint64 commitNs = 0;
        qint32 objects = 0;
    };

    struct LoadTimings
    {
        qint64 sqlNs = 0;
        qint64 parseNs = 0;
        qint64 buildNs = 0;
        qint64 linkNs = 0;
        qint64 sortKeyNs = 0;
        qint64 derivedNs = 0; // group repair and regenerated geometry
        qint64 assetNs = 0;
        qint64 stackNs = 0;
        qint32 objects = 0;
    };

    // What a file holds, read without loading it: the features of the load-time estimate.
    struct FileStatistics
    {
        double dataMegabytes = 0.0;
        double objectThousands = 0.0;
        double textObjectThousands = 0.0;
        double objects3DThousands = 0.0;
    };

    // One objects row as read, and the same row decoded.
    struct RawRow
    {
        QString id;
        QString typeName;
        QByteArray data;
    };
    struct ParsedRow
    {
        QString id;
        QString typeName;
        QVariantMap attributes;
        QVariantMap attributeTimes;
    };

    DocumentStore() = default;
    ~DocumentStore();
    DocumentStore(const DocumentStore &) = delete;
    DocumentStore &operator=(const DocumentStore &) = delete;

    // Opens or creates the file and creates its tables (existing rows are kept).
    // When only the tables could not be made, the connection stays open.
    [[nodiscard]] bool open(const QString &path);
    void close();
    bool isOpen() const { return m_database.isOpen(); }
    QString path() const { return m_path; }
    QString lastError() const { return m_lastError; }

    // Writes every object, the asset tables, the newest undo and redo entries (at
    // most undoSaveLimit() of each) and the metadata into the open file, all in one
    // transaction. Changes nothing in the document, not even its modified flag.
    [[nodiscard]] bool save(Document *document);
    // Fills a (fresh) document from the open file. With loadUndoStacks the history is
    // read too; with rebuildLinkIndex the document's link index is rebuilt, otherwise
    // it stays marked stale for the caller. Rows of unknown type are skipped and rows
    // that cannot be decoded give objects with default attributes; neither fails.
    [[nodiscard]] bool load(Document *document, bool loadUndoStacks, bool rebuildLinkIndex);
    // Appends the stored undo and redo entries to the document's stacks.
    [[nodiscard]] bool loadUndoRedoStacks(Document *document);

    // Reads the statistic of any project file over a connection of its own; false
    // for a missing file, an unreadable one or one without object rows.
    [[nodiscard]] static bool readStatistics(const QString &path, FileStatistics *out);

    // How many of the newest entries of each stack a save keeps: negative keeps all,
    // 0 none. Process-wide, set by the application from its preferences.
    static void setUndoSaveLimit(int limit);
    static int undoSaveLimit();

    // The row decoder: CBOR, or JSON text for rows of earlier versions, with the
    // renames of earlier versions applied. Never fails (undecodable data gives an
    // empty map); pure, so the load runs it on pool threads.
    static ParsedRow parseRow(const RawRow &row);
    // Rows of these types are renamed by parseRow, so the load leaves them to it.
    static bool typeHasMigrations(const QString &typeName);

    DocumentAssetStore &assetStore() { return m_assetStore; }
    const DocumentAssetStore &assetStore() const { return m_assetStore; }
    LibraryOrganisation &organisation() { return m_organisation; }
    const LibraryOrganisation &organisation() const { return m_organisation; }

    // Written by each save that commits / each load that completes.
    SaveTimings saveTimings;
    LoadTimings loadTimings;
    // Set by a caller that shows progress just before a load, cleared after it.
    ProgressCallback progressCallback;

private:
    using StackPush = void (Document::*)(std::unique_ptr<DocumentTransaction>);

    [[nodiscard]] bool ensureSchema();
    [[nodiscard]] bool failSave(const QString &error);
    [[nodiscard]] bool writeStack(Document *document, const QString &table, bool undo, int limit);
    [[nodiscard]] bool writeMetadata(Document *document);
    [[nodiscard]] bool readStack(const QString &table, Document *document, StackPush push);
    void readMetadata(Document *document);
    void report(int phase, double fraction, const QString &caption) const;

    // Destroyed bottom-up: the connection closes before the organisation and the
    // asset store go.
    DocumentAssetStore m_assetStore;
    LibraryOrganisation m_organisation;
    SqliteDatabase m_database;
    QString m_path;
    QString m_lastError;
};

} // namespace Vorn
