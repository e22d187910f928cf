// Invariants checked here: the order of the document's signals as receivers see it.
// - Adding announces the object, then the first change of the modified flag; a bulk add
//   collects and announces once, without the objects removed meanwhile.
// - Removing clears the actives (layer, type, department, container in that order) before
//   aboutToRemoveObject, while the object is alive but no longer found by id; removing
//   several announces every victim first, deletes them all, then reports the ids.
// - Attribute changes are stamped and announced last; during a bulk add only the modified
//   flag moves; with the replay flag set nothing happens at all.
// - Undo and redo announce removals, re-creations (undo: reverse order of the deletion
//   records; redo: order of the creation records, after the links are resolved), then the
//   changed objects, then undone/redone; abort announces changes, then transactionAborted.

#include "scene/data/Document.h"

#include "SignalRecorder.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace Vorn {
namespace {

using Testing::addTestObject;
using Testing::SignalRecorder;
using Testing::TestContainer;
using Testing::TestItem;
using Testing::TestPlain;

using Events = QStringList;

class DocumentSignalsTest : public ::testing::Test
{
protected:
    void SetUp() override { Testing::registerTestTypes(); }

    std::vector<QString> labelsInOrder() const
    {
        std::vector<QString> out;
        for (const auto &o : doc.objects())
            out.push_back(o->label());
        return out;
    }

    Document doc;
};

TEST_F(DocumentSignalsTest, NewDocumentIsEmpty)
{
    EXPECT_TRUE(doc.objects().empty());
    EXPECT_EQ(doc.activeDesignLayer(), nullptr);
    EXPECT_EQ(doc.activeObjectType(), nullptr);
    EXPECT_EQ(doc.activeDepartment(), nullptr);
    EXPECT_EQ(doc.activeContainer(), nullptr);
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_FALSE(doc.hasOpenTransaction());
    EXPECT_TRUE(doc.undoText().isEmpty());
    EXPECT_EQ(doc.undoLimit(), 50);
    EXPECT_EQ(doc.renderMode3D, 1);
    EXPECT_EQ(doc.splitLayout, 1);
    EXPECT_FALSE(doc.replaying);
    EXPECT_FALSE(doc.linkIndexStale);
    EXPECT_TRUE(doc.linkIndex().isEmpty());
}

TEST_F(DocumentSignalsTest, AddingAnnouncesThenMarksModifiedOnce)
{
    SignalRecorder rec(doc);
    TestItem *a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    addTestObject<TestItem>(doc, QStringLiteral("b"));
    EXPECT_EQ(rec.events(), (Events{"added:a", "modified:true", "added:b"}));
    EXPECT_EQ(a->document(), &doc);
    EXPECT_EQ(doc.findObject(a->id()), a);

    doc.openTransaction(QStringLiteral("Add"));
    TestItem *c = addTestObject<TestItem>(doc, QStringLiteral("c"));
    const DocumentTransaction *open = doc.openTransactionRecord();
    ASSERT_EQ(open->creations().size(), 1);
    EXPECT_EQ(open->creations().at(0).objectId, c->id());
    EXPECT_EQ(open->creations().at(0).typeName, Testing::kTestItemType);
    EXPECT_TRUE(open->creations().at(0).fullState.isEmpty());

    doc.replaying = true;
    addTestObject<TestItem>(doc, QStringLiteral("d"));
    doc.replaying = false;
    EXPECT_EQ(open->creations().size(), 1);
    EXPECT_EQ(rec.events().last(), QStringLiteral("added:d"));
}

TEST_F(DocumentSignalsTest, BulkAddAnnouncesOnceWithoutRemovedObjects)
{
    SignalRecorder rec(doc);
    doc.beginBulkAdd();
    TestItem *a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    addTestObject<TestItem>(doc, QStringLiteral("b"));
    TestItem *x = addTestObject<TestItem>(doc, QStringLiteral("x"));
    addTestObject<TestItem>(doc, QStringLiteral("c"));
    rec.watch(a);
    a->number.set(5.0);
    doc.removeObject(x->id());
    doc.endBulkAdd();
    EXPECT_EQ(rec.events(), (Events{"modified:true", "aboutToRemove:x", "removed:x", "bulk:a,b,c"}));
    EXPECT_EQ(a->number.modifiedStamp(), 0u);
    EXPECT_EQ(a->modifiedAtAttribute().get(), 0.0);

    rec.clear();
    doc.endBulkAdd(); // without a bulk add: an empty announcement
    EXPECT_EQ(rec.events(), Events{"bulk:"});
}

TEST_F(DocumentSignalsTest, AttributeChangeIsStampedBeforeItIsAnnounced)
{
    TestItem *a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    doc.setModified(false);
    SignalRecorder rec(doc);
    quint32 stampSeen = 0;
    double modifiedAtSeen = 0.0;
    QObject::connect(a, &DocumentObject::objectChanged, [&] {
        stampSeen = a->count.modifiedStamp();
        modifiedAtSeen = a->modifiedAtAttribute().get();
    });
    const double before = double(QDateTime::currentMSecsSinceEpoch());
    a->count.set(3);
    EXPECT_EQ(rec.events(), (Events{"modified:true", "changed:a"}));
    EXPECT_NE(stampSeen, 0u);
    EXPECT_GE(modifiedAtSeen, before);

    rec.clear();
    doc.setModified(false);
    rec.clear();
    doc.openTransaction(QStringLiteral("Quiet"));
    doc.replaying = true;
    a->text.set(QStringLiteral("silent"));
    doc.replaying = false;
    EXPECT_EQ(rec.events(), Events{"opened:Quiet"});
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(a->text.modifiedStamp(), 0u);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
}

TEST_F(DocumentSignalsTest, RemovalClearsActivesFirstAndHidesTheObject)
{
    TestItem *a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    TestItem *x = addTestObject<TestItem>(doc, QStringLiteral("x"));
    addTestObject<TestItem>(doc, QStringLiteral("b"));
    doc.setActiveContainer(x);
    doc.setActiveDesignLayer(x);
    doc.setActiveObjectType(x);
    doc.setActiveDepartment(a);
    SignalRecorder rec(doc);
    const UniqueId xid = x->id();
    bool hiddenButAlive = false;
    QObject::connect(&doc, &Document::aboutToRemoveObject, [&](DocumentObject *obj) {
        const bool listed = std::any_of(doc.objects().begin(), doc.objects().end(),
                                        [obj](const auto &o) { return o.get() == obj; });
        hiddenButAlive = doc.findObject(xid) == nullptr && listed && obj->label() == QStringLiteral("x")
            && doc.activeContainer() == nullptr;
    });
    doc.removeObject(xid);
    EXPECT_EQ(rec.events(), (Events{"layer:null", "type:null", "container:null", "aboutToRemove:x", "removed:x"}));
    EXPECT_TRUE(hiddenButAlive);
    EXPECT_EQ(doc.activeDepartment(), a);
    EXPECT_EQ(labelsInOrder(), (std::vector<QString>{"a", "b"}));

    rec.clear();
    doc.removeObject(xid); // gone already: nothing happens
    doc.removeObject(UniqueId());
    EXPECT_TRUE(rec.events().isEmpty());
}

TEST_F(DocumentSignalsTest, RemovingSeveralAnnouncesAllBeforeDeletingAny)
{
    TestItem *a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    TestItem *keep = addTestObject<TestItem>(doc, QStringLiteral("keep"));
    TestItem *b = addTestObject<TestItem>(doc, QStringLiteral("b"));
    addTestObject<TestItem>(doc, QStringLiteral("last"));
    b->link.set(a); // a later victim linking to an earlier one
    keep->links.append(a);
    keep->links.append(b);
    doc.setActiveDesignLayer(b);
    SignalRecorder rec(doc);
    const UniqueId aid = a->id(), bid = b->id();
    bool bFoundWhileAAnnounced = false;
    QObject::connect(&doc, &Document::aboutToRemoveObject, [&](DocumentObject *obj) {
        if (obj->id() == aid)
            bFoundWhileAAnnounced = doc.findObject(bid) == b;
    });

    doc.removeObjects({aid, bid, aid, UniqueId::create()});
    ASSERT_EQ(rec.events().size(), 8) << qPrintable(rec.events().join(QLatin1Char(' ')));
    // The referrers of a (the later victim b among them) drop their links first, in
    // the index's order; b's referrer then drops its entry, and the active layer goes.
    EXPECT_EQ(QSet<QString>(rec.events().begin(), rec.events().begin() + 2), (QSet<QString>{"changed:keep", "changed:b"}));
    EXPECT_EQ(rec.events().mid(2, 4), (Events{"aboutToRemove:a", "changed:keep", "layer:null", "aboutToRemove:b"}));
    EXPECT_EQ(QSet<QString>(rec.events().begin() + 6, rec.events().end()), (QSet<QString>{"removed:a", "removed:b"}));
    EXPECT_TRUE(bFoundWhileAAnnounced);
    EXPECT_EQ(labelsInOrder(), (std::vector<QString>{"keep", "last"}));
    EXPECT_EQ(keep->links.size(), 0);
    EXPECT_EQ(doc.activeDesignLayer(), nullptr);

    rec.clear();
    doc.removeObjects({});
    doc.removeObjects({UniqueId::create(), aid});
    EXPECT_TRUE(rec.events().isEmpty());
}

TEST_F(DocumentSignalsTest, RemovingSeveralMarksModifiedOnceAtTheEnd)
{
    TestItem *a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    TestItem *b = addTestObject<TestItem>(doc, QStringLiteral("b"));
    doc.setModified(false);
    SignalRecorder rec(doc);
    doc.removeObjects({a->id(), b->id(), a->id()});
    EXPECT_EQ(rec.events().mid(0, 2), (Events{"aboutToRemove:a", "aboutToRemove:b"}));
    EXPECT_EQ(rec.events().count(QStringLiteral("modified:true")), 1);
    EXPECT_EQ(rec.events().last(), QStringLiteral("modified:true"));
    EXPECT_TRUE(doc.objects().empty());
}

TEST_F(DocumentSignalsTest, ActiveSettersSignalOnlyRealChanges)
{
    TestPlain *layer = addTestObject<TestPlain>(doc, QStringLiteral("L"));
    SignalRecorder rec(doc);
    doc.setActiveDesignLayer(layer);
    doc.setActiveDesignLayer(layer);
    doc.setActiveDesignLayer(nullptr);
    doc.setActiveDepartment(layer);
    EXPECT_EQ(rec.events(), (Events{"layer:L", "layer:null", "dept:L"}));
}

TEST_F(DocumentSignalsTest, TransactionsAnnounceOpenAndCommit)
{
    TestItem *a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    doc.setModified(false);
    SignalRecorder rec(doc);
    doc.openTransaction(QStringLiteral("One"));
    doc.replaying = true; // a change that leaves the flag alone
    a->number.set(1.0);
    doc.replaying = false;
    doc.commitTransaction(); // empty: dropped silently
    doc.openTransaction(QStringLiteral("Two"));
    a->number.set(2.0);
    doc.setModified(false);
    doc.openTransaction(QStringLiteral("Three")); // commits "Two" first
    EXPECT_EQ(rec.events(), (Events{"opened:One", "opened:Two", "modified:true", "changed:a", "modified:false",
                                    "committed", "modified:true", "opened:Three"}));
}

TEST_F(DocumentSignalsTest, UndoOfCreationAnnouncesRemovalBeforeUndone)
{
    TestItem *b = addTestObject<TestItem>(doc, QStringLiteral("b"));
    doc.openTransaction(QStringLiteral("Create"));
    TestItem *c = addTestObject<TestItem>(doc, QStringLiteral("c"));
    c->number.set(4.0); // covered by the creation record
    b->number.set(1.0);
    doc.commitTransaction();
    SignalRecorder rec(doc);
    doc.undo();
    EXPECT_EQ(rec.events(), (Events{"aboutToRemove:c", "removed:c", "changed:b", "undone:Create"}));
    EXPECT_EQ(rec.replayFlags(), (QList<bool>{true, true, false, false}));
    EXPECT_EQ(doc.objects().size(), 1u);

    rec.clear();
    doc.redo();
    EXPECT_EQ(rec.events(), (Events{"added:c", "changed:b", "redone:Create"}));
    EXPECT_EQ(rec.replayFlags(), (QList<bool>{true, false, false}));
}

TEST_F(DocumentSignalsTest, UndoOfRemovalAnnouncesInReverseAndRedoInOrder)
{
    TestItem *a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    TestItem *b = addTestObject<TestItem>(doc, QStringLiteral("b"));
    TestItem *d = addTestObject<TestItem>(doc, QStringLiteral("d"));
    b->link.set(a);
    b->links.append(d);
    const UniqueId aid = a->id(), did = d->id();
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(aid);
    doc.removeObject(did);
    doc.commitTransaction();

    SignalRecorder rec(doc);
    bool linksResolvedWhenAnnounced = false;
    QObject::connect(&doc, &Document::objectAdded, [&](DocumentObject *obj) {
        if (obj->id() == aid) // announced last: every link is resolved by then
            linksResolvedWhenAnnounced = b->link.target() == obj && b->links.targetAt(0) == doc.findObject(did);
    });
    doc.undo();
    EXPECT_EQ(rec.events(), (Events{"added:d", "added:a", "changed:b", "undone:Delete"}));
    EXPECT_TRUE(linksResolvedWhenAnnounced);

    rec.clear();
    doc.redo();
    EXPECT_EQ(rec.events(),
              (Events{"aboutToRemove:a", "removed:a", "aboutToRemove:d", "removed:d", "changed:b", "redone:Delete"}));

    // Objects re-created by redo are announced in the order of the creation records.
    doc.openTransaction(QStringLiteral("Create two"));
    addTestObject<TestItem>(doc, QStringLiteral("c1"));
    addTestObject<TestItem>(doc, QStringLiteral("c2"));
    doc.commitTransaction();
    doc.undo();
    rec.clear();
    doc.redo();
    EXPECT_EQ(rec.events(), (Events{"added:c1", "added:c2", "redone:Create two"}));
}

TEST_F(DocumentSignalsTest, UndoOfActiveLayerCreationClearsTheActive)
{
    doc.openTransaction(QStringLiteral("New layer"));
    TestPlain *layer = addTestObject<TestPlain>(doc, QStringLiteral("L"));
    doc.setActiveDesignLayer(layer);
    doc.commitTransaction();
    SignalRecorder rec(doc);
    doc.undo();
    EXPECT_EQ(rec.events(), (Events{"layer:null", "aboutToRemove:L", "removed:L", "undone:New layer"}));
    rec.clear();
    doc.redo();
    EXPECT_EQ(rec.events(), (Events{"added:L", "redone:New layer"}));
    EXPECT_EQ(doc.activeDesignLayer(), nullptr);
}

TEST_F(DocumentSignalsTest, AbortAnnouncesChangedObjectsThenAborted)
{
    TestItem *a = addTestObject<TestItem>(doc, QStringLiteral("a"));
    TestItem *b = addTestObject<TestItem>(doc, QStringLiteral("b"));
    doc.setModified(false);
    doc.openTransaction(QStringLiteral("Edit"));
    a->number.set(1.0);
    b->text.set(QStringLiteral("x"));
    addTestObject<TestItem>(doc, QStringLiteral("c"));
    SignalRecorder rec(doc);
    doc.setModified(false);
    rec.clear();
    doc.abortTransaction();
    EXPECT_EQ(rec.events(), (Events{"changed:b", "changed:a", "aborted"}));
    EXPECT_EQ(rec.replayFlags(), (QList<bool>{false, false, false}));
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.objects().size(), 3u);

    rec.clear();
    doc.abortTransaction(); // nothing open
    EXPECT_TRUE(rec.events().isEmpty());
}

TEST_F(DocumentSignalsTest, CreateObjectOnSheetOrWithActives)
{
    TestPlain *layer = addTestObject<TestPlain>(doc, QStringLiteral("layer"));
    TestPlain *type = addTestObject<TestPlain>(doc, QStringLiteral("type"));
    TestPlain *dept = addTestObject<TestPlain>(doc, QStringLiteral("dept"));
    TestContainer *sheet = addTestObject<TestContainer>(doc, QStringLiteral("sheet"));
    sheet->modelSpace = false;
    doc.setActiveDesignLayer(layer);
    doc.setActiveObjectType(type);
    doc.setActiveDepartment(dept);
    doc.setActiveContainer(sheet);

    TestItem *onSheet = doc.createObject<TestItem>();
    EXPECT_TRUE(sheet->containsChild(onSheet));
    EXPECT_EQ(doc.containerOf(onSheet), sheet);
    EXPECT_EQ(onSheet->sortKey(), QStringLiteral("a1"));
    EXPECT_EQ(onSheet->designLayer.target(), nullptr);
    EXPECT_EQ(onSheet->department.target(), nullptr);

    sheet->modelSpace = true;
    TestItem *inModel = doc.createObject<TestItem>();
    EXPECT_EQ(inModel->designLayer.target(), layer);
    EXPECT_EQ(inModel->objectType.target(), type);
    EXPECT_EQ(inModel->department.target(), dept);
    EXPECT_EQ(inModel->sortKey(), QStringLiteral("a1"));

    doc.setActiveContainer(nullptr);
    doc.setActiveDesignLayer(nullptr);
    TestItem *typed = doc.createObject<TestItem>(nullptr, layer); // explicit type, no layer
    EXPECT_EQ(typed->objectType.target(), layer);
    EXPECT_EQ(typed->designLayer.target(), nullptr);
    EXPECT_TRUE(typed->sortKey().isEmpty());
}

} // namespace
} // namespace Vorn
