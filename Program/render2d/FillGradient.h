#pragma once

#include <QBrush>
#include <QColor>
#include <QGradient>
#include <QPointF>
#include <QString>

#include <utility>

namespace Vorn {

// FillGradient: the gradient fill of a closed 2D shape, kept in the object's
// "FillGradient" attribute as JSON text. Every coordinate is a fraction of the
// filled shape's bounding box (0..1 across), as in Qt's object-bounding mode,
// so the value never depends on the shape's size or place.
struct FillGradient
{
    int type = 0;   // 0 linear, 1 radial
    int spread = 0; // QGradient::Spread values: 0 pad, 1 reflect, 2 repeat
    QPointF start{0.0, 0.5};
    QPointF end{1.0, 0.5};
    QPointF center{0.5, 0.5};
    double radius = 0.5;
    QPointF focalPoint{0.5, 0.5};
    QGradientStops stops; // sorted by position

    // twoColour: the default linear gradient from `from` at 0 to `to` at 1.
    [[nodiscard]] static FillGradient twoColour(const QColor &from, const QColor &to);

    // The gradient editors show a linear gradient as an angle (degrees) and
    // two offsets along an axis through the middle of the unit square.
    [[nodiscard]] double linearAngle() const;
    [[nodiscard]] std::pair<double, double> linearOffsets() const;
    void setLinearAngle(double degrees);
    void setLinearOffsets(double startOffset, double endOffset);
};

// fillGradientToJson: compact JSON with the keys "coords", "spread", "stops",
// "type"; colours as "#rrggbbaa".
[[nodiscard]] QString fillGradientToJson(const FillGradient &gradient);

// fillGradientFromJson: never fails; malformed text gives the defaults
// (no stops) and malformed parts fall back field by field.
[[nodiscard]] FillGradient fillGradientFromJson(const QString &text);

// fillGradientBrush: an object-bounding gradient brush; no stops gives an
// empty brush (no fill).
[[nodiscard]] QBrush fillGradientBrush(const FillGradient &gradient);

// addGradientStops: adds the stops to the gradient with seven extra stops
// between neighbours of different colour, mixed in linear light so that a
// blend does not sag into a dark band as sRGB mixing does.
void addGradientStops(QGradient &gradient, const QGradientStops &stops);

} // namespace Vorn
