#pragma once

#include "scene/data/AttributeDefinition.h"

#include <QString>

#include <memory>
#include <vector>

namespace Vorn {

class DocumentObject;

// SharedSchema: an instance schema parsed once, together with its JSON text
// (definitionsToJson of the definitions), for applying one schema to many
// objects: placing a thousand devices of one type must neither parse nor
// serialise the same schema a thousand times. Never changed once made; handed
// round by shared pointer, so an object that applied it keeps nothing of it.
struct SharedSchema
{
    std::vector<AttributeDefinition> definitions;
    QString json;

    static std::shared_ptr<const SharedSchema> make(std::vector<AttributeDefinition> definitions);
};

// applySharedSchema: DocumentObject::applySchema with the schema's
// definitions, except that the object's "InstanceSchema" takes the schema's
// text as it is instead of serialising the definitions again. A null object
// does nothing.
void applySharedSchema(DocumentObject *object, const SharedSchema &schema);

} // namespace Vorn
