#include "scene/data/RigConnectable.h"

namespace Vorn {

RigConnectable::~RigConnectable() = default;

bool RigConnectable::usesAttachParent() const
{
    return true;
}

} // namespace Vorn
