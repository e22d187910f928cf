// Invariants checked here:
// - Link and link-list operations compare before they notify; unresolved links ignore
//   set(null) and clear(); text that is not an id becomes the null id.
// - The link index holds each (source, target) pair once, mirrors both directions and
//   keeps no empty entry; removing an object takes out every pair it is part of.
// - A source stays a referrer of a target as long as any of its links (another
//   attribute, or another entry of the same list) still points there.
// - After a target is removed, no list keeps an entry for it and no link hands out the
//   deleted object; undo brings the entries, pointers and index pairs back.
// - Removing a linked object inside a transaction records the referrers' link changes
//   before the deletion; with the replay flag set the referrers keep their ids.

#include "scene/data/Document.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/LinkIndex.h"

#include "SignalRecorder.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace Vorn {
namespace {

using Testing::addTestObject;
using Testing::TestContainer;
using Testing::TestItem;
using Testing::TestPlain;

QSet<UniqueId> referrers(const Document &doc, const DocumentObject *target)
{
    const QList<UniqueId> list = doc.linkIndex().referrersOf(target->id());
    return QSet<UniqueId>(list.cbegin(), list.cend());
}

QSet<UniqueId> idSet(std::initializer_list<const DocumentObject *> objects)
{
    QSet<UniqueId> out;
    for (const DocumentObject *o : objects)
        out.insert(o->id());
    return out;
}

class LinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::registerTestTypes();
        a = addTestObject<TestItem>(doc, QStringLiteral("a"));
        b = addTestObject<TestItem>(doc, QStringLiteral("b"));
        t = addTestObject<TestItem>(doc, QStringLiteral("t"));
        QObject::connect(a, &DocumentObject::objectChanged, [this] { ++changesOfA; });
    }
    qsizetype snapshots() const { return doc.openTransactionRecord()->snapshots().size(); }

    Document doc;
    TestItem *a = nullptr;
    TestItem *b = nullptr;
    TestItem *t = nullptr;
    int changesOfA = 0;
};

// ---- Link index on its own ------------------------------------------------

TEST(LinkIndexTest, PairsAreKeptOnceInBothDirections)
{
    const UniqueId a = UniqueId::create(), b = UniqueId::create(), c = UniqueId::create();
    LinkIndex index;
    EXPECT_TRUE(index.referrersOf(a).isEmpty());

    index.addLink(a, b);
    index.addLink(a, b);
    EXPECT_EQ(index.referrersOf(b), QList<UniqueId>{a});
    index.addLink(c, b);
    const QList<UniqueId> both = index.referrersOf(b);
    EXPECT_EQ(QSet<UniqueId>(both.cbegin(), both.cend()), (QSet<UniqueId>{a, c}));
    index.removeLink(a, b);
    EXPECT_EQ(index.referrersOf(b), QList<UniqueId>{c});
    index.removeLink(a, c); // never added
    EXPECT_EQ(index.referrersOf(b), QList<UniqueId>{c});
    index.removeLink(c, b);
    EXPECT_TRUE(index.isEmpty());
}

TEST(LinkIndexTest, RemoveObjectTakesOutBothRoles)
{
    const UniqueId a = UniqueId::create(), b = UniqueId::create(), c = UniqueId::create();
    LinkIndex index;
    index.addLink(a, b);
    index.addLink(b, c);
    index.removeObject(b);
    EXPECT_TRUE(index.referrersOf(b).isEmpty());
    EXPECT_TRUE(index.referrersOf(c).isEmpty());
    EXPECT_TRUE(index.targetsOf(a).isEmpty());
    EXPECT_TRUE(index.isEmpty());

    index.addLink(a, a); // self-link
    EXPECT_EQ(index.referrersOf(a), QList<UniqueId>{a});
    index.removeObject(a);
    EXPECT_TRUE(index.isEmpty());

    index.addLink(UniqueId(), a); // the null id is an ordinary key
    EXPECT_EQ(index.referrersOf(a), QList<UniqueId>{UniqueId()});
    index.removeObject(c); // unknown: nothing changes
    EXPECT_EQ(index.targetsOf(UniqueId()), QList<UniqueId>{a});
}

// Many links entered in bulk, in lists over several calls with repeats and
// long stretches of one key (a layer every object names), hold exactly what
// entering them one by one holds, and come out again one object at a time.
TEST(LinkIndexTest, BulkEntryHoldsWhatSingleLinksHold)
{
    std::vector<UniqueId> ids(600);
    for (UniqueId &id : ids)
        id = UniqueId::create();
    const UniqueId layer = UniqueId::create();
    std::vector<LinkIndex::Pairs> lists(6);
    LinkIndex single;
    for (size_t i = 0; i < ids.size(); ++i) {
        LinkIndex::Pairs &pairs = lists[i * lists.size() / ids.size()];
        for (const UniqueId &target : {layer, ids[(i * 7 + 3) % ids.size()], ids[(i * 7 + 3) % ids.size()]}) {
            pairs.emplace_back(ids[i], target);
            single.addLink(ids[i], target);
        }
    }
    LinkIndex bulk;
    bulk.addLinks(lists[0]);
    bulk.addTargets({&lists[1], &lists[2]});
    bulk.addReferrers({&lists[1], &lists[2]});
    bulk.addLinks({&lists[3], &lists[4], &lists[5], &lists[0]});

    const auto asSet = [](const QList<UniqueId> &list) { return QSet<UniqueId>(list.cbegin(), list.cend()); };
    ids.push_back(layer);
    for (const UniqueId &id : ids) {
        const QList<UniqueId> referrers = bulk.referrersOf(id);
        const QList<UniqueId> targets = bulk.targetsOf(id);
        EXPECT_EQ(referrers.size(), asSet(referrers).size());
        EXPECT_EQ(asSet(referrers), asSet(single.referrersOf(id)));
        EXPECT_EQ(asSet(targets), asSet(single.targetsOf(id)));
    }
    EXPECT_EQ(bulk.referrersOf(layer).size(), qsizetype(ids.size() - 1));
    for (const UniqueId &id : ids)
        bulk.removeObject(id);
    EXPECT_TRUE(bulk.isEmpty());
}

// ---- Single links ---------------------------------------------------------

TEST_F(LinksTest, SetCompareAndIndexUpkeep)
{
    doc.openTransaction(QStringLiteral("Link"));
    a->link.set(t);
    EXPECT_EQ(a->link.target(), t);
    EXPECT_EQ(a->link.targetId(), t->id());
    EXPECT_EQ(referrers(doc, t), idSet({a}));
    EXPECT_EQ(snapshots(), 1);
    const int changes = changesOfA;
    a->link.set(t);
    EXPECT_EQ(changesOfA, changes);
    a->link.set(b);
    EXPECT_TRUE(referrers(doc, t).isEmpty());
    EXPECT_EQ(referrers(doc, b), idSet({a}));
    a->link.set(nullptr);
    EXPECT_TRUE(doc.linkIndex().isEmpty());
    EXPECT_EQ(a->link.value(), QVariant(UniqueId().toString()));
    EXPECT_EQ(snapshots(), 1);
}

TEST_F(LinksTest, UnresolvedLinkIgnoresSetNullAndClear)
{
    a->link.setValue(t->id().toString());
    EXPECT_EQ(a->link.target(), nullptr);
    const int changes = changesOfA;
    a->link.set(nullptr);
    a->link.clear();
    EXPECT_EQ(changesOfA, changes);
    EXPECT_EQ(a->link.targetId(), t->id());

    a->link.resolveTargets(&doc);
    EXPECT_EQ(a->link.target(), t);
    EXPECT_TRUE(referrers(doc, t).isEmpty()); // resolving alone does not register
    a->link.registerLinks(&doc);
    EXPECT_EQ(referrers(doc, t), idSet({a}));
}

TEST_F(LinksTest, TextThatIsNotAnIdGivesTheNullId)
{
    a->link.setValue(QStringLiteral("not an id"));
    EXPECT_TRUE(a->link.targetId().isNull());
    EXPECT_EQ(a->link.value(), QVariant(QStringLiteral("00000000-0000-0000-0000-000000000000")));
    a->link.resolveLinks(&doc);
    EXPECT_EQ(a->link.target(), nullptr);
    EXPECT_TRUE(doc.linkIndex().isEmpty());
}

TEST_F(LinksTest, CloneOfResolvedLinkRegistersOnlyWhenAsked)
{
    a->link.set(t);
    std::unique_ptr<Attribute> copy = a->link.clone();
    auto *link = dynamic_cast<AttributeLink *>(copy.get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->target(), t);
    EXPECT_EQ(link->owner(), nullptr);
    link->registerLinks(&doc); // no owner: nothing to register
    EXPECT_EQ(referrers(doc, t), idSet({a}));

    b->registerAttribute(link, QStringLiteral("Copy"));
    EXPECT_EQ(referrers(doc, t), idSet({a}));
    link->registerLinks(&doc);
    EXPECT_EQ(referrers(doc, t), idSet({a, b}));
    doc.removeObject(b->id()); // b goes before the clone it lists
    b = nullptr;
}

// ---- Link lists -----------------------------------------------------------

TEST_F(LinksTest, ListFromMixedTextsResolvesWhatExists)
{
    a->links.setValue(QVariantList{t->id().toString(), QStringLiteral("junk")});
    ASSERT_EQ(a->links.size(), 2);
    EXPECT_TRUE(a->links.idList()[1].isNull());
    a->links.resolveLinks(&doc);
    EXPECT_EQ(a->links.targets(), (std::vector<DocumentObject *>{t, nullptr}));
    EXPECT_EQ(referrers(doc, t), idSet({a}));
    EXPECT_TRUE(doc.linkIndex().referrersOf(UniqueId()).isEmpty());
    EXPECT_EQ(a->links.value(), QVariant(QVariantList{t->id().toString(), UniqueId().toString()}));

    // A single id text is not a list (and not 36 one-character entries).
    a->links.setValue(t->id().toString());
    EXPECT_EQ(a->links.size(), 0);
}

TEST_F(LinksTest, DetachOfUnheldObjectStillRecordsAndStamps)
{
    a->links.append(b);
    a->links.setModifiedStamp(1);
    doc.openTransaction(QStringLiteral("Detach"));
    a->links.detach(t);
    EXPECT_EQ(snapshots(), 1);
    EXPECT_GT(a->links.modifiedStamp(), 1u);
    EXPECT_EQ(a->links.ids(), std::vector<UniqueId>{b->id()});
    EXPECT_EQ(referrers(doc, b), idSet({a}));
}

TEST_F(LinksTest, ClearOfUnresolvedListNotifiesAndKeepsOtherPairs)
{
    a->link.set(t); // the pair (a, t) is held by the single link
    a->links.setValue(QVariantList{t->id().toString(), b->id().toString()});
    const int changes = changesOfA;
    a->links.clear();
    EXPECT_EQ(changesOfA, changes + 1);
    EXPECT_EQ(a->links.size(), 0);
    EXPECT_EQ(referrers(doc, t), idSet({a}));
    a->links.clear();
    EXPECT_EQ(changesOfA, changes + 1); // empty: nothing to do
}

TEST_F(LinksTest, SourceStaysReferrerWhileAnyLinkRemains)
{
    // Two single links to one target.
    a->link.set(t);
    a->partner.set(t);
    a->link.clear();
    EXPECT_EQ(referrers(doc, t), idSet({a}));
    a->partner.set(b);
    EXPECT_TRUE(referrers(doc, t).isEmpty());
    EXPECT_EQ(referrers(doc, b), idSet({a}));

    // One list holding the target twice.
    a->links.append(t);
    a->links.append(t);
    EXPECT_EQ(a->links.countOf(t->id()), 2);
    a->links.remove(t);
    EXPECT_EQ(a->links.countOf(t->id()), 1);
    EXPECT_EQ(referrers(doc, t), idSet({a}));
    a->links.remove(t);
    EXPECT_FALSE(a->links.containsId(t->id()));
    EXPECT_TRUE(referrers(doc, t).isEmpty());

    // A list entry and a single link to the same target.
    a->links.append(b);
    a->links.clear();
    EXPECT_EQ(referrers(doc, b), idSet({a})); // partner still points at b
    a->partner.clear();
    EXPECT_TRUE(doc.linkIndex().isEmpty());
}

TEST_F(LinksTest, UndoOfLinkChangesKeepsOtherLinksRegistered)
{
    a->partner.set(t);
    doc.openTransaction(QStringLiteral("Link"));
    a->link.set(t);
    a->links.append(t);
    doc.commitTransaction();
    doc.undo();
    EXPECT_EQ(a->link.target(), nullptr);
    EXPECT_EQ(a->links.size(), 0);
    EXPECT_EQ(referrers(doc, t), idSet({a})); // partner still links
    doc.openTransaction(QStringLiteral("Unlink"));
    a->partner.clear();
    doc.commitTransaction();
    EXPECT_TRUE(doc.linkIndex().isEmpty());
    doc.undo();
    EXPECT_EQ(a->partner.target(), t);
    EXPECT_EQ(referrers(doc, t), idSet({a}));
}

// ---- Removal of a target --------------------------------------------------

TEST_F(LinksTest, RemovedTargetLeavesNoListEntryAndUndoRestoresAll)
{
    TestItem *u = addTestObject<TestItem>(doc, QStringLiteral("u"));
    a->links.append(t);
    a->links.append(u);
    a->links.append(t);
    b->link.set(t);
    const UniqueId tid = t->id();

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(tid);
    doc.commitTransaction();
    EXPECT_EQ(a->links.ids(), std::vector<UniqueId>{u->id()});
    EXPECT_EQ(a->links.targets(), std::vector<DocumentObject *>{u});
    EXPECT_TRUE(b->link.targetId().isNull());
    EXPECT_TRUE(doc.linkIndex().referrersOf(tid).isEmpty());
    EXPECT_TRUE(doc.linkIndex().targetsOf(tid).isEmpty());

    doc.undo();
    DocumentObject *back = doc.findObject(tid);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(a->links.ids(), (std::vector<UniqueId>{tid, u->id(), tid}));
    EXPECT_EQ(a->links.targets(), (std::vector<DocumentObject *>{back, u, back}));
    EXPECT_EQ(b->link.target(), back);
    EXPECT_EQ(referrers(doc, back), idSet({a, b}));

    doc.redo();
    EXPECT_EQ(doc.findObject(tid), nullptr);
    EXPECT_EQ(a->links.ids(), std::vector<UniqueId>{u->id()});
    EXPECT_EQ(b->link.target(), nullptr);
    EXPECT_TRUE(doc.linkIndex().referrersOf(tid).isEmpty());
}

TEST_F(LinksTest, LinksNeverHandOutADeletedObject)
{
    a->link.set(t);
    a->links.append(t);
    std::unique_ptr<Attribute> clone = a->link.clone();
    const UniqueId tid = t->id();

    doc.replaying = true; // referrers keep their links, nothing is recorded
    doc.removeObject(tid);
    doc.replaying = false;
    t = nullptr;

    EXPECT_EQ(a->link.targetId(), tid);
    EXPECT_EQ(a->link.target(), nullptr);
    EXPECT_EQ(a->links.ids(), std::vector<UniqueId>{tid});
    EXPECT_EQ(a->links.targetAt(0), nullptr);
    EXPECT_EQ(a->links.targets(), std::vector<DocumentObject *>{nullptr});
    EXPECT_EQ(static_cast<AttributeLink *>(clone.get())->target(), nullptr);
    EXPECT_TRUE(doc.linkIndex().referrersOf(tid).isEmpty());
    EXPECT_TRUE(doc.linkIndex().targetsOf(a->id()).isEmpty());

    // The stale entries can still be dropped without touching the deleted object.
    a->links.clear();
    EXPECT_EQ(a->links.size(), 0);
}

TEST_F(LinksTest, ReferrersDropLinksBeforeTheDeletionIsRecorded)
{
    Testing::SignalRecorder rec(doc);
    a->link.set(t);
    b->links.append(t);
    rec.clear();
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(t->id());
    const DocumentTransaction *open = doc.openTransactionRecord();
    ASSERT_EQ(open->snapshots().size(), 2);
    ASSERT_EQ(open->deletions().size(), 1);
    EXPECT_EQ(open->deletions().at(0).fullState.value(QStringLiteral("Label")), QVariant(QStringLiteral("t")));
    // Both referrers announce their change before the object is announced as leaving.
    EXPECT_EQ(rec.events().indexOf(QStringLiteral("aboutToRemove:t")), 3);
    EXPECT_TRUE(rec.events().mid(1, 2).contains(QStringLiteral("changed:a")));
    EXPECT_TRUE(rec.events().mid(1, 2).contains(QStringLiteral("changed:b")));
}

TEST_F(LinksTest, ReplayRemovalRecordsNothingYetLeavesTheIndex)
{
    a->link.set(t);
    doc.openTransaction(QStringLiteral("Silent"));
    doc.replaying = true;
    doc.removeObject(t->id());
    doc.replaying = false;
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    EXPECT_FALSE(a->link.targetId().isNull());
    EXPECT_TRUE(doc.linkIndex().isEmpty());
}

// ---- Dynamic links and the base dropLinksTo -------------------------------

TEST_F(LinksTest, BaseDropLinksClearsDynamicLinksOnly)
{
    TestPlain *p = addTestObject<TestPlain>(doc, QStringLiteral("p"));
    AttributeDefinition single;
    single.key = QStringLiteral("Ref");
    single.valueType = AttributeDefinition::Reference;
    AttributeDefinition many = single;
    many.key = QStringLiteral("Refs");
    many.shape = AttributeDefinition::List;
    p->applySchema({single, many});
    auto *ref = dynamic_cast<AttributeLink *>(p->attribute(QStringLiteral("Ref")));
    auto *refs = dynamic_cast<AttributeLinkList *>(p->attribute(QStringLiteral("Refs")));
    ASSERT_TRUE(ref && refs);
    ref->set(t);
    refs->append(t);
    refs->append(b);
    refs->append(t);

    doc.openTransaction(QStringLiteral("Nothing"));
    p->dropLinksTo(nullptr);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.dropOpenTransaction();

    const UniqueId tid = t->id();
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(tid);
    doc.commitTransaction();
    EXPECT_TRUE(ref->targetId().isNull());
    EXPECT_EQ(refs->ids(), std::vector<UniqueId>{b->id()});
    doc.undo();
    EXPECT_EQ(ref->target(), doc.findObject(tid));
    EXPECT_EQ(refs->ids(), (std::vector<UniqueId>{tid, b->id(), tid}));

    // A dynamic link whose id was never resolved is left as it is.
    TestPlain *q = addTestObject<TestPlain>(doc, QStringLiteral("q"));
    q->applySchema({single});
    auto *unresolved = dynamic_cast<AttributeLink *>(q->attribute(QStringLiteral("Ref")));
    unresolved->setValue(b->id().toString());
    doc.openTransaction(QStringLiteral("Drop"));
    q->dropLinksTo(b);
    EXPECT_EQ(unresolved->targetId(), b->id());
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
}

// ---- Index rebuild and containers -----------------------------------------

TEST_F(LinksTest, StaleIndexIsRebuiltByRemoval)
{
    a->link.setValue(t->id().toString());
    a->links.setValue(QVariantList{b->id().toString()});
    a->link.resolveTargets(&doc);
    a->links.resolveTargets(&doc);
    EXPECT_TRUE(doc.linkIndex().isEmpty());
    doc.linkIndexStale = true;
    doc.removeObject(UniqueId::create());
    EXPECT_FALSE(doc.linkIndexStale);
    EXPECT_EQ(referrers(doc, t), idSet({a}));
    EXPECT_EQ(referrers(doc, b), idSet({a}));

    doc.linkIndex().removeLink(a->id(), t->id());
    doc.rebuildLinkIndexIfDirty(); // up to date: nothing happens
    EXPECT_TRUE(referrers(doc, t).isEmpty());
}

TEST_F(LinksTest, ContainersAreFoundThroughTheIndex)
{
    TestContainer *sheet = addTestObject<TestContainer>(doc, QStringLiteral("sheet"));
    sheet->addChild(t);
    a->link.set(t); // a refers to t but does not contain it
    EXPECT_EQ(doc.containerOf(t), sheet);
    EXPECT_EQ(doc.containerOf(b), nullptr);
    EXPECT_EQ(doc.containerOf(nullptr), nullptr);
    doc.removeFromContainers(nullptr);

    const UniqueId tid = t->id();
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(tid);
    doc.commitTransaction();
    EXPECT_EQ(sheet->children.size(), 0);
    doc.undo();
    DocumentObject *back = doc.findObject(tid);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(doc.containerOf(back), sheet);
    EXPECT_EQ(sheet->children.targets(), std::vector<DocumentObject *>{back});
}

// The id handed to removeObject may live in the very list the removal edits
// (here the container's own entry, which shifts when the first child leaves):
// exactly that object goes, and its sibling stays listed and indexed.
TEST_F(LinksTest, RemovalByAContainersOwnEntryRemovesThatObjectOnly)
{
    TestContainer *sheet = addTestObject<TestContainer>(doc, QStringLiteral("sheet"));
    sheet->addChild(t);
    sheet->addChild(b);
    const UniqueId tid = t->id();

    doc.removeObject(sheet->children.idList().front());
    EXPECT_EQ(doc.findObject(tid), nullptr);
    EXPECT_EQ(doc.findObject(b->id()), b);
    EXPECT_EQ(sheet->children.targets(), std::vector<DocumentObject *>{b});
    EXPECT_EQ(doc.containerOf(b), sheet);
}

} // namespace
} // namespace Vorn
