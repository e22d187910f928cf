// Viewport3D: the Boolean 3D plan: the union, difference or intersection of
// the selected solids, computed without touching the document.

#include "view3d/host/Viewport3D.h"

#include "ops/SolidBoolean.h"
#include "render2d/ProjectedArt.h"
#include "view3d/assets/MeshSoupCache.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"
#include "tools/Boolean3DTool.h"

#include <functional>

namespace Vorn {

Boolean3DPlan Viewport3D::computeBoolean3DPlan() const
{
    Boolean3DPlan plan;
    auto *tool = qobject_cast<Boolean3DTool *>(activeTool);
    if (!tool || !document || !canvasView)
        return plan;
    DocumentStore *store = documentStore;

    const auto appendAssetSoup = [store](const glm::dmat4 &m, const glm::dvec3 &pivot, const QString &assetId,
                                         QString format, const QString &part, std::vector<glm::dvec3> &out) {
        if (assetId.isEmpty() || !store)
            return;
        if (format.isEmpty())
            format = QStringLiteral("glb");
        const MeshSoupCache::Soup soup =
            MeshSoupCache::instance()->soupFor(assetId, format, part, [store, assetId]() -> QByteArray {
                const std::shared_ptr<LibraryAsset> asset = store->assetStore().asset(assetId);
                const auto *image = dynamic_cast<const ImageAsset *>(asset.get());
                return image ? image->data() : QByteArray();
            });
        if (!soup)
            return;
        reserveGrowth(out, soup->size());
        for (const glm::dvec3 &s : *soup) {
            const glm::dvec3 p(s.x * 10000.0 - pivot.x, s.z * 10000.0 - pivot.y, s.y * 10000.0 - pivot.z);
            out.push_back(glm::dvec3(m * glm::dvec4(p, 1.0)));
        }
    };

    QSet<const DocumentObject *> visiting;
    std::function<void(DocumentObject *, std::vector<glm::dvec3> &)> collectSolid =
        [&](DocumentObject *object, std::vector<glm::dvec3> &out) {
            if (!object || visiting.contains(object))
                return;
            visiting.insert(object);
            if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
                const glm::dmat4 m = mesh->worldMatrix();
                const glm::dvec3 pivot = mesh->pivotOffsetAttribute().get();
                const std::vector<glm::dvec3> &vertices = mesh->meshVerticesAttribute().get();
                if (!vertices.empty()) {
                    reserveGrowth(out, vertices.size());
                    for (const glm::dvec3 &v : vertices)
                        out.push_back(glm::dvec3(m * glm::dvec4(v - pivot, 1.0)));
                } else {
                    appendAssetSoup(m, pivot, mesh->meshAssetIdAttribute().get(), mesh->meshFormatAttribute().get(),
                                    mesh->meshPartKeyAttribute().get(), out);
                }
            } else if (auto *equipment = qobject_cast<EquipmentObject *>(object)) {
                appendAssetSoup(equipment->worldMatrix(), glm::dvec3(0.0), equipment->model3DAssetIdAttribute().get(),
                                QStringLiteral("glb"), QString(), out);
            }
            if (auto *group = qobject_cast<SceneGroup *>(object)) {
                for (DocumentObject *child : group->childrenLinks().targets())
                    collectSolid(child, out);
            }
            visiting.remove(object);
        };

    std::vector<TriangleMesh> solids;
    QList<SceneObject *> operands;
    for (DocumentObject *object : canvasView->selectedObjects()) {
        std::vector<glm::dvec3> solid;
        collectSolid(object, solid);
        if (solid.empty())
            continue;
        solids.push_back(std::move(solid));
        if (auto *scene = qobject_cast<SceneObject *>(object))
            operands.append(scene);
    }
    const int mode = tool->insertionMode;
    const int code = mode == 1 ? 1 : (mode == 2 ? 2 : 0);
    const QString name = code == 1 ? QStringLiteral("Difference")
                                   : (code == 2 ? QStringLiteral("Intersection") : QStringLiteral("Union"));
    plan.operandCount = int(solids.size());
    if (solids.size() < 2) {
        plan.message = QStringLiteral("Boolean 3D: select 2+ solids");
        return plan;
    }
    SolidBooleanResult result = computeSolidBoolean(solids, code);
    if (!result.ok || result.triangles.empty()) {
        plan.message = QStringLiteral("Boolean 3D produced no solid");
        return plan;
    }
    plan.triangles = std::move(result.triangles);
    plan.featureEdges = std::move(result.edges);
    if (!operands.isEmpty()) {
        plan.designLayer = operands.first()->designLayerLink().target();
        plan.objectType = operands.first()->objectTypeLink().target();
    }
    QList<SceneObject *> stack = operands;
    QSet<const SceneObject *> seen;
    while (!stack.isEmpty()) {
        SceneObject *object = stack.takeLast();
        if (seen.contains(object))
            continue;
        seen.insert(object);
        plan.consumedIds.append(object->id());
        if (auto *group = qobject_cast<SceneGroup *>(object)) {
            for (DocumentObject *child : group->childrenLinks().targets()) {
                if (auto *scene = qobject_cast<SceneObject *>(child))
                    stack.append(scene);
            }
        }
    }
    plan.ok = true;
    plan.message = QStringLiteral("Boolean %1 of %2 solids \u2014 press Enter to apply").arg(name).arg(plan.operandCount);
    return plan;
}

} // namespace Vorn
