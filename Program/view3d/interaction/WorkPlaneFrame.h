#pragma once

#include <glm/vec3.hpp>

namespace Vorn {

// WorkPlaneFrame: the plane a drawing tool draws on in the 3D view. Plane
// coordinates (u, v) lifted by w along the normal are the world point
// origin + u axisU + v axisV + w normal. planAligned marks the default ground
// plane, whose axes are world X and Y, so that its plane coordinates are
// plan coordinates and the canvas's own snapping serves it.
struct WorkPlaneFrame
{
    glm::dvec3 origin{0.0};
    glm::dvec3 axisU{1.0, 0.0, 0.0};
    glm::dvec3 axisV{0.0, 1.0, 0.0};
    glm::dvec3 normal{0.0, 0.0, 1.0};
    bool planAligned = true;
};

// planeToWorld: the world point of plane coordinates (u, v) lifted by w.
[[nodiscard]] glm::dvec3 planeToWorld(const WorkPlaneFrame &frame, double u, double v, double w);

// planeFrameFromNormal: the plane through a point with a normal of non-zero
// length; its U axis is world X projected into the plane (world Z when the
// normal runs along X), V completes the right-handed frame.
[[nodiscard]] WorkPlaneFrame planeFrameFromNormal(const glm::dvec3 &origin, const glm::dvec3 &normal);

// normalized3: the vector divided by its length; the caller makes sure the
// length is not zero.
[[nodiscard]] glm::dvec3 normalized3(const glm::dvec3 &v);

} // namespace Vorn
