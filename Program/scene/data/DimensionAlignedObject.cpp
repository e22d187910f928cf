#include "scene/data/DimensionAlignedObject.h"

#include <cmath>

namespace Vorn {

DimensionAlignedObject::DimensionAlignedObject()
{
    labelAttribute().set(QStringLiteral("Aligned Dimension"));
}

DimensionAlignedObject::~DimensionAlignedObject() = default;

QString DimensionAlignedObject::typeName() const
{
    return QStringLiteral("DimensionAlignedObject");
}

double DimensionAlignedObject::measureAngle() const
{
    const glm::dvec3 &p1 = point1Attribute().get();
    const glm::dvec3 &p2 = point2Attribute().get();
    return std::atan2(p2.y - p1.y, p2.x - p1.x);
}

} // namespace Vorn
