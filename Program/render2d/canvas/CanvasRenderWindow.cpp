#include "render2d/canvas/CanvasRenderWindow.h"

#include "render2d/canvas/Canvas2DView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>

namespace Vorn {

CanvasRenderWindow::CanvasRenderWindow(Canvas2DView *view)
    : view(view)
{
}

CanvasRenderWindow::~CanvasRenderWindow()
{
    teardownRhi();
}

void CanvasRenderWindow::initialize(QRhiCommandBuffer *cb)
{
    if (view)
        view->initialize(cb);
}

void CanvasRenderWindow::render(QRhiCommandBuffer *cb)
{
    if (view)
        view->render(cb);
}

void CanvasRenderWindow::releaseResources()
{
    if (view)
        view->releaseResources();
}

bool CanvasRenderWindow::wantsAnotherFrame() const
{
    return view && view->wantsAnotherFrame();
}

bool CanvasRenderWindow::forward(QEvent *event)
{
    if (!view)
        return false;
    event->setAccepted(false);
    QCoreApplication::sendEvent(view, event);
    return true;
}

bool CanvasRenderWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool rightPress = mouse->button() == Qt::RightButton;
        const QPoint local = mouse->position().toPoint();
        const QPoint global = mouse->globalPosition().toPoint();
        const Qt::KeyboardModifiers modifiers = mouse->modifiers();
        forward(event);
        // The widget layer raises the context menu on the press on this
        // platform; a QWindow gets no such event, so it is made here.
        if (rightPress && view) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, local, global, modifiers);
            QCoreApplication::sendEvent(view, &menu);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        forward(event);
        return true;
    case QEvent::Enter:
    case QEvent::Leave: {
        QEvent copy(event->type());
        forward(&copy);
        return RhiWindow::event(event);
    }
    default:
        return RhiWindow::event(event);
    }
}

} // namespace Vorn
