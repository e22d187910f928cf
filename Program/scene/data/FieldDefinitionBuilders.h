#pragma once

#include "scene/data/AttributeDefinition.h"
#include "scene/data/EquipmentTypeSchema.h"

#include <QVariantList>

#include <initializer_list>
#include <vector>

namespace Vorn {

// Builders that state one field, group or catalog entry in a single call, so the
// seed catalog reads as a table. Texts are UTF-8 literals. Every definition keeps
// the initial flags (visible, editable, no category, no default); callers that
// need others set them on the result.

// A QVariantList of the given texts, in order.
QVariantList makeOptions(std::initializer_list<const char *> options);

AttributeDefinition makeFieldDefinition(const char *key, const char *label, AttributeDefinition::ValueType valueType,
                                        AttributeDefinition::Shape shape, AttributeDefinition::Quantity quantity,
                                        const char *desc, QVariantList options = {}, const char *refCategory = "");
AttributeDefinition makeFloatField(const char *key, const char *label, AttributeDefinition::Shape shape,
                                   AttributeDefinition::Quantity quantity, const char *desc, QVariantList options = {},
                                   const char *refCategory = "");
AttributeDefinition makeSingleField(const char *key, const char *label, AttributeDefinition::ValueType valueType,
                                    AttributeDefinition::Quantity quantity, const char *desc, QVariantList options = {},
                                    const char *refCategory = "");
// A group: text, single, no quantity, holding the children in order.
AttributeDefinition makeGroupDefinition(const char *key, const char *label, std::vector<AttributeDefinition> children,
                                        const char *desc = "");
// The definition with the editor flag cleared: kept and shown in texts, not offered
// in the attribute editor.
AttributeDefinition hiddenFromEditor(AttributeDefinition definition);
// The definition marked read-only: shown, never edited by hand.
AttributeDefinition readOnlyDefinition(AttributeDefinition definition);
// An entry without parent or behaviour.
EquipmentTypeSchema makeEquipmentType(const char *name, const char *description,
                                      std::vector<AttributeDefinition> schema);

} // namespace Vorn
