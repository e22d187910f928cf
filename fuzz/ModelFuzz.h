#pragma once

// The model targets' shared step: the model bytes read as a user's model file
// is read: its box scanned from the file itself, a GLB (or glTF text) read by
// the program's own reader, and anything but GLB converted to GLB (after the
// checks that guard the model import library) and read back. The library
// runs in the conversion's child process: what this target drives is our
// side of it (the checks, the run of the child, the check of its GLB and our
// reader of that GLB), and a crash of the library must end as a converter
// error, never here. What reads must be usable: a valid box is ordered, a
// converted GLB is whole, and a mesh is whole triangles of finite points
// whose indices lie inside it.

#include "view3d/assets/GlbReader.h"
#include "view3d/assets/ModelBounds.h"
#include "view3d/assets/ModelToGlb.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace VornFuzz {

inline void checkGlbMesh(const Vorn::GlbMeshData &mesh)
{
    if (!mesh.ok)
        return;
    if (mesh.positions.size() % 3 != 0 || mesh.indices.size() % 3 != 0)
        __builtin_trap();
    for (float value : mesh.positions) {
        if (!std::isfinite(value))
            __builtin_trap();
    }
    for (uint32_t index : mesh.indices) {
        if (size_t(index) >= mesh.positions.size() / 3)
            __builtin_trap();
    }
}

inline void readModelChecked(const uint8_t *data, size_t size, const QString &extension)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Vorn::ModelBounds bounds = Vorn::modelFileBounds(bytes, extension);
    for (int k = 0; bounds.valid && k < 3; ++k) {
        if (!(bounds.min[k] <= bounds.max[k]))
            __builtin_trap();
    }
    // glTF text goes to the GLB reader first, as the 3D view sends it.
    if (extension == QLatin1String("glb") || extension == QLatin1String("gltf"))
        checkGlbMesh(Vorn::parseGlbMesh(bytes));
    if (extension != QLatin1String("glb")) {
        const Vorn::ModelToGlbConversion converted = Vorn::tryConvertModelToGlb(bytes, extension, 1.0);
        if (!converted.glb.isEmpty() && (!converted.error.isEmpty() || !Vorn::checkConvertedGlb(converted.glb, nullptr)))
            __builtin_trap();
        checkGlbMesh(Vorn::parseGlbMesh(converted.glb));
    }
}

} // namespace VornFuzz
