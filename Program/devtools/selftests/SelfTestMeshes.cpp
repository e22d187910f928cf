#include "devtools/selftests/SelfTestMeshes.h"

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/StageObject.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vorn {

namespace {

// selfTestMeshesGrow: widens the box by every vertex of the mesh, placed.
bool selfTestMeshesGrow(const SceneObject3D *mesh, glm::dvec3 *min, glm::dvec3 *max)
{
    if (!mesh)
        return false;
    const std::vector<glm::dvec3> &vertices = mesh->meshVerticesAttribute().get();
    if (vertices.empty())
        return false;
    const glm::dmat4 matrix = mesh->worldMatrix();
    for (const glm::dvec3 &v : vertices) {
        const glm::dvec3 p(matrix * glm::dvec4(v, 1.0));
        *min = glm::min(*min, p);
        *max = glm::max(*max, p);
    }
    return true;
}

} // namespace

bool compositeMeshBounds(const ComputedGeometryObject *composite, glm::dvec3 *min, glm::dvec3 *max)
{
    SceneObject3D *mesh = composite ? composite->object3D() : nullptr;
    if (!mesh || mesh->meshVerticesAttribute().get().empty())
        return false;
    *min = glm::dvec3(1e30);
    *max = glm::dvec3(-1e30);
    return selfTestMeshesGrow(mesh, min, max);
}

bool stageMeshBounds(const StageObject *stage, glm::dvec3 *min, glm::dvec3 *max)
{
    if (!stage)
        return false;
    *min = glm::dvec3(1e30);
    *max = glm::dvec3(-1e30);
    bool any = false;
    for (SceneObject3D *mesh : {stage->deckMesh(), stage->legsMesh(), stage->railingMesh(), stage->facadeMesh()})
        any = selfTestMeshesGrow(mesh, min, max) || any;
    return any;
}

int countLegFootprints(const StageObject *stage, int *columns, int *rows)
{
    *columns = 0;
    *rows = 0;
    SceneObject3D *legs = stage ? stage->legsMesh() : nullptr;
    if (!legs || legs->meshVerticesAttribute().get().empty())
        return 0;
    std::vector<glm::dvec2> points;
    for (const glm::dvec3 &v : legs->meshVerticesAttribute().get()) {
        const bool apart = std::all_of(points.begin(), points.end(), [&v](const glm::dvec2 &p) {
            return std::hypot(v.x - p.x, v.y - p.y) >= 1000.0;
        });
        if (apart)
            points.emplace_back(v.x, v.y);
    }
    std::vector<double> xs, ys;
    const auto keep = [](std::vector<double> &values, double value) {
        if (std::all_of(values.begin(), values.end(), [value](double kept) { return std::abs(kept - value) >= 1000.0; }))
            values.push_back(value);
    };
    for (const glm::dvec2 &p : points) {
        keep(xs, p.x);
        keep(ys, p.y);
    }
    *columns = int(xs.size());
    *rows = int(ys.size());
    return int(points.size());
}

QList<ComputedGeometryObject *> computedGeometryObjects(const Document *document)
{
    QList<ComputedGeometryObject *> out;
    if (!document)
        return out;
    for (const auto &owned : document->objects()) {
        if (auto *composite = qobject_cast<ComputedGeometryObject *>(owned.get()))
            out.append(composite);
    }
    return out;
}

} // namespace Vorn
