#pragma once

// softwareReference: the scene as the software painter draws it through a
// camera, the picture that GPU frame tests compare their read-back against.
// Device pixel ratio 1: one image pixel per logical pixel.

#include "render2d/Camera2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace RenderTest {

// The world rectangle goes to a target scaled by the camera's zoom, so zoom
// callbacks see the real zoom; the camera's rotation and centring are the
// painter's transform around it.
inline QImage softwareReference(Vorn::Scene2DRenderer &renderer, const Vorn::Camera2D &camera,
                                const QColor &background)
{
    const QSize size(int(std::lround(camera.viewportWidth)), int(std::lround(camera.viewportHeight)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    const QRectF world = camera.visibleWorldRect();
    if (image.isNull() || world.isEmpty())
        return image;
    const double c = std::cos(camera.rotation);
    const double s = std::sin(camera.rotation);
    const QPointF origin = Vorn::Camera2D::rotateVector(world.topLeft() - camera.center, camera.rotation) * camera.zoom
                           + QPointF(camera.viewportWidth / 2.0, camera.viewportHeight / 2.0);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setWorldTransform(QTransform(c, s, -s, c, origin.x(), origin.y()));
    renderer.paint(&painter, world, QRectF(0.0, 0.0, world.width() * camera.zoom, world.height() * camera.zoom));
    painter.end();
    return image;
}

// colourNear: every channel within tolerance (straight colours of an opaque image).
inline bool colourNear(const QColor &actual, const QColor &expected, int tolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
           && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance
           && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

} // namespace RenderTest
