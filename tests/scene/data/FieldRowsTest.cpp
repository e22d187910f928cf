// Invariants checked here:
// - collectFieldRows: one row per visible leaf, labelled by the innermost group
//   that has a label ("General" outside any), the key when the label is empty;
//   the first definition of a key wins across groups; an invisible leaf does not
//   claim its key; only text, int, float and bool leaves that are not read-only
//   are editable.
// - The seed catalog's "Lighting Device" gives exactly its visible fields in
//   schema order (hidden groups' fields included, hidden fields left out),
//   followed by the three pseudo-fields; empty and unknown names.
// - Rows of an object come from its effective field object: class rows, then
//   its instance schema, then the pseudo-fields.

#include "scene/data/Document.h"
#include "scene/data/FieldRows.h"
#include "scene/data/SceneGroup.h"

#include "FieldTestSupport.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using Testing::addSeedObject;
using Testing::addTestObject;

AttributeDefinition fieldRowsLeaf(const char *key, const char *label,
                                  AttributeDefinition::ValueType type = AttributeDefinition::Text)
{
    AttributeDefinition def;
    def.key = QString::fromUtf8(key);
    def.label = QString::fromUtf8(label);
    def.valueType = type;
    return def;
}

AttributeDefinition fieldRowsGroup(const char *key, const char *label, std::vector<AttributeDefinition> children)
{
    AttributeDefinition def = fieldRowsLeaf(key, label);
    def.children = std::move(children);
    return def;
}

QStringList fieldRowsKeys(const QList<FieldRow> &rows)
{
    QStringList keys;
    for (const FieldRow &row : rows)
        keys.append(row.key);
    return keys;
}

const QList<FieldRow> kFieldRowsPseudoRows = {
    {QStringLiteral("@name"), QStringLiteral("Name"), QStringLiteral("General"), 0, false},
    {QStringLiteral("@type"), QStringLiteral("Type"), QStringLiteral("General"), 0, false},
    {QStringLiteral("@layer"), QStringLiteral("Layer"), QStringLiteral("General"), 0, false},
};

TEST(FieldRowsTest, CollectFlattensGroupsAndFlags)
{
    using D = AttributeDefinition;
    AttributeDefinition hidden = fieldRowsLeaf("note", "Hidden Note");
    hidden.editorVisible = false;
    AttributeDefinition readOnly = fieldRowsLeaf("total", "Total", D::Float);
    readOnly.readOnly = true;
    readOnly.quantity = D::Weight;
    AttributeDefinition wattage = fieldRowsLeaf("wattage", "Wattage", D::Float);
    wattage.quantity = D::Power;
    AttributeDefinition hiddenGroup = fieldRowsGroup("extra", "Extra", {fieldRowsLeaf("inExtra", "In Extra", D::Bool)});
    hiddenGroup.editorVisible = false; // a group's own flags play no part
    hiddenGroup.readOnly = true;

    const std::vector<AttributeDefinition> schema = {
        fieldRowsLeaf("top", "Top"),
        hidden,
        fieldRowsGroup("power", "Power",
                       {wattage, fieldRowsGroup("unlabelled", "", {fieldRowsLeaf("inner", "", D::Int)})}),
        fieldRowsGroup("more", "More",
                       {fieldRowsLeaf("top", "Top Again"), fieldRowsLeaf("note", "Visible Note"), readOnly,
                        fieldRowsLeaf("tint", "Tint", D::Colour), fieldRowsLeaf("offset", "Offset", D::Vector),
                        fieldRowsLeaf("target", "Target", D::Reference), fieldRowsLeaf("", "No Key")}),
        hiddenGroup,
    };
    QList<FieldRow> rows;
    QSet<QString> seen;
    collectFieldRows(schema, QString(), rows, seen);

    const QList<FieldRow> expected = {
        {QStringLiteral("top"), QStringLiteral("Top"), QStringLiteral("General"), 0, true},
        {QStringLiteral("wattage"), QStringLiteral("Wattage"), QStringLiteral("Power"), D::Power, true},
        {QStringLiteral("inner"), QStringLiteral("inner"), QStringLiteral("Power"), 0, true},
        {QStringLiteral("note"), QStringLiteral("Visible Note"), QStringLiteral("More"), 0, true},
        {QStringLiteral("total"), QStringLiteral("Total"), QStringLiteral("More"), D::Weight, false},
        {QStringLiteral("tint"), QStringLiteral("Tint"), QStringLiteral("More"), 0, false},
        {QStringLiteral("offset"), QStringLiteral("Offset"), QStringLiteral("More"), 0, false},
        {QStringLiteral("target"), QStringLiteral("Target"), QStringLiteral("More"), 0, false},
        {QStringLiteral("inExtra"), QStringLiteral("In Extra"), QStringLiteral("Extra"), 0, true},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(seen.size(), expected.size());

    // The seen keys are shared: a second collection adds only new keys, under the given group.
    collectFieldRows({fieldRowsLeaf("top", "x"), fieldRowsLeaf("late", "Late")}, QStringLiteral("Outer"), rows, seen);
    ASSERT_EQ(rows.size(), expected.size() + 1);
    EXPECT_EQ(rows.last(), (FieldRow{QStringLiteral("late"), QStringLiteral("Late"), QStringLiteral("Outer"), 0, true}));
}

TEST(FieldRowsTest, RowsOfSeedTypeNames)
{
    const QList<FieldRow> rows = fieldRowsForTypeName(QStringLiteral("Lighting Device"));
    const QStringList expectedKeys = {
        "manufacturer", "model", "unitName",                                           // identity
        "fixtureType", "gdtfDefinition", "mode",                                       // fixture
        "purpose",                                                                     // purpose
        "channel", "fixtureId", "unitNumber", "dimmer", "universe", "address", "footprint", // patch
        "colour", "gobo", "beamAngle",                                                 // beam
        "circuitNumber", "circuitName",                                                // circuit
        "wattage", "weight",                                                           // power, mass
        "position", "accessories",                                                     // hidden group "mounting"
        "@name", "@type", "@layer",
    };
    EXPECT_EQ(fieldRowsKeys(rows), expectedKeys);

    using D = AttributeDefinition;
    const QList<FieldRow> samples = {
        {QStringLiteral("unitName"), QStringLiteral("Name / Label"), QStringLiteral("Identity"), 0, true},
        {QStringLiteral("purpose"), QStringLiteral("Purpose"), QStringLiteral("Purpose"), 0, true},
        {QStringLiteral("channel"), QStringLiteral("Channel"), QStringLiteral("Patch"), D::Count, true},
        {QStringLiteral("universe"), QStringLiteral("Universe"), QStringLiteral("DMX Address"), D::Count, true},
        {QStringLiteral("footprint"), QStringLiteral("Channel Footprint"), QStringLiteral("Patch"), D::Count, false},
        {QStringLiteral("beamAngle"), QStringLiteral("Beam Angle"), QStringLiteral("Beam"), D::Angle, true},
        {QStringLiteral("wattage"), QStringLiteral("Wattage"), QStringLiteral("Power"), D::Power, false},
        {QStringLiteral("gdtfDefinition"), QStringLiteral("GDTF Definition"), QStringLiteral("Fixture"), 0, false},
        {QStringLiteral("position"), QStringLiteral("Position"), QStringLiteral("Mounting"), 0, false},
    };
    for (const FieldRow &sample : samples)
        EXPECT_TRUE(rows.contains(sample)) << sample.key.toStdString();
    EXPECT_EQ(rows.mid(rows.size() - 3), kFieldRowsPseudoRows);

    // Pipe rows carry the length quantity; hoist rows list the capacity the hoist styles show.
    const QList<FieldRow> pipe = fieldRowsForTypeName(QStringLiteral("Lighting Position (Pipe)"));
    EXPECT_TRUE(pipe.contains(
        FieldRow{QStringLiteral("trimHeight"), QStringLiteral("Trim Height"), QStringLiteral("Pipe"), D::Length, true}));
    EXPECT_TRUE(fieldRowsKeys(fieldRowsForTypeName(QStringLiteral("Hoist"))).contains(QStringLiteral("capacity")));

    EXPECT_TRUE(fieldRowsForTypeName(QString()).isEmpty());
    EXPECT_EQ(fieldRowsForTypeName(QStringLiteral("lighting device")), kFieldRowsPseudoRows);
    EXPECT_EQ(fieldRowsForTypeName(QStringLiteral("No Such Type")), kFieldRowsPseudoRows);
}

TEST(FieldRowsTest, RowsOfObjectsComeFromTheEffectiveFieldObject)
{
    Document doc;
    auto *device = addSeedObject(doc, QStringLiteral("Lighting Device"), QStringLiteral("device"));
    const QList<FieldRow> rows = fieldRowsForObject(device);
    const QStringList keys = fieldRowsKeys(rows);

    // The scene object's own rows come first: placement vectors and links, never editable as text.
    ASSERT_GE(rows.size(), 6 + 26);
    EXPECT_EQ(keys.mid(0, 6), (QStringList{"Location", "Rotation", "Scale", "DesignLayer", "ObjectType", "Department"}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(rows.at(i).editable) << rows.at(i).key.toStdString();
        EXPECT_EQ(rows.at(i).group, QStringLiteral("General"));
    }
    EXPECT_EQ(keys.mid(6), fieldRowsKeys(fieldRowsForTypeName(QStringLiteral("Lighting Device"))));

    auto *group = addTestObject<SceneGroup>(doc, QStringLiteral("group"));
    group->childrenLinks().append(device);
    EXPECT_EQ(fieldRowsForObject(group), rows);

    EXPECT_TRUE(fieldRowsForObject(nullptr).isEmpty());
    auto *plain = addTestObject<Testing::TestPlain>(doc, QStringLiteral("plain"));
    EXPECT_EQ(fieldRowsForObject(plain), kFieldRowsPseudoRows);
}

} // namespace
} // namespace Vorn
