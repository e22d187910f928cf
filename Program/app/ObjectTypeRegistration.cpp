#include "app/ObjectTypeRegistration.h"

#include "scene/data/DocumentObjectRegistry.h"

namespace Vorn {

void registerProgramObjectTypes()
{
    // The document model's own classes: organisation objects, scene objects,
    // 2D primitives, dimensions, rigging, equipment and data tags.
    registerDocumentObjectTypes();
}

} // namespace Vorn
