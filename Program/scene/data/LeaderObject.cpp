#include "scene/data/LeaderObject.h"

namespace Vorn {

LeaderObject::LeaderObject() = default;
LeaderObject::~LeaderObject() = default;

QString LeaderObject::typeName() const
{
    return QStringLiteral("LeaderObject");
}

} // namespace Vorn
