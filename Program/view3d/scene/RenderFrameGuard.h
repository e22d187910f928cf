#pragma once

#include <QObject>

#include <atomic>

class QQuickWindow;

namespace Vorn {

// RenderFrameGuard: tells whether a Qt Quick window is between the start of
// a frame's scene sync and the end of that frame. Outside that span the
// window's render side reads none of the geometry bytes it was handed (it
// reads them only while preparing a frame after a sync, and each sync waits
// for the GUI thread), so the GUI thread may write over them in place
// instead of copying them. Signals arrive on the render thread; idle() is
// read on the GUI thread.
class RenderFrameGuard : public QObject
{
    Q_OBJECT

public:
    explicit RenderFrameGuard(QQuickWindow *window, QObject *parent = nullptr);

    [[nodiscard]] bool idle() const { return !m_inFlight.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_inFlight{false};
};

} // namespace Vorn
