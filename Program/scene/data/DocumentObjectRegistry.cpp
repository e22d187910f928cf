#include "scene/data/DocumentObjectRegistry.h"

#include "scene/data/DocumentObjectFactory.h"

namespace Vorn {

void registerDocumentObjectTypes()
{
}

} // namespace Vorn
