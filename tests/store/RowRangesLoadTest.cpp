// Invariants of a load large enough to read its rows by ranges of row ids over
// connections of the pool's own:
// - The objects come in the table's stored order (row id order), also across
//   gaps in the row ids; a row of unknown type is skipped and a row whose id
//   cannot be read gets an id of its own, in its place.
// - The same rows in a table without row ids (read over the store's connection,
//   as any file that cannot be read by ranges) load into the same objects,
//   attribute for attribute and stamp for stamp, with links resolved.
// - Either way every object belongs to the thread that loaded it, wherever it
//   was made.

#include "store/DocumentStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <algorithm>

#include <map>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

constexpr int kRowRangesObjects = 9000;

// One object of each registered class in turn, filled, linking to objects
// before and after it; saved into path.
void rowRangesWrite(const QString &path, Document &doc)
{
    const QStringList types = DocumentObjectFactory::registeredTypes();
    std::vector<std::unique_ptr<DocumentObject>> made;
    for (int i = 0; i < kRowRangesObjects; ++i)
        made.emplace_back(DocumentObjectFactory::create(types[i % types.size()]));
    for (int i = 0; i < kRowRangesObjects; ++i) {
        const std::vector<UniqueId> targets{made[size_t((i + 17) % kRowRangesObjects)]->id(),
                                            made[size_t((i + kRowRangesObjects - 5) % kRowRangesObjects)]->id()};
        storeFill(*made[size_t(i)], i, targets);
        made[size_t(i)]->labelAttribute().setValue(QStringLiteral("object %1").arg(i));
    }
    for (auto &object : made)
        doc.addObject(std::move(object));
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.save(&doc)) << storeText(store.lastError());
}

TEST(RowRangesLoadTest, RangesLoadTheRowsInStoredOrderLikeASingleRead)
{
    registerStoreTestTypes();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("ranges.VORN"));
    Document original;
    rowRangesWrite(path, original);

    // Gaps in the row ids, a row of a type nobody knows and an unreadable id.
    ASSERT_EQ(storeExec(path, QStringLiteral("DELETE FROM objects WHERE rowid BETWEEN 3001 AND 3500")), QString());
    ASSERT_EQ(storeExec(path, QStringLiteral("UPDATE objects SET type_name = 'NoSuchType' WHERE rowid = 4501")),
              QString());
    ASSERT_EQ(storeExec(path, QStringLiteral("UPDATE objects SET id = 'not an id' WHERE rowid = 6001")), QString());
    QStringList storedIds; // in stored order, of the rows that make objects
    for (const StoreFileRow &row : storeFileRows(path)) {
        if (row.typeName != QLatin1String("NoSuchType"))
            storedIds.append(row.id);
    }
    ASSERT_EQ(storedIds.size(), kRowRangesObjects - 501);

    // The same rows in a table without row ids.
    const QString single = scratch.file(QStringLiteral("single.VORN"));
    ASSERT_TRUE(QFile::copy(path, single));
    ASSERT_EQ(storeExec(single, QStringLiteral("CREATE TABLE copied (id TEXT PRIMARY KEY, type_name TEXT NOT NULL, "
                                               "data TEXT NOT NULL) WITHOUT ROWID;"
                                               "INSERT INTO copied SELECT id, type_name, data FROM objects;"
                                               "DROP TABLE objects; ALTER TABLE copied RENAME TO objects")),
              QString());

    Document byRanges;
    Document bySingleRead;
    for (const auto &[file, doc] : {std::pair{path, &byRanges}, std::pair{single, &bySingleRead}}) {
        DocumentStore store;
        ASSERT_TRUE(store.open(file));
        ASSERT_TRUE(store.load(doc, true, true)) << storeText(store.lastError());
    }
    ASSERT_EQ(byRanges.objects().size(), size_t(storedIds.size()));
    for (const Document *doc : {&byRanges, &bySingleRead}) {
        const auto away = std::count_if(doc->objects().cbegin(), doc->objects().cend(), [](const auto &object) {
            return object->thread() != QThread::currentThread();
        });
        EXPECT_EQ(away, 0);
    }
    for (qsizetype i = 0; i < storedIds.size(); ++i) {
        const UniqueId id = byRanges.objects()[size_t(i)]->id();
        if (storedIds[i] == QLatin1String("not an id"))
            EXPECT_FALSE(id.isNull());
        else
            ASSERT_EQ(id.toString(), storedIds[i]) << i;
    }

    // Attribute for attribute alike, the object whose id was unreadable included.
    const QSet<QString> known(storedIds.cbegin(), storedIds.cend());
    const auto states = [&known](const Document &doc) {
        std::map<QString, QString> out;
        for (const auto &object : doc.objects()) {
            QStringList state{object->typeName()};
            const QVariantMap values = object->values();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                state.append(it.key() + QLatin1Char('=') + canonical(it.value()));
            state.append(canonical(object->modifiedStamps()));
            const QString id = object->id().toString();
            out[known.contains(id) ? id : QStringLiteral("unreadable")] = state.join(QLatin1Char('|'));
        }
        return out;
    };
    EXPECT_TRUE(states(byRanges) == states(bySingleRead));

    // Links resolve as they did in the saved document.
    QSet<UniqueId> everSeen;
    for (const auto &object : original.objects())
        everSeen.insert(object->id());
    EXPECT_TRUE(linkProblems(byRanges, everSeen).isEmpty()) << storeText(linkProblems(byRanges, everSeen));
}

} // namespace
} // namespace Vorn
