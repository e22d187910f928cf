// Viewport3D: an object drawn in 3D is made by its tool from working-plane
// coordinates as if they were plan coordinates; here it is carried onto the
// plane: moved to the plane's origin and, for a plane that is not
// horizontal, turned so that its own plane becomes the working plane. The
// placement joins the tool's undo step, so one undo removes the object. A
// new text then opens in the in-place editor. A path that grows click by
// click (a polyline) keeps its gesture and plane until its tool ends it, and
// is carried onto the plane then, so that every vertex is taken in the
// plane's coordinates.

#include "view3d/host/Viewport3D.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/TextObject.h"
#include "tools/GrowingPathTool.h"

#include <glm/mat3x3.hpp>

#include <cmath>

namespace Vorn {

namespace {

// The rotation matrix Rz(rz) Ry(ry) Rx(rx) of an object's angles.
glm::dmat3 workPlacementRotation(const glm::dvec3 &angles)
{
    const double cx = std::cos(angles.x), sx = std::sin(angles.x);
    const double cy = std::cos(angles.y), sy = std::sin(angles.y);
    const double cz = std::cos(angles.z), sz = std::sin(angles.z);
    const glm::dmat3 rx(1.0, 0.0, 0.0, 0.0, cx, sx, 0.0, -sx, cx);
    const glm::dmat3 ry(cy, 0.0, -sy, 0.0, 1.0, 0.0, sy, 0.0, cy);
    const glm::dmat3 rz(cz, sz, 0.0, -sz, cz, 0.0, 0.0, 0.0, 1.0);
    return rz * ry * rx;
}

// Moves (and for a tilted plane turns) the object onto the plane, joining the
// step that made it.
void workPlacementCarry(Document *document, SceneObject *placed, const WorkPlaneFrame &plane)
{
    if (plane.planAligned && plane.origin.z == 0.0)
        return;
    if (!document->reopenLastTransaction())
        document->openTransaction(QStringLiteral("Place on Work Plane"));
    const glm::dvec3 l = placed->locationAttribute().get();
    placed->locationAttribute().set(plane.origin + l.x * plane.axisU + l.y * plane.axisV + l.z * plane.normal);
    if (!plane.planAligned) {
        const glm::dmat3 f(plane.axisU, plane.axisV, plane.normal);
        const glm::dmat3 t = f * workPlacementRotation(placed->rotationAttribute().get());
        // t[column][row]
        const double rz = std::atan2(t[0][1], t[0][0]);
        const double ry = std::atan2(-t[0][2], std::sqrt(t[1][2] * t[1][2] + t[2][2] * t[2][2]));
        const double s = std::sin(rz), c = std::cos(rz);
        const double rx = std::atan2(s * t[2][0] - c * t[2][1], c * t[1][1] - s * t[1][0]);
        placed->rotationAttribute().set(glm::dvec3(rx, ry, rz));
    }
    document->commitTransaction();
}

} // namespace

void Viewport3D::placeOnWorkPlane(QObject *object)
{
    if (!gestureArmed)
        return;
    auto *placed = qobject_cast<SceneObject *>(object);
    if (auto *growing = qobject_cast<GrowingPathTool *>(activeTool);
        growing && placed && document && !growing->growingPathId().isNull() && growing->growingPathId() == placed->id()) {
        pendingPlacementId = placed->id();
        return;
    }
    const WorkPlaneFrame plane = workPlane;
    gestureArmed = false;
    pressPending = false;
    if (axisLock >= 0) {
        axisLock = -1;
        axisGuideIndex = -1;
        clearReadout();
    }
    rebuildDrawPreview();
    if (!placed || !document)
        return;
    workPlacementCarry(document, placed, plane);
    if (auto *text = qobject_cast<TextObject *>(placed))
        beginTextEdit(text);
}

void Viewport3D::flushPendingPlacement(bool force)
{
    if (pendingPlacementId.isNull())
        return;
    auto *growing = qobject_cast<GrowingPathTool *>(activeTool);
    if (!force && growing && growing->growingPathId() == pendingPlacementId)
        return;
    const UniqueId id = pendingPlacementId;
    pendingPlacementId = UniqueId();
    const WorkPlaneFrame plane = workPlane;
    gestureArmed = false;
    pressPending = false;
    auto *placed = qobject_cast<SceneObject *>(document ? document->findObject(id) : nullptr);
    if (placed)
        workPlacementCarry(document, placed, plane);
}

} // namespace Vorn
