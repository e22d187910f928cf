#pragma once

// Waiting for the drafting canvas to show what it holds: its QRhi window
// counts the frames it draws, so a test waits for a frame drawn after
// everything already posted has run, instead of sleeping.

#include "render2d/RhiWindow.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>
#include <private/qwindow_p.h>

namespace VornTest {

// Lets the posted events run (a change the view takes in a queued call), asks
// the canvas window for a frame and waits until one has been drawn and none is
// pending: what the screen shows of the canvas is then what the view holds.
// False when the window draws nothing within the time (not exposed).
inline bool waitForCanvasFrame(QWindow *window, int timeoutMs = 5000)
{
    auto *canvas = qobject_cast<Vorn::RhiWindow *>(window);
    if (!canvas)
        return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const int before = canvas->framesRendered();
    canvas->requestUpdate();
    return QTest::qWaitFor(
        [canvas, before] {
            return canvas->framesRendered() > before && !QWindowPrivate::get(canvas)->updateRequestPending;
        },
        timeoutMs);
}

} // namespace VornTest
