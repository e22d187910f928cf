#pragma once

#include "scene/data/UniqueId.h"

#include <glm/vec3.hpp>

namespace Vorn {

// RigEndConnector: one end face of a rig member, in world coordinates as the
// member stands now.
struct RigEndConnector
{
    UniqueId memberId;
    qint32 end = 0;                        // 0 start face, 1 end face
    glm::dvec3 position{0.0, 0.0, 0.0};
    glm::dvec3 outward{0.0, 0.0, 0.0};     // unit vector out of the member at this end
    glm::dvec3 up{0.0, 0.0, 1.0};          // the member's local Z in the world
    double width = 0.0;
    double height = 0.0;
    bool isFree = true;                    // no member is joined at this end
};

} // namespace Vorn
