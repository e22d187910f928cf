// Invariants checked here:
// - Objects given one object type's schema get exactly the text a fresh
//   serialisation of the type's definitions gives, and all share one copy of
//   that text: the type parses and serialises its schema once, not per object.
// - Every way "AttributeSchema" can change (the setter, undo, redo, a raw
//   write as a load makes, text that is not in the written form) shows in the
//   next object given the type's schema, and in the type's own definitions.

#include "scene/data/AttributeDefinition.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SharedSchema.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vorn {
namespace {

class SharedSchemaTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    static AttributeDefinition field(const QString &key, AttributeDefinition::ValueType type, QVariant fallback)
    {
        AttributeDefinition definition;
        definition.key = key;
        definition.valueType = type;
        definition.defaultValue = std::move(fallback);
        return definition;
    }

    // A new equipment object of the type with the type's schema applied.
    EquipmentObject *placed()
    {
        auto *object = doc.createObject<EquipmentObject>(nullptr, type);
        applyTypeSchema(object, type);
        return object;
    }

    static QString schemaText(const DocumentObject *object)
    {
        const auto *text = dynamic_cast<const AttributeString *>(object->attribute(QStringLiteral("InstanceSchema")));
        return text ? text->get() : QStringLiteral("<none>");
    }

    Document doc;
    ObjectType *type = nullptr;
};

TEST_F(SharedSchemaTest, ObjectsOfOneTypeShareTheTypesSchemaText)
{
    type = doc.addObjectType(QStringLiteral("Spot"));
    doc.openTransaction(QStringLiteral("Schema"));
    type->setAttributeSchema({field(QStringLiteral("wattage"), AttributeDefinition::Float, 575.0),
                              field(QStringLiteral("mode"), AttributeDefinition::Text, QStringLiteral("Basic"))});
    doc.commitTransaction();

    doc.openTransaction(QStringLiteral("Place"));
    EquipmentObject *first = placed();
    EquipmentObject *second = placed();
    doc.commitTransaction();
    const QString expected = definitionsToJson(definitionsFromJson(type->attributeSchemaAttribute().get()));
    EXPECT_EQ(schemaText(first).toStdString(), expected.toStdString());
    EXPECT_EQ(schemaText(second).toStdString(), expected.toStdString());
    EXPECT_EQ(first->numberParameter(QStringLiteral("wattage"), 0.0), 575.0);
    EXPECT_EQ(second->stringParameter(QStringLiteral("mode")), QStringLiteral("Basic"));
    // One text for all: made once, not once per object.
    EXPECT_EQ(schemaText(first).constData(), schemaText(second).constData());
    EXPECT_EQ(type->sharedSchema(), type->sharedSchema());
}

TEST_F(SharedSchemaTest, EveryChangeOfTheTypesSchemaReachesTheNextObject)
{
    type = doc.addObjectType(QStringLiteral("Wash"));
    const AttributeDefinition weight = field(QStringLiteral("weight"), AttributeDefinition::Float, 12.5);
    const AttributeDefinition zoom = field(QStringLiteral("zoom"), AttributeDefinition::Float, 30.0);
    const auto setSchema = [this](const std::vector<AttributeDefinition> &definitions) {
        doc.openTransaction(QStringLiteral("Schema"));
        type->setAttributeSchema(definitions);
        doc.commitTransaction();
    };
    setSchema({weight});
    placed(); // the type's schema is in use before each change below

    struct Case
    {
        const char *change;
        std::function<void()> run;
        const char *keys; // the keys a new object gets, in order
    };
    const Case cases[] = {
        {"setter", [&] { setSchema({weight, zoom}); }, "weight,zoom"},
        {"undo", [&] { doc.undo(); }, "weight"},
        {"redo", [&] { doc.redo(); }, "weight,zoom"},
        // A load writes the stored text straight in, and it need not be in the
        // form the program writes.
        {"raw write",
         [&] { type->attributeSchemaAttribute().setValue(QStringLiteral(R"([ {"type": "float", "key": "zoom"} ])")); },
         "zoom"},
        {"emptied", [&] { setSchema({}); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        c.run();
        QStringList typeKeys;
        for (const AttributeDefinition &definition : type->attributeSchema())
            typeKeys.append(definition.key);
        EXPECT_EQ(typeKeys.join(QLatin1Char(',')).toStdString(), c.keys);

        // Outside any step, so that undo and redo only ever take the schema's.
        EquipmentObject *object = placed();
        QStringList objectKeys;
        for (const AttributeDefinition &definition : object->instanceDefinitions())
            objectKeys.append(definition.key);
        EXPECT_EQ(objectKeys.join(QLatin1Char(',')).toStdString(), c.keys);
        for (const QString &key : std::as_const(objectKeys))
            EXPECT_NE(object->attribute(key), nullptr) << key.toStdString();
        EXPECT_EQ(schemaText(object).toStdString(),
                  definitionsToJson(definitionsFromJson(type->attributeSchemaAttribute().get())).toStdString());
    }
}

} // namespace
} // namespace Vorn
