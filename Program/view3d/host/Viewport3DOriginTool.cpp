// Viewport3D: the Set Origin tool in 3D. Its panel switches between moving
// the pivot and moving the mesh and offers five anchors on the target's world
// box; a click on the target moves its origin to the clicked point, pulled
// onto a mesh vertex within 12 pixels. A click elsewhere picks the target.
// The edit itself, one step "Set Origin", is the tool's.

#include "view3d/host/Viewport3D.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "tools/ThreeDTools.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <functional>

namespace Vorn {

namespace {

// Every mesh vertex at or below the object, in world coordinates; groups
// (composites included) are walked through their scene-object children.
void originToolForEachMesh(SceneObject *object, const std::function<void(SceneObject3D *)> &visit)
{
    QList<SceneObject *> work{object};
    QSet<SceneObject *> seen;
    while (!work.isEmpty()) {
        SceneObject *next = work.takeLast();
        if (!next || seen.contains(next))
            continue;
        seen.insert(next);
        if (auto *group = qobject_cast<SceneGroup *>(next)) {
            for (DocumentObject *child : group->childrenLinks().targets()) {
                if (auto *scene = qobject_cast<SceneObject *>(child))
                    work.append(scene);
            }
        } else if (auto *mesh = qobject_cast<SceneObject3D *>(next)) {
            visit(mesh);
        }
    }
}

template <typename Visit>
void originToolForEachVertex(SceneObject3D *mesh, Visit &&visit)
{
    const glm::dmat4 m = mesh->worldMatrix();
    const glm::dvec3 pivot = mesh->pivotOffsetAttribute().get();
    for (const glm::dvec3 &v : mesh->meshVerticesAttribute().get())
        visit(glm::dvec3(m * glm::dvec4(v - pivot, 1.0)));
}

} // namespace

bool Viewport3D::originToolActive() const
{
    return qobject_cast<SetOriginTool *>(activeTool) != nullptr;
}

int Viewport3D::originMode() const
{
    auto *tool = qobject_cast<SetOriginTool *>(activeTool);
    return tool && tool->meshMode ? 1 : 0;
}

SceneObject *Viewport3D::originTarget() const
{
    if (!canvasView)
        return nullptr;
    const QList<DocumentObject *> selection = canvasView->selectedObjects();
    return selection.size() == 1 ? qobject_cast<SceneObject *>(selection.first()) : nullptr;
}

bool Viewport3D::originTargetBounds(SceneObject *object, glm::dvec3 *minimum, glm::dvec3 *maximum) const
{
    glm::dvec3 lo(1e300), hi(-1e300);
    bool found = false;
    originToolForEachMesh(object, [&](SceneObject3D *mesh) {
        if (!mesh->meshVerticesAttribute().get().empty()) {
            originToolForEachVertex(mesh, [&](const glm::dvec3 &w) {
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            });
            found = true;
            return;
        }
        // A model asset: the boxes the scene reported for it.
        for (const MeshObjectBox &box : meshObjectBoxes) {
            if (box.objectId == mesh->id()) {
                lo = glm::min(lo, box.min);
                hi = glm::max(hi, box.max);
                found = true;
            }
        }
    });
    *minimum = lo;
    *maximum = hi;
    return found;
}

void Viewport3D::setOriginMode(int mode)
{
    auto *tool = qobject_cast<SetOriginTool *>(activeTool);
    if (!tool)
        return;
    tool->meshMode = mode == 1;
    Q_EMIT originStateChanged();
}

void Viewport3D::applyOriginPreset(int preset)
{
    auto *tool = qobject_cast<SetOriginTool *>(activeTool);
    SceneObject *target = originTarget();
    glm::dvec3 lo, hi;
    if (!tool || !document || !target || !originTargetBounds(target, &lo, &hi))
        return;
    const glm::dvec3 c = (lo + hi) / 2.0;
    glm::dvec3 point = c;
    switch (preset) {
    case 1:
        point = {c.x, c.y, lo.z};
        break;
    case 2:
        point = {c.x, c.y, hi.z};
        break;
    case 3:
        point = lo;
        break;
    case 4:
        point = hi;
        break;
    default:
        break;
    }
    tool->pickOrigin(target, point, document);
    scheduleRebuild();
}

void Viewport3D::originPick(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin, const QVector3D &rayDir,
                            double wpp, const QString &meshObjectId)
{
    auto *tool = qobject_cast<SetOriginTool *>(activeTool);
    if (!tool || !document || !canvasView)
        return;
    const glm::dvec3 origin = toWorld(rayOrigin);
    glm::dvec3 direction = dirToWorld(rayDir);
    const double length = glm::length(direction);
    if (!(length >= 1e-12))
        return;
    direction /= length;
    DocumentObject *picked = resolvePickedLeaf(hit, scenePos, origin, direction, wpp, meshObjectId);
    if (picked)
        picked = canvasView->pickTarget(picked);
    SceneObject *target = originTarget();
    // Without a target the click only picks one.
    if (!target) {
        canvasView->setSelectedObjects(picked ? QList<DocumentObject *>{picked} : QList<DocumentObject *>{});
        return;
    }
    // A click that the scene saw on nothing lets go of the target, even
    // where the resolver would find a flat object.
    if (!hit || !picked) {
        canvasView->setSelectedObjects({});
        return;
    }
    if (picked != target) {
        canvasView->setSelectedObjects({picked});
        return;
    }
    const glm::dvec3 clicked = toWorld(scenePos);
    double radius = wpp < 1e-9 ? 1.2e-8 : 12.0 * wpp;
    glm::dvec3 point = clicked;
    originToolForEachMesh(target, [&](SceneObject3D *mesh) {
        originToolForEachVertex(mesh, [&](const glm::dvec3 &w) {
            const double d = glm::length(w - clicked);
            if (d < radius) {
                radius = d;
                point = w;
            }
        });
    });
    tool->pickOrigin(target, point, document);
    scheduleRebuild();
}

} // namespace Vorn
