#include "render2d/PlacementTransform2D.h"

#include "scene/data/SceneObject.h"
#include "scene/data/SceneTransform.h"

#include <cmath>

namespace Vorn {

QTransform placementTransform2D(const SceneTransform &placement)
{
    const double c = std::cos(placement.rotation.z);
    const double s = std::sin(placement.rotation.z);
    const double sx = placement.scale.x;
    const double sy = placement.scale.y;
    return QTransform(sx * c, sx * s, -sy * s, sy * c, placement.location.x, placement.location.y);
}

QTransform worldTransform2D(const SceneObject *object)
{
    return object ? placementTransform2D(object->worldTransform()) : QTransform();
}

QTransform localTransform2D(const SceneObject *object)
{
    return object ? placementTransform2D(object->localTransform()) : QTransform();
}

} // namespace Vorn
