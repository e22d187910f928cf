#pragma once

#include <QList>
#include <QPainterPath>

#include <glm/vec3.hpp>

namespace Vorn {

class SceneObject;
class SceneObject2D;

// objectsCentroid: the mean of the objects' world "Location" values, the
// default pivot of world rotations and scalings (origins, not bounding-box
// centres). (0, 0, 0) for an empty list; null entries are skipped.
glm::dvec3 objectsCentroid(const QList<SceneObject *> &objects);

// shapeOutlinePath: the object's outline at 64 segments per full turn, mapped
// into scene coordinates, as one closed polygon. An open outline is closed as
// well. Empty for a null object or an outline of fewer than three points.
QPainterPath shapeOutlinePath(const SceneObject2D *object);

} // namespace Vorn
