#pragma once

#include "scene/data/UniqueId.h"

#include <glm/vec3.hpp>

namespace Vorn {

// RigDropTarget: where an object is to hang. A null host id means "no host",
// which the hanging operations read as an unhang. The chord hit of a truss
// member joins this record together with the rig member code that produces it.
struct RigDropTarget
{
    UniqueId hostId;
    glm::dvec3 position{0.0, 0.0, 0.0};      // hang point in scene coordinates
    glm::dvec3 localPosition{0.0, 0.0, 0.0}; // the same point in the host's own frame
    qint32 end = -1;                         // the host member's end index, -1 when not at an end
};

} // namespace Vorn
