#pragma once

#include <QHash>
#include <QList>

#include <glm/vec3.hpp>

#include <array>

namespace Vorn {
class Document;
class SceneObject;
}

namespace Vorn::Ops {

// What align and distribute do on one axis. Scene y grows downwards, so the
// low y edge is the top; on z the low edge is the back. Any value outside 0..4
// counts as DistributeCentres.
enum class AlignMode : int {
    None = 0,              // axis untouched
    AlignMin = 1,          // align the low edges
    AlignCentre = 2,       // align the centres
    AlignMax = 3,          // align the high edges
    DistributeSpacing = 4, // equal gaps between neighbouring edges
    DistributeCentres = 5, // equal stride between centres
};

// One int per axis (x, y, z), each an AlignMode value.
using AlignModes = std::array<int, 3>;

// AlignPlan: the target "Location" of every object of a plan.
using AlignPlan = QHash<SceneObject *, glm::dvec3>;

// planAlignDistribute: the new "Location" of every non-null object, the axes
// worked out independently from the current placements. Changes nothing: the
// Align & Distribute panel previews it. An object listed twice is planned once.
// Extents on x and y are the scene bounding rectangle, or the "Location" for an
// object without extent; on z every object is a point at its "Location" z.
AlignPlan planAlignDistribute(const QList<SceneObject *> &objects, const AlignModes &modes);

// alignAndDistribute: applies the plan as the step "Align & Distribute" (or in
// the caller's open transaction) and returns how many objects moved. Objects
// already in place are neither written nor counted; when none moves, no step
// is opened.
int alignAndDistribute(Document *document, const QList<SceneObject *> &objects, const AlignModes &modes);

// axisCentre: the centre of the object's extent on axis 0 (x), 1 (y) or 2 (z),
// the key of the distribution order.
double axisCentre(const SceneObject *object, int axis);

} // namespace Vorn::Ops
