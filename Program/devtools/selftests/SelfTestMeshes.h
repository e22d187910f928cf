#pragma once

#include <QList>

#include <glm/vec3.hpp>

namespace Vorn {

class ComputedGeometryObject;
class Document;
class StageObject;

// compositeMeshBounds: the world box of the composite's 3D child's mesh;
// false (min and max untouched) without a composite, a 3D child or vertices.
bool compositeMeshBounds(const ComputedGeometryObject *composite, glm::dvec3 *min, glm::dvec3 *max);

// stageMeshBounds: the world box of the deck, legs, railing and facade meshes
// of a stage deck that have vertices; false when none has.
bool stageMeshBounds(const StageObject *stage, glm::dvec3 *min, glm::dvec3 *max);

// countLegFootprints: the leg positions of a stage deck told apart in plan
// (points 1000 units or more from each other), with the number of distinct
// columns and rows among them; 0 without a legs mesh.
int countLegFootprints(const StageObject *stage, int *columns, int *rows);

// computedGeometryObjects: the document's composites in document order.
QList<ComputedGeometryObject *> computedGeometryObjects(const Document *document);

} // namespace Vorn
