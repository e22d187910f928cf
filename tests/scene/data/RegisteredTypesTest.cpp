// Invariants checked here, for every type name the object registry creates:
// - The factory makes an object of that name; with every attribute changed to a
//   value other than its default (a dynamic field from an instance schema
//   included), its attribute map rebuilds an equal object by type name.
// - Inside a document, one step that changes every attribute is undone back to
//   the state before and redone to the state after; undoing the creation removes
//   the object, and redoing it recreates the object by type name with its values.
// The values are shifted by attribute kind rather than chosen per class, so a
// newly registered class is covered without touching this file.

#include "scene/data/AttributeDefinition.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"

#include "DocumentState.h"

#include <gtest/gtest.h>

#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace Vorn {
namespace {

using Testing::canonical;

// A value of the attribute's kind that differs from `attr`'s current one. Links
// point at `linkTarget`. Unknown kinds fail the test, so a new kind is noticed.
QVariant registeredTypesShifted(const Attribute &attr, const QString &linkTarget)
{
    const QString kind = attr.typeName();
    const QVariant v = attr.value();
    if (kind == QLatin1String("AttributeFloat"))
        return v.toDouble() + 1.25;
    if (kind == QLatin1String("AttributeInt"))
        return v.toInt() + 1;
    if (kind == QLatin1String("AttributeBool"))
        return !v.toBool();
    if (kind == QLatin1String("AttributeString"))
        return v.toString() + QStringLiteral("~");
    if (kind == QLatin1String("AttributeVector")) {
        const QVariantList xyz = v.toList();
        return QVariantList{xyz.value(0).toDouble() + 1.5, xyz.value(1).toDouble() - 2.0, xyz.value(2).toDouble() + 0.5};
    }
    QVariantList list = v.toList();
    if (kind == QLatin1String("AttributeVectorList"))
        list.append(QVariant(QVariantList{3.0, -4.0, 0.5}));
    else if (kind == QLatin1String("AttributeFloatList"))
        list.append(0.75);
    else if (kind == QLatin1String("AttributeIntList"))
        list.append(2);
    else if (kind == QLatin1String("AttributeStringList"))
        list.append(QStringLiteral("extra"));
    else if (kind == QLatin1String("AttributeLinkList"))
        list.append(linkTarget);
    else if (kind == QLatin1String("AttributeLink"))
        return linkTarget;
    else if (kind == QLatin1String("AttributePlacement"))
        return QVariantMap{{QStringLiteral("position"), QVariantList{1.0, 2.0, 3.0}},
                           {QStringLiteral("rotation"), QVariantList{0.5, 0.5, 0.5, 0.5}}};
    else
        ADD_FAILURE() << "no shifted value for attribute kind " << kind.toStdString();
    return list;
}

// Every attribute but the change stamp and the instance schema (whose text makes
// the dynamic fields), shifted; written through `write`.
template <typename Write>
void registeredTypesShiftAll(DocumentObject &object, const QString &linkTarget, Write write)
{
    const std::vector<Attribute *> attributes = object.attributes();
    for (Attribute *attr : attributes) {
        if (attr->name() != QLatin1String("ModifiedAt") && attr->name() != QLatin1String("InstanceSchema"))
            write(*attr, registeredTypesShifted(*attr, linkTarget));
    }
}

AttributeDefinition registeredTypesDynamicField()
{
    AttributeDefinition field;
    field.key = QStringLiteral("rtCount");
    field.label = QStringLiteral("Count");
    field.valueType = AttributeDefinition::Int;
    field.defaultValue = 3;
    return field;
}

QStringList registeredTypesNames()
{
    registerDocumentObjectTypes();
    return DocumentObjectFactory::registeredTypes();
}

std::string registeredTypesState(const DocumentObject &object)
{
    QVariantMap values = object.values();
    values.remove(QStringLiteral("ModifiedAt"));
    return canonical(values).toStdString();
}

TEST(RegisteredTypesTest, EveryTypeRebuildsFromItsAttributeMapByTypeName)
{
    const QString target = UniqueId::create().toString();
    const QStringList names = registeredTypesNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<DocumentObject> original(DocumentObjectFactory::create(name));
        ASSERT_NE(original, nullptr);
        original->applySchema({registeredTypesDynamicField()});
        ASSERT_EQ(original->dynamicAttributes().size(), 1u);
        const std::string defaults = registeredTypesState(*original);
        registeredTypesShiftAll(*original, target, [](Attribute &attr, const QVariant &v) { attr.setValue(v); });
        EXPECT_NE(registeredTypesState(*original), defaults);
        EXPECT_EQ(original->attribute(QStringLiteral("rtCount"))->value().toInt(), 4);

        const QVariantMap map = original->values();
        std::unique_ptr<DocumentObject> rebuilt(DocumentObjectFactory::create(original->typeName()));
        ASSERT_NE(rebuilt, nullptr);
        rebuilt->materializeDynamicAttributes(map);
        rebuilt->setValues(map);
        EXPECT_EQ(rebuilt->typeName(), original->typeName());
        EXPECT_NE(rebuilt->id(), original->id());
        EXPECT_EQ(registeredTypesState(*rebuilt), registeredTypesState(*original));
    }
}

TEST(RegisteredTypesTest, EveryTypeUndoesAndRedoesAChangeOfEveryAttributeAndItsCreation)
{
    for (const QString &name : registeredTypesNames()) {
        SCOPED_TRACE(name.toStdString());
        Document doc;
        DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Links"));
        ASSERT_NE(layer, nullptr);
        std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(name));
        ASSERT_NE(made, nullptr);
        const UniqueId id = made->id();
        const QString typeName = made->typeName();
        const Testing::DocState empty = Testing::capture(doc);

        doc.openTransaction(QStringLiteral("Create"));
        DocumentObject *object = doc.addObject(std::move(made));
        doc.commitTransaction();
        const Testing::DocState created = Testing::capture(doc);

        doc.openTransaction(QStringLiteral("Change"));
        registeredTypesShiftAll(*object, layer->id().toString(), [](Attribute &attr, const QVariant &v) {
            attr.notifyBeforeChange();
            attr.setValue(v);
            attr.notifyAfterChange();
        });
        doc.commitTransaction();
        const Testing::DocState changed = Testing::capture(doc);
        ASSERT_FALSE(Testing::differences(created, changed).isEmpty());

        doc.undo();
        EXPECT_EQ(Testing::differences(created, Testing::capture(doc)).join(QLatin1Char('\n')).toStdString(), "");
        doc.redo();
        EXPECT_EQ(Testing::differences(changed, Testing::capture(doc)).join(QLatin1Char('\n')).toStdString(), "");

        doc.undo();
        doc.undo();
        EXPECT_EQ(doc.findObject(id), nullptr);
        EXPECT_EQ(Testing::differences(empty, Testing::capture(doc)).join(QLatin1Char('\n')).toStdString(), "");
        doc.redo();
        doc.redo();
        ASSERT_NE(doc.findObject(id), nullptr);
        EXPECT_EQ(doc.findObject(id)->typeName(), typeName);
        EXPECT_EQ(Testing::differences(changed, Testing::capture(doc)).join(QLatin1Char('\n')).toStdString(), "");
    }
}

} // namespace
} // namespace Vorn
