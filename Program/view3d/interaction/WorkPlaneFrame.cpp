#include "view3d/interaction/WorkPlaneFrame.h"

#include <glm/geometric.hpp>

namespace Vorn {

glm::dvec3 planeToWorld(const WorkPlaneFrame &frame, double u, double v, double w)
{
    return frame.origin + frame.axisU * u + frame.axisV * v + frame.normal * w;
}

glm::dvec3 normalized3(const glm::dvec3 &v)
{
    return v / glm::length(v);
}

WorkPlaneFrame planeFrameFromNormal(const glm::dvec3 &origin, const glm::dvec3 &normal)
{
    WorkPlaneFrame frame;
    const glm::dvec3 n = normalized3(normal);
    glm::dvec3 u(1.0 - n.x * n.x, -n.y * n.x, -n.z * n.x);
    if (glm::length(u) < 1e-6)
        u = glm::dvec3(-n.z * n.x, -n.z * n.y, 1.0 - n.z * n.z);
    frame.normal = n;
    frame.axisU = normalized3(u);
    frame.axisV = glm::cross(n, frame.axisU);
    frame.origin = origin;
    frame.planAligned = false;
    return frame;
}

} // namespace Vorn
