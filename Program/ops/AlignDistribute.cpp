#include "ops/AlignDistribute.h"

#include "ops/OperationStep.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"

#include <QRectF>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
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
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    for (const SceneObject *object : objects) {
        const auto [lo, hi] = alignExtent(object, axis);
        min = std::min(min, lo);
        max = std::max(max, hi);
    }
    if (!std::isfinite(min) || !std::isfinite(max))
        return;

    const auto align = static_cast<AlignMode>(mode);
    if (align == AlignMode::AlignMin || align == AlignMode::AlignCentre || align == AlignMode::AlignMax) {
        for (SceneObject *object : objects) {
            const auto [lo, hi] = alignExtent(object, axis);
            double shift = (min + max) / 2.0 - (lo + hi) / 2.0;
            if (align == AlignMode::AlignMin)
                shift = min - lo;
            else if (align == AlignMode::AlignMax)
                shift = max - hi;
            plan[object][axis] += shift;
        }
        return;
    }

    QList<SceneObject *> sorted = objects;
    std::stable_sort(sorted.begin(), sorted.end(), [axis](const SceneObject *a, const SceneObject *b) {
        return axisCentre(a, axis) < axisCentre(b, axis);
    });
    const qsizetype n = sorted.size();
    if (n < 3)
        return;
    if (align == AlignMode::DistributeSpacing) {
        double sum = 0.0;
        for (const SceneObject *object : std::as_const(sorted)) {
            const auto [lo, hi] = alignExtent(object, axis);
            sum += hi - lo;
        }
        const double gap = (max - min - sum) / double(n - 1);
        double cursor = min;
        for (SceneObject *object : std::as_const(sorted)) {
            const auto [lo, hi] = alignExtent(object, axis);
            plan[object][axis] += cursor - lo;
            cursor += (hi - lo) + gap;
        }
        return;
    }
    const double c0 = axisCentre(sorted.first(), axis);
    const double c1 = axisCentre(sorted.last(), axis);
    for (qsizetype i = 0; i < n; ++i)
        plan[sorted[i]][axis] += c0 + double(i) * (c1 - c0) / double(n - 1) - axisCentre(sorted[i], axis);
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
