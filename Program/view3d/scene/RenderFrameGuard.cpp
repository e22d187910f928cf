#include "view3d/scene/RenderFrameGuard.h"

#include <QQuickWindow>

namespace Vorn {

RenderFrameGuard::RenderFrameGuard(QQuickWindow *window, QObject *parent)
    : QObject(parent)
{
    if (!window)
        return;
    // Direct connections: the flag must change on the render thread itself,
    // before the sync reads and after the frame's last upload.
    connect(window, &QQuickWindow::beforeSynchronizing, this,
            [this] { m_inFlight.store(true, std::memory_order_release); }, Qt::DirectConnection);
    // The scene's buffers are read (copied into the frame's uploads) while
    // the scene graph renders; a grab renders without ending a frame.
    for (auto done : {&QQuickWindow::afterRendering, &QQuickWindow::afterFrameEnd})
        connect(window, done, this, [this] { m_inFlight.store(false, std::memory_order_release); },
                Qt::DirectConnection);
    // A lost scene graph drops what its frames held.
    connect(window, &QQuickWindow::sceneGraphInvalidated, this,
            [this] { m_inFlight.store(false, std::memory_order_release); }, Qt::DirectConnection);
}

} // namespace Vorn
