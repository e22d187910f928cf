#pragma once

#include <QString>

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

// readQssgMesh: the triangles of one Qt Quick 3D ".mesh" file (as the asset
// converter writes them into a converted model's "meshes" folder) as a
// triangle soup, positions only, in the mesh's own coordinates. Empty on
// failure, with the reason in *error when given (left alone on success).
// Every read stays inside the loaded buffers; triangles with an index out of
// range are skipped one by one.
[[nodiscard]] std::vector<glm::dvec3> readQssgMesh(const QString &path, QString *error = nullptr);

} // namespace Vorn
