// Viewport3D: box selection: the screen rectangle of a marquee drag as a
// frustum of five planes, every plan renderable tested as the world box it
// fills (plan bounds from its base to its extruded top).

#include "view3d/host/Viewport3D.h"

#include "render2d/CategoryFilter.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject2D.h"
#include "view3d/interaction/Viewport3DActions.h"

#include <glm/geometric.hpp>

#include <array>

namespace Vorn {

namespace {

struct Viewport3DMarqueePlane
{
    glm::dvec3 n{0.0};
    double d = 0.0;
    [[nodiscard]] double side(const glm::dvec3 &x) const { return glm::dot(n, x) + d; }
};

} // namespace

void Viewport3D::marqueeSelect(const QVector3D &o0, const QVector3D &d0, const QVector3D &o1, const QVector3D &d1,
                               const QVector3D &o2, const QVector3D &d2, const QVector3D &o3, const QVector3D &d3,
                               bool crossing, int modifiers)
{
    if (!canvasView || !document)
        return;
    const bool add = inputBindings.matchesHeldModifiers(ActionAddToSelection, modifiers);
    const bool remove = !add && inputBindings.matchesHeldModifiers(ActionRemoveFromSelection, modifiers);
    const std::array<std::pair<QVector3D, QVector3D>, 4> rays = {{{o0, d0}, {o1, d1}, {o2, d2}, {o3, d3}}};
    std::array<glm::dvec3, 4> origins, fars;
    glm::dvec3 centroid(0.0), originMean(0.0), directionSum(0.0);
    for (size_t i = 0; i < 4; ++i) {
        const glm::dvec3 direction = dirToWorld(rays[i].second);
        if (!(glm::length(direction) >= 1e-12))
            return;
        origins[i] = toWorld(rays[i].first);
        fars[i] = origins[i] + direction;
        centroid += origins[i] + fars[i];
        originMean += origins[i];
        directionSum += direction;
    }
    centroid /= 8.0;
    originMean /= 4.0;

    // Four sides through neighbouring corner rays, facing the middle, and
    // the camera's plane: only what lies in front of it can be taken.
    std::array<Viewport3DMarqueePlane, 5> planes;
    bool valid = true;
    for (size_t i = 0; i < 4 && valid; ++i) {
        const size_t j = (i + 1) % 4;
        glm::dvec3 n = glm::cross(fars[i] - origins[i], fars[j] - origins[i]);
        const double length = glm::length(n);
        if (!(length >= 1e-12)) {
            valid = false;
            break;
        }
        n /= length;
        if (glm::dot(n, centroid - origins[i]) < 0.0)
            n = -n;
        planes[i] = {n, -glm::dot(n, origins[i])};
    }
    const double forward = glm::length(directionSum);
    if (!(forward >= 1e-12))
        valid = false;
    else
        planes[4] = {directionSum / forward, -glm::dot(directionSum / forward, originMean)};

    const bool editing = !canvasView->containerEditStack.isEmpty();
    QList<DocumentObject *> hits;
    QSet<DocumentObject *> taken;
    for (const auto &[id, r] : canvasView->renderer.renderables) {
        if (!valid)
            break;
        if (!r->isDrawable() || r->noPick || r->picksAsOwner || r->noView3D)
            continue;
        if (editing && !canvasView->editScopeIds.contains(id))
            continue;
        DocumentObject *object = document->findObject(id);
        if (!object || isBlockedByViewMode(object))
            continue;
        double z0 = 0.0, z1 = 0.0;
        if (SceneObject *scene = sceneObjectForRenderable(id, *r)) {
            z0 = scene->worldTransform().location.z;
            z1 = z0;
            if (auto *flat = qobject_cast<SceneObject2D *>(scene))
                z1 = z0 + flat->extrudeHeightAttribute().get();
        }
        const QRectF b = r->bounds;
        std::array<glm::dvec3, 8> corners;
        for (int c = 0; c < 8; ++c)
            corners[size_t(c)] = glm::dvec3((c & 1) ? b.right() : b.left(), (c & 2) ? b.bottom() : b.top(),
                                            (c & 4) ? z1 : z0);
        bool pass = true;
        for (const Viewport3DMarqueePlane &plane : planes) {
            int outside = 0;
            for (const glm::dvec3 &corner : corners)
                outside += plane.side(corner) < -1e-6 ? 1 : 0;
            if (crossing ? outside == 8 : outside > 0) {
                pass = false;
                break;
            }
        }
        if (!pass)
            continue;
        DocumentObject *target = canvasView->pickTarget(object);
        if (!target || taken.contains(target))
            continue;
        taken.insert(target);
        hits.append(target);
    }

    QList<DocumentObject *> selection;
    if (add) {
        selection = canvasView->selectedObjects();
        for (DocumentObject *hit : std::as_const(hits))
            if (!selection.contains(hit))
                selection.append(hit);
    } else if (remove) {
        selection = canvasView->selectedObjects();
        selection.removeIf([&taken](DocumentObject *o) { return taken.contains(o); });
    } else {
        selection = hits;
    }
    canvasView->setSelectedObjects(selection);
    publishInputHints();
}

} // namespace Vorn
