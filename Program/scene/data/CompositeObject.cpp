#include "scene/data/CompositeObject.h"

namespace Vorn {

CompositeObject::CompositeObject() = default;
CompositeObject::~CompositeObject() = default;

QString CompositeObject::typeName() const
{
    return QStringLiteral("CompositeObject");
}

} // namespace Vorn
