#pragma once

#include "scene/data/UniqueId.h"

#include <QList>

namespace Vorn {
class Document;
class PolylineObject;
class SceneObject;
class SceneObject2D;
class SceneObject3D;
}

namespace Vorn::Ops {

// The boolean operations; any other value combines as Union.
enum class BooleanOperation : int {
    Union = 0,
    Difference = 1,
    Intersection = 2,
};

// booleanCombine: folds the closed outlines of two or more 2D shapes into new
// closed polylines and removes the operands, as the step "Boolean Union",
// "Boolean Difference" or "Boolean Intersection" (or inside the caller's open
// transaction). Operands are taken in stacking order ("SortKey", lowest first)
// with the `primary` shape, when given and present, moved to the front: it is
// the subject of a difference. Every loop of the result becomes a polyline of
// its own (a hole is a separate polyline inside its outer one), placed at the
// centre of its bounds, with the first operand's stroke, fill, layer and object
// type. Shapes whose outline has fewer than three points are left out and stay.
// Returns the first new polyline; null, with nothing changed, for a null
// document, fewer than two usable shapes or an empty result.
PolylineObject *booleanCombine(Document *document, const QList<SceneObject2D *> &shapes, int operation,
                               const UniqueId &primary = UniqueId());

// booleanCombineSolids: combines the mesh solids of the list (those whose
// world triangles are non-empty, in list order; the first is the subject of a
// difference) through the solid kernel into one new SceneObject3D with the
// first solid's layer and object type; the solids, with the members of solid
// groups, are removed. The step is "Boolean 3D" (or the caller's open
// transaction). Null, with nothing changed, for a null document, fewer than
// two solids, no installed kernel, a kernel failure or an empty result.
SceneObject3D *booleanCombineSolids(Document *document, const QList<SceneObject *> &objects, int operation);

} // namespace Vorn::Ops
