// Invariants checked here, on transactions written and read exactly as the document
// store does (compact JSON from toVariantMap, back through fromJson/toVariant):
// - The stored form has the four keys, sorted keys at every depth, ids in the 36-character
//   lower-case form, no "priorModified" for stamp 0, whole doubles without a fraction and
//   NaN as null; what was written reads back and writes again byte for byte the same.
// - Undo and redo stacks read back from their text replay on a real document exactly as
//   the live records do: every intermediate state matches.
// - Malformed input never crashes and reads as the documented defaults; records with null
//   ids or unknown type names are carried along and skipped by undo and redo.

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentTransaction.h"

#include "DocumentState.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace Vorn {
namespace {

using Testing::addTestObject;
using Testing::capture;
using Testing::differences;
using Testing::DocState;
using Testing::TestItem;

QByteArray writeRecord(const DocumentTransaction &t)
{
    return QJsonDocument::fromVariant(t.toVariantMap()).toJson(QJsonDocument::Compact);
}

std::unique_ptr<DocumentTransaction> readRecord(const QByteArray &text)
{
    return DocumentTransaction::fromVariantMap(QJsonDocument::fromJson(text).toVariant().toMap());
}

// Rebuilds the objects of `from` in `into` the way a loader does: factory, id, dynamic
// attributes, values and stamps, then the links in one pass.
void loadObjects(const Document &from, Document &into)
{
    for (const auto &src : from.objects()) {
        std::unique_ptr<DocumentObject> obj(DocumentObjectFactory::create(src->typeName()));
        const QVariantMap values = src->values();
        obj->setId(src->id());
        obj->materializeDynamicAttributes(values);
        obj->setValues(values);
        obj->setModifiedStamps(src->modifiedStamps());
        into.addObject(std::move(obj));
    }
    for (const auto &obj : into.objects()) {
        for (Attribute *attr : obj->attributes())
            attr->resolveTargets(&into);
    }
    into.linkIndexStale = true;
    into.rebuildLinkIndexIfDirty();
    into.setModified(false);
}

// Hands both stacks of `from`, each record through its stored text, to `into`.
void loadStacks(const Document &from, Document &into)
{
    for (int i = 0; from.undoTransactionAt(i); ++i)
        into.pushUndoTransaction(readRecord(writeRecord(*from.undoTransactionAt(i))));
    for (int i = 0; from.redoTransactionAt(i); ++i)
        into.pushRedoTransaction(readRecord(writeRecord(*from.redoTransactionAt(i))));
}

class UndoRecordJsonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::registerTestTypes();
        a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    }

    Document doc;
    TestItem *a = nullptr;
};

TEST_F(UndoRecordJsonTest, EmptyTransactionWritesAllFourKeys)
{
    DocumentTransaction t(QStringLiteral("Nothing"));
    const QByteArray text = writeRecord(t);
    EXPECT_EQ(text, QByteArray(R"({"creations":[],"deletions":[],"name":"Nothing","snapshots":[]})"));
    auto back = readRecord(text);
    EXPECT_EQ(back->name(), QStringLiteral("Nothing"));
    EXPECT_TRUE(back->isEmpty());
    EXPECT_EQ(writeRecord(*back), text);
}

TEST_F(UndoRecordJsonTest, SnapshotFormAndNumbers)
{
    a->number.setValue(100.0);
    a->count.setModifiedStamp(1700000000);
    doc.openTransaction(QStringLiteral("Edit"));
    a->number.set(1.0);
    a->count.set(5);
    doc.commitTransaction();
    const QString id = a->id().toString();
    const QByteArray text = writeRecord(*doc.undoTransactionAt(0));
    EXPECT_EQ(text, (QStringLiteral(R"({"creations":[],"deletions":[],"name":"Edit","snapshots":[)"
                                    R"({"objectId":"%1","priorValue":100,"propertyName":"Number"},)"
                                    R"({"objectId":"%1","priorModified":1700000000,"priorValue":0,"propertyName":"Count"}]})")
                         .arg(id)
                         .toUtf8()));
    auto back = readRecord(text);
    ASSERT_EQ(back->snapshots().size(), 2);
    EXPECT_EQ(back->snapshots().at(0).priorModified, 0u);
    EXPECT_EQ(back->snapshots().at(0).attribute, nullptr);
    EXPECT_EQ(back->snapshots().at(1).priorModified, 1700000000u);
    EXPECT_EQ(back->snapshots().at(1).objectId, a->id());
    EXPECT_EQ(writeRecord(*back), text);

    // Undo of the stored record sets the Float back to 100.0 from the integer 100.
    ASSERT_EQ(back->snapshots().at(0).priorValue.typeId(), QMetaType::LongLong);
    doc.pushUndoTransaction(std::move(back));
    doc.undo();
    EXPECT_EQ(a->number.get(), 100.0);
    EXPECT_EQ(a->number.value().typeId(), QMetaType::Double);
    EXPECT_EQ(a->count.modifiedStamp(), 1700000000u);
}

TEST_F(UndoRecordJsonTest, FractionsStayDoublesAndNaNBecomesNull)
{
    struct Case
    {
        const char *name;
        double prior;
        QByteArray written;
        double afterUndo;
    };
    const std::vector<Case> cases = {
        {"fraction", 2.5, "2.5", 2.5},
        {"whole", 100.0, "100", 100.0},
        {"negative whole", -3.0, "-3", -3.0},
        {"small", 1e-9, "1e-09", 1e-9},
        {"nan", std::numeric_limits<double>::quiet_NaN(), "null", 0.0},
    };
    for (const Case &c : cases) {
        a->number.setValue(c.prior);
        doc.openTransaction(QString::fromLatin1(c.name));
        a->number.set(42.0);
        doc.commitTransaction();
        const QByteArray text = writeRecord(*doc.undoTransactionAt(int(doc.undoTexts().size()) - 1));
        EXPECT_TRUE(text.contains("\"priorValue\":" + c.written + ",")) << c.name << " " << text.constData();
        auto back = readRecord(text);
        if (std::isnan(c.prior)) {
            EXPECT_TRUE(back->snapshots().at(0).priorValue.isNull()) << c.name;
        } else if (c.prior != std::floor(c.prior)) {
            EXPECT_EQ(back->snapshots().at(0).priorValue.typeId(), QMetaType::Double) << c.name;
        }
        Document other;
        loadObjects(doc, other);
        other.pushUndoTransaction(std::move(back));
        other.undo();
        EXPECT_EQ(static_cast<TestItem *>(other.findObject(a->id()))->number.get(), c.afterUndo) << c.name;
    }
}

TEST_F(UndoRecordJsonTest, CreationAndDeletionForms)
{
    doc.openTransaction(QStringLiteral("Create"));
    TestItem *c = addTestObject<TestItem>(doc, QStringLiteral("c"));
    doc.commitTransaction();
    const QString cid = c->id().toString();
    EXPECT_EQ(writeRecord(*doc.undoTransactionAt(0)),
              QStringLiteral(R"({"creations":[{"fullState":{},"objectId":"%1","typeName":"VornTestItem"}],)"
                             R"("deletions":[],"name":"Create","snapshots":[]})")
                  .arg(cid)
                  .toUtf8());
    doc.undo();
    // The record undo builds carries every attribute of the object.
    const QVariantMap redo = doc.redoTransactionAt(0)->toVariantMap();
    const QVariantMap state =
        redo.value(QStringLiteral("creations")).toList().at(0).toMap().value(QStringLiteral("fullState")).toMap();
    EXPECT_EQ(state.keys(), TestItem().values().keys());
    EXPECT_EQ(state.value(QStringLiteral("Label")), QVariant(QStringLiteral("c")));
    doc.redo();

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(UniqueId::fromString(cid)); // c itself went with the undo
    doc.commitTransaction();
    const QByteArray text = writeRecord(*doc.undoTransactionAt(1));
    EXPECT_TRUE(text.contains(R"("layerId":"00000000-0000-0000-0000-000000000000")")) << text.constData();
    EXPECT_TRUE(text.startsWith(R"({"creations":[],"deletions":[{"fullState":{"Count":0,)")) << text.constData();
    EXPECT_EQ(writeRecord(*readRecord(text)), text);
}

// Random edits of every kind, stored and read back, replay like the live records.
TEST_F(UndoRecordJsonTest, StoredStacksReplayLikeTheLiveOnes)
{
    for (unsigned seed : {3u, 11u, 404u}) {
        Document live;
        Testing::RandomEditor editor(live, seed, true);
        std::vector<DocState> states{capture(live)};
        for (int t = 0; t < 30; ++t) {
            live.openTransaction(QStringLiteral("Step %1").arg(t));
            for (int i = 0; i < 6; ++i)
                editor.edit();
            const qsizetype depth = live.undoTexts().size();
            live.commitTransaction();
            if (live.undoTexts().size() > depth)
                states.push_back(capture(live));
        }
        const size_t top = states.size() - 1;

        // Every stored text is stable: read and written again, byte for byte.
        for (int i = 0; live.undoTransactionAt(i); ++i) {
            const QByteArray text = writeRecord(*live.undoTransactionAt(i));
            ASSERT_EQ(writeRecord(*readRecord(text)), text) << "seed " << seed << " record " << i;
        }

        // The whole undo stack from text: undo everything, then redo everything.
        Document loaded;
        loadObjects(live, loaded);
        loadStacks(live, loaded);
        ASSERT_TRUE(differences(states[top], capture(loaded)).isEmpty());
        for (size_t k = top; k > 0; --k) {
            loaded.undo();
            const QStringList diff = differences(states[k - 1], capture(loaded));
            ASSERT_TRUE(diff.isEmpty()) << "seed " << seed << " undo to " << k - 1 << ": "
                                        << qPrintable(diff.mid(0, 6).join(QLatin1String("; ")));
        }
        for (size_t k = 1; k <= top; ++k) {
            loaded.redo();
            ASSERT_TRUE(differences(states[k], capture(loaded)).isEmpty()) << "seed " << seed << " redo to " << k;
        }

        // Both stacks from text, half undone: redo records built by undo replay too.
        for (size_t k = top; k > top / 2; --k)
            live.undo();
        Document half;
        loadObjects(live, half);
        loadStacks(live, half);
        EXPECT_EQ(half.undoTexts(), live.undoTexts());
        EXPECT_EQ(half.redoTexts(), live.redoTexts());
        for (size_t k = top / 2 + 1; k <= top; ++k) {
            half.redo();
            ASSERT_TRUE(differences(states[k], capture(half)).isEmpty()) << "seed " << seed << " redo to " << k;
        }
        for (size_t k = top; k > 0; --k) {
            half.undo();
            ASSERT_TRUE(differences(states[k - 1], capture(half)).isEmpty()) << "seed " << seed << " undo to " << k - 1;
        }
    }
}

TEST_F(UndoRecordJsonTest, IdsInBracesAndUpperCaseAreAccepted)
{
    const QString braced = QLatin1Char('{') + a->id().toString().toUpper() + QLatin1Char('}');
    auto t = readRecord(QStringLiteral(R"({"name":"Braced","snapshots":[{"objectId":"%1","propertyName":"Count",)"
                                       R"("priorValue":7,"priorModified":"12"}]})")
                            .arg(braced)
                            .toUtf8());
    ASSERT_EQ(t->snapshots().size(), 1);
    EXPECT_EQ(t->snapshots().at(0).objectId, a->id());
    EXPECT_EQ(t->snapshots().at(0).priorModified, 12u);
    EXPECT_TRUE(t->creations().isEmpty());
    // Written back in the canonical form.
    EXPECT_TRUE(writeRecord(*t).contains(a->id().toString().toUtf8()));
    doc.pushUndoTransaction(std::move(t));
    doc.undo();
    EXPECT_EQ(a->count.get(), 7);
    EXPECT_EQ(a->count.modifiedStamp(), 12u);
}

TEST_F(UndoRecordJsonTest, MalformedInputReadsAsDefaults)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        QString expectedName;
        qsizetype snapshots, creations, deletions;
    };
    const std::vector<Case> cases = {
        {"not json", "this is not json", QString(), 0, 0, 0},
        {"empty", "", QString(), 0, 0, 0},
        {"array", "[1,2,3]", QString(), 0, 0, 0},
        {"truncated", R"({"name":"Cut","snapshots":[{"objectId":)", QString(), 0, 0, 0},
        {"number name", R"({"name":5})", QStringLiteral("5"), 0, 0, 0},
        {"text for arrays", R"({"name":"T","snapshots":"abc","creations":"xyz","deletions":7})", QStringLiteral("T"), 0, 0, 0},
        {"object for array", R"({"snapshots":{"a":1},"creations":{}})", QString(), 0, 0, 0},
        {"wrong elements", R"({"snapshots":[1,"x",null,[]],"deletions":[true,{}]})", QString(), 4, 0, 2},
        {"wrong fields", R"({"creations":[{"objectId":5,"typeName":[],"fullState":"x"}]})", QString(), 0, 1, 0},
    };
    for (const Case &c : cases) {
        auto t = readRecord(c.text);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->name(), c.expectedName) << c.name;
        EXPECT_EQ(t->snapshots().size(), c.snapshots) << c.name;
        EXPECT_EQ(t->creations().size(), c.creations) << c.name;
        EXPECT_EQ(t->deletions().size(), c.deletions) << c.name;
        for (const auto &s : t->snapshots()) {
            EXPECT_TRUE(s.objectId.isNull()) << c.name;
            EXPECT_TRUE(s.propertyName.isEmpty()) << c.name;
            EXPECT_FALSE(s.priorValue.isValid()) << c.name;
            EXPECT_EQ(s.priorModified, 0u) << c.name;
        }
        for (const auto &r : t->creations()) {
            EXPECT_TRUE(r.objectId.isNull()) << c.name;
            EXPECT_TRUE(r.fullState.isEmpty()) << c.name;
        }
        for (const auto &r : t->deletions()) {
            EXPECT_TRUE(r.objectId.isNull()) << c.name;
            EXPECT_TRUE(r.layerId.isNull()) << c.name;
            EXPECT_TRUE(r.typeName.isEmpty()) << c.name;
        }
        // Such records still replay: they change nothing and move to the other stack.
        const DocState before = capture(doc);
        doc.pushUndoTransaction(std::move(t));
        doc.undo();
        doc.redo();
        EXPECT_TRUE(differences(before, capture(doc)).isEmpty()) << c.name;
        EXPECT_EQ(doc.undoText(), c.expectedName) << c.name;
    }
}

TEST_F(UndoRecordJsonTest, UnknownTypesAndNullIdsAreSkippedByReplay)
{
    const UniqueId ghost = UniqueId::create();
    const QString text = QStringLiteral(
        R"({"name":"Odd","deletions":[)"
        R"({"objectId":"%1","typeName":"NoSuchType","fullState":{"Label":"ghost"}},)"
        R"({"objectId":"00000000-0000-0000-0000-000000000000","typeName":"VornTestItem","fullState":{}},)"
        R"({"objectId":"junk","typeName":"VornTestItem","fullState":{}}],)"
        R"("creations":[{"objectId":"00000000-0000-0000-0000-000000000000","typeName":"VornTestItem","fullState":{}}]})")
                             .arg(ghost.toString());
    auto t = readRecord(text.toUtf8());
    ASSERT_EQ(t->deletions().size(), 3);
    QStringList warnings;
    static QStringList *sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &msg) { sink->append(msg); });
    bool undone = false;
    QObject::connect(&doc, &Document::undone, [&] { undone = true; });
    doc.pushUndoTransaction(std::move(t));
    doc.undo();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(undone);
    EXPECT_EQ(doc.objects().size(), 1u);
    EXPECT_EQ(doc.findObject(ghost), nullptr);
    EXPECT_EQ(doc.findObject(UniqueId()), nullptr);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("DocumentObjectFactory: unknown type \"NoSuchType\"")});
    ASSERT_NE(doc.redoTransactionAt(0), nullptr);
    EXPECT_TRUE(doc.redoTransactionAt(0)->isEmpty());
}

// Damaged records that name one object twice never leave a dangling object behind.
TEST_F(UndoRecordJsonTest, DamagedRedoRecordsDoNotCrash)
{
    TestItem *b = addTestObject<TestItem>(doc, QStringLiteral("b"));
    a->link.set(b);
    a->links.append(b);
    const QString aid = a->id().toString(), bid = b->id().toString();
    const QString state = QString::fromUtf8(QJsonDocument::fromVariant(a->values()).toJson(QJsonDocument::Compact));

    // A snapshot of an object that the same record then removes.
    doc.pushRedoTransaction(readRecord(
        QStringLiteral(R"({"name":"Change and remove","snapshots":[)"
                       R"({"objectId":"%1","propertyName":"Link","priorValue":"%2"},)"
                       R"({"objectId":"%1","propertyName":"Links","priorValue":["%2","%2"]}],)"
                       R"("deletions":[{"objectId":"%1","typeName":"VornTestItem","fullState":%3}]})")
            .arg(aid, bid, state)
            .toUtf8()));
    doc.redo();
    a = nullptr;
    EXPECT_EQ(doc.findObject(UniqueId::fromString(aid)), nullptr);
    EXPECT_TRUE(doc.linkIndex().referrersOf(b->id()).isEmpty());
    doc.undo();
    auto *back = static_cast<TestItem *>(doc.findObject(UniqueId::fromString(aid)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->link.target(), b);
    EXPECT_EQ(doc.linkIndex().referrersOf(b->id()), QList<UniqueId>{back->id()});

    // A record that re-creates and removes the same new object.
    const UniqueId fresh = UniqueId::create();
    doc.clearRedoStack();
    doc.pushRedoTransaction(readRecord(
        QStringLiteral(R"({"name":"Both","creations":[{"objectId":"%1","typeName":"VornTestItem","fullState":{"Link":"%2"}}],)"
                       R"("deletions":[{"objectId":"%1","typeName":"VornTestItem","fullState":{}}]})")
            .arg(fresh.toString(), bid)
            .toUtf8()));
    int added = 0;
    QObject::connect(&doc, &Document::objectAdded, [&] { ++added; });
    doc.redo();
    EXPECT_EQ(doc.findObject(fresh), nullptr);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(doc.linkIndex().referrersOf(b->id()), QList<UniqueId>{back->id()});
}

TEST_F(UndoRecordJsonTest, ReopenedStoredRecordIsNeverUnchangedAndAbortsByName)
{
    a->count.set(3);
    doc.openTransaction(QStringLiteral("Count"));
    a->count.set(4);
    doc.commitTransaction();
    const QByteArray text = writeRecord(*doc.undoTransactionAt(0));
    doc.undo();
    doc.clearRedoStack();
    a->count.setValue(4);

    doc.pushUndoTransaction(readRecord(text));
    ASSERT_TRUE(doc.reopenLastTransaction());
    EXPECT_FALSE(doc.discardTransactionIfUnchanged());
    EXPECT_TRUE(doc.hasOpenTransaction());
    a->count.set(9); // recorded again: the stored snapshot has no binding
    doc.abortTransaction();
    EXPECT_EQ(a->count.get(), 3);
    EXPECT_FALSE(doc.canUndo());
}

} // namespace
} // namespace Vorn
