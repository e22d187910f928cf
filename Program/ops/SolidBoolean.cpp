#include "ops/SolidBoolean.h"

#include "ops/OperationStep.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject3D.h"

#include <algorithm>

namespace Vorn {

namespace {

SolidBooleanKernel &solidBooleanInstalledKernel()
{
    static SolidBooleanKernel kernel;
    return kernel;
}

} // namespace

void setSolidBooleanKernel(SolidBooleanKernel kernel)
{
    solidBooleanInstalledKernel() = std::move(kernel);
}

SolidBooleanResult computeSolidBoolean(const std::vector<TriangleMesh> &meshes, int operation)
{
    const SolidBooleanKernel &kernel = solidBooleanInstalledKernel();
    return kernel ? kernel(meshes, operation) : SolidBooleanResult();
}

TriangleMesh solidWorldTriangles(SceneObject *object)
{
    TriangleMesh out;
    auto *solid = qobject_cast<SceneObject3D *>(object);
    if (!solid)
        return out;
    const std::vector<glm::dvec3> &local = solid->meshVerticesAttribute().get();
    const glm::dmat4 world = solid->worldMatrix();
    out.reserve(local.size());
    for (const glm::dvec3 &p : local)
        out.emplace_back(world * glm::dvec4(p, 1.0));
    return out;
}

SceneObject3D *insertBooleanSolid(Document *document, const TriangleMesh &mesh, const std::vector<glm::dvec3> &edges,
                                  const QList<UniqueId> &removeIds, DocumentObject *layer, DocumentObject *type)
{
    if (!document || mesh.empty())
        return nullptr;
    glm::dvec3 lo = mesh.front();
    glm::dvec3 hi = lo;
    for (const glm::dvec3 &p : mesh) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::dvec3 centre = (lo + hi) * 0.5;
    const auto relative = [&centre](std::vector<glm::dvec3> points) {
        for (glm::dvec3 &p : points)
            p -= centre;
        return points;
    };

    Ops::OperationStep step(*document, QStringLiteral("Boolean 3D"));
    auto *solid = document->createObject<SceneObject3D>(layer, type);
    solid->locationAttribute().set(centre);
    solid->setMesh(relative(mesh), relative(edges));
    document->removeObjects(removeIds);
    step.commit();
    return solid;
}

} // namespace Vorn
