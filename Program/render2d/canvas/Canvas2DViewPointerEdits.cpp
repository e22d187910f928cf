#include "render2d/canvas/Canvas2DView.h"

#include "scene/data/Document.h"
#include "scene/data/Viewport.h"

#include <QMouseEvent>

namespace Vorn {

bool Canvas2DView::attachmentRepairArmed() const
{
    return !attachmentRepairTarget.isNull();
}

void Canvas2DView::attachmentRepairClick(const QPointF &)
{
}

bool Canvas2DView::beginViewportSourcePan(QMouseEvent *, const QPointF &)
{
    return false;
}

bool Canvas2DView::viewportSourcePanStep(QMouseEvent *, const QPointF &)
{
    return false;
}

void Canvas2DView::endViewportSourcePan()
{
    viewportSourcePanActive = false;
}

bool Canvas2DView::beginGradientHandleDrag(const QPointF &)
{
    return false;
}

void Canvas2DView::updateGradientHandleDrag(const QPointF &)
{
}

void Canvas2DView::endGradientHandleDrag()
{
    gradientHandleIndex = -1;
}

Canvas2DView::PendingViewportClick Canvas2DView::takePendingViewportClick()
{
    PendingViewportClick click = pendingViewportClick;
    pendingViewportClick = PendingViewportClick();
    return click;
}

bool Canvas2DView::armViewportClickThrough(QMouseEvent *, DocumentObject *)
{
    return false;
}

void Canvas2DView::selectThroughViewport(const PendingViewportClick &)
{
}

bool Canvas2DView::beginViewportCameraEdit(Viewport *)
{
    return false;
}

} // namespace Vorn
