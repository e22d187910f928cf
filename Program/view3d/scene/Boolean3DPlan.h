#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

#include <vector>

namespace Vorn {

class DocumentObject;

// Boolean3DPlan: the combination of the selected solids that the Boolean 3D
// tool would make, computed without touching the document: the result mesh
// (world coordinates, three points per triangle), its feature edges, the
// objects it replaces, the layer and type it inherits, and the readout text.
struct Boolean3DPlan
{
    bool ok = false;
    int operandCount = 0;
    std::vector<glm::dvec3> triangles;
    std::vector<glm::dvec3> featureEdges;
    QList<UniqueId> consumedIds;
    DocumentObject *designLayer = nullptr;
    DocumentObject *objectType = nullptr;
    QString message;
};

} // namespace Vorn
