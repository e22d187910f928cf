// Invariants of writing the object rows over a file that already holds rows:
// - Whatever the file held before (the same objects, objects changed, moved,
//   removed or added, rows past the last object, ids in capitals, data stored as
//   text), the table afterwards holds exactly row i + 1 = the i-th object's row
//   (id and type name as text, data as a blob), as deleting every row and
//   inserting the objects in order leaves it.
// - A document holding two objects of one id fails to save with the message of
//   the second insertion, and the file keeps its previous rows.
// - A table without row ids is written too and loads back.

#include "scene/data/Document.h"
#include "store/DocumentStore.h"
#include "store/StoredRowEncoder.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

// Every row with its row id and the storage classes of its columns.
std::vector<std::vector<QByteArray>> objectRowsSaveTable(const QString &path)
{
    std::vector<std::vector<QByteArray>> rows;
    SqliteDatabase db;
    if (!db.open(path))
        return rows;
    SqliteStatement query(db, QStringLiteral("SELECT rowid, id, type_name, data, typeof(id) || typeof(type_name) "
                                             "|| typeof(data) FROM objects ORDER BY rowid"));
    while (query.step() == SqliteStatement::Row) {
        rows.push_back({QByteArray::number(query.columnInt64(0)), query.columnBlob(1), query.columnBlob(2),
                        query.columnBlob(3), query.columnBlob(4)});
    }
    return rows;
}

// What deleting every row and inserting the document's rows in order leaves.
std::vector<std::vector<QByteArray>> objectRowsSaveExpected(const Document &doc)
{
    std::vector<std::vector<QByteArray>> rows;
    qint64 rowid = 0;
    for (const auto &object : doc.objects()) {
        QVariantMap state = object->properties();
        const QVariantMap stamps = object->modifiedStamps();
        if (!stamps.isEmpty())
            state.insert(QStringLiteral("@ptimes"), stamps);
        rows.push_back({QByteArray::number(++rowid), object->id().toString().toUtf8(),
                        object->typeName().toUtf8(), encodeStoredRow(state), QByteArrayLiteral("texttextblob")});
    }
    return rows;
}

TestItem *objectRowsSaveItem(Document &doc, int n)
{
    return addTestObject<TestItem>(doc, QStringLiteral("item %1").arg(n));
}

TEST(ObjectRowsSaveTest, RowsEndAsAFreshInsertionOfEveryObjectInOrder)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("rows.VORN"));
    Document doc;
    std::vector<TestItem *> items;
    for (int n = 0; n < 3000; ++n)
        items.push_back(objectRowsSaveItem(doc, n));
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.save(&doc));
    ASSERT_EQ(objectRowsSaveTable(path), objectRowsSaveExpected(doc));

    struct Step
    {
        const char *what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"unchanged", [] {}},
        {"values changed here and there",
         [&] {
             for (int n = 0; n < 3000; n += 7)
                 items[size_t(n)]->number.setValue(n * 0.5);
             items[2999]->text.setValue(QStringLiteral("a longer text than before, so the row grows"));
         }},
        {"objects removed from the middle",
         [&] {
             QList<UniqueId> gone;
             for (int n = 1000; n < 1400; ++n)
                 gone.append(items[size_t(n)]->id());
             doc.removeObjects(gone);
         }},
        {"objects added at the end", [&] {
             for (int n = 3000; n < 3600; ++n)
                 items.push_back(objectRowsSaveItem(doc, n));
         }},
        {"rows past the last object, ids in capitals, data as text",
         [&] {
             ASSERT_EQ(storeExec(path, QStringLiteral("INSERT INTO objects (rowid, id, type_name, data) VALUES "
                                                      "(9000, 'x', 'VornTestItem', X'a0');"
                                                      "UPDATE objects SET id = upper(id) WHERE rowid = 5;"
                                                      "UPDATE objects SET data = CAST(data AS TEXT) WHERE rowid = 6")),
                       QString());
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(store.save(&doc)) << storeText(store.lastError());
        EXPECT_TRUE(objectRowsSaveTable(path) == objectRowsSaveExpected(doc));
    }

    // Objects in another order: every row moves (and each id to another row).
    std::vector<std::unique_ptr<DocumentObject>> reordered;
    Document other;
    for (auto it = doc.objects().rbegin(); it != doc.objects().rend(); ++it) {
        auto copy = std::make_unique<TestItem>();
        copy->setId((*it)->id());
        copy->setValues((*it)->values());
        other.addObject(std::move(copy));
    }
    ASSERT_TRUE(store.save(&other)) << storeText(store.lastError());
    EXPECT_TRUE(objectRowsSaveTable(path) == objectRowsSaveExpected(other));
    Document loaded;
    ASSERT_TRUE(store.load(&loaded, false, false));
    EXPECT_EQ(storeIdsInOrder(loaded), storeIdsInOrder(other));
}

TEST(ObjectRowsSaveTest, TwoObjectsOfOneIdFailAndKeepThePreviousRows)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("twice.VORN"));
    Document doc;
    for (int n = 0; n < 5; ++n)
        objectRowsSaveItem(doc, n);
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.save(&doc));
    const std::vector<std::vector<QByteArray>> before = objectRowsSaveTable(path);

    auto twin = std::make_unique<TestItem>();
    twin->setId(doc.objects()[1]->id());
    doc.addObject(std::move(twin));
    EXPECT_FALSE(store.save(&doc));
    EXPECT_EQ(store.lastError(), QStringLiteral("UNIQUE constraint failed: objects.id"));
    EXPECT_TRUE(objectRowsSaveTable(path) == before);
}

TEST(ObjectRowsSaveTest, ATableWithoutRowIdsIsWrittenToo)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("norowid.VORN"));
    ASSERT_EQ(storeExec(path, QStringLiteral("CREATE TABLE objects (id TEXT PRIMARY KEY, type_name TEXT NOT NULL, "
                                             "data TEXT NOT NULL) WITHOUT ROWID")),
              QString());
    Document doc;
    for (int n = 0; n < 5; ++n) {
        TestItem *item = objectRowsSaveItem(doc, n);
        item->count.setValue(n);
        item->sortKeyAttribute().setValue(QStringLiteral("a%1").arg(n + 1)); // as placed objects have
    }
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.save(&doc)) << storeText(store.lastError());
    ASSERT_TRUE(store.save(&doc)) << storeText(store.lastError());
    Document loaded;
    ASSERT_TRUE(store.load(&loaded, false, false));
    EXPECT_TRUE(differences(capture(doc), capture(loaded)).isEmpty()) << storeText(differences(capture(doc), capture(loaded)));
}

} // namespace
} // namespace Vorn
