#pragma once

// Shared by the targets that read project files: loading one from bytes, and
// the structure-aware mutator that opens the SQLite image, mutates the stored
// data of one row of the given tables (a CBOR object row, an undo entry, a
// metadata value) and writes the image back, so that mutations reach the
// project reader instead of SQLite's page checks.

#include "FuzzSupport.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "store/DocumentStore.h"

#include <QFile>

#include <initializer_list>

#ifdef VORN_FUZZ_ENGINE
#include <sqlite3.h>

#include <cstring>
#endif

namespace VornFuzz {

inline void registerProjectTypes()
{
    static const bool registered = [] {
        Vorn::registerDocumentObjectTypes();
        return true;
    }();
    (void)registered;
}

// Writes the bytes as a project file and loads it into the document; false
// when the store refuses the file.
inline bool loadProject(const QByteArray &bytes, Vorn::Document *document, bool history)
{
    ensureApplication();
    registerProjectTypes();
    const QString path = scratchPath(QStringLiteral("input.VORN"));
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    if (!writeFile(path, bytes))
        return false;
    Vorn::DocumentStore store;
    return store.open(path) && store.load(document, history, true);
}

// Saves the document into a fresh project file, as Save As does.
inline bool saveProject(Vorn::Document *document)
{
    const QString path = scratchPath(QStringLiteral("output.VORN"));
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    Vorn::DocumentStore store;
    return store.open(path) && store.save(document);
}

#ifdef VORN_FUZZ_ENGINE
extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

// mutateProjectRows: see above. Falls back to a plain byte mutation when the
// input is no SQLite image or holds no row in those tables.
inline size_t mutateProjectRows(uint8_t *data, size_t size, size_t maxSize, unsigned int seed,
                                std::initializer_list<const char *> tables)
{
    sqlite3 *db = nullptr;
    if (seed % 16 == 0 || size < 512 || sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    auto *image = static_cast<unsigned char *>(sqlite3_malloc64(size));
    std::memcpy(image, data, size);
    size_t result = 0;
    if (sqlite3_deserialize(db, "main", image, sqlite3_int64(size), sqlite3_int64(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
        == SQLITE_OK) {
        const char *table = *(tables.begin() + (seed / 16) % tables.size());
        const QByteArray column = qstrcmp(table, "metadata") == 0 ? "value" : "data";
        // A row of the table, any of them.
        sqlite3_int64 rows = 0;
        sqlite3_stmt *count = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + QByteArray(table)).constData(), -1, &count, nullptr)
                == SQLITE_OK
            && sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        const QByteArray pick = "SELECT rowid, " + column + " FROM " + table + " ORDER BY rowid LIMIT 1 OFFSET "
                                + QByteArray::number(rows > 0 ? sqlite3_int64(seed / 64) % rows : 0);
        sqlite3_stmt *select = nullptr;
        QByteArray value;
        sqlite3_int64 rowid = -1;
        if (sqlite3_prepare_v2(db, pick.constData(), -1, &select, nullptr) == SQLITE_OK
            && sqlite3_step(select) == SQLITE_ROW) {
            rowid = sqlite3_column_int64(select, 0);
            value = QByteArray(static_cast<const char *>(sqlite3_column_blob(select, 1)),
                               sqlite3_column_bytes(select, 1));
        }
        sqlite3_finalize(select);
        if (rowid >= 0) {
            const qsizetype used = value.size();
            value.resize(used + 256);
            value.resize(qsizetype(LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(value.data()), size_t(used),
                                                    size_t(value.size()))));
            const QByteArray update = "UPDATE " + QByteArray(table) + " SET " + column + " = ? WHERE rowid = ?";
            sqlite3_stmt *write = nullptr;
            if (sqlite3_prepare_v2(db, update.constData(), -1, &write, nullptr) == SQLITE_OK) {
                sqlite3_bind_blob(write, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(write, 2, rowid);
                sqlite3_step(write);
            }
            sqlite3_finalize(write);
            sqlite3_int64 written = 0;
            unsigned char *out = sqlite3_serialize(db, "main", &written, 0);
            if (out && size_t(written) <= maxSize) {
                std::memcpy(data, out, size_t(written));
                result = size_t(written);
            }
            sqlite3_free(out);
        }
    }
    sqlite3_close(db);
    return result > 0 ? result : LLVMFuzzerMutate(data, size, maxSize);
}
#endif

} // namespace VornFuzz
