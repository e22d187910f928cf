// Invariants of the SQLite wrapper:
// - Opening fails with SQLite's own text (and leaves no connection) where the file
//   cannot be opened; an open on an open database first closes the old connection.
// - Foreign keys are enforced on every connection.
// - Empty texts and blobs bind as empty values, never as NULL; only bindNull binds
//   NULL; texts come back with every stored byte, NUL characters included.
// - A failed statement leaves its message on itself and on its database; a closed
//   database answers with "Database not open" and an invalid statement does nothing.
// - A prepared write statement is reused for many records through execute().

#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using Testing::StoreScratch;

TEST(SqliteWrapperTest, OpeningAPathThatCannotBeOpenedFailsWithSqlitesMessage)
{
    StoreScratch scratch;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(scratch.file(QStringLiteral("a.db"))));
    EXPECT_FALSE(db.open(scratch.file(QStringLiteral("no/such/folder/b.db"))));
    EXPECT_EQ(db.lastError(), QStringLiteral("unable to open database file"));
    EXPECT_FALSE(db.isOpen()); // the first connection was closed too

    EXPECT_TRUE(db.open(scratch.file(QStringLiteral("a.db"))));
    EXPECT_TRUE(db.lastError().isEmpty()); // a new open starts without the old failure
}

TEST(SqliteWrapperTest, ClosedDatabaseAndInvalidStatementsFailWithoutTouchingAnything)
{
    SqliteDatabase db;
    for (bool ok : {db.exec(QStringLiteral("SELECT 1")), db.begin(), db.commit(), db.rollback()}) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(db.lastError(), QStringLiteral("Database not open"));
    }
    db.setLastError(QStringLiteral("earlier"));
    SqliteStatement statement(db, QStringLiteral("SELECT 1"));
    EXPECT_FALSE(statement.isValid());
    EXPECT_EQ(statement.lastError(), QStringLiteral("Database not open"));
    EXPECT_EQ(db.lastError(), QStringLiteral("earlier")); // only the statement's own error
    EXPECT_FALSE(statement.bindInt(1, 1));
    EXPECT_FALSE(statement.bindText(1, QStringLiteral("x")));
    EXPECT_EQ(statement.step(), SqliteStatement::StepError);
    EXPECT_FALSE(statement.execute());
    EXPECT_TRUE(statement.columnText(0).isNull());
    EXPECT_TRUE(statement.columnBlob(0).isEmpty());
    EXPECT_TRUE(statement.columnIsNull(0));
    EXPECT_EQ(statement.columnInt64(0), 0);
}

TEST(SqliteWrapperTest, ForeignKeysAreEnforcedAndFailuresReachTheDatabase)
{
    StoreScratch scratch;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(scratch.file(QStringLiteral("fk.db"))));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE parent (id TEXT PRIMARY KEY);"
                                       "CREATE TABLE child (id TEXT REFERENCES parent(id))")));
    SqliteStatement insert(db, QStringLiteral("INSERT INTO child (id) VALUES (?)"));
    ASSERT_TRUE(insert.isValid());
    ASSERT_TRUE(insert.bindText(1, QStringLiteral("orphan")));
    EXPECT_FALSE(insert.execute());
    EXPECT_EQ(insert.lastError(), QStringLiteral("FOREIGN KEY constraint failed"));
    EXPECT_EQ(db.lastError(), QStringLiteral("FOREIGN KEY constraint failed"));

    SqliteStatement broken(db, QStringLiteral("SELECT x FROM nowhere"));
    EXPECT_FALSE(broken.isValid());
    EXPECT_EQ(broken.lastError(), QStringLiteral("no such table: nowhere"));
    EXPECT_EQ(db.lastError(), broken.lastError());
}

TEST(SqliteWrapperTest, EmptyValuesAreNotNullAndTextKeepsEveryByte)
{
    StoreScratch scratch;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(scratch.file(QStringLiteral("values.db"))));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, s TEXT NOT NULL, b BLOB NOT NULL)")));

    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b \u00e9\u2713");
    const QByteArray bytes("\x00\x01\xff", 3);
    struct Row { qint64 key; QString text; QByteArray blob; };
    const Row rows[] = {{1, QString(), QByteArray()}, {2, QStringLiteral(""), QByteArray("")}, {3, withNul, bytes}};
    {
        SqliteStatement insert(db, QStringLiteral("INSERT INTO t (k, s, b) VALUES (?, ?, ?)"));
        for (const Row &row : rows) {
            insert.reset();
            ASSERT_TRUE(insert.bindInt64(1, row.key) && insert.bindText(2, row.text) && insert.bindBlob(3, row.blob));
            ASSERT_TRUE(insert.execute()) << insert.lastError().toStdString();
        }
        insert.reset();
        ASSERT_TRUE(insert.bindInt64(1, 4) && insert.bindText(2, QStringLiteral("x")) && insert.bindNull(3));
        EXPECT_FALSE(insert.execute());
        EXPECT_EQ(insert.lastError(), QStringLiteral("NOT NULL constraint failed: t.b"));
    }

    SqliteStatement query(db, QStringLiteral("SELECT k, s, b, typeof(s), typeof(b) FROM t ORDER BY k"));
    for (const Row &row : rows) {
        ASSERT_EQ(query.step(), SqliteStatement::Row);
        EXPECT_EQ(query.columnInt64(0), row.key);
        EXPECT_EQ(query.columnText(1), row.text.isNull() ? QStringLiteral("") : row.text);
        EXPECT_EQ(query.columnBlob(2), row.blob);
        EXPECT_EQ(query.columnText(3), QStringLiteral("text"));
        EXPECT_EQ(query.columnText(4), QStringLiteral("blob"));
        EXPECT_FALSE(query.columnIsNull(1));
    }
    EXPECT_EQ(query.step(), SqliteStatement::Done);
}

TEST(SqliteWrapperTest, NumbersRoundTripAndNullReadsAsNull)
{
    StoreScratch scratch;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(scratch.file(QStringLiteral("numbers.db"))));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE n (i INTEGER, j INTEGER, d REAL, z TEXT)")));
    {
        SqliteStatement insert(db, QStringLiteral("INSERT INTO n VALUES (?, ?, ?, ?)"));
        ASSERT_TRUE(insert.bindInt(1, -7) && insert.bindInt64(2, Q_INT64_C(1) << 40) && insert.bindDouble(3, 0.1)
                    && insert.bindNull(4));
        ASSERT_TRUE(insert.execute());
    }
    SqliteStatement query(db, QStringLiteral("SELECT i, j, d, z FROM n"));
    ASSERT_EQ(query.step(), SqliteStatement::Row);
    EXPECT_EQ(query.columnInt(0), -7);
    EXPECT_EQ(query.columnInt64(1), Q_INT64_C(1) << 40);
    EXPECT_EQ(query.columnDouble(2), 0.1);
    EXPECT_TRUE(query.columnIsNull(3));
    EXPECT_TRUE(query.columnText(3).isNull());
}

TEST(SqliteWrapperTest, SecondWriterFailsAtBeginWhileTheFirstHoldsTheLock)
{
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("lock.db"));
    SqliteDatabase first;
    SqliteDatabase second;
    ASSERT_TRUE(first.open(path));
    ASSERT_TRUE(second.open(path));
    ASSERT_TRUE(first.exec(QStringLiteral("CREATE TABLE t (x)")));
    ASSERT_TRUE(first.begin());
    EXPECT_TRUE(first.inTransaction());
    EXPECT_FALSE(second.begin());
    EXPECT_EQ(second.lastError(), QStringLiteral("database is locked"));
    EXPECT_FALSE(second.inTransaction());
    ASSERT_TRUE(first.rollback());
    EXPECT_TRUE(second.begin());
    EXPECT_TRUE(second.commit());
}

} // namespace
} // namespace Vorn
