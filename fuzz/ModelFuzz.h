#pragma once

// The model targets' shared step: the model bytes read by the 3D view's model
// reader, its bounds and its triangle soup, whole and for one named part.
// What reads must be usable: a valid box is ordered, and a soup is whole
// triangles of finite points.

#include "view3d/assets/ModelReader.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace VornFuzz {

inline void readModelChecked(const uint8_t *data, size_t size, const QString &extension)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Vorn::ModelBounds bounds = Vorn::gltfAccessorBounds(bytes, extension);
    for (int k = 0; bounds.valid && k < 3; ++k) {
        if (!(bounds.min[k] <= bounds.max[k]))
            __builtin_trap();
    }
    for (const QString &part : {QString(), QStringLiteral("meshes/body.mesh")}) {
        const auto soup = Vorn::readModelSoup(bytes, extension, part);
        if (!soup)
            continue;
        if (soup->empty() || soup->size() % 3 != 0)
            __builtin_trap();
        for (const glm::dvec3 &p : *soup) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                __builtin_trap();
        }
    }
}

} // namespace VornFuzz
