// Invariants checked here:
// - A new ProjectInfo is labelled "Project Info", has no display unit (-1) and
//   registers its attributes in the stored order, with nothing stamped.
// - Custom fields pair names and values by position: a missing value reads empty,
//   surplus values are ignored; setting trims names, drops blank ones, keeps values
//   as typed, and records (and undoes) only lists that really change.
// - find returns the first object of the type in document order; ensure creates one
//   only when there is none, recorded when a transaction is open.

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/ProjectInfo.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace Vorn {
namespace {

using Fields = QList<ProjectInfo::CustomField>;

ProjectInfo *projectInfoAdd(Document &doc)
{
    return static_cast<ProjectInfo *>(doc.addObject(std::make_unique<ProjectInfo>()));
}

TEST(ProjectInfoTest, NewObjectHasItsDefaults)
{
    ProjectInfo info;
    EXPECT_EQ(info.label(), QStringLiteral("Project Info"));
    EXPECT_EQ(info.displayUnitAttribute().get(), -1);
    EXPECT_TRUE(info.customFields().isEmpty());
    EXPECT_EQ(info.defaultTitleBlockLayoutAttribute().target(), nullptr);
    EXPECT_TRUE(info.modifiedStamps().isEmpty());

    QStringList names;
    for (const Attribute *attr : info.attributes())
        names.append(attr->name());
    EXPECT_EQ(names, QStringList({"Label", "SortKey", "ModifiedAt", "ProjectName", "Client", "Venue", "DrawnBy",
                                  "CheckedBy", "Company", "Revision", "CustomFieldNames", "CustomFieldValues",
                                  "DefaultTitleBlockLayout", "DisplayUnit"}));
}

TEST(ProjectInfoTest, CustomFieldsPairByPosition)
{
    struct Case
    {
        std::vector<QString> names;
        std::vector<QString> values;
        Fields expected;
    };
    const Case cases[] = {
        {{"A", "B", "C"}, {"1"}, {{"A", "1"}, {"B", ""}, {"C", ""}}},
        {{"A"}, {"1", "2", "3"}, {{"A", "1"}}},
        {{" A ", ""}, {"1", "2"}, {{" A ", "1"}, {"", "2"}}}, // stored names are returned as they are
        {{}, {"1"}, {}},
    };
    for (const Case &c : cases) {
        ProjectInfo info;
        info.customFieldNamesAttribute().setValue(QVariant(QStringList(c.names.begin(), c.names.end())));
        info.customFieldValuesAttribute().setValue(QVariant(QStringList(c.values.begin(), c.values.end())));
        EXPECT_EQ(info.customFields(), c.expected) << c.names.size() << "/" << c.values.size();
    }
}

TEST(ProjectInfoTest, SetCustomFieldsTrimsNamesAndDropsBlankOnes)
{
    ProjectInfo info;
    info.setCustomFields({{" Stage ", "x"}, {"   ", "y"}, {"Rig", ""}, {"Note", "  kept as typed "}});
    EXPECT_EQ(info.customFieldNamesAttribute().get(), (std::vector<QString>{"Stage", "Rig", "Note"}));
    EXPECT_EQ(info.customFieldValuesAttribute().get(), (std::vector<QString>{"x", "", "  kept as typed "}));

    // Repeated names are neither merged nor sorted.
    info.setCustomFields({{"B", "1"}, {"A", "2"}, {"B", "3"}});
    EXPECT_EQ(info.customFields(), (Fields{{"B", "1"}, {"A", "2"}, {"B", "3"}}));
}

TEST(ProjectInfoTest, SetCustomFieldsRecordsChangesAndUndoes)
{
    Document doc;
    ProjectInfo *info = projectInfoAdd(doc);
    info->setCustomFields({{"Stage", "x"}});
    doc.setModified(false);
    int changes = 0;
    QObject::connect(info, &DocumentObject::objectChanged, [&changes] { ++changes; });

    // The same fields: nothing notified or recorded.
    doc.openTransaction(QStringLiteral("Same"));
    info->setCustomFields({{" Stage", "x"}});
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.abortTransaction();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(doc.isModified());

    // Only the values differ: only that list is recorded.
    doc.openTransaction(QStringLiteral("Edit Project Info"));
    info->setCustomFields({{"Stage", "y"}});
    ASSERT_EQ(doc.openTransactionRecord()->snapshots().size(), 1);
    EXPECT_EQ(doc.openTransactionRecord()->snapshots().first().propertyName, QStringLiteral("CustomFieldValues"));
    doc.commitTransaction();
    EXPECT_EQ(changes, 1);

    doc.openTransaction(QStringLiteral("Edit Project Info"));
    info->setCustomFields({{"Rig", "1"}, {"Venue", "2"}});
    doc.commitTransaction();
    EXPECT_EQ(info->customFields(), (Fields{{"Rig", "1"}, {"Venue", "2"}}));

    doc.undo();
    EXPECT_EQ(info->customFields(), (Fields{{"Stage", "y"}}));
    doc.undo();
    EXPECT_EQ(info->customFields(), (Fields{{"Stage", "x"}}));
    doc.redo();
    doc.redo();
    EXPECT_EQ(info->customFields(), (Fields{{"Rig", "1"}, {"Venue", "2"}}));
}

TEST(ProjectInfoTest, FindReturnsTheFirstInDocumentOrder)
{
    EXPECT_EQ(ProjectInfo::find(nullptr), nullptr);
    EXPECT_EQ(ProjectInfo::ensure(nullptr), nullptr);

    Document doc;
    EXPECT_EQ(ProjectInfo::find(&doc), nullptr);
    ProjectInfo *first = projectInfoAdd(doc);
    projectInfoAdd(doc);
    EXPECT_EQ(ProjectInfo::find(&doc), first);
    EXPECT_EQ(ProjectInfo::ensure(&doc), first);
    EXPECT_EQ(doc.objects().size(), 2u);
}

TEST(ProjectInfoTest, EnsureCreatesOnceAndTheCreationIsUndoable)
{
    registerDocumentObjectTypes(); // redo recreates the object by type name
    Document doc;
    int added = 0;
    QObject::connect(&doc, &Document::objectAdded, [&added] { ++added; });

    doc.openTransaction(QStringLiteral("Edit Project Info"));
    ProjectInfo *info = ProjectInfo::ensure(&doc);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ProjectInfo::ensure(&doc), info);
    ASSERT_EQ(doc.openTransactionRecord()->creations().size(), 1);
    EXPECT_EQ(doc.openTransactionRecord()->creations().first().objectId, info->id());
    doc.commitTransaction();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(info->document(), &doc);

    const UniqueId id = info->id();
    doc.undo();
    EXPECT_EQ(ProjectInfo::find(&doc), nullptr);
    doc.redo();
    ProjectInfo *restored = ProjectInfo::find(&doc);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->id(), id);
}

TEST(ProjectInfoTest, EnsureOutsideATransactionRecordsNothing)
{
    Document doc;
    ASSERT_NE(ProjectInfo::ensure(&doc), nullptr);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.isModified());
}

} // namespace
} // namespace Vorn
