#include "render2d/Scene2DRenderer.h"

namespace Vorn {

void Scene2DRenderer::setSelectionHighlight(const QList<UniqueId> &ids, const QColor &color, double width)
{
    selectionColor = color;
    selectionWidth = width;
    selectedIds.clear();
    selectedIds.reserve(size_t(ids.size()));
    for (const UniqueId &id : ids)
        selectedIds.insert(id);
    selectionDirty = true;
}

void Scene2DRenderer::returnLiftedRecords()
{
    touchDrawList();
    for (Renderable2D *r : liftedRenderables) {
        r->lifted = false;
        returnToTile(r);
    }
    liftedRenderables.clear();
    liftPending = false;
    liftApplied = false;
}

bool Scene2DRenderer::beginPreviewLift(const QList<UniqueId> &ids)
{
    touchDrawList();
    if (liftIsActive())
        returnLiftedRecords();
    // A lift only makes sense against built tiles.
    if (!(tileSize > 0.0) || fullRebuild || tilesInvalid)
        return false;

    liftedRenderables.clear();
    for (const UniqueId &id : ids) {
        const auto found = renderables.find(id);
        if (found != renderables.end() && found->second->isDrawable())
            liftedRenderables.push_back(found->second);
    }
    if (liftedRenderables.empty())
        return false;
    // The next tile update takes the records out of their tiles.
    liftPending = true;
    return true;
}

void Scene2DRenderer::endPreviewLift()
{
    if (!liftIsActive()) {
        liftedRenderables.clear();
        return;
    }
    returnLiftedRecords();
}

} // namespace Vorn
