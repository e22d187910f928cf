#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace Vorn {

class SqliteDatabase;

// SqliteStatement: one prepared statement on a SqliteDatabase, a short-lived local
// object. Values only ever enter SQL through the bind operations, never by being
// pasted into the text. Bind positions are 1-based and column positions 0-based,
// as in SQLite. It keeps a copy of the connection handle, so it must be destroyed
// before its database is closed. Failures are recorded on the statement and on the
// database it was made on, so a caller that only reads the database's lastError()
// still sees them. An invalid statement (closed database, failed preparation)
// answers every call with false, StepError or an empty value.
class SqliteStatement
{
public:
    // step() results.
    enum StepResult : int { Row = 0, Done = 1, StepError = 2 };

    SqliteStatement(SqliteDatabase &database, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }

    // Text and blobs are copied by SQLite, so the caller's buffers may go at once.
    // An empty text or blob binds an empty value, never NULL; only bindNull binds NULL.
    [[nodiscard]] bool bindInt(int position, int value);
    [[nodiscard]] bool bindInt64(int position, qint64 value);
    [[nodiscard]] bool bindDouble(int position, double value);
    [[nodiscard]] bool bindText(int position, const QString &value);
    // bindText for a text already in UTF-8.
    [[nodiscard]] bool bindUtf8(int position, QByteArrayView utf8);
    [[nodiscard]] bool bindBlob(int position, const QByteArray &value);
    [[nodiscard]] bool bindNull(int position);

    // Advances to the next row; never resets the statement.
    [[nodiscard]] int step();
    // Runs a statement that is stepped once (INSERT, DELETE, UPDATE); on success the
    // statement is reset with its bindings cleared, ready for the next record.
    [[nodiscard]] bool execute();
    void reset();

    int columnInt(int column) const;
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    // A null QString for SQL NULL; all stored bytes, NUL characters included.
    QString columnText(int column) const;
    // A copy of the bytes; empty for NULL.
    QByteArray columnBlob(int column) const;
    // The bytes columnText / columnBlob would copy, without the copy: valid until
    // the next step, reset or destruction. A null view for NULL.
    QByteArrayView columnTextView(int column) const;
    QByteArrayView columnBlobView(int column) const;
    bool columnIsNull(int column) const;
    // The storage class of a column's value; Null without a statement handle.
    enum class Storage { Integer, Real, Text, Blob, Null };
    Storage columnStorage(int column) const;

    QString lastError() const { return m_lastError; }

private:
    void recordError();
    bool checkBind(int rc);

    sqlite3 *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    SqliteDatabase *m_owner = nullptr;
    QString m_lastError;
};

} // namespace Vorn
