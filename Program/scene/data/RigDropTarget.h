#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QPointF>

#include <glm/vec3.hpp>

#include <optional>

namespace Vorn {

// RigChordHit: the point of a rig member's chord tube nearest to a plan point:
// the world point (plan projection, height interpolated along the tube), the
// tube, and the same point in the member's own frame (local x of the projection,
// the tube's cross-section offsets as local y and z).
//
// The snapping tools also read the chord's plan segment, the position along the
// member (local x, 0 at its centre), the chord's place in the cross-section
// (across, up; 0, 0 for a pipe) and the member's plan footprint for highlighting.
struct RigChordHit
{
    UniqueId memberId;
    glm::dvec3 worldPoint{0.0, 0.0, 0.0};
    glm::dvec3 tubeStart{0.0, 0.0, 0.0};
    glm::dvec3 tubeEnd{0.0, 0.0, 0.0};
    double radius = 0.0;
    glm::dvec3 localPoint{0.0, 0.0, 0.0};
    bool valid = false;
    QPointF segmentStart;
    QPointF segmentEnd;
    double alongMember = 0.0;
    QPointF chordOffset;
    QList<QPointF> footprint;
};

// RigDropTarget: where an object is to hang. A null host id means "no host",
// which the hanging operations read as an unhang.
struct RigDropTarget
{
    UniqueId hostId;
    glm::dvec3 position{0.0, 0.0, 0.0};      // hang point in scene coordinates
    glm::dvec3 localPosition{0.0, 0.0, 0.0}; // the same point in the host's own frame
    qint32 end = -1;                         // the host member's end index, -1 when not at an end
    std::optional<RigChordHit> chordHit;     // set when the target lies on a truss chord
};

// rigDropTargetOnChord: the target that hangs an object at the chord hit.
inline RigDropTarget rigDropTargetOnChord(const RigChordHit &hit)
{
    RigDropTarget target;
    target.hostId = hit.memberId;
    target.position = hit.worldPoint;
    target.localPosition = hit.localPoint;
    target.chordHit = hit;
    return target;
}

// RigDropMode: what resolveRigDropTarget looks for: free member ends, or (any
// other value) free hoist chain ends and then chords.
enum class RigDropMode : qint32 { Ends = 0, Hang = 1 };

} // namespace Vorn
