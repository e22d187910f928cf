// The patch and numbering operations.
// Invariants checked:
// - each operation that changes something is exactly one undo step of its
//   name; undo brings back every previous value, redo the new ones;
// - an operation with nothing to write opens nothing and returns false; one
//   whose values are all in place returns true and leaves no undo step;
// - inside a caller's transaction no step of its own is added;
// - assignments follow the list order (ordered first when wanted), and the
//   result, with its undo step, survives saving and reopening the file;
// - a pasted copy of a patched fixture clashes with its original.

#include "PatchTestSupport.h"

#include "ops/Clipboard.h"
#include "ops/PatchOperations.h"
#include "scene/data/DmxPatch.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/FixtureOrdering.h"
#include "scene/data/RectangleObject.h"
#include "store/DocumentStore.h"

#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace Vorn {
namespace {

using VornTest::channelOf;
using VornTest::patchFixture;
using VornTest::patchText;
using VornTest::setPatch;
using VornTest::unitText;

class PatchOperationsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    void SetUp() override
    {
        a = patchFixture(doc, QStringLiteral("A"), 12, 20);
        b = patchFixture(doc, QStringLiteral("B"), 8, 30);
        c = patchFixture(doc, QStringLiteral("C"), 510, 10);
        abc = {a, b, c};
    }

    // Every device's universe/address, unit and channel, in list order.
    QString state(const QList<DocumentObject *> &devices) const
    {
        QStringList parts;
        for (const DocumentObject *device : devices)
            parts.append(QStringLiteral("%1 %2 u%3 c%4")
                             .arg(device->label(), patchText(device), unitText(device))
                             .arg(channelOf(device)));
        return parts.join(QStringLiteral("; "));
    }

    Document doc;
    DocumentObject *a = nullptr;
    DocumentObject *b = nullptr;
    DocumentObject *c = nullptr;
    QList<DocumentObject *> abc;
};

TEST_F(PatchOperationsTest, EachIsOneUndoStepThatUndoRestores)
{
    // Start from values that are not the defaults, so undo has to bring back
    // each one of them.
    setPatch(a, 7, 100);
    setPatch(b, 7, 200);
    setPatch(c, 9, 1);
    Patch::stringAttribute(a, "unitNumber")->set(QStringLiteral("12A"));
    Patch::intAttribute(b, "channel")->set(44);
    RectangleObject *notAFixture = doc.createObject<RectangleObject>();
    const QList<DocumentObject *> withGap = {a, notAFixture, b, c};

    struct Case
    {
        const char *name;
        std::function<bool()> run;
        const char *undoText;
        const char *after;
    };
    const QList<Case> cases = {
        {"auto-patch from 1/500: rolls over, leaving the end of a universe free",
         [&] { return Ops::patchFixtures(&doc, abc, 1, 500); }, "Patch Fixtures",
         "A 1/500 u12A c0; B 2/1 u c44; C 3/1 u c0"},
        {"auto-patch from 1/1 packed, skipping what is no fixture",
         [&] { return Ops::patchFixtures(&doc, withGap, 1, 1); }, "Patch Fixtures",
         "A 1/1 u12A c0; B 1/13 u c44; C 2/1 u c0"},
        {"auto-patch from 0/0 starts at 1/1", [&] { return Ops::patchFixtures(&doc, {b}, 0, 0); }, "Patch Fixtures",
         "A 7/100 u12A c0; B 1/1 u c44; C 9/1 u c0"},
        {"renumber units", [&] { return Ops::renumberUnits(&doc, abc, 101); }, "Renumber Units",
         "A 7/100 u101 c0; B 7/200 u102 c44; C 9/1 u103 c0"},
        {"renumber units from a negative start", [&] { return Ops::renumberUnits(&doc, abc, -1); },
         "Renumber Units", "A 7/100 u-1 c0; B 7/200 u0 c44; C 9/1 u1 c0"},
        {"number channels", [&] { return Ops::numberChannels(&doc, abc, 1); }, "Number Channels",
         "A 7/100 u12A c1; B 7/200 u c2; C 9/1 u c3"},
    };
    const QString before = state(abc);
    for (const Case &step : cases) {
        SCOPED_TRACE(step.name);
        const int steps = int(doc.undoTexts().size());
        ASSERT_TRUE(step.run());
        EXPECT_FALSE(doc.hasOpenTransaction());
        EXPECT_EQ(int(doc.undoTexts().size()), steps + 1);
        EXPECT_EQ(doc.undoText(), QString::fromLatin1(step.undoText));
        EXPECT_EQ(state(abc), QString::fromLatin1(step.after));
        doc.undo();
        EXPECT_EQ(state(abc), before);
        doc.redo();
        EXPECT_EQ(state(abc), QString::fromLatin1(step.after));
        doc.undo();
        EXPECT_EQ(int(doc.undoTexts().size()), steps);
    }
}

TEST_F(PatchOperationsTest, NothingToWriteAndNothingChanged)
{
    RectangleObject *plain = doc.createObject<RectangleObject>();
    const struct
    {
        const char *name;
        std::function<bool()> run;
    } refused[] = {
        {"no document", [&] { return Ops::patchFixtures(nullptr, abc, 1, 1); }},
        {"empty list", [&] { return Ops::patchFixtures(&doc, {}, 1, 1); }},
        {"no device with a patch", [&] { return Ops::patchFixtures(&doc, {plain, nullptr}, 1, 1); }},
        {"no device with a unit number", [&] { return Ops::renumberUnits(&doc, {plain}, 1); }},
        {"no device with a channel", [&] { return Ops::numberChannels(&doc, {plain}, 1); }},
        {"channels without document", [&] { return Ops::numberChannels(nullptr, abc, 1); }},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.run());
        EXPECT_FALSE(doc.hasOpenTransaction());
        EXPECT_TRUE(doc.undoTexts().isEmpty());
    }

    ASSERT_TRUE(Ops::numberChannels(&doc, abc, 1));
    ASSERT_EQ(doc.undoTexts().size(), 1);
    EXPECT_TRUE(Ops::numberChannels(&doc, abc, 1)) << "values in place: still a success";
    EXPECT_EQ(doc.undoTexts().size(), 1) << "... but no second undo step";

    // Inside the caller's transaction the operations join it.
    doc.openTransaction(QStringLiteral("Set Up Rig"));
    ASSERT_TRUE(Ops::patchFixtures(&doc, abc, 1, 1));
    ASSERT_TRUE(Ops::renumberUnits(&doc, abc, 1));
    EXPECT_TRUE(doc.hasOpenTransaction());
    doc.commitTransaction();
    EXPECT_EQ(doc.undoTexts(), (QStringList{QStringLiteral("Number Channels"), QStringLiteral("Set Up Rig")}));
    doc.undo();
    EXPECT_EQ(state(abc), QStringLiteral("A 0/0 u c1; B 0/0 u c2; C 0/0 u c3"));
}

TEST_F(PatchOperationsTest, OrderedAssignmentSurvivesSaveAndReopen)
{
    Patch::stringAttribute(a, "purpose")->set(QStringLiteral("Front Wash"));
    Patch::stringAttribute(b, "purpose")->set(QStringLiteral("Back Light"));
    QList<DocumentObject *> byX = abc;
    Patch::orderFixtures(byX, Patch::SortKey::X);
    ASSERT_TRUE(Ops::numberChannels(&doc, byX, 1));
    QList<DocumentObject *> byPurpose = abc;
    Patch::orderFixtures(byPurpose, Patch::SortKey::Purpose);
    ASSERT_TRUE(Ops::patchFixtures(&doc, byPurpose, 1, 1));
    ASSERT_TRUE(Ops::renumberUnits(&doc, byX, 1));
    const QString expected = QStringLiteral("A 1/9 u2 c2; B 1/1 u3 c3; C 2/1 u1 c1");
    ASSERT_EQ(state(abc), expected) << "channels and units by X (C, A, B), addresses by purpose (B, A, C)";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("patch.VORN"));
    {
        DocumentStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.save(&doc)) << qPrintable(store.lastError());
    }
    Document reopened;
    DocumentStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.load(&reopened, true, true)) << qPrintable(store.lastError());
    const QList<DocumentObject *> loaded = {reopened.findObject(a->id()), reopened.findObject(b->id()),
                                            reopened.findObject(c->id())};
    ASSERT_FALSE(loaded.contains(nullptr));
    EXPECT_EQ(state(loaded), expected);
    EXPECT_EQ(reopened.undoTexts(), (QStringList{QStringLiteral("Number Channels"), QStringLiteral("Patch Fixtures"),
                                                 QStringLiteral("Renumber Units")}));
    reopened.undo();
    reopened.undo();
    EXPECT_EQ(state(loaded), QStringLiteral("A 0/0 u c2; B 0/0 u c3; C 0/0 u c1"))
        << "the saved undo steps still restore the values before them";
}

TEST_F(PatchOperationsTest, APastedCopyDuplicatesTheAddress)
{
    setPatch(b, 1, 1);
    const std::unique_ptr<QMimeData> copied = Clipboard::objectsToMimeData({b});
    ASSERT_NE(copied, nullptr);
    const QList<SceneObject *> pasted =
        Clipboard::pasteMimeData(&doc, copied.get(), Clipboard::PasteMode::Offset, QPointF());
    ASSERT_EQ(pasted.size(), 1);
    DocumentObject *copy = pasted.first();
    EXPECT_EQ(patchText(copy), QStringLiteral("1/1"));
    const Patch::PatchIssues issues = Patch::validatePatch({a, b, c, copy});
    ASSERT_EQ(issues.size(), 2);
    const QString line = QStringLiteral("Overlaps B (universe 1, addresses 1\u20138)");
    EXPECT_TRUE(issues.value(b).overlap);
    EXPECT_TRUE(issues.value(copy).overlap);
    EXPECT_EQ(issues.value(b).message, line);
    EXPECT_EQ(issues.value(copy).message, line);

    // Patching the copy on from the original's end clears the clash.
    ASSERT_TRUE(Ops::patchFixtures(&doc, {b, copy}, 1, 1));
    EXPECT_EQ(patchText(copy), QStringLiteral("1/9"));
    EXPECT_TRUE(Patch::validatePatch({a, b, c, copy}).isEmpty());
}

} // namespace
} // namespace Vorn
