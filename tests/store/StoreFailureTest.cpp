// Invariants of the store when files or connections go wrong:
// - Each damaged, missing, foreign, locked or read-only file gives its own clear
//   message and never a crash. A load that fails before the document was touched
//   leaves it empty; one that fails later (history) keeps the objects it added, as
//   documented; rows that cannot be decoded load with default attributes and rows of
//   unknown types are skipped, without failing the load.
// - A failed save leaves the file exactly as it was (checked by reading it back over
//   a new connection), and the store can save again once the obstacle is gone.
// - Without an open file, save, load and loading the history say "No database open".

#include "store/DocumentStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCborValue>
#include <QFile>

#include <functional>
#include <memory>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

using Obstacle = std::function<std::shared_ptr<void>(const QString &path)>;

QStringList labelsOf(const Document &doc)
{
    QStringList out;
    for (const auto &object : doc.objects())
        out.append(object->label());
    return out;
}

// A project of three items A, B, C; A links to C (stored after it), B has numbers.
void writeSmallProject(const QString &path)
{
    Document doc;
    auto *a = addTestObject<TestItem>(doc, QStringLiteral("A"));
    auto *b = addTestObject<TestItem>(doc, QStringLiteral("B"));
    auto *c = addTestObject<TestItem>(doc, QStringLiteral("C"));
    a->link.set(c);
    b->number.set(2.5);
    b->floats.set({1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0});
    doc.openTransaction(QStringLiteral("Rename"));
    c->labelAttribute().set(QStringLiteral("C"));
    c->text.set(QStringLiteral("history"));
    doc.commitTransaction();
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.save(&doc));
}

QString rowIdOf(const QString &path, const QString &label)
{
    Document doc;
    DocumentStore store;
    if (!store.open(path) || !store.load(&doc, false, false))
        return {};
    for (const auto &object : doc.objects()) {
        if (object->label() == label)
            return object->id().toString();
    }
    return {};
}

// A connection of the test's own that keeps running `sql` on the file until released.
Obstacle holdConnection(const QString &sql)
{
    return [sql](const QString &path) -> std::shared_ptr<void> {
        auto db = std::make_shared<SqliteDatabase>();
        EXPECT_TRUE(db->open(path));
        EXPECT_TRUE(db->exec(sql)) << storeText(db->lastError());
        return db;
    };
}

// A reader in the middle of its rows: it holds the file's shared lock.
std::shared_ptr<void> holdReader(const QString &path)
{
    struct Reader
    {
        SqliteDatabase db;
        std::unique_ptr<SqliteStatement> query;
    };
    auto reader = std::make_shared<Reader>();
    EXPECT_TRUE(reader->db.open(path));
    reader->query = std::make_unique<SqliteStatement>(reader->db, QStringLiteral("SELECT id FROM objects"));
    EXPECT_EQ(reader->query->step(), SqliteStatement::Row);
    return reader;
}

std::shared_ptr<void> holdReadOnly(const QString &path)
{
    auto scope = std::make_shared<StoreReadOnlyScope>(path);
    EXPECT_TRUE(scope->active()) << "the file could not be made read-only";
    return scope;
}

TEST(StoreFailureTest, WithoutAnOpenFileNothingHappens)
{
    Document doc;
    DocumentStore store;
    EXPECT_FALSE(store.save(&doc));
    EXPECT_EQ(store.lastError(), QStringLiteral("No database open"));
    EXPECT_FALSE(store.load(&doc, true, true));
    EXPECT_EQ(store.lastError(), QStringLiteral("No database open"));
    EXPECT_FALSE(store.loadUndoRedoStacks(&doc));
    EXPECT_EQ(store.lastError(), QStringLiteral("No database open"));
    EXPECT_TRUE(doc.objects().empty());
}

TEST(StoreFailureTest, EachBrokenFileLoadsWithItsOwnMessageAndNothingHalfWay)
{
    registerStoreTestTypes();
    const auto smallProject = [](const QString &path) { writeSmallProject(path); };
    const auto replaceRowB = [](const QString &path, const char *sql, const QVariant &value) {
        const QString id = rowIdOf(path, QStringLiteral("B"));
        ASSERT_FALSE(id.isEmpty());
        ASSERT_EQ(storeRun(path, QString::fromLatin1(sql), {value, id}), QString());
    };

    struct Case
    {
        const char *name;
        const char *fileName;
        std::function<void(const QString &)> prepare;
        Obstacle beforeOpen;
        Obstacle afterOpen;
        bool opens;
        QString openError;
        bool loads;
        QString loadError;
        QStringList labels; // the document afterwards, in order
    };
    const QStringList all{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList defaultB{QStringLiteral("A"), QString(), QStringLiteral("C")};
    const Case cases[] = {
        {"folder missing", "no/such/folder/p.VORN", nullptr, nullptr, nullptr, false,
         QStringLiteral("unable to open database file"), false, QStringLiteral("No database open"), {}},
        {"file missing: created empty", "new.VORN", nullptr, nullptr, nullptr, true, {}, true, {}, {}},
        {"not an SQLite file", "text.VORN",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray("This is a shopping list, not a project file.\n").repeated(200));
         },
         nullptr, nullptr, false, QStringLiteral("file is not a database"), false,
         QStringLiteral("file is not a database"), {}},
        {"truncated file", "cut.VORN",
         [](const QString &path) {
             Document doc;
             for (int i = 0; i < 3000; ++i) {
                 auto *item = addTestObject<TestItem>(doc, QStringLiteral("item %1").arg(i));
                 item->text.setValue(QString(40, QLatin1Char('x')));
             }
             DocumentStore store;
             ASSERT_TRUE(store.open(path));
             ASSERT_TRUE(store.save(&doc));
             store.close();
             QFile file(path);
             ASSERT_TRUE(file.resize(file.size() * 6 / 10));
         },
         nullptr, nullptr, false, QStringLiteral("database disk image is malformed"), false,
         QStringLiteral("database disk image is malformed"), {}},
        {"row with malformed CBOR", "cbor.VORN",
         [&](const QString &path) {
             writeSmallProject(path);
             const QByteArray whole =
                 QCborValue::fromVariant(QVariantMap{{QStringLiteral("Label"), QStringLiteral("B")},
                                                     {QStringLiteral("Floats"), QVariantList{1.0, 2.0, 3.0}}})
                     .toCbor();
             replaceRowB(path, "UPDATE objects SET data = ? WHERE id = ?", whole.left(whole.size() - 9));
         },
         nullptr, nullptr, true, {}, true, {}, defaultB},
        {"row with malformed JSON", "json.VORN",
         [&](const QString &path) {
             writeSmallProject(path);
             replaceRowB(path, "UPDATE objects SET data = ? WHERE id = ?", QStringLiteral("{\"Label\": \"B\", "));
         },
         nullptr, nullptr, true, {}, true, {}, defaultB},
        {"row of an unknown type", "type.VORN",
         [&](const QString &path) {
             writeSmallProject(path);
             replaceRowB(path, "UPDATE objects SET type_name = ? WHERE id = ?", QStringLiteral("NoSuchType"));
         },
         nullptr, nullptr, true, {}, true, {}, {QStringLiteral("A"), QStringLiteral("C")}},
        {"row with an unreadable id", "id.VORN",
         [&](const QString &path) {
             writeSmallProject(path);
             replaceRowB(path, "UPDATE objects SET id = ? WHERE id = ?", QStringLiteral("not-an-id"));
         },
         nullptr, nullptr, true, {}, true, {}, all},
        {"read-only file", "readonly.VORN", smallProject, holdReadOnly, nullptr, true, {}, true, {}, all},
        {"file locked by another connection", "locked.VORN", smallProject, nullptr,
         holdConnection(QStringLiteral("BEGIN EXCLUSIVE")), true, {}, false, QStringLiteral("database is locked"), {}},
        {"history table gone", "history.VORN", smallProject, nullptr,
         holdConnection(QStringLiteral("DROP TABLE undo_stack")), true, {}, false,
         QStringLiteral("no such table: undo_stack"), all},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreScratch scratch;
        const QString path = scratch.file(QString::fromLatin1(c.fileName));
        if (c.prepare)
            c.prepare(path);
        const QByteArray bytesBefore = storeFileBytes(path);
        const std::shared_ptr<void> early = c.beforeOpen ? c.beforeOpen(path) : nullptr;

        Document doc;
        DocumentStore store;
        EXPECT_EQ(store.open(path), c.opens);
        if (!c.opens) {
            EXPECT_EQ(store.lastError(), c.openError);
        }
        const std::shared_ptr<void> late = c.afterOpen ? c.afterOpen(path) : nullptr;
        EXPECT_EQ(store.load(&doc, true, true), c.loads);
        if (!c.loads) {
            EXPECT_EQ(store.lastError(), c.loadError);
        }
        EXPECT_EQ(labelsOf(doc), c.labels);
        for (const auto &object : doc.objects())
            EXPECT_FALSE(object->id().isNull());
        if (!c.opens) {
            // A file that failed to open is never written, not even by a save.
            EXPECT_FALSE(store.save(&doc));
            EXPECT_EQ(storeFileBytes(path), bytesBefore);
        }
    }
}

TEST(StoreFailureTest, RowsThatCannotBeReadLeaveTheRestIntact)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("mixed.VORN"));
    writeSmallProject(path);
    const QString idB = rowIdOf(path, QStringLiteral("B"));
    ASSERT_EQ(storeRun(path, QStringLiteral("UPDATE objects SET data = ? WHERE id = ?"),
                       {QByteArray("\xa3\x61", 2), idB}),
              QString());

    Document doc;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&doc, true, true));
    auto *a = dynamic_cast<TestItem *>(doc.objects()[0].get());
    auto *b = dynamic_cast<TestItem *>(doc.objects()[1].get());
    auto *c = dynamic_cast<TestItem *>(doc.objects()[2].get());
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->id().toString(), idB); // kept under its id, with default attributes
    EXPECT_EQ(b->number.get(), 0.0);
    EXPECT_TRUE(b->floats.get().empty());
    EXPECT_EQ(a->link.target(), c);
    EXPECT_EQ(c->text.get(), QStringLiteral("history"));
    ASSERT_TRUE(doc.canUndo());
    doc.undo();
    EXPECT_EQ(c->text.get(), QString());
}

TEST(StoreFailureTest, AFailedSaveLeavesThePreviousFileContent)
{
    registerStoreTestTypes();
    struct Case
    {
        const char *name;
        Obstacle beforeOpen;
        Obstacle afterOpen;
        bool duplicateIds;
        QString error;
        bool savesOnceCleared; // the same store saves when the obstacle is gone
    };
    const Case cases[] = {
        {"write lock held by another connection", nullptr, holdConnection(QStringLiteral("BEGIN IMMEDIATE")), false,
         QStringLiteral("database is locked"), true},
        {"read-only file", holdReadOnly, nullptr, false, QStringLiteral("attempt to write a readonly database"), false},
        {"metadata refused after the objects were rewritten", nullptr,
         holdConnection(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON metadata "
                                       "BEGIN SELECT RAISE(ABORT, 'metadata refused'); END")),
         false, QStringLiteral("metadata refused"), false},
        {"two objects with one id", nullptr, nullptr, true, QStringLiteral("UNIQUE constraint failed: objects.id"),
         false},
        {"commit blocked by a reader", nullptr, holdReader, false, QStringLiteral("database is locked"), true},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreScratch scratch;
        const QString path = scratch.file(QStringLiteral("project.VORN"));
        writeSmallProject(path);
        const auto rowsBefore = storeFileRows(path);
        const QStringList undoBefore = storeStackRows(path, QStringLiteral("undo_stack"));
        const QMap<QString, QString> metadataBefore = storeMetadata(path);

        // A different document: more objects, other values, no history.
        Document changed;
        for (int i = 0; i < 50; ++i)
            addTestObject<TestItem>(changed, QStringLiteral("new %1").arg(i))->number.setValue(i);
        changed.savedView2D = {1.0, 2.0, 3.0, 0.0, true};
        if (c.duplicateIds) {
            auto twin = std::make_unique<TestItem>();
            twin->setId(changed.objects().back()->id());
            changed.addObject(std::move(twin));
        }

        DocumentStore store;
        {
            const std::shared_ptr<void> early = c.beforeOpen ? c.beforeOpen(path) : nullptr;
            ASSERT_TRUE(store.open(path));
            const std::shared_ptr<void> late = c.afterOpen ? c.afterOpen(path) : nullptr;
            EXPECT_FALSE(store.save(&changed));
            EXPECT_EQ(store.lastError(), c.error);
        }

        EXPECT_TRUE(storeFileRows(path) == rowsBefore);
        EXPECT_EQ(storeStackRows(path, QStringLiteral("undo_stack")), undoBefore);
        EXPECT_EQ(storeMetadata(path), metadataBefore);
        Document reread;
        DocumentStore reader;
        ASSERT_TRUE(reader.open(path));
        ASSERT_TRUE(reader.load(&reread, true, true));
        EXPECT_EQ(labelsOf(reread), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        EXPECT_EQ(reread.undoTexts(), QStringList{QStringLiteral("Rename")});
        reader.close();

        if (c.savesOnceCleared) {
            EXPECT_TRUE(store.save(&changed)) << storeText(store.lastError());
            EXPECT_EQ(storeFileRows(path).size(), size_t(50));
        }
    }
}

} // namespace
} // namespace Vorn
