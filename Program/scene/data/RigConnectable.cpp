#include "scene/data/RigConnectable.h"

#include "scene/data/DocumentObject.h"

namespace Vorn {

RigConnectable::~RigConnectable() = default;

bool RigConnectable::followsHost() const
{
    return true;
}

RigConnectable *asRigConnectable(DocumentObject *object)
{
    return dynamic_cast<RigConnectable *>(object);
}

} // namespace Vorn
