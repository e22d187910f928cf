// Invariants checked here:
// - A transaction keeps the first prior value and stamp of each attribute; undo puts both
//   back, redo re-applies the edit, and undo/redo records mirror each other.
// - Commit never stacks an empty transaction; the undo stack holds at most 50; a stored
//   undo stack is trimmed on push, a redo stack is not.
// - Abort restores values (not stamps) and leaves created and removed objects as they are;
//   discardTransactionIfUnchanged drops only transactions that changed nothing in effect.
// - Undo of an edit that changed, linked and removed objects brings back the state from
//   before the edit, links between removed objects and self-links included.
// - Randomized: hundreds of edits of every kind across many transactions, then undo all
//   and redo all: every intermediate state matches attribute for attribute, and links and
//   the link index stay consistent throughout.

#include "scene/data/Document.h"
#include "scene/data/DocumentTransaction.h"

#include "DocumentState.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <limits>
#include <map>
#include <random>

namespace Vorn {
namespace {

using Testing::addTestObject;
using Testing::TestContainer;
using Testing::TestItem;
using Testing::TestPlain;
using Testing::capture;
using Testing::differences;
using Testing::DocState;
using Testing::linkProblems;
using Testing::RandomEditor;

constexpr double kUndoNaN = std::numeric_limits<double>::quiet_NaN();

class UndoRedoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::registerTestTypes();
        a = addTestObject<TestItem>(doc, QStringLiteral("a"));
        b = addTestObject<TestItem>(doc, QStringLiteral("b"));
    }
    void commitEdit(const QString &name, const std::function<void()> &edit)
    {
        doc.openTransaction(name);
        edit();
        doc.commitTransaction();
    }

    Document doc;
    TestItem *a = nullptr;
    TestItem *b = nullptr;
};

TEST_F(UndoRedoTest, ThreeSetsGiveOneSnapshotAndUndoRestoresValueAndStamp)
{
    a->number.setValue(1.0);
    a->number.setModifiedStamp(12345);
    doc.openTransaction(QStringLiteral("Size"));
    a->number.set(2.0);
    a->number.set(3.0);
    a->number.set(4.0);
    ASSERT_EQ(doc.openTransactionRecord()->snapshots().size(), 1);
    EXPECT_EQ(doc.openTransactionRecord()->snapshots().at(0).priorValue, QVariant(1.0));
    EXPECT_EQ(doc.openTransactionRecord()->snapshots().at(0).priorModified, 12345u);
    doc.commitTransaction();
    const quint32 editStamp = a->number.modifiedStamp();
    EXPECT_NE(editStamp, 12345u);

    doc.undo();
    EXPECT_EQ(a->number.get(), 1.0);
    EXPECT_EQ(a->number.modifiedStamp(), 12345u);
    EXPECT_EQ(doc.redoTexts(), QStringList{QStringLiteral("Size")});
    doc.redo();
    EXPECT_EQ(a->number.get(), 4.0);
    EXPECT_EQ(a->number.modifiedStamp(), editStamp);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Size"));
    EXPECT_FALSE(doc.canRedo());
}

TEST_F(UndoRedoTest, EmptyCommitLeavesNoEntryButClearsRedo)
{
    commitEdit(QStringLiteral("Edit"), [&] { a->count.set(1); });
    doc.undo();
    ASSERT_TRUE(doc.canRedo());
    int committed = 0;
    QObject::connect(&doc, &Document::transactionCommitted, [&] { ++committed; });
    commitEdit(QStringLiteral("Nothing"), [&] { a->count.set(0); }); // unchanged value
    EXPECT_EQ(committed, 0);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
    EXPECT_FALSE(doc.hasOpenTransaction());
}

TEST_F(UndoRedoTest, UndoThenAbortEmptiesRedo)
{
    commitEdit(QStringLiteral("Edit"), [&] { a->count.set(1); });
    doc.undo();
    doc.openTransaction(QStringLiteral("Cancelled"));
    doc.abortTransaction();
    EXPECT_FALSE(doc.canRedo());
}

TEST_F(UndoRedoTest, UndoWithEmptyStackKeepsTheOpenTransaction)
{
    doc.openTransaction(QStringLiteral("Open"));
    a->count.set(5);
    doc.undo();
    EXPECT_TRUE(doc.hasOpenTransaction());
    EXPECT_EQ(a->count.get(), 5);
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(UndoRedoTest, UndoCommitsAnOpenTransactionFirst)
{
    commitEdit(QStringLiteral("First"), [&] { a->count.set(1); });
    doc.openTransaction(QStringLiteral("Second"));
    a->count.set(2);
    doc.undo();
    EXPECT_FALSE(doc.hasOpenTransaction());
    EXPECT_EQ(a->count.get(), 1);
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("First")});
    EXPECT_EQ(doc.redoTexts(), QStringList{QStringLiteral("Second")});
}

TEST_F(UndoRedoTest, CreatedAndRemovedInOneTransactionLeavesNothing)
{
    doc.openTransaction(QStringLiteral("Temp"));
    TestItem *temp = addTestObject<TestItem>(doc, QStringLiteral("temp"));
    temp->count.set(3);
    doc.removeObject(temp->id());
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.commitTransaction();
    EXPECT_FALSE(doc.canUndo());
}

TEST_F(UndoRedoTest, FiftyFirstCommitTrimsTheOldest)
{
    for (int i = 0; i < 51; ++i)
        commitEdit(QStringLiteral("T%1").arg(i), [&] { a->count.set(i + 1); });
    const QStringList names = doc.undoTexts();
    ASSERT_EQ(names.size(), 50);
    EXPECT_EQ(names.first(), QStringLiteral("T1"));
    EXPECT_EQ(names.last(), QStringLiteral("T50"));
    EXPECT_EQ(doc.undoTransactionAt(0)->name(), QStringLiteral("T1"));
    EXPECT_EQ(doc.undoTransactionAt(-1), nullptr);
    EXPECT_EQ(doc.undoTransactionAt(50), nullptr);
    while (doc.canUndo())
        doc.undo();
    EXPECT_EQ(a->count.get(), 1); // T0 can no longer be undone
}

TEST_F(UndoRedoTest, PushedStacksTrimUndoButNotRedo)
{
    for (int i = 0; i < 60; ++i) {
        doc.pushUndoTransaction(std::make_unique<DocumentTransaction>(QStringLiteral("U%1").arg(i)));
        doc.pushRedoTransaction(std::make_unique<DocumentTransaction>(QStringLiteral("R%1").arg(i)));
    }
    doc.pushUndoTransaction(nullptr);
    doc.pushRedoTransaction(nullptr);
    EXPECT_EQ(doc.undoTexts().size(), 50);
    EXPECT_EQ(doc.undoTexts().first(), QStringLiteral("U10"));
    EXPECT_EQ(doc.redoTexts().size(), 60);
    EXPECT_EQ(doc.redoText(), QStringLiteral("R59"));
    EXPECT_EQ(doc.redoTransactionAt(0)->name(), QStringLiteral("R0"));
    doc.clearRedoStack();
    EXPECT_FALSE(doc.canRedo());
    // Empty records still move between the stacks.
    doc.undo();
    EXPECT_EQ(doc.redoTexts(), QStringList{QStringLiteral("U59")});
}

TEST_F(UndoRedoTest, AbortRestoresValuesButKeepsStampsAndObjects)
{
    a->number.setValue(1.0);
    a->number.setModifiedStamp(777);
    doc.setModified(false);
    doc.openTransaction(QStringLiteral("Cancelled"));
    a->number.set(2.0);
    a->link.set(b);
    a->links.append(b);
    TestItem *c = addTestObject<TestItem>(doc, QStringLiteral("c"));
    const quint32 changedStamp = a->number.modifiedStamp();
    bool aborted = false;
    QObject::connect(&doc, &Document::transactionAborted, [&] { aborted = true; });
    doc.abortTransaction();
    EXPECT_TRUE(aborted);
    EXPECT_EQ(a->number.get(), 1.0);
    EXPECT_EQ(a->number.modifiedStamp(), changedStamp);
    EXPECT_NE(changedStamp, 777u);
    EXPECT_EQ(a->link.target(), nullptr);
    EXPECT_EQ(a->links.size(), 0);
    EXPECT_TRUE(doc.linkIndex().isEmpty());
    EXPECT_EQ(doc.findObject(c->id()), c);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.hasOpenTransaction());
    EXPECT_TRUE(doc.isModified()); // abort leaves the flag as the edit set it
}

TEST_F(UndoRedoTest, AbortRestoresLinksToTheirEarlierTargets)
{
    a->link.set(b);
    a->links.append(b);
    doc.openTransaction(QStringLiteral("Relink"));
    a->link.set(a);
    a->links.clear();
    a->links.append(a);
    doc.abortTransaction();
    EXPECT_EQ(a->link.target(), b);
    EXPECT_EQ(a->links.targets(), std::vector<DocumentObject *>{b});
    EXPECT_EQ(doc.linkIndex().referrersOf(b->id()), QList<UniqueId>{a->id()});
    EXPECT_TRUE(doc.linkIndex().referrersOf(a->id()).isEmpty());
}

// Abort acts on the recorded attributes; those of an object removed meanwhile are gone
// with it and must not be touched.
TEST_F(UndoRedoTest, AbortSkipsAttributesOfRemovedObjects)
{
    b->link.set(a);
    const UniqueId aid = a->id();
    doc.openTransaction(QStringLiteral("Change and delete"));
    a->count.set(5);
    a->links.append(b);
    doc.removeObject(aid);
    b->count.set(6);
    doc.abortTransaction();
    EXPECT_EQ(doc.findObject(aid), nullptr);
    EXPECT_EQ(b->count.get(), 0);
    EXPECT_EQ(b->link.targetId(), aid); // put back, though its target stays removed
    EXPECT_EQ(b->link.target(), nullptr);
    EXPECT_TRUE(doc.linkIndex().isEmpty());
}

TEST_F(UndoRedoTest, DiscardIfUnchanged)
{
    // Changed and changed back: discarded, the stamp goes back too.
    a->count.setModifiedStamp(55);
    doc.openTransaction(QStringLiteral("Back and forth"));
    a->count.set(9);
    a->count.set(0);
    EXPECT_TRUE(doc.discardTransactionIfUnchanged());
    EXPECT_EQ(a->count.modifiedStamp(), 55u);
    EXPECT_FALSE(doc.hasOpenTransaction());
    EXPECT_FALSE(doc.canUndo());

    // NaN before and after is a change in effect.
    a->number.setValue(kUndoNaN);
    doc.openTransaction(QStringLiteral("NaN"));
    a->number.set(kUndoNaN);
    EXPECT_FALSE(doc.discardTransactionIfUnchanged());
    EXPECT_TRUE(doc.hasOpenTransaction());
    doc.dropOpenTransaction();

    // A NaN inside a list is no different.
    a->floats.setValue(QVariantList{kUndoNaN});
    doc.openTransaction(QStringLiteral("NaN list"));
    a->floats.set({kUndoNaN});
    EXPECT_FALSE(doc.discardTransactionIfUnchanged());
    doc.dropOpenTransaction();

    // A creation is never "unchanged".
    doc.openTransaction(QStringLiteral("Create"));
    addTestObject<TestItem>(doc, QStringLiteral("c"));
    EXPECT_FALSE(doc.discardTransactionIfUnchanged());
    doc.dropOpenTransaction();

    EXPECT_FALSE(doc.discardTransactionIfUnchanged()); // nothing open
}

TEST_F(UndoRedoTest, ReopenJoinsTheNextEditToTheLastStep)
{
    EXPECT_FALSE(doc.reopenLastTransaction());
    a->count.setValue(1);
    commitEdit(QStringLiteral("Group"), [&] { a->count.set(2); });
    ASSERT_TRUE(doc.reopenLastTransaction());
    EXPECT_FALSE(doc.reopenLastTransaction()); // one is open now
    a->count.set(3);
    b->text.set(QStringLiteral("joined"));
    doc.commitTransaction();
    EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Group")});
    doc.undo();
    EXPECT_EQ(a->count.get(), 1);
    EXPECT_TRUE(b->text.get().isEmpty());
}

TEST_F(UndoRedoTest, RecordCreationAdoptsAnExistingObject)
{
    TestItem *preview = addTestObject<TestItem>(doc, QStringLiteral("preview"));
    EXPECT_FALSE(doc.recordCreation(preview->id())); // nothing open
    doc.openTransaction(QStringLiteral("Place"));
    EXPECT_FALSE(doc.recordCreation(UniqueId::create()));
    doc.replaying = true;
    EXPECT_FALSE(doc.recordCreation(preview->id()));
    doc.replaying = false;
    doc.setModified(false);
    EXPECT_TRUE(doc.recordCreation(preview->id()));
    EXPECT_TRUE(doc.isModified());
    preview->count.set(4); // covered by the creation
    EXPECT_TRUE(doc.openTransactionRecord()->snapshots().isEmpty());
    doc.commitTransaction();
    const UniqueId id = preview->id();
    doc.undo();
    EXPECT_EQ(doc.findObject(id), nullptr);
    doc.redo();
    ASSERT_NE(doc.findObject(id), nullptr);
    EXPECT_EQ(static_cast<TestItem *>(doc.findObject(id))->count.get(), 4);
}

TEST_F(UndoRedoTest, DropOpenTransactionRevertsNothing)
{
    int emitted = 0;
    QObject::connect(&doc, &Document::transactionAborted, [&] { ++emitted; });
    QObject::connect(&doc, &Document::transactionCommitted, [&] { ++emitted; });
    doc.openTransaction(QStringLiteral("Preview"));
    a->count.set(8);
    doc.dropOpenTransaction();
    EXPECT_EQ(a->count.get(), 8);
    EXPECT_EQ(emitted, 0);
    EXPECT_FALSE(doc.hasOpenTransaction());
    EXPECT_FALSE(doc.canUndo());
}

// An edit that changes an object and then removes it must come back as it was before
// the edit: otherwise the prior value recorded for it would be lost.
TEST_F(UndoRedoTest, UndoOfChangeThenRemoveRestoresTheStateBeforeTheEdit)
{
    a->count.setValue(1);
    const UniqueId aid = a->id();
    commitEdit(QStringLiteral("Change and delete"), [&] {
        a->count.set(2);
        doc.removeObject(aid);
    });
    doc.undo();
    auto *back = static_cast<TestItem *>(doc.findObject(aid));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->count.get(), 1);
    doc.redo();
    EXPECT_EQ(doc.findObject(aid), nullptr);
    doc.undo();
    back = static_cast<TestItem *>(doc.findObject(aid));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->count.get(), 1);
}

// Objects removed together keep the links among them, whatever the order of removal.
TEST_F(UndoRedoTest, UndoOfRemovalKeepsLinksAmongRemovedObjects)
{
    TestContainer *group = addTestObject<TestContainer>(doc, QStringLiteral("group"));
    group->addChild(a);
    group->addChild(b);
    a->link.set(a); // a self-link
    b->partner.set(a);
    const UniqueId gid = group->id(), aid = a->id(), bid = b->id();
    struct Case
    {
        const char *name;
        std::function<void()> remove;
    };
    const std::vector<Case> cases = {
        {"children first, one by one", [&] { doc.removeObject(aid); doc.removeObject(bid); doc.removeObject(gid); }},
        {"children first, together", [&] { doc.removeObjects({bid, aid, gid}); }},
        {"group first, together", [&] { doc.removeObjects({gid, aid, bid}); }},
    };
    for (const Case &c : cases) {
        commitEdit(QString::fromLatin1(c.name), c.remove);
        ASSERT_TRUE(doc.objects().empty()) << c.name;
        for (int round = 0; round < 2; ++round) {
            doc.undo();
            auto *g = static_cast<TestContainer *>(doc.findObject(gid));
            auto *na = static_cast<TestItem *>(doc.findObject(aid));
            auto *nb = static_cast<TestItem *>(doc.findObject(bid));
            ASSERT_TRUE(g && na && nb) << c.name;
            EXPECT_EQ(g->children.targets(), (std::vector<DocumentObject *>{na, nb})) << c.name;
            EXPECT_EQ(na->link.target(), na) << c.name;
            EXPECT_EQ(nb->partner.target(), na) << c.name;
            EXPECT_EQ(doc.containerOf(nb), g) << c.name;
            const QList<UniqueId> refs = doc.linkIndex().referrersOf(aid);
            EXPECT_EQ(QSet<UniqueId>(refs.cbegin(), refs.cend()), (QSet<UniqueId>{gid, aid, bid})) << c.name;
            if (round == 0) {
                doc.redo();
                EXPECT_TRUE(doc.objects().empty()) << c.name;
                EXPECT_TRUE(doc.linkIndex().isEmpty()) << c.name;
            }
        }
    }
}

// ---- Randomized undo/redo -------------------------------------------------

class RandomUndoRedoTest : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(RandomUndoRedoTest, UndoAllAndRedoAllRetraceEveryState)
{
    Testing::registerTestTypes();
    Document doc;
    RandomEditor editor(doc, GetParam());
    std::mt19937 steps(GetParam() * 7919u);
    std::vector<DocState> states{capture(doc)};
    int edits = 0;
    const int kTransactions = 45; // under the undo limit, so everything can be undone

    for (int t = 0; t < kTransactions; ++t) {
        const QString name = QStringLiteral("T%1").arg(t);
        const DocState before = capture(doc);
        doc.openTransaction(name);
        const int n = 1 + int(steps() % 12u);
        // Now and then an edit of values and links only is cancelled instead.
        if (steps() % 6u == 0 && !doc.objects().empty()) {
            for (int i = 0; i < n; ++i)
                editor.editValuesOnly();
            doc.abortTransaction();
            const QStringList diff = differences(before, capture(doc)) + linkProblems(doc, editor.everSeen);
            ASSERT_TRUE(diff.isEmpty()) << "abort of " << qPrintable(name) << ": "
                                        << qPrintable(diff.mid(0, 8).join(QLatin1String("; ")));
            continue;
        }
        for (int i = 0; i < n; ++i, ++edits)
            editor.edit();
        const qsizetype depth = doc.undoTexts().size();
        doc.commitTransaction();
        if (doc.undoTexts().size() > depth)
            states.push_back(capture(doc));
        const QStringList problems = linkProblems(doc, editor.everSeen);
        ASSERT_TRUE(problems.isEmpty()) << "after " << qPrintable(name) << ": "
                                        << qPrintable(problems.mid(0, 8).join(QLatin1String("; ")));
    }
    ASSERT_GE(edits, 200);
    ASSERT_EQ(qsizetype(states.size()) - 1, doc.undoTexts().size());

    for (int round = 0; round < 2; ++round) {
        for (size_t k = states.size() - 1; k > 0; --k) {
            const QString name = doc.undoText();
            doc.undo();
            const QStringList diff = differences(states[k - 1], capture(doc));
            ASSERT_TRUE(diff.isEmpty()) << "round " << round << " undo of " << qPrintable(name) << ": "
                                        << qPrintable(diff.mid(0, 8).join(QLatin1String("; ")));
            const QStringList problems = linkProblems(doc, editor.everSeen);
            ASSERT_TRUE(problems.isEmpty()) << "undo of " << qPrintable(name) << ": "
                                            << qPrintable(problems.mid(0, 8).join(QLatin1String("; ")));
        }
        EXPECT_FALSE(doc.canUndo());
        for (size_t k = 1; k < states.size(); ++k) {
            const QString name = doc.redoText();
            doc.redo();
            const QStringList diff = differences(states[k], capture(doc));
            ASSERT_TRUE(diff.isEmpty()) << "round " << round << " redo of " << qPrintable(name) << ": "
                                        << qPrintable(diff.mid(0, 8).join(QLatin1String("; ")));
            const QStringList problems = linkProblems(doc, editor.everSeen);
            ASSERT_TRUE(problems.isEmpty()) << "redo of " << qPrintable(name) << ": "
                                            << qPrintable(problems.mid(0, 8).join(QLatin1String("; ")));
        }
        EXPECT_FALSE(doc.canRedo());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUndoRedoTest, ::testing::Values(1u, 7u, 42u, 2024u, 99991u));

} // namespace
} // namespace Vorn
