#include "render2d/canvas/Canvas2DView.h"

#include "scene/data/Document.h"
#include "scene/data/Viewport.h"

namespace Vorn {

Viewport *Canvas2DView::selectedViewportAt(const QPointF &world) const
{
    if (!sheetMode || !document)
        return nullptr;
    for (const UniqueId &id : selectedIds) {
        auto *viewport = qobject_cast<Viewport *>(document->findObject(id));
        const auto found = viewport ? renderer.renderables.find(id) : renderer.renderables.end();
        if (found == renderer.renderables.end())
            continue;
        const Renderable2D *r = found->second;
        if (r->bounds.contains(world) && r->path.contains(world))
            return viewport;
    }
    return nullptr;
}

Viewport *Canvas2DView::viewportAt(const QPointF &world)
{
    if (!sheetMode || !document)
        return nullptr;
    if (Viewport *selected = selectedViewportAt(world))
        return selected;
    if (viewportIdCacheDirty) {
        viewportIdCache.clear();
        for (const auto &object : document->objects()) {
            if (qobject_cast<Viewport *>(object.get()))
                viewportIdCache.append(object->id());
        }
        viewportIdCacheDirty = false;
    }
    Viewport *best = nullptr;
    double bestZ = 0.0;
    for (const UniqueId &id : std::as_const(viewportIdCache)) {
        const auto found = renderer.renderables.find(id);
        if (found == renderer.renderables.end())
            continue;
        const Renderable2D *r = found->second;
        if (!r->visible || !r->bounds.contains(world) || !r->path.contains(world))
            continue;
        auto *viewport = qobject_cast<Viewport *>(document->findObject(id));
        if (viewport && (!best || r->z >= bestZ)) {
            best = viewport;
            bestZ = r->z;
        }
    }
    return best;
}

bool Canvas2DView::viewportOutOfDate(DocumentObject *) const
{
    return false;
}

} // namespace Vorn
