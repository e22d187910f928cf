#include "ops/AlignDistribute.h"

#include "ops/OperationStep.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"

#include <QRectF>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <utility>

namespace Vorn::Ops {

namespace {

// Low and high edge of the object on the axis.
std::pair<double, double> alignExtent(const SceneObject *object, int axis)
{
    const glm::dvec3 location = object->locationAttribute().get();
    if (axis == 2)
        return {location.z, location.z};
    const QRectF r = object->boundingRect();
    if (r.width() == 0.0 && r.height() == 0.0)
        return {location[axis], location[axis]};
    return axis == 0 ? std::pair(r.left(), r.left() + r.width()) : std::pair(r.top(), r.top() + r.height());
}

// The non-null objects of the list, each once, in list order.
QList<SceneObject *> alignDistinctObjects(const QList<SceneObject *> &objects)
{
    QList<SceneObject *> out;
    QSet<SceneObject *> seen;
    for (SceneObject *object : objects) {
        if (object && !seen.contains(object)) {
            seen.insert(object);
            out.append(object);
        }
    }
    return out;
}

void alignPlanAxis(const QList<SceneObject *> &objects, int axis, int mode, AlignPlan &plan)
{
    // Each extent is measured once: polyline bounds walk every vertex.
    struct Extent
    {
        SceneObject *object;
        double lo;
        double hi;
        double centre() const { return (lo + hi) / 2.0; }
    };
    std::vector<Extent> extents;
    extents.reserve(size_t(objects.size()));
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    for (SceneObject *object : objects) {
        const auto [lo, hi] = alignExtent(object, axis);
        extents.push_back({object, lo, hi});
        min = std::min(min, lo);
        max = std::max(max, hi);
    }
    if (!std::isfinite(min) || !std::isfinite(max))
        return;

    const auto align = static_cast<AlignMode>(mode);
    if (align == AlignMode::AlignMin || align == AlignMode::AlignCentre || align == AlignMode::AlignMax) {
        for (const Extent &e : extents) {
            double shift = (min + max) / 2.0 - e.centre();
            if (align == AlignMode::AlignMin)
                shift = min - e.lo;
            else if (align == AlignMode::AlignMax)
                shift = max - e.hi;
            plan[e.object][axis] += shift;
        }
        return;
    }

    const size_t n = extents.size();
    if (n < 3)
        return;
    std::stable_sort(extents.begin(), extents.end(),
                     [](const Extent &a, const Extent &b) { return a.centre() < b.centre(); });
    if (align == AlignMode::DistributeSpacing) {
        double sum = 0.0;
        for (const Extent &e : extents)
            sum += e.hi - e.lo;
        const double gap = (max - min - sum) / double(n - 1);
        double cursor = min;
        for (const Extent &e : extents) {
            plan[e.object][axis] += cursor - e.lo;
            cursor += (e.hi - e.lo) + gap;
        }
        return;
    }
    const double c0 = extents.front().centre();
    const double c1 = extents.back().centre();
    for (size_t i = 0; i < n; ++i)
        plan[extents[i].object][axis] += c0 + double(i) * (c1 - c0) / double(n - 1) - extents[i].centre();
}

} // namespace

double axisCentre(const SceneObject *object, int axis)
{
    if (!object || axis < 0 || axis > 2)
        return 0.0;
    const auto [lo, hi] = alignExtent(object, axis);
    return (lo + hi) / 2.0;
}

AlignPlan planAlignDistribute(const QList<SceneObject *> &objects, const AlignModes &modes)
{
    const QList<SceneObject *> distinct = alignDistinctObjects(objects);
    AlignPlan plan;
    plan.reserve(distinct.size());
    for (SceneObject *object : distinct)
        plan.insert(object, object->locationAttribute().get());
    for (int axis = 0; axis < 3; ++axis) {
        if (modes[size_t(axis)] != int(AlignMode::None))
            alignPlanAxis(distinct, axis, modes[size_t(axis)], plan);
    }
    return plan;
}

int alignAndDistribute(Document *document, const QList<SceneObject *> &objects, const AlignModes &modes)
{
    if (!document || objects.isEmpty())
        return 0;
    const AlignPlan plan = planAlignDistribute(objects, modes);
    QList<std::pair<SceneObject *, glm::dvec3>> moves;
    for (SceneObject *object : alignDistinctObjects(objects)) {
        const glm::dvec3 target = plan.value(object, object->locationAttribute().get());
        if (target != object->locationAttribute().get())
            moves.append({object, target});
    }
    if (moves.isEmpty())
        return 0;
    OperationStep step(*document, QStringLiteral("Align & Distribute"));
    for (const auto &[object, target] : std::as_const(moves))
        object->locationAttribute().set(target);
    step.commit();
    return int(moves.size());
}

} // namespace Vorn::Ops
