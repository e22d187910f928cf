// Invariants: SVG path text has three decimals and a space after every
// coordinate, curves become one C command, and the QML shape maps carry
// transparent stroke or fill where the shape has none.

#include "render2d/ChromeShape.h"
#include "render2d/QuickCanvasShapes.h"

#include <QColor>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

TEST(QuickCanvasShapes, PathToSvg)
{
    EXPECT_TRUE(Vorn::pathToSvg(QPainterPath()).isEmpty());

    QPainterPath square;
    square.addRect(QRectF(0, 0, 1, 1));
    EXPECT_EQ(Vorn::pathToSvg(square),
              QStringLiteral("M 0.000 0.000 L 1.000 0.000 L 1.000 1.000 L 0.000 1.000 L 0.000 0.000 "));

    QPainterPath curve(QPointF(0, 0));
    curve.cubicTo(QPointF(1, 2), QPointF(3, 4), QPointF(5.25, -6));
    EXPECT_EQ(Vorn::pathToSvg(curve), QStringLiteral("M 0.000 0.000 C 1.000 2.000 3.000 4.000 5.250 -6.000 "));
}

TEST(QuickCanvasShapes, ChromeShapeToMapTable)
{
    struct Case
    {
        double width;
        bool filled;
        double fillOpacity;
        double strokeWidth;   // expected
        int strokeAlpha;      // expected
        double fillAlpha;     // expected (alphaF)
    };
    const QColor colour(10, 20, 30, 200);
    const Case cases[] = {
        {0.0, false, 1.0, 0.0, 0, 0.0},
        {2.5, false, 1.0, 2.5, 200, 0.0},
        {-1.0, true, 0.5, 0.0, 0, colour.alphaF() * 0.5},
        {1.0, true, 1.5, 1.0, 200, colour.alphaF()},
        {1.0, true, -0.2, 1.0, 200, 0.0},
    };
    for (const Case &c : cases) {
        Vorn::ChromeShape shape;
        shape.path.addRect(QRectF(0, 0, 2, 2));
        shape.colour = colour;
        shape.width = c.width;
        shape.filled = c.filled;
        shape.fillOpacity = c.fillOpacity;
        shape.dash = 3;
        const QVariantMap map = Vorn::chromeShapeToMap(shape);
        EXPECT_EQ(map.size(), 5);
        EXPECT_EQ(map.value("svg").toString(), Vorn::pathToSvg(shape.path));
        EXPECT_DOUBLE_EQ(map.value("width").toDouble(), c.strokeWidth);
        EXPECT_EQ(map.value("stroke").value<QColor>().alpha(), c.strokeAlpha);
        EXPECT_NEAR(map.value("fill").value<QColor>().alphaF(), c.fillAlpha, 1e-3);
        EXPECT_EQ(map.value("dash").toInt(), 3);
    }
}

} // namespace
