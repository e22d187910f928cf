#include "scene/data/SphereObject.h"

namespace Vorn {

SphereObject::SphereObject()
{
    labelAttribute().setValue(QStringLiteral("Sphere"));
}

SphereObject::~SphereObject() = default;

QString SphereObject::typeName() const
{
    return QStringLiteral("SphereObject");
}

} // namespace Vorn
