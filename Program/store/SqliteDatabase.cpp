#include "store/SqliteDatabase.h"

#include <QByteArray>

#include <sqlite3.h>

namespace Vorn {

SqliteDatabase::~SqliteDatabase()
{
    close();
}

bool SqliteDatabase::open(const QString &path, OpenMode mode)
{
    close();
    if (!m_lastError.isEmpty())
        m_lastError.clear();

    const QByteArray utf8 = path.toUtf8();
    sqlite3 *handle = nullptr;
    const int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(utf8.constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                             : QStringLiteral("sqlite3_open_v2 failed (rc=%1)").arg(rc);
        sqlite3_close(handle); // harmless on null
        return false;
    }
    m_handle = handle;

    if (!exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        return false;
    // Large project files: memory-mapped reads (SQLite caps the size at its own
    // maximum) and a 64 MiB page cache. Neither is essential, so failures pass.
    sqlite3_exec(m_handle, "PRAGMA mmap_size = 2147483648", nullptr, nullptr, nullptr);
    sqlite3_exec(m_handle, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    return true;
}

QString SqliteDatabase::filePath() const
{
    const char *file = m_handle ? sqlite3_db_filename(m_handle, "main") : nullptr;
    return file ? QString::fromUtf8(file) : QString();
}

void SqliteDatabase::close()
{
    if (!m_handle)
        return;
    sqlite3_close(m_handle);
    m_handle = nullptr;
}

bool SqliteDatabase::exec(const QString &sql)
{
    if (!m_handle) {
        m_lastError = QStringLiteral("Database not open");
        return false;
    }
    const QByteArray utf8 = sql.toUtf8();
    char *message = nullptr;
    const int rc = sqlite3_exec(m_handle, utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        m_lastError = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(m_handle));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteDatabase::begin()
{
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool SqliteDatabase::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

bool SqliteDatabase::rollback()
{
    return exec(QStringLiteral("ROLLBACK"));
}

bool SqliteDatabase::inTransaction() const
{
    return m_handle && sqlite3_get_autocommit(m_handle) == 0;
}

} // namespace Vorn
