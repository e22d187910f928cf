#pragma once

#include "scene/data/UniqueId.h"

#include <glm/vec3.hpp>

namespace Vorn {

// AcquiredPoint3D: a snap point the pointer rested on long enough to become
// an inference point of the 3D view: its world position, the score numerator
// it is offered with again, and the renderable it was found on (null when
// none), whose change drops it.
struct AcquiredPoint3D
{
    glm::dvec3 position{0.0};
    double strength = 0.0;
    UniqueId objectId;
};

// SnapEdge3D: one world edge of a renderable's snap geometry.
struct SnapEdge3D
{
    glm::dvec3 first{0.0};
    glm::dvec3 second{0.0};
};

// PlaneSegment: an edge that lies in the working plane, in the plane's own
// coordinates (u along its U axis, v along V, from its origin).
struct PlaneSegment
{
    double startU = 0.0;
    double startV = 0.0;
    double endU = 0.0;
    double endV = 0.0;
};

// DragTarget: a point of nearby geometry a straight drag can snap to, with
// its signed distance along the drag line.
struct DragTarget
{
    glm::dvec3 point{0.0};
    double value = 0.0;
};

} // namespace Vorn
