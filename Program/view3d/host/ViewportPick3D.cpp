#include "view3d/host/ViewportPick3D.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/Viewport.h"
#include "tools/ViewportPicking.h"
#include "view3d/host/Viewport3DSource.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// Render axes (x, plan y up as z) back to model axes.
glm::dvec3 viewportPick3DModel(const glm::dvec3 &render)
{
    return {render.x, render.z, render.y};
}

} // namespace

ViewportViewRay viewportViewRayAt(const Viewport *viewport, QPointF sheetPoint)
{
    ViewportViewRay ray;
    if (!viewport)
        return ray;
    const QRectF frame = viewport->frameRect();
    if (!(frame.width() > 1e-9) || !(frame.height() > 1e-9))
        return ray;
    const PaperCamera camera = PaperCamera::fromViewport(viewport);
    const QPointF paper = viewport->mapFromScene(sheetPoint);
    const glm::dvec3 eye = camera.back * camera.distance;
    glm::dvec3 origin;
    glm::dvec3 direction;
    if (!camera.perspective) {
        const double s = camera.height / (0.828 * camera.distance);
        origin = eye + (paper.x() / s) * camera.right - (paper.y() / s) * camera.up;
        direction = -camera.back;
    } else {
        const double k = 0.414213562373095 / (0.5 * camera.height);
        origin = eye;
        direction = -camera.back + (paper.x() * k) * camera.right - (paper.y() * k) * camera.up;
    }
    const double length = glm::length(direction);
    if (!(length > 1e-12) || !std::isfinite(origin.x + origin.y + origin.z))
        return ray;
    ray.origin = camera.target + viewportPick3DModel(origin);
    ray.direction = viewportPick3DModel(direction / length);
    ray.valid = true;
    return ray;
}

DimensionAttachment pickThroughViewport3D(Viewport *viewport, QPointF sheetPoint, Document *document)
{
    DimensionAttachment record;
    record.viewport = viewport;
    record.shows3D = true;
    if (!viewport || !document || !viewport->hasActiveIndex())
        return record;
    const ViewportViewRay ray = viewportViewRayAt(viewport, sheetPoint);
    if (!ray.valid)
        return record;
    record.modelPoint3D = ray.origin;
    record.modelPoint = QPointF(ray.origin.x, ray.origin.y);
    const QPointF local = viewport->mapFromScene(sheetPoint);
    double bestArea = 0.0;
    for (const Viewport::IndexEntry &entry : viewport->visibleObjectIndex()) {
        if (entry.footprint.isEmpty() || !qobject_cast<SceneObject *>(document->findObject(entry.objectId)))
            continue;
        double left = entry.footprint.first().x(), right = left;
        double top = entry.footprint.first().y(), bottom = top;
        for (const QPointF &p : entry.footprint) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        if (local.x() < left - 8.0 || local.x() > right + 8.0 || local.y() < top - 8.0 || local.y() > bottom + 8.0)
            continue;
        const double area = std::max(1.0, (right - left) * (bottom - top));
        if (!record.hit || area < bestArea) {
            record.objectId = entry.objectId;
            record.instanceId = entry.instanceId;
            record.featureId = entry.featureId;
            record.hit = true;
            bestArea = area;
        }
    }
    return record;
}

void installViewportPick3D()
{
    if (viewportPickServices().pick3D)
        return;
    ViewportPickServices services = viewportPickServices();
    services.pick3D = &pickThroughViewport3D;
    setViewportPickServices(services);
}

} // namespace Vorn
