#include "ui/kit/WindowGeometryCheck.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Vorn {

namespace {

// A maximized window's frame reaches a little past its screen.
constexpr qint64 kWindowGeometrySlack = 512;

// A QRect as QDataStream stores it: left, top, right, bottom.
bool windowGeometryRect(QDataStream &stream, const QSize &desktop)
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    stream >> left >> top >> right >> bottom;
    if (stream.status() != QDataStream::Ok)
        return false;
    // Positions may lie on any screen of a desktop of that size, a screen's
    // width or height away from the origin in any direction.
    const qint64 reachX = 2 * qint64(desktop.width());
    const qint64 reachY = 2 * qint64(desktop.height());
    const qint64 width = qint64(right) - left + 1;
    const qint64 height = qint64(bottom) - top + 1;
    return width >= 0 && height >= 0 && width <= desktop.width() + kWindowGeometrySlack
           && height <= desktop.height() + kWindowGeometrySlack
           && qAbs(qint64(left)) <= reachX && qAbs(qint64(top)) <= reachY;
}

} // namespace

bool checkWindowGeometry(const QByteArray &geometry, const QSize &desktop, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    stream >> magic >> major >> minor;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1 || major > 3)
        return fail(QStringLiteral("not a window geometry"));
    if (!windowGeometryRect(stream, desktop) || !windowGeometryRect(stream, desktop))
        return fail(QStringLiteral("a window rectangle cut short, larger than the desktop or far off it"));
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> screen >> maximized >> fullScreen;
    if (stream.status() != QDataStream::Ok || screen < -1 || screen > 64 || maximized > 1 || fullScreen > 1)
        return fail(QStringLiteral("damaged window flags"));
    if (major >= 2) {
        qint32 screenWidth = 0;
        stream >> screenWidth;
        if (stream.status() != QDataStream::Ok || screenWidth < 0)
            return fail(QStringLiteral("damaged screen width"));
    }
    if (major >= 3 && !windowGeometryRect(stream, desktop))
        return fail(QStringLiteral("a window rectangle cut short, larger than the desktop or far off it"));
    if (!stream.atEnd())
        return fail(QStringLiteral("bytes after the window geometry"));
    return true;
}

bool restoreCheckedGeometry(QWidget *window, const QByteArray &geometry)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualSize() : QSize();
    QString error;
    if (!checkWindowGeometry(geometry, desktop, &error)) {
        qWarning("Window geometry not restored: %s", qPrintable(error));
        return false;
    }
    return window->restoreGeometry(geometry);
}

} // namespace Vorn
