#pragma once

#include <QTransform>

namespace Vorn {

class SceneObject;
struct SceneTransform;

// placementTransform2D: the plan map of a placement: scale by Scale x and y,
// rotate by Rotation z, move by Location x and y. World z, the x and y
// rotations and the z scale play no part: a tilted object is drawn through
// projected line art instead.
QTransform placementTransform2D(const SceneTransform &placement);

// worldTransform2D: placementTransform2D of the object's world placement (its
// own placement followed by its attach parent's or group's); identity for null.
// Every provider that builds a path in the object's local frame maps it by this.
QTransform worldTransform2D(const SceneObject *object);

// localTransform2D: the same built from the object's own placement values, as
// the walks through symbol definitions need them (child, then container).
QTransform localTransform2D(const SceneObject *object);

} // namespace Vorn
