#pragma once

#include "scene/data/AttributeDefinition.h"

namespace Vorn {

// Trait groups that several equipment types carry. Each call builds a fresh
// group, so a caller may change its copy without touching anyone else's.
AttributeDefinition massTrait();
AttributeDefinition powerTrait();
AttributeDefinition cabinetTrait();
AttributeDefinition riggablePositionTrait();
AttributeDefinition identityTrait();
AttributeDefinition productIdentityTrait();

} // namespace Vorn
