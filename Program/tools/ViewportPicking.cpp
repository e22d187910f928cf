#include "tools/ViewportPicking.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/Viewport.h"

#include <algorithm>

namespace Vorn {

namespace {

ViewportPickServices &viewportPickingInstalled()
{
    static ViewportPickServices services;
    return services;
}

} // namespace

void setViewportPickServices(ViewportPickServices services)
{
    viewportPickingInstalled() = std::move(services);
}

const ViewportPickServices &viewportPickServices()
{
    return viewportPickingInstalled();
}

DimensionAttachment pickThroughViewport(Viewport *viewport, QPointF sheetPoint, Document *document)
{
    DimensionAttachment record;
    record.viewport = viewport;
    if (!viewport || !document)
        return record;
    const ViewportPickServices &services = viewportPickServices();
    if (services.shows3D && services.shows3D(viewport)) {
        if (!services.pick3D)
            return record;
        DimensionAttachment picked = services.pick3D(viewport, sheetPoint, document);
        picked.viewport = viewport;
        picked.shows3D = true;
        return picked;
    }
    if (!services.sheetToModel)
        return record;
    const std::optional<QPointF> model = services.sheetToModel(viewport, sheetPoint);
    if (!model)
        return record;
    record.modelPoint = *model;
    record.modelPoint3D = glm::dvec3(model->x(), model->y(), 0.0);
    const double scale = services.scaleValue ? services.scaleValue(viewport) : 1.0;
    const double grow = scale > 1.0 ? 2.0 * scale : 2.0;
    double bestArea = 0.0;
    SceneObject *best = nullptr;
    for (const auto &owned : document->objects()) {
        auto *object = qobject_cast<SceneObject *>(owned.get());
        if (!object || !viewport->visibleIndexContains(object->id()))
            continue;
        const QRectF bounds = object->boundingRect().adjusted(-grow, -grow, grow, grow);
        if (!bounds.contains(*model))
            continue;
        const QRectF raw = object->boundingRect();
        const double area = std::max(1.0, raw.width() * raw.height());
        if (!best || area < bestArea) {
            best = object;
            bestArea = area;
        }
    }
    if (best) {
        record.objectId = best->id();
        record.hit = true;
    }
    return record;
}

QPointF viewportSheetToModel(const Viewport *viewport, QPointF sheetPoint)
{
    const ViewportPickServices &services = viewportPickServices();
    if (viewport && services.sheetToModel) {
        if (const std::optional<QPointF> model = services.sheetToModel(viewport, sheetPoint))
            return *model;
    }
    return sheetPoint;
}

} // namespace Vorn
