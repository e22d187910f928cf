#include "scene/data/SeedCatalog.h"

#include <QSet>

namespace Vorn {

namespace {

// A group is a category exactly when some entry has a top-level group of its
// key: nested groups under such a key become categories too, all others lose the flag.
void markSeedCategories(std::vector<AttributeDefinition> &definitions, const QSet<QString> &categoryKeys)
{
    for (AttributeDefinition &definition : definitions) {
        if (!definition.isGroup())
            continue;
        definition.category = categoryKeys.contains(definition.key);
        markSeedCategories(definition.children, categoryKeys);
    }
}

void runSeedCategoryPass(EquipmentSchemaCatalog &catalog)
{
    QSet<QString> categoryKeys;
    for (const EquipmentTypeSchema &type : catalog.types) {
        for (const AttributeDefinition &definition : type.schema) {
            if (definition.isGroup())
                categoryKeys.insert(definition.key);
        }
    }
    for (EquipmentTypeSchema &type : catalog.types)
        markSeedCategories(type.schema, categoryKeys);
}

} // namespace

EquipmentSchemaCatalog buildEquipmentSeedCatalog()
{
    EquipmentSchemaCatalog catalog;
    catalog.types.reserve(30);
    appendLightingSeedTypes(catalog);
    appendRiggingSeedTypes(catalog);
    appendAudioVideoSeedTypes(catalog);
    appendStagingSeedTypes(catalog);
    runSeedCategoryPass(catalog);
    return catalog;
}

const EquipmentSchemaCatalog &equipmentSeedCatalog()
{
    static const EquipmentSchemaCatalog catalog = buildEquipmentSeedCatalog();
    return catalog;
}

} // namespace Vorn
