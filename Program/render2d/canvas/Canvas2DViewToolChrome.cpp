#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/CanvasChromeShapes.h"
#include "tools/HoverHighlightProvider.h"
#include "tools/Tool.h"
#include "tools/TransformTool.h"

#include <QtGlobal>

namespace Vorn {

namespace {

bool toolChromeSamePoint(const QPointF &a, const QPointF &b)
{
    const auto same = [](double x, double y) {
        return x == 0.0 || y == 0.0 ? std::abs(x - y) <= 1e-12 : qFuzzyCompare(x, y);
    };
    return same(a.x(), b.x()) && same(a.y(), b.y());
}

} // namespace

void Canvas2DView::appendToolChrome(ChromeShapeList &shapes)
{
    appendCropChrome(shapes);
    if (!activeTool)
        return;
    const QColor accent = chromeAccent();
    QPainterPath hoverPath;
    if (auto *hover = dynamic_cast<HoverHighlightProvider *>(activeTool)) {
        hoverPath = hover->hoverPath();
        if (!hoverPath.isEmpty()) {
            QColor fill = accent;
            fill.setAlpha(70);
            shapes.append(chromeFill(hoverPath, fill, 1.0));
            shapes.append(chromeStroke(hoverPath, accent, 2.0));
        }
    }
    const QPainterPath preview = activeTool->previewPathForScale(std::max(camera.zoom, 1e-9));
    if (!preview.isEmpty() && preview != hoverPath)
        shapes.append(chromeStroke(preview, accent, 1.5));
    const QLineF line = activeTool->previewLine();
    const bool typing = qobject_cast<TransformTool *>(activeTool) && activeTool->typedEntryOn();
    if (!toolChromeSamePoint(line.p1(), line.p2()) && !typing)
        shapes.append(chromeStroke(chromeSegment(line.p1(), line.p2()), accent, 1.5));
    appendToolTargetChrome(shapes);
}

bool Canvas2DView::toolDrawsGrips() const
{
    return !activeTool || !(canvasToolIsSelect() || canvasToolIsVertexEdit());
}

} // namespace Vorn
