#pragma once

#include <QMatrix4x4>
#include <QPointF>
#include <QRectF>

namespace Vorn {

// Camera2D: which part of the 2D world a canvas shows: the world point at the
// viewport's middle, the zoom in logical pixels per world unit, a rotation in
// radians and the viewport size in logical pixels. Every world/screen
// conversion of picking, panning, culling and drawing goes through it so they
// agree to the last bit. World Y points down like the screen's.
//
// Limits kept by every operation that sets them: centre within [-1e8, 1e8]
// on both axes, zoom within [1e-6, 1e9].
struct Camera2D
{
    static constexpr double kMinZoom = 1e-6;
    static constexpr double kMaxZoom = 1e9;
    static constexpr double kWorldLimit = 1e8;

    QPointF center;
    double zoom = 1.0;
    double rotation = 0.0; // 0 is tested exactly: no rotation math at all
    double viewportWidth = 1.0;
    double viewportHeight = 1.0;

    static QPointF clampWorldPoint(const QPointF &point);
    void setZoom(double z);
    static QPointF rotateVector(const QPointF &v, double angle);

    [[nodiscard]] QPointF worldToScreen(const QPointF &world) const;
    [[nodiscard]] QPointF screenToWorld(const QPointF &screen) const;
    // visibleWorldRect: bounding box of the four viewport corners in world
    // units (larger than the viewport's area when rotated).
    [[nodiscard]] QRectF visibleWorldRect() const;
    // projectionMatrix: world to clip space; pixel Y down becomes clip Y up.
    [[nodiscard]] QMatrix4x4 projectionMatrix() const;

    // zoomAt: scale about a screen point, which keeps its world point unless
    // a limit applies; factors <= 0 are ignored.
    void zoomAt(const QPointF &screen, double factor);
    // panByScreenDelta: drag the content by a pixel delta.
    void panByScreenDelta(const QPointF &delta);
    // fitRect: show a world rectangle with a margin fraction per side
    // (capped at 0.45; negative = none). Degenerate input changes nothing.
    void fitRect(const QRectF &worldRect, double margin);

private:
    QPointF viewportMiddle() const { return QPointF(viewportWidth / 2.0, viewportHeight / 2.0); }
    static double clampZoom(double z);
};

} // namespace Vorn
