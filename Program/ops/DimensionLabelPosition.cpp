#include "ops/DimensionLabelPosition.h"

#include "scene/data/DimensionObject.h"
#include "scene/data/TextObject.h"

namespace Vorn {

QPointF dimensionLabelPosition(const DimensionObject &dimension)
{
    const SceneObject *source = dimension.labelObject();
    if (!source)
        source = &dimension;
    const glm::dvec3 location = source->worldTransform().location;
    return {location.x, location.y};
}

} // namespace Vorn
