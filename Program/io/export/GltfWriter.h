#pragma once

#include <QByteArray>
#include <QColor>
#include <QJsonArray>

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

// writeGltf: a binary glTF 2.0 file (GLB) of a triangle list, every three
// points one triangle, in scene units of 0.1 mm and the scene's axes (z up):
// one node, one mesh of one triangle primitive with positions and flat
// normals, one material of the colour (an invalid colour is 180, 180, 180,
// opaque) and the buffer inside the file. Positions are in metres with
// glTF's y up, a point (x, y, z) becoming (x, z, y) / 10000; swapping two axes
// mirrors, so each triangle's second and third corner swap too and the
// faces keep their side. Triangles with a coordinate that is not finite, or
// without area, are left out; empty when no triangle is left. Never reads
// or writes anything else: any thread.
[[nodiscard]] QByteArray writeGltf(const std::vector<glm::dvec3> &points, const QColor &colour);

// jsonNumberArray: the three floats as JSON numbers, for an accessor's
// "min" and "max".
[[nodiscard]] QJsonArray jsonNumberArray(float x, float y, float z);

} // namespace Vorn
