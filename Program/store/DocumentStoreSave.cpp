// DocumentStore: writing a document into the open project file.

#include "store/DocumentStore.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/DocumentTransaction.h"
#include "store/SqliteStatement.h"
#include "store/StoredRowEncoder.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <cstring>
#include <vector>

namespace Vorn {

namespace {

QString documentStoreSaveNumber(double value)
{
    return QString::number(value, 'g', 17);
}

QJsonObject documentStoreSaveViewFrame(const ViewState &frame)
{
    QJsonObject out{{QStringLiteral("valid"), frame.valid}};
    if (!frame.valid)
        return out;
    out.insert(QStringLiteral("is3D"), frame.is3D);
    out.insert(QStringLiteral("hasCam"), frame.hasCam);
    out.insert(QStringLiteral("cx"), frame.cx);
    out.insert(QStringLiteral("cy"), frame.cy);
    out.insert(QStringLiteral("zoom"), frame.zoom);
    out.insert(QStringLiteral("rot"), frame.rot);
    out.insert(QStringLiteral("tx"), frame.tx);
    out.insert(QStringLiteral("ty"), frame.ty);
    out.insert(QStringLiteral("tz"), frame.tz);
    out.insert(QStringLiteral("yaw"), frame.yaw);
    out.insert(QStringLiteral("pitch"), frame.pitch);
    out.insert(QStringLiteral("dist"), frame.dist);
    out.insert(QStringLiteral("ortho"), frame.ortho);
    return out;
}

// Objects per encoding chunk, and how many chunks the pool encodes ahead of the
// writing.
constexpr qsizetype kSaveChunk = 1024;
constexpr qsizetype kSaveChunksAhead = 16;

// One objects row ready to be written: the id and type name in UTF-8, and data.
struct DocumentStoreSaveRow
{
    QByteArray id;
    QByteArray typeName;
    QByteArray data;
    UniqueId objectId;
};

struct DocumentStoreSaveChunk
{
    std::vector<DocumentStoreSaveRow> rows;
    qint64 mapBuildNs = 0;
    qint64 encodeNs = 0;
    QFuture<void> done;
};

// Encodes the rows of objects [begin, end): the state map with "@ptimes" when an
// attribute carries a stamp, as one CBOR map.
void documentStoreSaveEncode(const std::vector<std::unique_ptr<DocumentObject>> &objects, qsizetype begin,
                             qsizetype end, DocumentStoreSaveChunk &chunk)
{
    chunk.rows.reserve(size_t(end - begin));
    QElapsedTimer part;
    for (qsizetype i = begin; i < end; ++i) {
        const DocumentObject &object = *objects[size_t(i)];
        part.start();
        QVariantMap state = object.properties();
        const QVariantMap stamps = object.modifiedStamps();
        if (!stamps.isEmpty())
            state.insert(QStringLiteral("@ptimes"), stamps);
        chunk.mapBuildNs += part.nsecsElapsed();

        part.start();
        const UniqueId id = object.id();
        chunk.rows.push_back({id.toString().toUtf8(), object.typeName().toUtf8(), encodeStoredRow(state), id});
        chunk.encodeNs += part.nsecsElapsed();
    }
}

// DocumentStoreSaveIds: the object ids a save has written, to tell two objects
// of one id apart from an object that moved. Open addressing over the ids' own
// random bits: a save of many objects asks once per object.
class DocumentStoreSaveIds
{
public:
    void reserve(qsizetype count)
    {
        size_t size = 16;
        while (size < size_t(count) * 2)
            size *= 2;
        m_slots.assign(size, Slot());
    }

    // insert: false when the id is in already.
    bool insert(const UniqueId &id)
    {
        if (m_used * 2 >= m_slots.size())
            grow();
        const QUuid uuid = id.toUuid();
        const size_t mask = m_slots.size() - 1;
        for (size_t i = slotOf(uuid) & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (!slot.used) {
                slot = Slot{uuid, true};
                ++m_used;
                return true;
            }
            if (slot.id == uuid)
                return false;
        }
    }

private:
    struct Slot
    {
        QUuid id;
        bool used = false;
    };

    static size_t slotOf(const QUuid &uuid)
    {
        quint64 low = 0;
        std::memcpy(&low, uuid.data4, sizeof low);
        return size_t((quint64(uuid.data1) << 32 ^ quint64(uuid.data2) << 16 ^ uuid.data3 ^ low) * 0x9e3779b97f4a7c15ull >> 17);
    }

    void grow()
    {
        std::vector<Slot> old = std::exchange(m_slots, {});
        reserve(qsizetype(std::max<size_t>(old.size(), 16)));
        m_used = 0;
        for (const Slot &slot : old) {
            if (slot.used)
                insert(UniqueId(slot.id));
        }
    }

    std::vector<Slot> m_slots{16};
    size_t m_used = 0;
};

// DocumentStoreSaveRows: writes the object rows so that the table ends up holding
// row i + 1 = the i-th object's row, exactly what deleting every row and
// inserting the objects' rows in order leaves behind (the deletion empties the
// table, so the insertions take row ids from 1). Rows that already hold what they
// should are left alone and only the others are written, so an unchanged document
// writes nothing and a changed one writes its changes; rows past the last object
// go. A table without row ids is written the plain way: delete all, insert all.
class DocumentStoreSaveRows
{
public:
    explicit DocumentStoreSaveRows(SqliteDatabase &database) : m_database(database) {}

    // begin: inside the save's transaction, before the first row. False with the
    // error text when the old rows cannot be dropped.
    [[nodiscard]] bool begin(qsizetype count, QString *error)
    {
        m_compare = std::make_unique<SqliteStatement>(
            m_database, QStringLiteral("SELECT rowid, id, type_name, data FROM objects WHERE rowid BETWEEN ? AND ?"));
        m_replace = std::make_unique<SqliteStatement>(
            m_database, QStringLiteral("INSERT OR REPLACE INTO objects (rowid, id, type_name, data) VALUES (?, ?, ?, ?)"));
        m_update = std::make_unique<SqliteStatement>(
            m_database, QStringLiteral("UPDATE objects SET type_name = ?, data = ? WHERE rowid = ?"));
        m_seen.reserve(count);
        if (m_compare->isValid() && m_replace->isValid() && m_update->isValid()) {
            SqliteStatement extra(m_database, QStringLiteral("DELETE FROM objects WHERE rowid > ? OR rowid < 1"));
            if (!extra.isValid() || !extra.bindInt64(1, count) || !extra.execute()) {
                *error = extra.lastError();
                return false;
            }
            return true;
        }
        m_compare.reset();
        m_replace.reset();
        m_update.reset();
        if (!m_database.exec(QStringLiteral("DELETE FROM objects"))) {
            *error = m_database.lastError();
            return false;
        }
        return prepareInsert(error);
    }

    // write: the rows of objects first, first + 1, ... False with the statement's
    // error when one cannot be written.
    [[nodiscard]] bool write(qsizetype first, const std::vector<DocumentStoreSaveRow> &rows, QString *error)
    {
        if (!m_compare)
            return insertAll(rows, error);
        // What the rows of this run hold now: a row that holds its object's row
        // already stays as it is, one that holds the object's id only gets the
        // rest, any other is replaced.
        enum Held : char { Other, SameId, Same };
        std::vector<char> held(rows.size(), Other);
        if (!m_compare->bindInt64(1, first + 1) || !m_compare->bindInt64(2, first + qsizetype(rows.size()))) {
            *error = m_compare->lastError();
            return false;
        }
        int step = SqliteStatement::StepError;
        while ((step = m_compare->step()) == SqliteStatement::Row) {
            const qint64 at = m_compare->columnInt64(0) - 1 - first;
            const DocumentStoreSaveRow &row = rows[size_t(at)];
            // The same bytes in the same storage classes (texts, and data as a blob).
            using Storage = SqliteStatement::Storage;
            if (m_compare->columnStorage(1) != Storage::Text || m_compare->columnTextView(1) != row.id)
                continue;
            const bool same = m_compare->columnStorage(2) == Storage::Text
                && m_compare->columnStorage(3) == Storage::Blob && m_compare->columnTextView(2) == row.typeName
                && m_compare->columnBlobView(3) == row.data;
            held[size_t(at)] = same ? Same : SameId;
        }
        if (step == SqliteStatement::StepError) {
            *error = m_compare->lastError();
            return false;
        }
        m_compare->reset();
        for (size_t i = 0; i < rows.size(); ++i) {
            const DocumentStoreSaveRow &row = rows[i];
            // Two objects with one id: the plain insertion fails on the second
            // exactly as it would have after deleting every row.
            if (!m_seen.insert(row.objectId))
                return failOnRepeatedId(row, error);
            const qint64 rowid = first + qsizetype(i) + 1;
            if (held[i] == Same)
                continue;
            if (held[i] == SameId) {
                if (!m_update->bindUtf8(1, row.typeName) || !m_update->bindBlob(2, row.data)
                    || !m_update->bindInt64(3, rowid) || !m_update->execute()) {
                    *error = m_update->lastError();
                    return false;
                }
                continue;
            }
            if (!m_replace->bindInt64(1, rowid) || !m_replace->bindUtf8(2, row.id)
                || !m_replace->bindUtf8(3, row.typeName) || !m_replace->bindBlob(4, row.data)
                || !m_replace->execute()) {
                *error = m_replace->lastError();
                return false;
            }
        }
        return true;
    }

private:
    [[nodiscard]] bool prepareInsert(QString *error)
    {
        m_insert = std::make_unique<SqliteStatement>(
            m_database, QStringLiteral("INSERT INTO objects (id, type_name, data) VALUES (?, ?, ?)"));
        if (!m_insert->isValid()) {
            *error = m_insert->lastError();
            return false;
        }
        return true;
    }

    [[nodiscard]] bool insertAll(const std::vector<DocumentStoreSaveRow> &rows, QString *error)
    {
        for (const DocumentStoreSaveRow &row : rows) {
            if (!m_insert->bindUtf8(1, row.id) || !m_insert->bindUtf8(2, row.typeName)
                || !m_insert->bindBlob(3, row.data) || !m_insert->execute()) {
                *error = m_insert->lastError();
                return false;
            }
        }
        return true;
    }

    [[nodiscard]] bool failOnRepeatedId(const DocumentStoreSaveRow &row, QString *error)
    {
        if (!prepareInsert(error))
            return false;
        if (!insertAll({row}, error))
            return false;
        *error = QStringLiteral("UNIQUE constraint failed: objects.id");
        return false;
    }

    SqliteDatabase &m_database;
    std::unique_ptr<SqliteStatement> m_compare;
    std::unique_ptr<SqliteStatement> m_replace;
    std::unique_ptr<SqliteStatement> m_update;
    std::unique_ptr<SqliteStatement> m_insert;
    DocumentStoreSaveIds m_seen;
};

} // namespace

bool DocumentStore::failSave(const QString &error)
{
    m_lastError = error;
    (void)m_database.rollback();
    return false;
}

bool DocumentStore::save(Document *document)
{
    if (!m_database.isOpen()) {
        m_lastError = QStringLiteral("No database open");
        return false;
    }
    if (!document) {
        m_lastError = QStringLiteral("No document");
        return false;
    }
    const auto &objects = document->objects();
    qDebug() << "DocumentStore: saving" << m_path << "-" << objects.size() << "object(s),"
             << m_assetStore.assetIds().size() << "asset(s)";

    QElapsedTimer timer;
    timer.start();
    SaveTimings timings;

    // Rows are encoded on the pool, a chunk of objects at a time and a few chunks
    // ahead, while this thread deletes the old rows and writes the chunks before
    // them in document order. The objects are only read meanwhile: this thread
    // owns them and is in here.
    const qsizetype count = qsizetype(objects.size());
    const qsizetype chunks = (count + kSaveChunk - 1) / kSaveChunk;
    std::vector<DocumentStoreSaveChunk> encoded(static_cast<size_t>(chunks));
    const auto finishChunks = qScopeGuard([&encoded] {
        for (DocumentStoreSaveChunk &chunk : encoded)
            chunk.done.waitForFinished();
    });
    const auto start = [&](qsizetype c) {
        if (c >= chunks)
            return;
        DocumentStoreSaveChunk &chunk = encoded[size_t(c)];
        chunk.done = QtConcurrent::run(QThreadPool::globalInstance(), [&objects, &chunk, c, count] {
            documentStoreSaveEncode(objects, c * kSaveChunk, std::min(count, (c + 1) * kSaveChunk), chunk);
        });
    };
    for (qsizetype c = 0; c < kSaveChunksAhead; ++c)
        start(c);

    if (!m_database.begin()) {
        m_lastError = m_database.lastError();
        return false;
    }
    QSet<QString> sheetIds;
    {
        QString error;
        DocumentStoreSaveRows rows(m_database);
        if (!rows.begin(count, &error))
            return failSave(error);
        timings.deleteNs = timer.nsecsElapsed();
        QElapsedTimer part;
        for (qsizetype c = 0; c < chunks; ++c) {
            DocumentStoreSaveChunk &chunk = encoded[size_t(c)];
            chunk.done.waitForFinished();
            start(c + kSaveChunksAhead);
            timings.mapBuildNs += chunk.mapBuildNs;
            timings.jsonEncNs += chunk.encodeNs;
            part.start();
            if (!rows.write(c * kSaveChunk, chunk.rows, &error))
                return failSave(error);
            timings.writeNs += part.nsecsElapsed();
            // Previews of sheets that no longer exist are dropped below.
            for (const DocumentStoreSaveRow &row : chunk.rows) {
                if (row.typeName == "PaperProperties")
                    sheetIds.insert(QString::fromUtf8(row.id));
            }
            chunk.rows = {};
        }
    }
    const qint64 objectsEnd = timer.nsecsElapsed();

    // Dropping the previews of sheets that no longer exist is not undone by a
    // rollback, which does no harm to a cache.
    m_assetStore.retainSheetPreviews(sheetIds);
    if (!m_assetStore.saveToDatabase(m_database))
        return failSave(m_assetStore.lastError());
    const qint64 assetsEnd = timer.nsecsElapsed();

    const int limit = undoSaveLimit();
    if (!writeStack(document, QStringLiteral("undo_stack"), true, limit)
        || !writeStack(document, QStringLiteral("redo_stack"), false, limit) || !writeMetadata(document))
        return false;
    const qint64 stacksEnd = timer.nsecsElapsed();

    if (!m_database.commit()) {
        m_lastError = m_database.lastError();
        qWarning() << "DocumentStore: commit failed -" << m_lastError;
        // A COMMIT that failed (readers still holding the file, say) leaves the
        // transaction open with the write lock held: every later save would fail at
        // BEGIN. Give it back; the file keeps its previous content.
        if (m_database.inTransaction())
            (void)m_database.rollback();
        return false;
    }

    timings.serializeNs = timings.mapBuildNs + timings.jsonEncNs;
    timings.assetNs = assetsEnd - objectsEnd;
    timings.stackNs = stacksEnd - assetsEnd;
    timings.commitNs = timer.nsecsElapsed() - stacksEnd;
    timings.objects = qint32(objects.size());
    saveTimings = timings;
    qDebug() << "DocumentStore: save complete";
    return true;
}

bool DocumentStore::writeStack(Document *document, const QString &table, bool undo, int limit)
{
    const int count = int(undo ? document->undoTexts().size() : document->redoTexts().size());
    // The table names are the store's own constants, never outside input.
    if (!m_database.exec(QStringLiteral("DELETE FROM %1").arg(table)))
        return failSave(m_database.lastError());
    SqliteStatement insert(m_database, QStringLiteral("INSERT INTO %1 (position, data) VALUES (?, ?)").arg(table));
    if (!insert.isValid())
        return failSave(m_database.lastError());
    const int first = limit < 0 ? 0 : std::max(0, count - limit);
    qint64 position = 0;
    for (int index = first; index < count; ++index) {
        const DocumentTransaction *transaction =
            undo ? document->undoTransactionAt(index) : document->redoTransactionAt(index);
        if (!transaction)
            continue;
        const QByteArray json =
            QJsonDocument::fromVariant(transaction->toVariantMap()).toJson(QJsonDocument::Compact);
        if (!insert.bindInt64(1, position) || !insert.bindText(2, QString::fromUtf8(json)) || !insert.execute())
            return failSave(m_database.lastError());
        ++position;
    }
    return true;
}

bool DocumentStore::writeMetadata(Document *document)
{
    if (!m_database.exec(QStringLiteral("DELETE FROM metadata")))
        return failSave(m_database.lastError());
    SqliteStatement insert(m_database, QStringLiteral("INSERT OR REPLACE INTO metadata (key, value) VALUES (?, ?)"));
    if (!insert.isValid())
        return failSave(insert.lastError());
    const auto write = [&insert](const char *key, const QString &value) {
        return insert.bindText(1, QString::fromLatin1(key)) && insert.bindText(2, value) && insert.execute();
    };

    bool ok = write("schema_version", QStringLiteral("3"));
    const QString catalog = m_organisation.toJson();
    if (ok && !catalog.isEmpty())
        ok = write("asset_catalog", catalog);

    const SavedView2D &view2D = document->savedView2D;
    if (ok && view2D.valid) {
        ok = write("view_center_x", documentStoreSaveNumber(view2D.centerX))
             && write("view_center_y", documentStoreSaveNumber(view2D.centerY))
             && write("view_zoom", documentStoreSaveNumber(view2D.zoom))
             && write("view_rotation", documentStoreSaveNumber(view2D.rotation));
    }
    const SavedCamera3D &view3D = document->savedCamera3D;
    if (ok && view3D.valid) {
        ok = write("view3d_target_x", documentStoreSaveNumber(view3D.targetX))
             && write("view3d_target_y", documentStoreSaveNumber(view3D.targetY))
             && write("view3d_target_z", documentStoreSaveNumber(view3D.targetZ))
             && write("view3d_yaw", documentStoreSaveNumber(view3D.yaw))
             && write("view3d_pitch", documentStoreSaveNumber(view3D.pitch))
             && write("view3d_dist", documentStoreSaveNumber(view3D.dist))
             && write("view3d_ortho", view3D.ortho ? QStringLiteral("1") : QStringLiteral("0"));
    }
    ok = ok && write("view3d_render_mode", QString::number(document->renderMode3D))
         && write("view_split_layout", QString::number(document->splitLayout));

    QJsonArray frames;
    bool anyFrame = false;
    for (int pane = 0; pane < 4; ++pane) {
        const ViewState frame = document->viewState(pane);
        anyFrame = anyFrame || frame.valid;
        frames.append(documentStoreSaveViewFrame(frame));
    }
    if (ok && anyFrame)
        ok = write("view_frames", QString::fromUtf8(QJsonDocument(frames).toJson(QJsonDocument::Compact)));

    if (!ok)
        return failSave(insert.lastError());
    return true;
}

} // namespace Vorn
