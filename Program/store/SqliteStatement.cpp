#include "store/SqliteStatement.h"

#include "store/SqliteDatabase.h"

#include <sqlite3.h>

namespace Vorn {

SqliteStatement::SqliteStatement(SqliteDatabase &database, const QString &sql)
    : m_connection(database.handle()), m_owner(&database)
{
    if (!m_connection) {
        // Only the statement's own error: the database keeps its last failure.
        m_lastError = QStringLiteral("Database not open");
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_connection, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK) {
        recordError();
        sqlite3_finalize(m_statement); // harmless on null
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
}

void SqliteStatement::recordError()
{
    m_lastError = m_connection ? QString::fromUtf8(sqlite3_errmsg(m_connection)) : QStringLiteral("Database not open");
    if (m_owner)
        m_owner->setLastError(m_lastError);
}

bool SqliteStatement::checkBind(int rc)
{
    if (rc == SQLITE_OK)
        return true;
    recordError();
    return false;
}

bool SqliteStatement::bindInt(int position, int value)
{
    return m_statement && checkBind(sqlite3_bind_int(m_statement, position, value));
}

bool SqliteStatement::bindInt64(int position, qint64 value)
{
    return m_statement && checkBind(sqlite3_bind_int64(m_statement, position, sqlite3_int64(value)));
}

bool SqliteStatement::bindDouble(int position, double value)
{
    return m_statement && checkBind(sqlite3_bind_double(m_statement, position, value));
}

bool SqliteStatement::bindText(int position, const QString &value)
{
    if (!m_statement)
        return false;
    return bindUtf8(position, value.toUtf8());
}

bool SqliteStatement::bindUtf8(int position, QByteArrayView utf8)
{
    if (!m_statement)
        return false;
    // A null pointer would bind NULL: an empty text stays an empty text.
    const char *text = utf8.data() ? utf8.data() : "";
    return checkBind(sqlite3_bind_text(m_statement, position, text, int(utf8.size()), SQLITE_TRANSIENT));
}

bool SqliteStatement::bindBlob(int position, const QByteArray &value)
{
    if (!m_statement)
        return false;
    if (value.isEmpty()) // sqlite3_bind_blob with a null pointer would bind NULL
        return checkBind(sqlite3_bind_zeroblob(m_statement, position, 0));
    return checkBind(sqlite3_bind_blob(m_statement, position, value.constData(), int(value.size()), SQLITE_TRANSIENT));
}

bool SqliteStatement::bindNull(int position)
{
    return m_statement && checkBind(sqlite3_bind_null(m_statement, position));
}

int SqliteStatement::step()
{
    if (!m_statement)
        return StepError;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return Row;
    if (rc == SQLITE_DONE)
        return Done;
    recordError();
    return StepError;
}

bool SqliteStatement::execute()
{
    if (!m_statement)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        recordError();
        return false;
    }
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return true;
}

void SqliteStatement::reset()
{
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnInt(int column) const
{
    return m_statement ? sqlite3_column_int(m_statement, column) : 0;
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return m_statement ? qint64(sqlite3_column_int64(m_statement, column)) : 0;
}

double SqliteStatement::columnDouble(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : 0.0;
}

QString SqliteStatement::columnText(int column) const
{
    const QByteArrayView text = columnTextView(column);
    return text.isNull() ? QString() : QString::fromUtf8(text);
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    return columnBlobView(column).toByteArray();
}

QByteArrayView SqliteStatement::columnTextView(int column) const
{
    if (!m_statement)
        return QByteArrayView();
    // Pointer first, then the length: asking in this order keeps the length that
    // of the UTF-8 form the pointer refers to.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!text)
        return QByteArrayView();
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView SqliteStatement::columnBlobView(int column) const
{
    if (!m_statement)
        return QByteArrayView();
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    if (!data)
        return QByteArrayView();
    return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
}

SqliteStatement::Storage SqliteStatement::columnStorage(int column) const
{
    switch (m_statement ? sqlite3_column_type(m_statement, column) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_TEXT:
        return Storage::Text;
    case SQLITE_BLOB:
        return Storage::Blob;
    default:
        return Storage::Null;
    }
}

bool SqliteStatement::columnIsNull(int column) const
{
    return !m_statement || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

} // namespace Vorn
