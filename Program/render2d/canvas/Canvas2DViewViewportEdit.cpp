#include "render2d/canvas/Canvas2DView.h"

#include "scene/data/Document.h"
#include "scene/data/Viewport.h"

namespace Vorn {

bool Canvas2DView::viewportCropEditActive() const
{
    return !cropEditViewportId.isNull();
}

bool Canvas2DView::viewportCameraEditActive() const
{
    return !cameraEditViewportId.isNull();
}

void Canvas2DView::selectEditedViewport()
{
    const UniqueId id = viewportCameraEditActive() ? cameraEditViewportId : cropEditViewportId;
    DocumentObject *viewport = document && !id.isNull() ? document->findObject(id) : nullptr;
    if (viewport && !(selectedIds.size() == 1 && selectedIds.contains(id)))
        setSelectedObjects({viewport});
}

void Canvas2DView::adoptToolObjectAsCrop(DocumentObject *object)
{
    auto *viewport = qobject_cast<Viewport *>(document->findObject(cropEditViewportId));
    emit toolErrorRaised(tr("Viewport crop must be one closed, contiguous filled shape without holes."));
    document->removeObject(object->id());
    if (viewport)
        setSelectedObjects({viewport});
    scheduleRepaint();
}

} // namespace Vorn

namespace Vorn {

void Canvas2DView::appendCropChrome(ChromeShapeList &) const
{
}

} // namespace Vorn
