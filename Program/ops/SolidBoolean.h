#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace Vorn {

class Document;
class DocumentObject;
class SceneObject;
class SceneObject3D;

// A triangle mesh as a flat list: three points per triangle.
using TriangleMesh = std::vector<glm::dvec3>;

// SolidBooleanResult: what the solid kernel gives back: the result mesh and its
// feature edges (two points per edge); when not ok, a sentence for the user
// saying why, where the kernel knows.
struct SolidBooleanResult
{
    bool ok = false;
    TriangleMesh triangles;
    std::vector<glm::dvec3> edges;
    QString error;
};

// SolidBooleanKernel: the BSP solid kernel of the 3D tools. It lives above the
// operations, so the tools area installs it at start-up; the first mesh is the
// subject of a difference. Operation: 0 union, 1 difference, 2 intersection.
using SolidBooleanKernel = std::function<SolidBooleanResult(const std::vector<TriangleMesh> &meshes, int operation)>;

// setSolidBooleanKernel: installs (or, with an empty function, removes) the
// kernel. GUI thread, at start-up.
void setSolidBooleanKernel(SolidBooleanKernel kernel);

// computeSolidBoolean: runs the installed kernel; not ok when none is installed.
SolidBooleanResult computeSolidBoolean(const std::vector<TriangleMesh> &meshes, int operation);

// solidWorldTriangles: the world-space triangles an object holds itself: a
// SceneObject3D's mesh (less its pivot offset, through its world matrix) and,
// for a group (push/pull solids and other composites), those of its children
// in order, at any depth. Empty for anything else, including solids whose mesh
// only the 3D viewer has (taken from an asset).
TriangleMesh solidWorldTriangles(SceneObject *object);

// insertBooleanSolid: a new SceneObject3D holding the mesh, placed at the centre
// of the mesh's bounding box with the mesh and edges stored relative to it, with
// the given (else the active) layer and object type; the listed objects are
// removed. One step "Boolean 3D" unless a transaction is open. Null for a null
// document or an empty mesh.
SceneObject3D *insertBooleanSolid(Document *document, const TriangleMesh &mesh, const std::vector<glm::dvec3> &edges,
                                  const QList<UniqueId> &removeIds, DocumentObject *layer, DocumentObject *type);

} // namespace Vorn
