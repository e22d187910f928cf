#pragma once

#include <QString>

struct sqlite3;

namespace Vorn {

// SqliteDatabase: one connection to an SQLite 3 file, the only door through which
// the program reaches SQLite. It knows no schema; it fixes how a connection is
// opened (flags and pragmas), how transactions begin and how failures become text.
// Nothing throws: operations return false and leave a message in lastError(),
// which only the next failure (or the next open) replaces. Statements made on a
// connection (SqliteStatement) must be destroyed before it is closed. One thread
// at a time; the class has no locks.
class SqliteDatabase
{
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Opens the file read-write, creating it when missing, and switches foreign
    // keys on. A failed foreign-key pragma returns false with the connection open.
    enum class OpenMode { ReadWriteCreate, ReadOnly };
    // ReadOnly: an existing file only, never created or written (extra readers of
    // an open project file).
    [[nodiscard]] bool open(const QString &path, OpenMode mode = OpenMode::ReadWriteCreate);
    // The full path of the file the connection has open; empty for none or for a
    // database that lives in memory.
    QString filePath() const;
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    // Runs one or more statements that return no rows. Only for the program's own
    // constant SQL: values from outside go through a SqliteStatement's bindings.
    [[nodiscard]] bool exec(const QString &sql);
    // BEGIN IMMEDIATE: the write lock is taken here, so a second writer fails at
    // begin() rather than at its first write. No transaction state is kept.
    [[nodiscard]] bool begin();
    [[nodiscard]] bool commit();
    [[nodiscard]] bool rollback();
    // A transaction is open on this connection (SQLite is not in autocommit mode).
    bool inTransaction() const;

    QString lastError() const { return m_lastError; }

    sqlite3 *handle() const { return m_handle; }
    // Used by statements, which report their failures on their database too.
    void setLastError(const QString &text) { m_lastError = text; }

private:
    sqlite3 *m_handle = nullptr;
    QString m_lastError;
};

} // namespace Vorn
