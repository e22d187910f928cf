#pragma once

#include "render2d/ChromeShape.h"

#include <QList>
#include <QTransform>

class QWheelEvent;

namespace Vorn {

struct Camera2D;
class DocumentObject;

// QuickCanvasViewHooks: what the Qt Quick canvas item asks of the 2D canvas
// view it forwards input to. The canvas view sits above the renderer, so the
// item sees it only through this interface, which the view implements next to
// its QWidget base; an event target without it still receives forwarded
// events but supplies no chrome, grid, preview transform, selection or wheel
// handling.
class QuickCanvasViewHooks
{
public:
    virtual ~QuickCanvasViewHooks() = default;

    // setViewCamera: overwrite the view's camera before chrome is asked for.
    virtual void setViewCamera(const Camera2D &camera) = 0;
    [[nodiscard]] virtual QList<ChromeShape> buildGridShapes() = 0;
    [[nodiscard]] virtual QList<ChromeShape> buildOverlayShapes() = 0;
    // activeToolPreviewTransform: identity unless a transform tool previews.
    [[nodiscard]] virtual QTransform activeToolPreviewTransform() const = 0;
    [[nodiscard]] virtual QList<DocumentObject *> selectedObjects() const = 0;
    virtual void publishInputHints() = 0;
    // forwardWheelToTool: true when the active tool consumed the event.
    virtual bool forwardWheelToTool(QWheelEvent *event) = 0;
};

} // namespace Vorn
