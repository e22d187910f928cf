#pragma once

#include "scene/data/RigEndConnector.h"

#include <glm/vec3.hpp>

#include <QList>
#include <QPointF>

#include <optional>

namespace Vorn {
class Connection;
class Document;
class HoistObject;
class RigMemberCache;
class RigMemberObject;
class SceneObject;
struct RigDropTarget;
}

namespace Vorn::Ops {

// The rigging operations shared by the hoist and truss tools, the scripting
// layer and the rig load tables. Lengths in scene units; "offset" is always the
// distance from a member's start face along its local X axis.

// HangInfo: where one object hangs, read from its "hanging" connection.
struct HangInfo
{
    SceneObject *object = nullptr;
    RigMemberObject *member = nullptr;
    double offset = 0.0;               // from the member's start face
    glm::dvec3 point{0.0, 0.0, 0.0};   // the hang point in world coordinates
    bool valid = false;
};

// RunPiece: one member of a run of members joined end to end.
struct RunPiece
{
    RigMemberObject *member = nullptr;
    bool reversed = false; // the run passes it from its end face to its start face
    double offset = 0.0;   // run distance at which the piece begins
    double length = 0.0;
};

// RunLocation: a run distance resolved to a member and a fraction t from that
// member's start face.
struct RunLocation
{
    bool found = false;
    RigMemberObject *member = nullptr;
    double t = 0.0;
};

// TrussEndHit: the free truss end face nearest to a plan point.
struct TrussEndHit
{
    RigEndConnector connector;
    bool found = false;
};

// ---- Queries (no document change)
HangInfo hangInfo(Document *document, Connection *connection);
HangInfo hostOf(Document *document, SceneObject *object);
// Everything hung on the member, by offset ascending.
QList<HangInfo> hungObjects(Document *document, RigMemberObject *member);
// The run through the member, from one free end to the other.
QList<RunPiece> connectedRun(Document *document, RigMemberObject *member);
RunLocation locateOnRun(const QList<RunPiece> &run, double distance);
// The free end, of the whole rig of the truss whose plan centre line passes
// nearest to the point (closer than half its width + 5000), that lies nearest
// to the point; `excluded` is never that truss. Pipes are skipped.
TrussEndHit nearestTrussEnd(Document *document, const QPointF &point, RigMemberCache &cache,
                            const UniqueId &excluded = UniqueId());

// ---- Edits: each joins an open transaction, else runs as its own undo step.
// Hangs the object on the member at the target's chord point ("Hang on Truss").
[[nodiscard]] bool hangAtChord(Document *document, SceneObject *object, const RigDropTarget &target, bool lift,
                               const std::optional<glm::dvec3> &localOffset = std::nullopt);
// Hangs the object by its first hang point, or whole ("Hang on Truss").
[[nodiscard]] bool hangOnTruss(Document *document, SceneObject *object, const RigDropTarget &target);
// Takes a hung object off its host, keeping its world position ("Unhang").
[[nodiscard]] bool unhang(Document *document, SceneObject *object);
// Places a chain hoist at the plan point with its body at `insertHeight`; hung
// on the member when the target names one ("Place Hoist").
HoistObject *placeHoist(Document *document, const QPointF &point, double insertHeight, const RigDropTarget &target,
                        double rotation);

} // namespace Vorn::Ops
