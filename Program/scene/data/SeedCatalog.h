#pragma once

#include "scene/data/EquipmentSchemaCatalog.h"

namespace Vorn {

// The program's built-in equipment types: thirty entries without parents, each a
// list of groups. Their field keys ("channel", "universe", "address", "unitNumber"
// ...) are the names that patching, numbering, data tags, schedules and scripts
// read and write, so they are persistent: never rename one.

// A new, independent copy of the whole seed catalog (the schema editor edits it).
EquipmentSchemaCatalog buildEquipmentSeedCatalog();
// The shared seed catalog, built on first use and read-only afterwards.
const EquipmentSchemaCatalog &equipmentSeedCatalog();

// The builder's pieces, one per family, appended in this order before the
// category pass runs over the whole catalog.
void appendLightingSeedTypes(EquipmentSchemaCatalog &catalog);
void appendRiggingSeedTypes(EquipmentSchemaCatalog &catalog);
void appendAudioVideoSeedTypes(EquipmentSchemaCatalog &catalog);
void appendStagingSeedTypes(EquipmentSchemaCatalog &catalog);

} // namespace Vorn
