// Invariants checked here:
// - attributeValueText shows every attribute kind in its fixed form (whole floats
//   without decimals, six significant digits otherwise, Yes/No, type paths for
//   links to object types, labels otherwise) and the pseudo-fields "@name",
//   "@type", "@layer"; unknown keys give an empty text.
// - Reads on objects carrying the seed catalog's real schemas: exact keys first,
//   then keys ignoring underscores and case (the first attribute in order wins),
//   the definition's quantity, nothing for keys the object lacks.
// - The effective field object: own schema first, then a computed-geometry
//   object's 2D child, then a group's first child with a schema; idempotent.
// - findDefinition finds leaves inside nested groups and never returns a group.
// - setFieldFromText validates by kind with its fixed messages, never writes on
//   refusal, writes only exact keys, and its change is one undoable step.
// - Field revisions count per pointer and outlive the object.

#include "scene/data/AttributeValueText.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/FieldAccess.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"

#include "FieldTestSupport.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace Vorn {
namespace {

using Testing::addSeedObject;
using Testing::addTestObject;
using Testing::DisplayUnitScope;
using Testing::TestItem;
using Testing::TestPlain;

TEST(FieldAccessTest, AttributeValueTextShowsEveryKind)
{
    Document doc;
    ObjectType *rig = doc.addObjectType(QStringLiteral("Rig"));
    ObjectType *truss = doc.addObjectTypePath(QStringLiteral("Truss"), rig);
    auto *other = addTestObject<TestPlain>(doc, QStringLiteral("Other"));
    auto *unnamed = addTestObject<TestPlain>(doc, QString());
    auto *item = addTestObject<TestItem>(doc, QStringLiteral("Item"));
    item->count.set(-7);
    item->flag.set(true);
    item->text.set(QStringLiteral(" as typed "));
    item->vector.set(1.0, 2.5, -3.0);
    item->link.set(truss);
    item->partner.set(other);
    item->links.append(truss);
    item->links.append(unnamed);
    item->links.append(other);
    item->floats.set({1.0, 2.0});

    const struct
    {
        const char *key;
        const char *text;
    } cases[] = {
        {"Count", "-7"},
        {"Flag", "Yes"},
        {"Text", " as typed "},
        {"Vector", "1, 2.5, -3"},
        {"Link", "Rig-Truss"},
        {"Partner", "Other"},
        {"Links", "Rig-Truss, Other"},
        {"DesignLayer", ""}, // a link without target
        {"Floats", ""},      // a list has no text form
        {"@name", "Item"},
        {"@type", ""},       // not a scene object
        {"@layer", ""},
        {"@other", ""},
        {"count", ""},       // exact names only here
        {"Missing", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(attributeValueText(item, QString::fromUtf8(c.key)), QString::fromUtf8(c.text)) << c.key;

    const struct
    {
        double value;
        const char *text;
    } numbers[] = {
        {3.0, "3"},
        {-0.0, "0"},
        {-42.0, "-42"},
        {2.5, "2.5"},
        {1.0 / 3.0, "0.333333"},
        {123456789.0, "123456789"},
        {1234567.5, "1.23457e+06"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1e+15"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto &c : numbers) {
        item->number.set(c.value);
        EXPECT_EQ(attributeValueText(item, QStringLiteral("Number")), QString::fromUtf8(c.text)) << c.value;
    }
    item->flag.set(false);
    EXPECT_EQ(attributeValueText(item, QStringLiteral("Flag")), QStringLiteral("No"));
    EXPECT_EQ(attributeValueText(nullptr, QStringLiteral("@name")), QString());
}

TEST(FieldAccessTest, ReadsSeedFieldsByExactLenientAndPseudoKeys)
{
    Document doc;
    DesignLayer *lights = doc.addDesignLayer(QStringLiteral("Lights"));
    auto *device = addSeedObject(doc, QStringLiteral("Lighting Device"), QStringLiteral("FOH 1"));
    device->designLayerLink().set(lights);
    ASSERT_TRUE(setFieldFromText(device, QStringLiteral("unitNumber"), QStringLiteral("12A")));
    ASSERT_TRUE(setFieldFromText(device, QStringLiteral("channel"), QStringLiteral("101")));
    ASSERT_TRUE(setFieldFromText(device, QStringLiteral("beamAngle"), QStringLiteral("0.5")));

    const struct
    {
        const char *key;
        const char *text;
        int quantity;
    } cases[] = {
        {"unitNumber", "12A", AttributeDefinition::NoQuantity},
        {"unit_number", "12A", AttributeDefinition::NoQuantity},
        {"unitnumber", "12A", AttributeDefinition::NoQuantity},
        {"UNITNUMBER", "12A", AttributeDefinition::NoQuantity},
        {"Unit Number", "", AttributeDefinition::NoQuantity},
        {"channel", "101", AttributeDefinition::Count},
        {"universe", "0", AttributeDefinition::Count}, // seed fields have no defaults: unpatched
        {"address", "0", AttributeDefinition::Count},
        {"beam_angle", "0.5", AttributeDefinition::Angle},
        {"Location", "0, 0, 0", AttributeDefinition::Length}, // class rows count too
        {"@name", "FOH 1", AttributeDefinition::NoQuantity},
        {"@Name", "", AttributeDefinition::NoQuantity},
        {"@type", "Lighting Device", AttributeDefinition::NoQuantity},
        {"@layer", "Lights", AttributeDefinition::NoQuantity},
        {"@weight", "", AttributeDefinition::NoQuantity},
        {"trimHeight", "", AttributeDefinition::NoQuantity}, // a pipe field, not a device's
    };
    for (const auto &c : cases) {
        int quantity = -1;
        EXPECT_EQ(fieldDisplayText(device, QString::fromUtf8(c.key), &quantity), QString::fromUtf8(c.text)) << c.key;
        EXPECT_EQ(quantity, c.quantity) << c.key;
    }

    int quantity = -1;
    EXPECT_TRUE(fieldDisplayText(device, QString(), &quantity).isNull());
    EXPECT_EQ(quantity, 0);
    EXPECT_TRUE(fieldDisplayText(nullptr, QStringLiteral("channel")).isNull());
}

TEST(FieldAccessTest, LenientReadTakesTheFirstMatchingAttribute)
{
    Document doc;
    AttributeDefinition first;
    first.key = QStringLiteral("dmx_Address");
    first.defaultValue = QStringLiteral("first");
    AttributeDefinition second;
    second.key = QStringLiteral("DMXaddress");
    second.defaultValue = QStringLiteral("second");
    auto owned = std::make_unique<SceneObject>();
    owned->applySchema({first, second});
    SceneObject *object = owned.get();
    doc.addObject(std::move(owned));

    EXPECT_EQ(fieldDisplayText(object, QStringLiteral("dmxaddress")), QStringLiteral("first"));
    EXPECT_EQ(fieldDisplayText(object, QStringLiteral("DMXaddress")), QStringLiteral("second"));
}

TEST(FieldAccessTest, EffectiveFieldObjectFollowsSchemas)
{
    Document doc;
    auto *bare = addTestObject<SceneObject3D>(doc, QStringLiteral("bare"));
    auto *first = addSeedObject(doc, QStringLiteral("Lighting Device"), QStringLiteral("first"));
    auto *second = addSeedObject(doc, QStringLiteral("Lighting Device"), QStringLiteral("second"));
    ASSERT_TRUE(setFieldFromText(first, QStringLiteral("channel"), QStringLiteral("11")));

    auto *group = addTestObject<SceneGroup>(doc, QStringLiteral("group"));
    group->childrenLinks().append(bare);
    group->childrenLinks().append(first);
    group->childrenLinks().append(second);
    auto *emptyGroup = addTestObject<SceneGroup>(doc, QStringLiteral("empty"));
    emptyGroup->childrenLinks().append(bare);

    // The 2D member wins over a generated child with fields that comes earlier in "Children".
    auto *plan = addSeedObject<SceneObject2D>(doc, QStringLiteral("Straight Truss"), QStringLiteral("plan"));
    auto *label = addSeedObject(doc, QStringLiteral("Straight Truss"), QStringLiteral("label"));
    auto *composite = addTestObject<ComputedGeometryObject>(doc, QStringLiteral("truss"));
    composite->childrenLinks().append(label);
    composite->setGeometryChildren(plan, bare);
    auto *schemaLessPlan = addTestObject<SceneObject2D>(doc, QStringLiteral("no schema"));
    auto *compositeWithoutSchema = addTestObject<ComputedGeometryObject>(doc, QStringLiteral("plain"));
    compositeWithoutSchema->setGeometryChildren(schemaLessPlan, nullptr);

    const struct
    {
        DocumentObject *object;
        DocumentObject *effective;
    } cases[] = {
        {nullptr, nullptr},
        {bare, bare},
        {first, first},
        {group, first},
        {emptyGroup, emptyGroup},
        {composite, plan},
        {compositeWithoutSchema, compositeWithoutSchema},
    };
    for (const auto &c : cases) {
        const QString name = c.object ? c.object->label() : QStringLiteral("null");
        EXPECT_EQ(effectiveFieldObject(c.object), c.effective) << name.toStdString();
        EXPECT_EQ(effectiveFieldObject(effectiveFieldObject(c.object)), c.effective) << name.toStdString();
        const DocumentObject *constObject = c.object;
        EXPECT_EQ(effectiveFieldObject(constObject), c.effective) << name.toStdString();
    }

    // The group answers with its child's fields, and writes land on the child.
    EXPECT_EQ(fieldDisplayText(group, QStringLiteral("channel")), QStringLiteral("11"));
    ASSERT_TRUE(setFieldFromText(group, QStringLiteral("unitNumber"), QStringLiteral("7")));
    EXPECT_EQ(fieldDisplayText(first, QStringLiteral("unitNumber")), QStringLiteral("7"));
    EXPECT_EQ(fieldDisplayText(second, QStringLiteral("unitNumber")), QString());
    EXPECT_EQ(fieldDisplayText(composite, QStringLiteral("@name")), QStringLiteral("plan"));
}

TEST(FieldAccessTest, FindDefinitionSearchesNestedGroupsForLeaves)
{
    Document doc;
    const std::vector<AttributeDefinition> schema
        = ensureObjectType(&doc, QStringLiteral("Lighting Device"))->attributeSchema();
    ASSERT_FALSE(schema.empty());

    const struct
    {
        const char *key;
        const char *label; // null: not found
    } cases[] = {
        {"universe", "Universe"},     // inside "dmxAddress" inside "patch"
        {"address", "Address"},
        {"purpose", "Purpose"},       // the leaf, not the group of the same key
        {"unitName", "Name / Label"}, // from the identity trait
        {"mvrUuid", "MVR ID"},        // hidden group, still found
        {"patch", nullptr},
        {"dmxAddress", nullptr},
        {"Universe", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const AttributeDefinition *found = findDefinition(schema, QString::fromUtf8(c.key));
        if (!c.label) {
            EXPECT_EQ(found, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.key;
        EXPECT_FALSE(found->isGroup()) << c.key;
        EXPECT_EQ(found->label, QString::fromUtf8(c.label)) << c.key;
    }
    EXPECT_EQ(findDefinition({}, QStringLiteral("universe")), nullptr);
}

TEST(FieldAccessTest, SetFieldFromTextValidatesByKind)
{
    const DisplayUnitScope millimetres(SceneUnits::Millimetres);
    Document doc;
    auto *device = addSeedObject(doc, QStringLiteral("Lighting Device"), QStringLiteral("device"));
    auto *pipe = addSeedObject(doc, QStringLiteral("Lighting Position (Pipe)"), QStringLiteral("pipe"));

    const QString readOnly = QStringLiteral("This field is read-only.");
    const QString wholeNumber = QStringLiteral("Enter a whole number.");
    const QString number = QStringLiteral("Enter a number.");
    const QString length = QStringLiteral("Enter a length.");
    const struct
    {
        DocumentObject *object;
        const char *key;
        const char *text;
        QString error;  // empty: accepted
        const char *shown; // the field's text afterwards
    } cases[] = {
        {device, "channel", " 42 ", {}, "42"},
        {device, "channel", "-7", {}, "-7"},
        {device, "channel", "4.5", wholeNumber, "-7"},
        {device, "channel", "3000000000", wholeNumber, "-7"},
        {device, "channel", "", wholeNumber, "-7"},
        {device, "channel", "12a", wholeNumber, "-7"},
        {device, "unitNumber", "  A1 ", {}, "  A1 "},
        {device, "beamAngle", "1e3", {}, "1000"},  // angles are plain numbers
        {device, "beamAngle", "1,5", number, "1000"},
        {device, "beamAngle", "nan", number, "1000"},
        {device, "beamAngle", "inf", number, "1000"},
        {device, "footprint", "12", readOnly, "0"},  // read-only definition
        {device, "wattage", "100", readOnly, "0"},
        {device, "position", "x", readOnly, ""},     // a link
        {device, "Location", "1", readOnly, "0, 0, 0"},
        {device, "unit_number", "B2", readOnly, "  A1 "}, // writes match exactly
        {device, "missing", "1", readOnly, ""},
        {device, "@name", "renamed", readOnly, "device"},
        {pipe, "trimHeight", "2500", {}, "25000"},
        {pipe, "trimHeight", " 12.5 ", {}, "125"},
        {pipe, "trimHeight", "abc", length, "125"},
        {pipe, "diameter", "", length, "0"},
        {pipe, "isGeneric", " Yes ", {}, "Yes"},
        {pipe, "isGeneric", "no", {}, "No"},
        {pipe, "isGeneric", "TRUE", {}, "Yes"},
        {pipe, "isGeneric", "maybe", {}, "No"},
        {pipe, "isGeneric", "1", {}, "Yes"},
        {pipe, "isGeneric", "0", {}, "No"},
        {pipe, "isGeneric", "", {}, "No"},
    };
    for (const auto &c : cases) {
        const QString key = QString::fromUtf8(c.key);
        QString error = QStringLiteral("untouched");
        const bool accepted = setFieldFromText(c.object, key, QString::fromUtf8(c.text), &error);
        EXPECT_EQ(accepted, c.error.isEmpty()) << c.key << " <- '" << c.text << "'";
        EXPECT_EQ(error, c.error.isEmpty() ? QStringLiteral("untouched") : c.error) << c.key << " <- '" << c.text << "'";
        EXPECT_EQ(fieldDisplayText(c.object, key), QString::fromUtf8(c.shown)) << c.key << " <- '" << c.text << "'";
        EXPECT_EQ(fieldEditKind(c.object, key), accepted || c.error != readOnly ? 1 : 0) << c.key;
    }

    QString error;
    EXPECT_FALSE(setFieldFromText(nullptr, QStringLiteral("channel"), QStringLiteral("1"), &error));
    EXPECT_EQ(error, QStringLiteral("No object to edit."));
    EXPECT_FALSE(setFieldFromText(nullptr, QStringLiteral("@name"), QStringLiteral("1"), &error));
    EXPECT_EQ(error, readOnly);
    // Without an error output a refusal only returns false.
    EXPECT_FALSE(setFieldFromText(device, QStringLiteral("channel"), QStringLiteral("x")));
    EXPECT_FALSE(setFieldFromText(device, QStringLiteral("footprint"), QStringLiteral("1")));
    EXPECT_EQ(fieldEditKind(nullptr, QStringLiteral("channel")), 0);
    EXPECT_EQ(fieldEditKind(device, QString()), 0);
}

TEST(FieldAccessTest, LengthFieldsReadTheDisplayUnit)
{
    const DisplayUnitScope metres(SceneUnits::Metres);
    Document doc;
    auto *pipe = addSeedObject(doc, QStringLiteral("Lighting Position (Pipe)"), QStringLiteral("pipe"));
    ASSERT_TRUE(setFieldFromText(pipe, QStringLiteral("trimHeight"), QStringLiteral("7.5")));
    int quantity = 0;
    EXPECT_EQ(fieldDisplayText(pipe, QStringLiteral("trimHeight"), &quantity), QStringLiteral("75000"));
    EXPECT_EQ(quantity, AttributeDefinition::Length);
}

TEST(FieldAccessTest, SetFieldIsOneUndoableStep)
{
    Document doc;
    auto *device = addSeedObject(doc, QStringLiteral("Lighting Device"), QStringLiteral("device"));

    doc.openTransaction(QStringLiteral("Edit Fields"));
    ASSERT_TRUE(setFieldFromText(device, QStringLiteral("channel"), QStringLiteral("12")));
    ASSERT_TRUE(setFieldFromText(device, QStringLiteral("purpose"), QStringLiteral("Key light")));
    EXPECT_FALSE(setFieldFromText(device, QStringLiteral("universe"), QStringLiteral("one")));
    doc.commitTransaction();
    ASSERT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Edit Fields")});

    doc.undo();
    EXPECT_EQ(fieldDisplayText(device, QStringLiteral("channel")), QStringLiteral("0"));
    EXPECT_EQ(fieldDisplayText(device, QStringLiteral("purpose")), QString());
    doc.redo();
    EXPECT_EQ(fieldDisplayText(device, QStringLiteral("channel")), QStringLiteral("12"));
    EXPECT_EQ(fieldDisplayText(device, QStringLiteral("purpose")), QStringLiteral("Key light"));

    // Setting the value a field already holds records nothing.
    doc.openTransaction(QStringLiteral("Same"));
    ASSERT_TRUE(setFieldFromText(device, QStringLiteral("channel"), QStringLiteral(" 12")));
    EXPECT_TRUE(doc.discardTransactionIfUnchanged());
}

TEST(FieldAccessTest, FieldRevisionsCountPerPointer)
{
    int never = 0;
    EXPECT_EQ(fieldRevision(&never), 0u);
    EXPECT_EQ(fieldRevision(nullptr), 0u);
    bumpFieldRevision(nullptr);
    EXPECT_EQ(fieldRevision(nullptr), 0u);

    auto doc = std::make_unique<Document>();
    const void *key = doc.get();
    const quint64 before = fieldRevision(key); // another test's document may have lived here
    bumpFieldRevision(key);
    bumpFieldRevision(key);
    EXPECT_EQ(fieldRevision(key), before + 2);
    EXPECT_EQ(fieldRevision(&never), 0u);
    doc.reset();
    EXPECT_EQ(fieldRevision(key), before + 2); // the count survives the document
}

} // namespace
} // namespace Vorn
