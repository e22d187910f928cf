#pragma once

#include "scene/data/RigDropTarget.h"

namespace Vorn {

class Document;
class RigMemberCache;

// resolveRigDropTarget: turns a world point into where an object could hang.
// Mode Ends: the nearest free member end within 3000 scene units (3D distance).
// Mode Hang: with includeHoists the nearest free hoist chain end within 3000
// in plan, else (or when there is none) the nearest bottom chord. `excluded` (the
// object being placed or edited) is never the host. Without a candidate the
// target has the null host and the query position.
RigDropTarget resolveRigDropTarget(const glm::dvec3 &point, Document *document, RigMemberCache &cache,
                                   RigDropMode mode, const UniqueId &excluded, bool includeHoists);

} // namespace Vorn
