#include "render2d/canvas/ChromeHoverForwarder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>

#include <cmath>
#include <limits>

namespace Vorn {

ChromeHoverForwarder::ChromeHoverForwarder(QWidget *targetWidget, QObject *parent)
    : QObject(parent)
    , target(targetWidget)
{
}

ChromeHoverForwarder::~ChromeHoverForwarder()
{
    predicate = nullptr;
    target = nullptr;
}

bool ChromeHoverForwarder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && QGuiApplication::mouseButtons() == Qt::NoButton) {
        const QPointF g = static_cast<QMouseEvent *>(event)->globalPosition();
        const auto whole = [](double v) {
            return int(std::clamp(std::round(v), double(std::numeric_limits<int>::min()),
                                  double(std::numeric_limits<int>::max())));
        };
        const QPoint global(whole(g.x()), whole(g.y()));
        if (!(predicate && predicate(global)) && target) {
            const QPoint local = target->mapFromGlobal(global);
            QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton,
                             QGuiApplication::keyboardModifiers(), QPointingDevice::primaryPointingDevice());
            QCoreApplication::sendEvent(target, &move);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Vorn
