#pragma once

#include "scene/data/UniqueId.h"

#include <glm/vec3.hpp>

namespace Vorn {

enum class RigPointKind : qint32 {
    MemberEnd = 0, // end of a rig member
    HangPoint = 1, // a point by which an object hangs
    ChainEnd = 2,  // the chain end of a hoist
};

// RigConnectionPoint: one point where a rig object can be connected, in world
// coordinates as the object stands now.
struct RigConnectionPoint
{
    UniqueId ownerId;
    qint32 end = 0;
    glm::dvec3 position{0.0, 0.0, 0.0};
    RigPointKind kind = RigPointKind::HangPoint;
    UniqueId connectionId; // the hanging connection using the point; null when free
    qint32 memberEnd = -1; // the end index again for a member end, -1 otherwise
};

} // namespace Vorn
