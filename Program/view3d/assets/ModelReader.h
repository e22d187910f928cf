#pragma once

#include "view3d/assets/ModelBounds.h"

#include <QByteArray>
#include <QString>

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Vorn {

// gltfAccessorBounds: the box of every mesh reached through the model's node
// tree (node transforms applied), in model units. Reads glTF, GLB, OBJ, STL
// and 3DS; any other extension and unreadable data give an invalid record.
ModelBounds gltfAccessorBounds(const QByteArray &bytes, const QString &extension);

// readModelSoup: the model's triangles (three points each, node transforms
// applied, model units), or only those of the mesh that a part key names (the
// path of its converted mesh file, "meshes/<name>.mesh"); null when the data
// cannot be read or holds no triangle.
std::shared_ptr<const std::vector<glm::dvec3>> readModelSoup(const QByteArray &bytes, const QString &extension,
                                                             const QString &partKey);

// installModelSoupReader: makes the process-wide soup cache read model bytes
// with readModelSoup (once).
void installModelSoupReader();

} // namespace Vorn
