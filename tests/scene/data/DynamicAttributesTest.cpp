// Invariants checked here:
// - applySchema registers "InstanceSchema" on first use, creates one attribute per new leaf
//   key (never for groups, empty keys or names already taken), gives only new attributes
//   their default, keeps the whole list and records nothing when the text is unchanged.
// - materializeDynamicAttributes rebuilds the same attributes from a stored map without
//   applying defaults; the caller's setValues then restores the values.
// - attributeDefinitions lists the class rows, then the instance schema.
// - The schema JSON text: compact, sorted keys, only non-default keys written; unknown
//   words fall back; anything that is not an array reads as an empty schema.

#include "scene/data/AttributeDefinition.h"
#include "scene/data/Document.h"

#include "TestObjects.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {
namespace {

using Testing::addTestObject;
using Testing::TestItem;
using Testing::TestPlain;
using D = AttributeDefinition;

D leaf(const QString &key, D::ValueType type, QVariant deflt = {}, D::Shape shape = D::Single)
{
    D d;
    d.key = key;
    d.valueType = type;
    d.shape = shape;
    d.defaultValue = deflt;
    return d;
}

D group(const QString &key, std::vector<D> children)
{
    D d;
    d.key = key;
    d.children = std::move(children);
    return d;
}

QString schemaText(const DocumentObject &obj)
{
    const Attribute *attr = obj.attribute(QStringLiteral("InstanceSchema"));
    return attr ? attr->value().toString() : QStringLiteral("<none>");
}

TEST(DynamicAttributesTest, EmptySchemaRegistersTheTextOnly)
{
    TestPlain plain;
    EXPECT_EQ(plain.attribute(QStringLiteral("InstanceSchema")), nullptr);
    EXPECT_FALSE(plain.values().contains(QStringLiteral("InstanceSchema")));
    plain.applySchema({});
    EXPECT_EQ(schemaText(plain), QString());
    EXPECT_TRUE(plain.instanceDefinitions().empty());
    EXPECT_TRUE(plain.dynamicAttributes().empty());

    TestPlain withSchema;
    withSchema.applySchema({leaf(QStringLiteral("Power"), D::Float, 5.0)});
    withSchema.applySchema({});
    EXPECT_TRUE(schemaText(withSchema).isEmpty());
    EXPECT_TRUE(withSchema.instanceDefinitions().empty());
    ASSERT_NE(withSchema.attribute(QStringLiteral("Power")), nullptr); // dropped fields stay
    EXPECT_EQ(withSchema.attribute(QStringLiteral("Power"))->value(), QVariant(5.0));
    EXPECT_EQ(withSchema.attributes().size(), 5u); // three common, the schema text, Power
}

TEST(DynamicAttributesTest, GroupLeavesBecomeAttributesWithDefaults)
{
    TestPlain plain;
    plain.applySchema({group(QStringLiteral("mass"), {leaf(QStringLiteral("weight"), D::Float, 2.5),
                                                       leaf(QStringLiteral("unit"), D::Text, QStringLiteral("kg"))})});
    EXPECT_EQ(plain.attribute(QStringLiteral("mass")), nullptr);
    ASSERT_EQ(plain.dynamicAttributes().size(), 2u);
    EXPECT_EQ(plain.attribute(QStringLiteral("weight"))->value(), QVariant(2.5));
    EXPECT_EQ(plain.attribute(QStringLiteral("unit"))->value(), QVariant(QStringLiteral("kg")));
    EXPECT_EQ(plain.attribute(QStringLiteral("weight"))->modifiedStamp(), 0u);
    const QJsonArray top = QJsonDocument::fromJson(schemaText(plain).toUtf8()).array();
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top.at(0).toObject().value(QStringLiteral("children")).toArray().size(), 2);
    EXPECT_TRUE(plain.properties().contains(QStringLiteral("weight")));
    EXPECT_TRUE(plain.properties().contains(QStringLiteral("InstanceSchema")));
}

TEST(DynamicAttributesTest, TakenAndEmptyKeysCreateNothing)
{
    TestItem item;
    item.labelAttribute().set(QStringLiteral("keep"));
    const size_t before = item.attributes().size();
    item.applySchema({leaf(QStringLiteral("Label"), D::Text, QStringLiteral("overwritten")),
                      leaf(QString(), D::Int, 3), leaf(QStringLiteral("Flags"), D::Bool, true, D::List),
                      leaf(QStringLiteral("Odd"), D::ValueType(9), 1)});
    EXPECT_EQ(item.label(), QStringLiteral("keep"));
    EXPECT_TRUE(item.dynamicAttributes().empty());
    EXPECT_EQ(item.attributes().size(), before + 1); // only "InstanceSchema"
    EXPECT_EQ(item.instanceDefinitions().size(), 4u);
    EXPECT_EQ(QJsonDocument::fromJson(schemaText(item).toUtf8()).array().size(), 4);
}

TEST(DynamicAttributesTest, ApplyingTheSameSchemaTwiceChangesNothing)
{
    Document doc;
    TestPlain *plain = addTestObject<TestPlain>(doc, QStringLiteral("p"));
    const std::vector<D> schema = {leaf(QStringLiteral("Power"), D::Float, 5.0)};
    plain->applySchema(schema);
    auto *power = dynamic_cast<AttributeFloat *>(plain->attribute(QStringLiteral("Power")));
    ASSERT_NE(power, nullptr);
    power->set(7.0);
    doc.openTransaction(QStringLiteral("Again"));
    plain->applySchema(schema);
    EXPECT_EQ(power->get(), 7.0);
    EXPECT_EQ(plain->dynamicAttributes().size(), 1u);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
}

TEST(DynamicAttributesTest, UndoPutsTheTextBackAndKeepsTheAttributes)
{
    Document doc;
    TestPlain *plain = addTestObject<TestPlain>(doc, QStringLiteral("p"));
    plain->applySchema({leaf(QStringLiteral("A"), D::Int, 1)});
    const QString first = schemaText(*plain);
    doc.openTransaction(QStringLiteral("Extend"));
    std::vector<D> extended = plain->instanceDefinitions();
    extended.push_back(leaf(QStringLiteral("B"), D::Text, QStringLiteral("b")));
    plain->applySchema(extended);
    ASSERT_EQ(doc.openTransactionRecord()->snapshots().size(), 1);
    EXPECT_EQ(doc.openTransactionRecord()->snapshots().at(0).propertyName, QStringLiteral("InstanceSchema"));
    doc.commitTransaction();
    doc.undo();
    EXPECT_EQ(schemaText(*plain), first);
    EXPECT_NE(plain->attribute(QStringLiteral("B")), nullptr);
    EXPECT_EQ(plain->instanceDefinitions().size(), 2u);
}

TEST(DynamicAttributesTest, MaterializeRebuildsWithoutDefaults)
{
    TestPlain source;
    source.applySchema({leaf(QStringLiteral("Power"), D::Float, 5.0),
                        group(QStringLiteral("Grp"), {leaf(QStringLiteral("Tags"), D::Text, {}, D::List),
                                                      leaf(QStringLiteral("Volts"), D::Int, 230)})});
    static_cast<AttributeFloat *>(source.attribute(QStringLiteral("Power")))->set(6.5);
    QVariantMap stored = source.values();
    stored.remove(QStringLiteral("Volts")); // a field without a stored value

    TestPlain copy;
    copy.materializeDynamicAttributes(stored);
    EXPECT_EQ(copy.attribute(QStringLiteral("Power"))->value(), QVariant(0.0)); // no default applied
    copy.setValues(stored);
    EXPECT_EQ(copy.attribute(QStringLiteral("Power"))->value(), QVariant(6.5));
    EXPECT_EQ(copy.attribute(QStringLiteral("Volts"))->value(), QVariant(0)); // initial, not 230
    EXPECT_EQ(copy.attribute(QStringLiteral("Tags"))->typeName(), QStringLiteral("AttributeStringList"));
    EXPECT_EQ(schemaText(copy), schemaText(source));
    EXPECT_EQ(copy.instanceDefinitions().size(), 2u);
    EXPECT_EQ(copy.instanceDefinitions()[1].children.size(), 2u);
    stored.insert(QStringLiteral("Volts"), 0);
    EXPECT_EQ(copy.values(), stored);

    // Nothing to rebuild: no attribute appears.
    for (const QVariantMap &map : {QVariantMap{}, QVariantMap{{QStringLiteral("InstanceSchema"), QString()}}}) {
        TestPlain empty;
        empty.materializeDynamicAttributes(map);
        EXPECT_EQ(empty.attribute(QStringLiteral("InstanceSchema")), nullptr);
        EXPECT_EQ(empty.attributes().size(), 3u);
    }

    // Text that is not JSON rebuilds nothing, yet the text itself is restored.
    const QVariantMap broken{{QStringLiteral("InstanceSchema"), QStringLiteral("[{not json")}};
    TestPlain damaged;
    damaged.materializeDynamicAttributes(broken);
    damaged.setValues(broken);
    EXPECT_TRUE(damaged.dynamicAttributes().empty());
    EXPECT_TRUE(damaged.instanceDefinitions().empty());
    EXPECT_EQ(schemaText(damaged), QStringLiteral("[{not json"));
}

TEST(DynamicAttributesTest, DefinitionsListClassRowsThenSchema)
{
    TestItem item;
    const std::vector<D> plain = item.attributeDefinitions();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].key, QStringLiteral("Text"));
    EXPECT_EQ(plain[0].valueType, D::Text);
    EXPECT_EQ(plain[1].key, QStringLiteral("Number"));
    EXPECT_EQ(plain[1].valueType, D::Float);
    EXPECT_EQ(plain[1].quantity, D::Length);
    EXPECT_EQ(plain[1].rowKind, int(EditableAttribute::Length));

    D angle = leaf(QStringLiteral("Tilt"), D::Float);
    angle.quantity = D::Angle;
    item.applySchema({leaf(QStringLiteral("Text"), D::Text), angle});
    const std::vector<D> all = item.attributeDefinitions();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2].key, QStringLiteral("Text")); // listed twice
    EXPECT_EQ(all[3].key, QStringLiteral("Tilt"));
    EXPECT_EQ(all[3].rowKind, int(EditableAttribute::Angle));
}

// ---- Schema JSON ----------------------------------------------------------

TEST(SchemaJsonTest, MassAndWeightExample)
{
    D weight = leaf(QStringLiteral("weight"), D::Float);
    weight.label = QStringLiteral("Weight");
    weight.quantity = D::Weight;
    weight.desc = QStringLiteral("Self weight of the item (excludes anything hung from it).");
    D mass = group(QStringLiteral("mass"), {weight});
    mass.label = QStringLiteral("Mass");
    const QString expected = QStringLiteral(
        R"([{"children":[{"desc":"Self weight of the item (excludes anything hung from it).","key":"weight",)"
        R"("label":"Weight","quantity":"weight","type":"float"}],"key":"mass","label":"Mass","type":"text"}])");
    EXPECT_EQ(definitionsToJson({mass}), expected);
    const std::vector<D> back = definitionsFromJson(expected);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].children.size(), 1u);
    EXPECT_EQ(back[0].children[0].quantity, D::Weight);
    EXPECT_EQ(definitionsToJson(back), expected);
    EXPECT_EQ(back[0].createAttribute(), nullptr);
}

TEST(SchemaJsonTest, OnlyNonDefaultKeysAreWritten)
{
    EXPECT_EQ(definitionsToJson({leaf(QStringLiteral("k"), D::Text)}), QStringLiteral(R"([{"key":"k","type":"text"}])"));
    D odd = leaf(QStringLiteral("k"), D::Int);
    odd.shape = D::Shape(7);
    EXPECT_EQ(odd.toVariant().value(QStringLiteral("shape")), QVariant(QStringLiteral("single")));
    D flags = leaf(QStringLiteral("k"), D::Bool);
    flags.editorVisible = false;
    flags.readOnly = true;
    flags.category = true;
    EXPECT_EQ(definitionsToJson({flags}),
              QStringLiteral(R"([{"category":true,"editorVisible":false,"key":"k","readOnly":true,"type":"bool"}])"));
    EXPECT_EQ(definitionsToJson({}), QString());
}

TEST(SchemaJsonTest, ReaderFallsBackOnUnknownWordsAndShapes)
{
    const D d = D::fromVariant({{QStringLiteral("key"), QStringLiteral("k")},
                                {QStringLiteral("shape"), QStringLiteral("Choice")},
                                {QStringLiteral("type"), QStringLiteral("integer")},
                                {QStringLiteral("quantity"), QStringLiteral("none")},
                                {QStringLiteral("options"), QStringLiteral("abc")},
                                {QStringLiteral("children"), QStringLiteral("xyz")}});
    EXPECT_EQ(d.shape, D::Single);
    EXPECT_EQ(d.valueType, D::Text);
    EXPECT_EQ(d.quantity, D::NoQuantity);
    EXPECT_TRUE(d.options.isEmpty()); // text is not a list of options
    EXPECT_TRUE(d.children.empty());
    EXPECT_TRUE(d.editorVisible);
    EXPECT_FALSE(d.readOnly);
    EXPECT_FALSE(d.category);
    EXPECT_FALSE(d.defaultValue.isValid());

    for (const QString &text : {QString(), QStringLiteral("[]"), QStringLiteral("{}"), QStringLiteral("junk"),
                                QStringLiteral(R"({"key":"k"})")})
        EXPECT_TRUE(definitionsFromJson(text).empty()) << qPrintable(text);
    const std::vector<D> elements = definitionsFromJson(QStringLiteral(R"([1,"x",{"key":"k"}])"));
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_TRUE(elements[0].key.isEmpty());
    EXPECT_EQ(elements[2].key, QStringLiteral("k"));
}

TEST(SchemaJsonTest, AttributeKindsPerTypeAndShape)
{
    struct Case
    {
        D::ValueType type;
        D::Shape shape;
        const char *kind; // empty: no attribute
    };
    const std::vector<Case> cases = {
        {D::Text, D::Single, "AttributeString"},     {D::Text, D::Choice, "AttributeString"},
        {D::Text, D::List, "AttributeStringList"},   {D::Int, D::Single, "AttributeInt"},
        {D::Int, D::List, "AttributeIntList"},       {D::Colour, D::Choice, "AttributeInt"},
        {D::Colour, D::List, "AttributeIntList"},    {D::Float, D::Single, "AttributeFloat"},
        {D::Float, D::List, "AttributeFloatList"},   {D::Bool, D::Single, "AttributeBool"},
        {D::Bool, D::List, ""},                      {D::Vector, D::Single, "AttributeVector"},
        {D::Vector, D::List, "AttributeVectorList"}, {D::Reference, D::Single, "AttributeLink"},
        {D::Reference, D::List, "AttributeLinkList"}, {D::ValueType(7), D::Single, ""},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<Attribute> attr = leaf(QStringLiteral("k"), c.type, {}, c.shape).createAttribute();
        const QString kind = attr ? attr->typeName() : QString();
        EXPECT_EQ(kind, QString::fromLatin1(c.kind)) << int(c.type) << "/" << int(c.shape);
        if (attr) {
            EXPECT_EQ(attr->owner(), nullptr);
            EXPECT_TRUE(attr->name().isEmpty());
        }
    }
}

TEST(SchemaJsonTest, EditorKindsAndInspectorRows)
{
    D choice = leaf(QStringLiteral("k"), D::Text, {}, D::Choice);
    EXPECT_EQ(choice.editorKind(), 0);
    choice.options = {QStringLiteral("one")};
    EXPECT_EQ(choice.editorKind(), 14);
    EXPECT_EQ(leaf(QStringLiteral("c"), D::Colour, {}, D::List).editorKind(), 1);

    AttributeIntList list;
    EditableAttribute row;
    row.label = QStringLiteral("Align");
    row.attribute = &list;
    row.kind = EditableAttribute::HorizontalAlign;
    const D d = D::fromEditableAttribute(row);
    EXPECT_EQ(d.key, QStringLiteral("Align"));
    EXPECT_EQ(d.valueType, D::Int);
    EXPECT_EQ(d.shape, D::Choice);
    EXPECT_EQ(d.options, (QVariantList{QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right"),
                                       QStringLiteral("Justify")}));
    EXPECT_EQ(d.rowKind, int(EditableAttribute::HorizontalAlign));
}

} // namespace
} // namespace Vorn
