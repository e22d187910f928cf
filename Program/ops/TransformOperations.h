#pragma once

#include <QList>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace Vorn {
class Document;
class DocumentObject;
class SceneObject;
}

namespace Vorn::Ops {

// How translate, rotate and scale read their values. World: one 4x4 matrix
// applied to every target in world space (the selection moves as one piece
// about a shared pivot). Local: the values are added to "Location" and
// "Rotation", or multiplied into "Scale", of each object on its own.
enum class TransformSpace : int {
    World = 0,
    Local = 1,
};

// The placement operations shared by the Transform dialog, the Mirror tool and
// the scripting layer. Each takes the document first and a list of objects
// (normally the selection; entries that are not scene objects are ignored),
// records into the caller's open transaction or else runs as one undo step of
// its own, and opens nothing when there is nothing to do. They change only
// "Location", "Rotation" and "Scale" (and create copies): the geometry inside
// an object is never rewritten.

// translate: "Transform Translate" / "Transform Translate (Local)". False for a
// null document or when no target remains.
bool translate(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &vector,
               TransformSpace space);

// rotate: angles in radians about x, y and z. In world space about the pivot,
// by default the mean of the targets' world origins. "Transform Rotate" /
// "Transform Rotate (Local)".
bool rotate(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &angles,
            TransformSpace space, std::optional<glm::dvec3> pivot = std::nullopt);

// scale: false, with nothing changed, when any factor is not above 0. A
// non-uniform world scale of a turned object loses its shear, which a placement
// cannot hold. "Transform Scale" / "Transform Scale (Local)".
bool scale(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &factors,
           TransformSpace space, std::optional<glm::dvec3> pivot = std::nullopt);

// duplicate: one copy per scene object of the list (repeats copied again), each
// moved by the offset, in source order; rig connections among the sources are
// recreated among the copies. "Duplicate".
QList<SceneObject *> duplicate(Document *document, const QList<DocumentObject *> &objects,
                               const glm::dvec3 &offset);

// array: `count` passes of copies, copy k of an object k x step from it; the
// result holds pass 1's copies, then pass 2's, and so on. Each pass is rigged
// among itself. "Array".
QList<SceneObject *> array(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &step,
                           int count);

// mirror: reflects the objects (or copies of them) across the plane through
// `planePoint` with normal `planeNormal`. The reflection is applied to the
// stored placement: for a top-level object and for copies the plane is a world
// plane, for an object inside a group or on a host it is read in that parent's
// frame. A reflection shows up as a negative x scale. "Mirror".
QList<SceneObject *> mirror(Document *document, const QList<DocumentObject *> &objects,
                            const glm::dvec3 &planePoint, const glm::dvec3 &planeNormal, bool copy);

// transformTargets: the scene objects of the list that are not on a locked
// design layer, each once, without those whose placement parent chain (the host
// an object hangs on, else its group) holds another entry of the list: a
// selected group carries its children and a selected host what hangs on it.
// Input order.
QList<SceneObject *> transformTargets(const QList<DocumentObject *> &objects);

// applyWorldMatrix: applies M to the object in world space, writing the new
// "Location", "Rotation" and "Scale" relative to its placement parent (the
// frame its world matrix is read in) into the open transaction.
void applyWorldMatrix(SceneObject *object, const glm::dmat4 &matrix);

// reflectionMatrix: reflection across the plane through p with normal n; the
// identity when |n| < 1e-12.
glm::dmat4 reflectionMatrix(const glm::dvec3 &planePoint, const glm::dvec3 &planeNormal);

} // namespace Vorn::Ops
