#include "render2d/canvas/Canvas2DView.h"

#include "render2d/canvas/ChromeHoverForwarder.h"
#include "render2d/canvas/ViewportViewProvider.h"
#include "tools/Tool.h"

#include <QElapsedTimer>
#include <QLabel>

namespace Vorn {

void Canvas2DView::setSnapSettingsOverlay(QWidget *overlay, std::function<void(Tool *)> showToolOptions)
{
    // One forwarder at a time: a second call must not forward every hover twice.
    delete hoverForwarder;
    snapSettingsOverlay = overlay;
    snapOverlayToolSetter = std::move(showToolOptions);
    if (!overlay)
        return;
    hoverForwarder = new ChromeHoverForwarder(this, overlay);
    const QList<QWidget *> inside = overlay->findChildren<QWidget *>();
    overlay->setMouseTracking(true);
    overlay->installEventFilter(hoverForwarder);
    for (QWidget *widget : inside) {
        widget->setMouseTracking(true);
        widget->installEventFilter(hoverForwarder);
    }
    handSnapOverlayTool();
    positionSnapSettingsOverlay();
}

void Canvas2DView::setChromeHoverCallback(std::function<bool(QPoint)> predicate)
{
    if (hoverForwarder)
        hoverForwarder->predicate = std::move(predicate);
}

void Canvas2DView::handSnapOverlayTool()
{
    if (!snapSettingsOverlay || !snapOverlayToolSetter)
        return;
    // The overlay shows the step options of the transform tools that move by steps.
    snapOverlayToolSetter(canvasToolIsPlainTransform() ? activeTool : nullptr);
}

void Canvas2DView::positionSnapSettingsOverlay()
{
    if (!snapSettingsOverlay || snapSettingsOverlay->isHidden())
        return;
    snapSettingsOverlay->adjustSize();
    QWidget *host = overlayHost ? overlayHost : this;
    const QPoint corner = host->mapToGlobal(QPoint(host->width(), 0));
    snapSettingsOverlay->move(corner.x() - snapSettingsOverlay->width() - 12, corner.y() + 112);
    snapSettingsOverlay->raise();
}

void Canvas2DView::setOverlayHost(QWidget *host)
{
    if (host == overlayHost)
        return;
    overlayHost = host;
    QWidget *parent = host ? host : this;
    for (QWidget *widget : {editBanner, static_cast<QWidget *>(moveReadout)}) {
        if (!widget)
            continue;
        const bool shown = widget->isVisible();
        widget->setParent(parent);
        widget->setVisible(shown);
    }
    positionSnapSettingsOverlay();
}

void Canvas2DView::clearDragGhostIfShown()
{
    if (dragGhostActive)
        clearDragGhost();
}

Canvas2DView::HoverFrameTiming Canvas2DView::measureHoverFrame(const QPointF &world)
{
    HoverFrameTiming timing;
    QElapsedTimer timer;
    timer.start();
    resolveSnap(world, false, &timing.snapStats, nullptr);
    timing.snapNs = timer.nsecsElapsed();
    timer.restart();
    const ChromeShapeList shapes = buildOverlayShapes();
    Q_UNUSED(shapes);
    timing.overlayNs = timer.nsecsElapsed();
    return timing;
}

} // namespace Vorn
