#pragma once

#include "scene/data/RigDropTarget.h"
#include "scene/data/UniqueId.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace Vorn {

class Connection;
class Document;
class SceneObject;

// The hanging of objects in the rig. A hang is recorded twice: as a Connection of
// type "hanging" from the hung object ("FromObject", hang point in its local
// frame as "FromPoint") to its host ("ToObject", hang point in the host's frame
// as "ToPoint"), and, for objects that follow their host, as the object's
// "AttachParent". An optional link attribute "position" on the hung object names
// its current host. Nothing here opens a transaction: every write goes through
// the recording setters into the caller's open one.

// The text of "ConnectionType" that marks a hanging connection.
inline constexpr char kHangingConnectionType[] = "hanging";

// connectionsOf: every Connection that links to the id, in the document's order.
// Empty for a null document or id.
std::vector<Connection *> connectionsOf(Document *document, const UniqueId &id);

// hangingConnectionsOf: the object's hanging connections in which it is the hung
// object ("FromObject"); those in which it is the host are left out.
std::vector<Connection *> hangingConnectionsOf(Document *document, SceneObject *object);

// setRiggingAttachment: hangs the object on the target's host, or unhangs it when
// the target names no host, keeping its world placement; with `placeAtTarget`
// the local point `localHangPoint` is moved onto the target point. `filter`
// picks which of the object's hanging connections this call is about (a drape
// hangs by both ends); an empty filter takes them all, and a connection it
// rejects is never touched. During an unhang a rejected connection also keeps
// the object attached and its "position" link set: it still hangs by that end.
// Returns the hanging connection after a hang; null after an unhang, and when
// nothing was done (null document or object, a host id that names no scene
// object of the document, or a hang that would make the object its own parent).
Connection *setRiggingAttachment(Document *document, SceneObject *object, const RigDropTarget &target,
                                 const glm::dvec3 &localHangPoint, bool placeAtTarget,
                                 const std::function<bool(Connection *)> &filter);

// setPlacementFromMatrix: "Location", "Rotation" and "Scale" from the
// decomposition of the matrix (recorded).
void setPlacementFromMatrix(SceneObject *object, const glm::dmat4 &matrix);

// placeLocalPointAt: moves the object so that its local point lands on `target`,
// a point of its parent space; rotation and scale are kept.
void placeLocalPointAt(SceneObject *object, const glm::dvec3 &localPoint, const glm::dvec3 &target);

// detachKeepingWorldPlacement: takes the object off the rig (out of a rig group
// and off its attach parent) and keeps its world placement. A group that is not
// part of the rig keeps the object; its placement is re-expressed relative to it.
void detachKeepingWorldPlacement(SceneObject *object);

} // namespace Vorn
