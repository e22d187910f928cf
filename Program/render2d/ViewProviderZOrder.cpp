#include "render2d/ViewProviderZOrder.h"

#include "render2d/CategoryFilter.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SortKey.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr double kZOrderBand = 2000000.0;

double zOrderElevationTerm(double z)
{
    if (z < -100000.0)
        return 0.0;
    if (z > 100000.0)
        return 1000000.0;
    if (!(z == z))
        return 0.0;
    return (z + 100000.0) / 200000.0 * 1000000.0;
}

} // namespace

double objectZValue(const SceneObject *object)
{
    if (!object)
        return 0.0;
    const double elevation = zOrderElevationTerm(object->locationAttribute().get().z);
    const double key = 1000000.0 * sortKeyValue(object->sortKey());
    int layer = 0;
    if (const auto *l = qobject_cast<const DesignLayer *>(object->designLayerLink().target()))
        layer = std::clamp(int(l->stackOrder()), 0, 255);
    int department = 0;
    if (const auto *d = qobject_cast<const Department *>(object->departmentLink().target()))
        department = std::clamp(int(d->stackOrder()), 0, 127);
    return (double(layer) * 128.0 + double(department)) * kZOrderBand + elevation + key;
}

double zOrderValueOf(const SceneObject *object)
{
    return objectZValue(qobject_cast<const SceneObject *>(categoryFilterSubject(object)));
}

long long zBandOf(double z)
{
    if (!std::isfinite(z))
        return 0;
    return static_cast<long long>(std::floor(z / kZOrderBand));
}

} // namespace Vorn
