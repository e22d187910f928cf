#include "ops/SolidBoolean.h"

#include "ops/OperationStep.h"

#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"

#include <QSet>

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
    // Depth first in children order; a group that (wrongly) holds itself or an
    // ancestor is not walked twice.
    QSet<SceneObject *> seen;
    std::vector<SceneObject *> pending{object};
    while (!pending.empty()) {
        SceneObject *current = pending.back();
        pending.pop_back();
        if (!current || seen.contains(current))
            continue;
        seen.insert(current);
        if (auto *solid = qobject_cast<SceneObject3D *>(current)) {
            const std::vector<glm::dvec3> &local = solid->meshVerticesAttribute().get();
            const glm::dvec3 pivot = solid->pivotOffsetAttribute().get();
            const glm::dmat4 world = solid->worldMatrix();
            out.reserve(out.size() + local.size());
            for (const glm::dvec3 &p : local)
                out.emplace_back(world * glm::dvec4(p - pivot, 1.0));
        } else if (auto *group = qobject_cast<SceneGroup *>(current)) {
            const std::vector<DocumentObject *> children = group->childrenLinks().targets();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                pending.push_back(qobject_cast<SceneObject *>(*it));
        }
    }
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
