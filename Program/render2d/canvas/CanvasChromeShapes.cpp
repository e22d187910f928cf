#include "render2d/canvas/CanvasChromeShapes.h"

#include "render2d/canvas/CanvasPalette.h"

namespace Vorn {

ChromeShape chromeStroke(const QPainterPath &path, const QColor &colour, double width, int dash)
{
    ChromeShape shape;
    shape.path = path;
    shape.colour = colour;
    shape.width = width;
    shape.dash = dash;
    return shape;
}

ChromeShape chromeFill(const QPainterPath &path, const QColor &colour, double fillOpacity)
{
    ChromeShape shape;
    shape.path = path;
    shape.colour = colour;
    shape.width = 0.0;
    shape.filled = true;
    shape.fillOpacity = fillOpacity;
    return shape;
}

QPainterPath chromeSegment(const QPointF &a, const QPointF &b)
{
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

QColor chromeAccent()
{
    QColor accent = canvasPaletteRole(9);
    accent.setAlpha(230);
    return accent;
}

} // namespace Vorn
