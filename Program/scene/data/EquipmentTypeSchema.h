#pragma once

#include "scene/data/AttributeDefinition.h"

#include <QString>

#include <vector>

namespace Vorn {

// EquipmentTypeSchema: one entry of an equipment schema catalog. Its own fields
// only: the fields it inherits live in its parent chain (see
// EquipmentSchemaCatalog::effectiveSchema).
struct EquipmentTypeSchema
{
    QString name;
    QString parent; // empty at the top
    QString description;
    QString behaviour; // carried through files unchanged; the program reads nothing from it
    std::vector<AttributeDefinition> schema;
};

} // namespace Vorn
