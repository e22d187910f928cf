// Invariants checked here, over every entry of the seed catalog placed as an object:
// - Every leaf of the entry is an attribute of the object; every row of the object
//   names one of its attributes or a pseudo-field, and the rows of the type name
//   are among them.
// - Every field that can be set from text takes a typed value: the field reads it
//   back, the token "{object.<key>}" shows it (escaped, lengths in the display
//   unit, angles in degrees), and undo of the edit step puts the empty value back.
// - Unknown keys read empty, are refused, and their tokens show nothing.
// - Malformed schema text, on an object or on its object type, never crashes field
//   reads, rows, tokens or writes.

#include "scene/data/Document.h"
#include "scene/data/FieldAccess.h"
#include "scene/data/FieldContext.h"
#include "scene/data/FieldRows.h"
#include "scene/data/FieldTokens.h"
#include "scene/data/SeedCatalog.h"

#include "FieldTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

namespace Vorn {
namespace {

using Testing::addSeedObject;

void seedSweepLeaves(const std::vector<AttributeDefinition> &definitions, QStringList &keys)
{
    for (const AttributeDefinition &definition : definitions) {
        if (definition.isGroup())
            seedSweepLeaves(definition.children, keys);
        else
            keys.append(definition.key);
    }
}

// The text to type into a field of this kind, what the field then reads, and what
// its token shows. Lengths are typed and shown in millimetres and read in scene
// units of 0.1 mm; angles are read in radians and shown in degrees.
struct SeedSweepValue
{
    QString typed;
    QString shown;
    QString token;
};

SeedSweepValue seedSweepTyped(const Attribute &attr, int quantity)
{
    const QString kind = attr.typeName();
    if (kind == QLatin1String("AttributeInt"))
        return {QStringLiteral(" 7 "), QStringLiteral("7"), QStringLiteral("7")};
    if (kind == QLatin1String("AttributeBool"))
        return {QStringLiteral("yes"), QStringLiteral("Yes"), QStringLiteral("Yes")};
    if (kind == QLatin1String("AttributeFloat")) {
        if (quantity == AttributeDefinition::Length)
            return {QStringLiteral("250"), QStringLiteral("2500"), QStringLiteral("250")};
        if (quantity == AttributeDefinition::Angle)
            return {QStringLiteral("1.5707963267948966"), QStringLiteral("1.5708"), QStringLiteral("90.0")};
        return {QStringLiteral("2.5"), QStringLiteral("2.5"), QStringLiteral("2.5")};
    }
    return {QStringLiteral("Probe <A&B>"), QStringLiteral("Probe <A&B>"), QStringLiteral("Probe &lt;A&amp;B&gt;")};
}

QString seedSweepToken(Document &doc, DocumentObject *object, const QString &key)
{
    FieldContext context;
    context.document = &doc;
    context.object = object;
    return renderFieldTokens(QStringLiteral("{object.") + key + QLatin1Char('}'), context).text;
}

// Runs `check` once per seed entry, on a fresh document holding one placed object
// of the entry, with the entry's leaf keys; lengths show in millimetres.
template <typename Check>
void seedSweepEachEntry(Check check)
{
    const Testing::DisplayUnitScope millimetres(SceneUnits::Millimetres);
    for (const EquipmentTypeSchema &type : equipmentSeedCatalog().types) {
        SCOPED_TRACE(type.name.toStdString());
        Document doc;
        SceneObject *object = addSeedObject(doc, type.name, QStringLiteral("probe"));
        QStringList leaves;
        seedSweepLeaves(type.schema, leaves);
        check(type, doc, object, leaves);
    }
}

TEST(SeedFieldSweepTest, EveryLeafOfEveryEntryReadsAndListsOnAPlacedObject)
{
    seedSweepEachEntry([](const EquipmentTypeSchema &type, Document &, SceneObject *object, const QStringList &leaves) {
        ASSERT_FALSE(leaves.isEmpty());
        for (const QString &key : leaves)
            EXPECT_NE(object->attribute(key), nullptr) << key.toStdString();

        QSet<QString> objectRowKeys;
        for (const FieldRow &row : fieldRowsForObject(object)) {
            objectRowKeys.insert(row.key);
            if (!row.key.startsWith(QLatin1Char('@'))) {
                EXPECT_NE(object->attribute(row.key), nullptr) << row.key.toStdString();
            }
        }
        for (const FieldRow &row : fieldRowsForTypeName(type.name))
            EXPECT_TRUE(objectRowKeys.contains(row.key)) << row.key.toStdString();
    });
}

TEST(SeedFieldSweepTest, EveryTextSettableFieldTakesATypedValueThatTokensShowAndUndoRemoves)
{
    int edited = 0;
    seedSweepEachEntry([&edited](const EquipmentTypeSchema &, Document &doc, SceneObject *object,
                                 const QStringList &leaves) {
        for (const QString &key : leaves) {
            if (fieldEditKind(object, key) != 1)
                continue;
            SCOPED_TRACE(key.toStdString());
            int quantity = 0;
            const QString before = fieldDisplayText(object, key, &quantity);
            const SeedSweepValue value = seedSweepTyped(*object->attribute(key), quantity);

            doc.openTransaction(QStringLiteral("Edit Field"));
            QString error;
            EXPECT_TRUE(setFieldFromText(object, key, value.typed, &error)) << error.toStdString();
            doc.commitTransaction();
            EXPECT_EQ(fieldDisplayText(object, key), value.shown);
            EXPECT_EQ(seedSweepToken(doc, object, key), value.token);

            doc.undo();
            EXPECT_EQ(fieldDisplayText(object, key), before);
            ++edited;
        }
    });
    EXPECT_GT(edited, 100); // the sweep reached the catalog's fields
}

TEST(SeedFieldSweepTest, UnknownKeysReadEmptyAndAreRefused)
{
    Document doc;
    SceneObject *device = addSeedObject(doc, QStringLiteral("Lighting Device"), QStringLiteral("device"));
    for (const char *name : {"noSuchField", "channel ", "patch", "dmxAddress", "@nothing", "object.channel"}) {
        const QString key = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(fieldDisplayText(device, key).isEmpty());
        EXPECT_EQ(fieldEditKind(device, key), 0);
        QString error;
        EXPECT_FALSE(setFieldFromText(device, key, QStringLiteral("1"), &error));
        EXPECT_EQ(error, QStringLiteral("This field is read-only."));
    }
    // With an object in the context, the token of a key it lacks shows nothing.
    EXPECT_TRUE(seedSweepToken(doc, device, QStringLiteral("noSuchField")).isEmpty());
}

TEST(SeedFieldSweepTest, MalformedSchemaTextNeverBreaksFieldAccess)
{
    QString deep = QStringLiteral("[{\"key\":\"leaf\"}]");
    for (int i = 0; i < 200; ++i)
        deep = QStringLiteral("[{\"key\":\"g%1\",\"children\":%2}]").arg(i).arg(deep);
    const QStringList texts = {
        QString(),
        QStringLiteral("junk"),
        QStringLiteral("{\"key\":\"k\"}"),
        QStringLiteral("[{\"key\":"),
        QStringLiteral("[1, \"x\", null, [], {}]"),
        QStringLiteral("[{\"key\":\"\"},{\"key\":5,\"type\":[]}]"),
        QStringLiteral("[{\"key\":\"g\",\"children\":\"x\"},{\"key\":\"g2\",\"children\":[7,{\"children\":{}}]}]"),
        QStringLiteral("[{\"key\":\"@name\"},{\"key\":\"Location\",\"type\":\"int\"},{\"key\":\"channel\",\"type\":\"bool\"}]"),
        QStringLiteral("[{\"key\":\"k\",\"type\":\"float\",\"quantity\":\"length\",\"default\":\"abc\",\"shape\":\"list\"}]"),
        deep,
    };
    const QStringList keys = {"channel", "k", "leaf", "g", "@name", "@type", "@layer", "Location", "", "missing"};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(80).toStdString());
        Document doc;
        // On the object itself: the stored text is read back as a loaded file would be.
        SceneObject *device = addSeedObject(doc, QStringLiteral("Lighting Device"), QStringLiteral("device"));
        device->materializeDynamicAttributes({{QStringLiteral("InstanceSchema"), text}});
        device->attribute(QStringLiteral("InstanceSchema"))->setValue(text);
        // On the object type: a type whose schema text is damaged gives new objects nothing.
        ObjectType *type = ensureObjectType(&doc, QStringLiteral("Hoist"));
        ASSERT_NE(type, nullptr);
        type->attributeSchemaAttribute().setValue(text);
        SceneObject *hoist = addSeedObject(doc, QStringLiteral("Hoist"), QStringLiteral("hoist"));

        for (SceneObject *object : {device, hoist}) {
            for (const QString &key : keys) {
                (void)fieldDisplayText(object, key);
                (void)fieldEditKind(object, key);
                (void)seedSweepToken(doc, object, key);
                doc.openTransaction(QStringLiteral("Edit Field"));
                (void)setFieldFromText(object, key, QStringLiteral("3"));
                doc.commitTransaction();
            }
            const QList<FieldRow> rows = fieldRowsForObject(object);
            ASSERT_GE(rows.size(), 3);
            EXPECT_EQ(rows.last().key, QStringLiteral("@layer"));
        }
        // The device keeps the fields it already had.
        EXPECT_EQ(fieldDisplayText(device, QStringLiteral("@name")), QStringLiteral("device"));
        EXPECT_FALSE(fieldDisplayText(device, QStringLiteral("universe")).isEmpty());
    }
}

} // namespace
} // namespace Vorn
