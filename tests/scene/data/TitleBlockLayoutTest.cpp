// Invariants checked here:
// - A layout's slots live only in "SlotsJson": null for a new layout (an empty
//   list), read back in array order, written as compact JSON.
// - Text that is blank, not JSON or not an array reads as an empty list, and
//   reading never changes the stored text; an element that is not an object reads
//   as an empty slot; a slot's unknown keys survive a round trip.
// - Writing goes through the recording setter: a different text is recorded in
//   the open transaction, announced once and undone as a whole (the text from
//   before the first write of the step); an identical text records nothing,
//   emits nothing and leaves the modified flag alone; re-writing non-compact text
//   is a real change.

#include "scene/data/Document.h"
#include "scene/data/TitleBlockLayout.h"
#include "scene/data/TitleBlockSlot.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace Vorn {
namespace {

TitleBlockSlot titleSlot(const QString &id, int column)
{
    QJsonObject content;
    content.insert(QStringLiteral("id"), id);
    content.insert(QStringLiteral("col"), column);
    return TitleBlockSlot{content};
}

// A document holding one layout, with a count of its objectChanged signals.
struct TitleLayoutFixture
{
    TitleLayoutFixture()
    {
        auto owned = std::make_unique<TitleBlockLayout>();
        layout = owned.get();
        doc.addObject(std::move(owned));
        doc.setModified(false);
        QObject::connect(layout, &DocumentObject::objectChanged, [this] { ++changes; });
    }
    QString text() const { return layout->slotsJsonAttribute().get(); }
    qsizetype recorded() const
    {
        return doc.hasOpenTransaction() ? doc.openTransactionRecord()->snapshots().size() : 0;
    }

    Document doc;
    TitleBlockLayout *layout = nullptr;
    int changes = 0;
};

TEST(TitleBlockLayoutTest, NewLayoutHoldsNullTextAndNoSlots)
{
    TitleBlockLayout layout;
    const QStringList names = {QStringLiteral("Label"), QStringLiteral("SortKey"), QStringLiteral("ModifiedAt"),
                               QStringLiteral("Name"), QStringLiteral("SlotsJson"), QStringLiteral("OriginRef")};
    QStringList actual;
    for (const Attribute *attr : layout.attributes())
        actual.append(attr->name());
    EXPECT_EQ(actual, names);
    EXPECT_TRUE(layout.slotsJsonAttribute().get().isNull());
    EXPECT_TRUE(layout.storedSlots().isEmpty());
    EXPECT_EQ(layout.typeName(), QStringLiteral("TitleBlockLayout"));
}

TEST(TitleBlockLayoutTest, UnreadableTextGivesNoSlotsAndStaysAsItIs)
{
    const char *texts[] = {"", "   \n\t ", "not json", "{\"id\":\"a\"}", "[{\"id\":", "42", "\"[]\""};
    for (const char *raw : texts) {
        TitleBlockLayout layout;
        const QString text = QString::fromUtf8(raw);
        layout.slotsJsonAttribute().setValue(text);
        EXPECT_TRUE(layout.storedSlots().isEmpty()) << raw;
        EXPECT_EQ(layout.slotsJsonAttribute().get(), text) << raw;
    }
}

TEST(TitleBlockLayoutTest, ElementsThatAreNotObjectsReadAsEmptySlots)
{
    const QList<TitleBlockSlot> read =
        slotsFromJson(QStringLiteral("[{\"id\":\"a\",\"future\":[1,2]}, 7, null, \"x\", {}]"));
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read[0].content.value(QStringLiteral("id")).toString(), QStringLiteral("a"));
    EXPECT_EQ(read[0].content.value(QStringLiteral("future")).toArray().size(), 2);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(read[i].content.isEmpty()) << i;
    EXPECT_EQ(slotsToJson(read), QStringLiteral("[{\"future\":[1,2],\"id\":\"a\"},{},{},{},{}]"));
}

TEST(TitleBlockLayoutTest, FiveSlotsRoundTripInOrder)
{
    TitleLayoutFixture f;
    QList<TitleBlockSlot> written;
    for (int i = 0; i < 5; ++i)
        written.append(titleSlot(QStringLiteral("slot%1").arg(4 - i), i));
    f.layout->setStoredSlots(written);

    EXPECT_EQ(f.layout->storedSlots(), written);
    EXPECT_FALSE(f.text().contains(QLatin1Char(' ')));
    EXPECT_FALSE(f.text().contains(QLatin1Char('\n')));
    EXPECT_EQ(slotsToJson(written), f.text()); // the same list always gives the same text
    EXPECT_EQ(slotsToJson({}), QStringLiteral("[]"));
}

TEST(TitleBlockLayoutTest, EmptyListOnANewLayoutIsARecordedChange)
{
    TitleLayoutFixture f;
    f.doc.openTransaction(QStringLiteral("Save Layout"));
    f.layout->setStoredSlots({});
    EXPECT_EQ(f.text(), QStringLiteral("[]"));
    EXPECT_EQ(f.recorded(), 1);
    EXPECT_EQ(f.changes, 1);
    EXPECT_TRUE(f.doc.isModified());
    EXPECT_TRUE(f.layout->storedSlots().isEmpty());
    f.doc.commitTransaction();

    f.doc.undo();
    EXPECT_TRUE(f.text().isEmpty());
    f.doc.redo();
    EXPECT_EQ(f.text(), QStringLiteral("[]"));
}

TEST(TitleBlockLayoutTest, WritingTheStoredTextAgainIsNoChange)
{
    TitleLayoutFixture f;
    const QList<TitleBlockSlot> slotList = {titleSlot(QStringLiteral("a"), 1), titleSlot(QStringLiteral("b"), 2)};
    f.layout->setStoredSlots(slotList);
    f.doc.setModified(false);
    f.changes = 0;
    const quint32 stamp = f.layout->slotsJsonAttribute().modifiedStamp();

    f.doc.openTransaction(QStringLiteral("Save Layout"));
    f.layout->setStoredSlots(f.layout->storedSlots());
    EXPECT_EQ(f.recorded(), 0);
    EXPECT_EQ(f.changes, 0);
    EXPECT_FALSE(f.doc.isModified());
    EXPECT_EQ(f.layout->slotsJsonAttribute().modifiedStamp(), stamp);
}

TEST(TitleBlockLayoutTest, NonCompactTextIsReplacedByTheCompactForm)
{
    TitleLayoutFixture f;
    const QString loose = QStringLiteral("[\n  { \"id\" : \"a\", \"col\" : 1 },\n  { \"id\" : \"b\" }\n]");
    f.layout->slotsJsonAttribute().setValue(loose); // as a load would leave it

    f.doc.openTransaction(QStringLiteral("Save Layout"));
    f.layout->setStoredSlots(f.layout->storedSlots());
    EXPECT_EQ(f.text(), QStringLiteral("[{\"col\":1,\"id\":\"a\"},{\"id\":\"b\"}]"));
    EXPECT_EQ(f.recorded(), 1);
    EXPECT_EQ(f.changes, 1);
    f.doc.commitTransaction();

    f.doc.undo();
    EXPECT_EQ(f.text(), loose);
}

TEST(TitleBlockLayoutTest, UndoOfTwoWritesRestoresTheTextBeforeTheFirst)
{
    TitleLayoutFixture f;
    f.layout->setStoredSlots({titleSlot(QStringLiteral("original"), 0)});
    const QString original = f.text();

    f.doc.openTransaction(QStringLiteral("Save Layout"));
    f.layout->setStoredSlots({titleSlot(QStringLiteral("first"), 1)});
    f.layout->setStoredSlots({titleSlot(QStringLiteral("second"), 2), titleSlot(QStringLiteral("third"), 3)});
    EXPECT_EQ(f.recorded(), 1);
    f.doc.commitTransaction();
    const QString last = f.text();

    f.doc.undo();
    EXPECT_EQ(f.text(), original);
    EXPECT_EQ(f.layout->storedSlots(), QList<TitleBlockSlot>{titleSlot(QStringLiteral("original"), 0)});
    f.doc.redo();
    EXPECT_EQ(f.text(), last);
    EXPECT_EQ(f.layout->storedSlots().size(), 2);
}

TEST(TitleBlockLayoutTest, LayoutCreatedInTheSameStepRecordsNoPriorText)
{
    Document doc;
    doc.openTransaction(QStringLiteral("New Layout"));
    auto owned = std::make_unique<TitleBlockLayout>();
    TitleBlockLayout *layout = owned.get();
    doc.addObject(std::move(owned));
    layout->setStoredSlots({titleSlot(QStringLiteral("a"), 0)});
    EXPECT_TRUE(doc.openTransactionRecord()->snapshots().isEmpty());
    doc.commitTransaction();
    const UniqueId id = layout->id();

    doc.undo();
    EXPECT_EQ(doc.findObject(id), nullptr);
}

TEST(TitleBlockLayoutTest, WriteWithoutTransactionIsAnnouncedButNotUndoable)
{
    TitleLayoutFixture f;
    f.layout->setStoredSlots({titleSlot(QStringLiteral("a"), 0)});
    EXPECT_EQ(f.changes, 1);
    EXPECT_TRUE(f.doc.isModified());
    EXPECT_NE(f.layout->slotsJsonAttribute().modifiedStamp(), 0u);
    EXPECT_FALSE(f.doc.canUndo());
}

} // namespace
} // namespace Vorn
