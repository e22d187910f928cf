// ObjectPlaneFrame: plan geometry of placed objects carried into 3D.

#include "view3d/interaction/ObjectPlaneFrame.h"

#include "scene/data/SceneObject.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace Vorn {

ObjectPlaneFrame objectPlaneFrame(const SceneObject *object)
{
    ObjectPlaneFrame frame;
    if (!object)
        return frame;
    const SceneTransform t = object->worldTransform();
    const double cx = std::cos(t.rotation.x), sx = std::sin(t.rotation.x);
    const double cy = std::cos(t.rotation.y), sy = std::sin(t.rotation.y);
    const double cz = std::cos(t.rotation.z), sz = std::sin(t.rotation.z);
    glm::dmat4 rx(1.0), ry(1.0), rz(1.0), scale(1.0), translate(1.0);
    rx[1] = glm::dvec4(0.0, cx, sx, 0.0);
    rx[2] = glm::dvec4(0.0, -sx, cx, 0.0);
    ry[0] = glm::dvec4(cy, 0.0, -sy, 0.0);
    ry[2] = glm::dvec4(sy, 0.0, cy, 0.0);
    rz[0] = glm::dvec4(cz, sz, 0.0, 0.0);
    rz[1] = glm::dvec4(-sz, cz, 0.0, 0.0);
    scale[0][0] = t.scale.x;
    scale[1][1] = t.scale.y;
    scale[2][2] = t.scale.z;
    translate[3] = glm::dvec4(t.location, 1.0);
    frame.matrix = translate * rz * ry * rx * scale;
    const QTransform plan(cz * t.scale.x, sz * t.scale.x, -sz * t.scale.y, cz * t.scale.y, t.location.x,
                          t.location.y);
    bool invertible = false;
    frame.planInverse = plan.inverted(&invertible);
    frame.planInvertible = invertible;
    const glm::dvec3 n(frame.matrix[2]);
    const double length = glm::length(n);
    if (length > 1e-12)
        frame.normal = n / length;
    return frame;
}

glm::dvec3 liftPlanPoint(const ObjectPlaneFrame &frame, const QPointF &plan, double height)
{
    const QPointF local = frame.planInverse.map(plan);
    const glm::dvec4 world = frame.matrix * glm::dvec4(local.x(), local.y(), 0.0, 1.0);
    return glm::dvec3(world) + height * frame.normal;
}

} // namespace Vorn
