#pragma once

#include "scene/data/AttributeDefinition.h"

namespace Vorn {

// mvrAttributeDefinitions: a fresh "mvr" group of the fields that keep an
// object's My Virtual Rig identity and round-trip data, so a re-export matches
// the imported file. The group and all its fields are hidden from the attribute
// editor: they are the importer's and exporter's, not the user's.
AttributeDefinition mvrAttributeDefinitions();

} // namespace Vorn
