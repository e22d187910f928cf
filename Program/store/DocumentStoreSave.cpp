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
        chunk.rows.push_back({object.id().toString().toUtf8(), object.typeName().toUtf8(), encodeStoredRow(state)});
        chunk.encodeNs += part.nsecsElapsed();
    }
}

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
    if (!m_database.exec(QStringLiteral("DELETE FROM objects")))
        return failSave(m_database.lastError());
    timings.deleteNs = timer.nsecsElapsed();

    QSet<QString> sheetIds;
    {
        SqliteStatement insert(m_database, QStringLiteral("INSERT INTO objects (id, type_name, data) VALUES (?, ?, ?)"));
        if (!insert.isValid())
            return failSave(insert.lastError());
        QElapsedTimer part;
        for (qsizetype c = 0; c < chunks; ++c) {
            DocumentStoreSaveChunk &chunk = encoded[size_t(c)];
            chunk.done.waitForFinished();
            start(c + kSaveChunksAhead);
            timings.mapBuildNs += chunk.mapBuildNs;
            timings.jsonEncNs += chunk.encodeNs;
            for (const DocumentStoreSaveRow &row : chunk.rows) {
                part.start();
                if (!insert.bindUtf8(1, row.id) || !insert.bindUtf8(2, row.typeName) || !insert.bindBlob(3, row.data)
                    || !insert.execute())
                    return failSave(insert.lastError());
                timings.writeNs += part.nsecsElapsed();
                // Previews of sheets that no longer exist are dropped below.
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
