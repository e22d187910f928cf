#include "render2d/canvas/Canvas2DView.h"

#include "tools/Tool.h"

#include <QMouseEvent>

namespace Vorn {

// What the canvas asks of the select, rotate, vertex edit, text and data tags
// tools beyond the tool base: the select tool's drags and grips, the rotate
// tool's pivot, the vertex edit tool's handles and the text tools' in-place
// editing. Until those tools stand, each answers as if none of them is active.

bool Canvas2DView::canvasToolIsSelect() const
{
    return activeTool && activeTool->inherits("Vorn::SelectTool");
}

bool Canvas2DView::selectToolBusy() const
{
    return false;
}

bool Canvas2DView::selectToolAnchor(QPointF *, bool *)
{
    return false;
}

QPointF Canvas2DView::selectToolMovePoint(QMouseEvent *event, const QPointF &world, bool)
{
    if (event->buttons() & Qt::LeftButton) {
        if (snapMarkerVisible) {
            snapMarkerVisible = false;
            scheduleRepaint();
        }
        return world;
    }
    resolveSnap(world, true);
    return world;
}

bool Canvas2DView::selectToolModalPress(QMouseEvent *, const QPointF &)
{
    return false;
}

bool Canvas2DView::selectToolGripPress(QMouseEvent *, const QPointF &)
{
    return false;
}

void Canvas2DView::beginSelectToolMove(QMouseEvent *, const QPointF &)
{
}

bool Canvas2DView::vertexEditToolClaims(const QPointF &, DocumentObject *, bool, bool)
{
    return false;
}

bool Canvas2DView::textToolPress(QMouseEvent *, const QPointF &)
{
    return false;
}

} // namespace Vorn
