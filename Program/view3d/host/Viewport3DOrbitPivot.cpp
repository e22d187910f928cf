// Viewport3D: the point a middle-button orbit turns about: what the pointer's
// ray meets among the pick boxes and meshes when the scene's own pick misses
// (it does not see back faces), and a pull towards the nearest object for a
// pivot far out in empty space.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "view3d/interaction/PickGeometry.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

constexpr double kViewport3DOrbitReach = 200000.0;

// viewport3DOrbitOwnMesh: the mesh that draws its own triangles for a pick
// box's object, or null.
const SceneObject3D *viewport3DOrbitOwnMesh(DocumentObject *object)
{
    const SceneObject3D *mesh = qobject_cast<SceneObject3D *>(object);
    if (!mesh) {
        if (auto *computed = qobject_cast<ComputedGeometryObject *>(object))
            mesh = computed->object3D();
    }
    if (!mesh || !mesh->meshAssetIdAttribute().get().isEmpty() || mesh->meshVerticesAttribute().get().empty())
        return nullptr;
    return mesh;
}

} // namespace

QVariant Viewport3D::orbitPivotFallback(const QVector3D &rayOrigin, const QVector3D &rayDir) const
{
    if (!document || meshObjectBoxes.empty())
        return {};
    const glm::dvec3 d = dirToWorld(rayDir);
    const double length = glm::length(d);
    if (!(length >= 1e-12))
        return {};
    const glm::dvec3 o = toWorld(rayOrigin);
    const glm::dvec3 direction = d / length;
    double best = std::numeric_limits<double>::max();
    for (const MeshObjectBox &box : meshObjectBoxes) {
        double t = -1.0;
        if (!rayBoxEntry(o, direction, QRectF(QPointF(box.min.x, box.min.y), QPointF(box.max.x, box.max.y)), box.min.z,
                         box.max.z, &t))
            continue;
        if (const SceneObject3D *mesh = viewport3DOrbitOwnMesh(document->findObject(box.objectId))) {
            t = rayMeshHitDistance(o, direction, mesh);
            if (!(t > 0.0))
                continue;
        }
        if (t < best)
            best = t;
    }
    if (best == std::numeric_limits<double>::max())
        return {};
    return QVariant::fromValue(toRender(o + direction * best));
}

QVector3D Viewport3D::clampOrbitPivot(const QVector3D &bakedPivot) const
{
    return toRender(clampPivotToNearestObject(toWorld(bakedPivot)));
}

glm::dvec3 Viewport3D::clampPivotToNearestObject(const glm::dvec3 &pivot) const
{
    if (!canvasView || !document)
        return pivot;
    const Scene2DRenderer &renderer = canvasView->renderer;
    QList<UniqueId> candidates;
    if (!renderer.renderables.empty()) {
        // Growing squares until one holds something, then once more at twice
        // the size: an object in a corner of the first square must not hide
        // a nearer one just outside it.
        double half = kViewport3DOrbitReach;
        for (int i = 0; i < 40; ++i, half *= 2.0) {
            const QRectF square(pivot.x - half, pivot.y - half, 2.0 * half, 2.0 * half);
            if (!renderer.spatialIndex().queryRect(square).isEmpty()) {
                candidates = renderer.spatialIndex().queryRect(
                    QRectF(pivot.x - 2.0 * half, pivot.y - 2.0 * half, 4.0 * half, 4.0 * half));
                break;
            }
        }
    } else if (meshObjectBoxes.empty()) {
        return pivot;
    }
    double bestSquared = std::numeric_limits<double>::max();
    glm::dvec3 nearest = pivot;
    const auto consider = [&](const glm::dvec3 &lo, const glm::dvec3 &hi) {
        const glm::dvec3 q(std::clamp(pivot.x, lo.x, hi.x), std::clamp(pivot.y, lo.y, hi.y),
                           std::clamp(pivot.z, lo.z, hi.z));
        const glm::dvec3 delta = pivot - q;
        const double squared = glm::dot(delta, delta);
        if (squared < bestSquared) {
            bestSquared = squared;
            nearest = q;
        }
    };
    for (const UniqueId &id : std::as_const(candidates)) {
        const auto found = renderer.renderables.find(id);
        const Renderable2D *r = found != renderer.renderables.end() ? found->second : nullptr;
        if (!r || !r->isDrawable())
            continue;
        double z0 = 0.0, z1 = 0.0;
        if (SceneObject *object = sceneObjectForRenderable(id, *r)) {
            z0 = object->worldTransform().location.z;
            z1 = z0;
            if (auto *flat = qobject_cast<SceneObject2D *>(object))
                z1 = z0 + flat->extrudeHeightAttribute().get();
        }
        const QRectF b = r->bounds;
        consider({b.left(), b.top(), std::min(z0, z1)}, {b.right(), b.bottom(), std::max(z0, z1)});
    }
    for (const MeshObjectBox &box : meshObjectBoxes)
        consider({std::min(box.min.x, box.max.x), std::min(box.min.y, box.max.y), box.min.z},
                 {std::max(box.min.x, box.max.x), std::max(box.min.y, box.max.y), std::max(box.min.z, box.max.z)});
    if (bestSquared == std::numeric_limits<double>::max())
        return pivot;
    const double distance = std::sqrt(bestSquared);
    if (distance <= kViewport3DOrbitReach)
        return pivot;
    return nearest + (pivot - nearest) * (kViewport3DOrbitReach / distance);
}

} // namespace Vorn
