#pragma once

namespace Vorn {

class SceneObject;

// objectZValue: the draw-order value of a placed object:
// (layer x 128 + department) x 2,000,000 + elevation + 1,000,000 x sort-key
// fraction, with the layer's "StackOrder" clamped to 0..255, the department's
// to 0..127 (0 without one) and the elevation term mapping "Location" z from
// -100,000..100,000 onto 0..1,000,000. So the band floor(z / 2,000,000) is the
// layer and department, and inside a band elevation and sort key decide. 0 for null.
double objectZValue(const SceneObject *object);

// zOrderValueOf: objectZValue of the object's category-filter subject, so the
// members of a composite draw at the composite's depth.
double zOrderValueOf(const SceneObject *object);

// zBandOf: floor(z / 2,000,000) as a 64-bit integer (0 for a value that is not finite).
long long zBandOf(double z);

} // namespace Vorn
