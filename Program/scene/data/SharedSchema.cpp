#include "scene/data/SharedSchema.h"

namespace Vorn {

std::shared_ptr<const SharedSchema> SharedSchema::make(std::vector<AttributeDefinition> definitions)
{
    auto schema = std::make_shared<SharedSchema>();
    schema->json = definitionsToJson(definitions);
    schema->definitions = std::move(definitions);
    return schema;
}

} // namespace Vorn
