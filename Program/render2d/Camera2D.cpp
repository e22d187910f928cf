#include "render2d/Camera2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn {

namespace {

double cameraClampCoordinate(double v)
{
    return std::clamp(v, -Camera2D::kWorldLimit, Camera2D::kWorldLimit);
}

bool cameraSideUsable(double side)
{
    return side > 0.0 && side <= std::numeric_limits<double>::max();
}

} // namespace

QPointF Camera2D::clampWorldPoint(const QPointF &point)
{
    return QPointF(cameraClampCoordinate(point.x()), cameraClampCoordinate(point.y()));
}

double Camera2D::clampZoom(double z)
{
    if (z < kMinZoom)
        return kMinZoom;
    if (z > kMaxZoom)
        return kMaxZoom;
    return z;
}

void Camera2D::setZoom(double z)
{
    // A NaN would poison every later conversion; keep the current zoom.
    if (std::isnan(z))
        return;
    zoom = clampZoom(z);
}

QPointF Camera2D::rotateVector(const QPointF &v, double angle)
{
    if (angle == 0.0)
        return v;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

QPointF Camera2D::worldToScreen(const QPointF &world) const
{
    QPointF d = world - center;
    if (rotation != 0.0)
        d = rotateVector(d, rotation);
    return d * zoom + viewportMiddle();
}

QPointF Camera2D::screenToWorld(const QPointF &screen) const
{
    QPointF d = (screen - viewportMiddle()) / zoom;
    if (rotation != 0.0)
        d = rotateVector(d, -rotation);
    return center + d;
}

QRectF Camera2D::visibleWorldRect() const
{
    const QPointF corners[4] = {screenToWorld(QPointF(0.0, 0.0)), screenToWorld(QPointF(viewportWidth, 0.0)),
                                screenToWorld(QPointF(0.0, viewportHeight)),
                                screenToWorld(QPointF(viewportWidth, viewportHeight))};
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPointF &p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

QMatrix4x4 Camera2D::projectionMatrix() const
{
    const double w = viewportWidth > 1.0 ? viewportWidth : 1.0;
    const double h = viewportHeight > 1.0 ? viewportHeight : 1.0;
    QMatrix4x4 m;
    m.translate(-1.0f, 1.0f, 0.0f);
    m.scale(float(2.0 / w), float(-2.0 / h), 1.0f);
    m.translate(float(w / 2.0), float(h / 2.0), 0.0f);
    m.scale(float(zoom), float(zoom), 1.0f);
    if (rotation != 0.0)
        m.rotate(float(rotation * 57.29577951308232), 0.0f, 0.0f, 1.0f);
    m.translate(float(-center.x()), float(-center.y()), 0.0f);
    return m;
}

void Camera2D::zoomAt(const QPointF &screen, double factor)
{
    if (!(factor > 0.0)) // also ignores NaN
        return;
    const QPointF world = screenToWorld(screen);
    zoom = clampZoom(zoom * factor);
    QPointF d = (screen - viewportMiddle()) / zoom;
    if (rotation != 0.0)
        d = rotateVector(d, -rotation);
    center = clampWorldPoint(world - d);
}

void Camera2D::panByScreenDelta(const QPointF &delta)
{
    QPointF d = delta / zoom;
    if (rotation != 0.0)
        d = rotateVector(d, -rotation);
    center = clampWorldPoint(center - d);
}

void Camera2D::fitRect(const QRectF &worldRect, double margin)
{
    if (viewportWidth <= 0.0 || viewportHeight <= 0.0)
        return;
    const QRectF r = worldRect.normalized();
    const bool widthUsable = cameraSideUsable(r.width());
    const bool heightUsable = cameraSideUsable(r.height());
    if (!widthUsable && !heightUsable)
        return;

    const QPointF middle(r.x() + r.width() / 2.0, r.y() + r.height() / 2.0);
    // One usable side does not make a NaN in the other one harmless: it would
    // become the centre and poison every later conversion.
    if (std::isnan(middle.x()) || std::isnan(middle.y()))
        return;
    center = clampWorldPoint(middle);

    double fill = 1.0;
    if (margin > 0.45)
        fill = 1.0 - 2.0 * 0.45;
    else if (margin >= 0.0)
        fill = 1.0 - 2.0 * margin;

    double z = 0.0;
    if (widthUsable) {
        z = viewportWidth * fill / r.width();
        if (heightUsable)
            z = std::min(z, viewportHeight * fill / r.height());
    } else {
        z = viewportHeight * fill / r.height();
        if (!std::isfinite(z))
            z = kMaxZoom;
    }
    zoom = clampZoom(z);
}

} // namespace Vorn
