#pragma once

#include "render2d/RhiWindow.h"

#include <QPointer>

class QWidget;

namespace Vorn {

class Canvas2DView;

// CanvasRenderWindow: the QRhi window of a canvas view, embedded in the view
// with QWidget::createWindowContainer. It renders through the view's
// initialize / render / releaseResources and hands every input event it
// receives (pointer, wheel, keys, enter and leave, drags) to the view, with
// positions in the view's coordinates, so the view handles input exactly as
// a widget would. A right press is followed by a context-menu event, as the
// widget layer does on this platform.
class CanvasRenderWindow : public RhiWindow
{
    Q_OBJECT

public:
    explicit CanvasRenderWindow(Canvas2DView *view);
    ~CanvasRenderWindow() override;

protected:
    void initialize(QRhiCommandBuffer *cb) override;
    void render(QRhiCommandBuffer *cb) override;
    void releaseResources() override;
    [[nodiscard]] bool wantsAnotherFrame() const override;
    bool event(QEvent *event) override;

private:
    bool forward(QEvent *event);

    QPointer<Canvas2DView> view;
};

} // namespace Vorn
