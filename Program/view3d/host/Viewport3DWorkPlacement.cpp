// Viewport3D: an object drawn in 3D is made by its tool from working-plane
// coordinates as if they were plan coordinates; here it is carried onto the
// plane: moved to the plane's origin and, for a plane that is not
// horizontal, turned so that its own plane becomes the working plane. The
// placement joins the tool's undo step, so one undo removes the object. A
// new text then opens in the in-place editor.

#include "view3d/host/Viewport3D.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/TextObject.h"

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

} // namespace

void Viewport3D::placeOnWorkPlane(QObject *object)
{
    if (!gestureArmed)
        return;
    const WorkPlaneFrame plane = workPlane;
    gestureArmed = false;
    pressPending = false;
    if (axisLock >= 0) {
        axisLock = -1;
        axisGuideIndex = -1;
        clearReadout();
    }
    rebuildDrawPreview();
    auto *placed = qobject_cast<SceneObject *>(object);
    if (!placed || !document)
        return;
    if (!plane.planAligned || !(plane.origin.z == 0.0)) {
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
    if (auto *text = qobject_cast<TextObject *>(placed))
        beginTextEdit(text);
}

} // namespace Vorn
