#pragma once

#include <QPointF>
#include <QTransform>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Vorn {

class SceneObject;

// ObjectPlaneFrame: the 3D frame in which a placed object's plan geometry
// lives: its world matrix (scaled local axes, then the location), the
// inverse of its plan transform (plan point to the object's own 2D
// coordinates) and the unit normal of its drawing plane. Lifting, tilting and
// the Z scale, which the plan does not show, are carried by the matrix.
struct ObjectPlaneFrame
{
    glm::dmat4 matrix{1.0};
    QTransform planInverse;
    glm::dvec3 normal{0.0, 0.0, 1.0};
    bool planInvertible = false;
};

// objectPlaneFrame: the frame of a scene object from its world transform.
[[nodiscard]] ObjectPlaneFrame objectPlaneFrame(const SceneObject *object);

// liftPlanPoint: the world point of a plan point at a height along the
// frame's normal (a height stays perpendicular to a tilted plane and is not
// stretched by the Z scale).
[[nodiscard]] glm::dvec3 liftPlanPoint(const ObjectPlaneFrame &frame, const QPointF &plan, double height);

} // namespace Vorn
