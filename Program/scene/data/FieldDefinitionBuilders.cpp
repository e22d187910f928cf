#include "scene/data/FieldDefinitionBuilders.h"

#include <utility>

namespace Vorn {

QVariantList makeOptions(std::initializer_list<const char *> options)
{
    QVariantList list;
    list.reserve(qsizetype(options.size()));
    for (const char *option : options)
        list.append(QString::fromUtf8(option));
    return list;
}

AttributeDefinition makeFieldDefinition(const char *key, const char *label, AttributeDefinition::ValueType valueType,
                                        AttributeDefinition::Shape shape, AttributeDefinition::Quantity quantity,
                                        const char *desc, QVariantList options, const char *refCategory)
{
    AttributeDefinition definition;
    definition.key = QString::fromUtf8(key);
    definition.label = QString::fromUtf8(label);
    definition.valueType = valueType;
    definition.shape = shape;
    definition.quantity = quantity;
    definition.desc = QString::fromUtf8(desc);
    definition.options = std::move(options);
    definition.refCategory = QString::fromUtf8(refCategory);
    return definition;
}

AttributeDefinition makeFloatField(const char *key, const char *label, AttributeDefinition::Shape shape,
                                   AttributeDefinition::Quantity quantity, const char *desc, QVariantList options,
                                   const char *refCategory)
{
    return makeFieldDefinition(key, label, AttributeDefinition::Float, shape, quantity, desc, std::move(options),
                               refCategory);
}

AttributeDefinition makeSingleField(const char *key, const char *label, AttributeDefinition::ValueType valueType,
                                    AttributeDefinition::Quantity quantity, const char *desc, QVariantList options,
                                    const char *refCategory)
{
    return makeFieldDefinition(key, label, valueType, AttributeDefinition::Single, quantity, desc, std::move(options),
                               refCategory);
}

AttributeDefinition makeGroupDefinition(const char *key, const char *label, std::vector<AttributeDefinition> children,
                                        const char *desc)
{
    AttributeDefinition group = makeFieldDefinition(key, label, AttributeDefinition::Text, AttributeDefinition::Single,
                                                    AttributeDefinition::NoQuantity, desc);
    group.children = std::move(children);
    return group;
}

AttributeDefinition hiddenFromEditor(AttributeDefinition definition)
{
    definition.editorVisible = false;
    return definition;
}

AttributeDefinition readOnlyDefinition(AttributeDefinition definition)
{
    definition.readOnly = true;
    return definition;
}

EquipmentTypeSchema makeEquipmentType(const char *name, const char *description,
                                      std::vector<AttributeDefinition> schema)
{
    EquipmentTypeSchema type;
    type.name = QString::fromUtf8(name);
    type.description = QString::fromUtf8(description);
    type.schema = std::move(schema);
    return type;
}

} // namespace Vorn
