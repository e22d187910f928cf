#pragma once

#include "io/mvr/MvrRecords.h"

#include <glm/vec3.hpp>

#include <cmath>

namespace Vorn {

// The small rules the steps of one MVR apply share.

// A scale counts as a scale from a difference to 1 of 1e-4 on any axis; a
// NaN counts too.
inline bool mvrScaleDiffers(const glm::dvec3 &scale)
{
    return !(std::abs(scale.x - 1) < 1e-4) || !(std::abs(scale.y - 1) < 1e-4) || !(std::abs(scale.z - 1) < 1e-4);
}

inline bool mvrMatrixFinite(const MvrMatrix &m)
{
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(m.u[i]) || !std::isfinite(m.v[i]) || !std::isfinite(m.w[i]) || !std::isfinite(m.o[i]))
            return false;
    }
    return true;
}

// The kinds whose objects are built from 3D models.
inline bool mvrIsMeshKind(int kind)
{
    return kind == MvrObject::SceneObject || kind == MvrObject::Truss || kind == MvrObject::VideoScreen
           || kind == MvrObject::Projector;
}

} // namespace Vorn
