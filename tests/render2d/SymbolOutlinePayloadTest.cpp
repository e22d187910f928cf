// The library drag preview payload as outside input: any program can start a
// drag with it. Invariants: a payload that the writer made reads back equal;
// one field out of range anywhere (the sub-path start, an element type, a
// curve without its data, the fill rule, the fill flag, a colour model or hue,
// a width that is no number, bytes after the end) gives no shapes at all, and
// what does read can be merged into the drag ghost and drawn.

#include "render2d/SymbolOutline.h"

#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// One shape as raw fields, so that a case can damage exactly one of them.
struct RawShape
{
    struct Element
    {
        qint32 type;
        double x;
        double y;
    };
    QList<Element> elements{{0, 0, 0}, {1, 10, 0}, {1, 10, 10}, {1, 0, 0}};
    qint32 subpathStart = 0;
    qint32 fillRule = Qt::WindingFill;
    quint8 fill = 1;
    qint8 fillModel = QColor::Rgb;
    quint16 fillHue = 0xffff;
    qint8 strokeModel = QColor::Rgb;
    double width = 1.5;
};

QByteArray rawPayload(const QList<RawShape> &shapes, const QByteArray &tail = {})
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << qint32(shapes.size());
    for (const RawShape &shape : shapes) {
        out << qint32(shape.elements.size());
        for (const RawShape::Element &e : shape.elements)
            out << e.type << e.x << e.y;
        out << shape.subpathStart << shape.fillRule << shape.fill;
        out << shape.fillModel << quint16(0xffff) << shape.fillHue << quint16(0x8000) << quint16(0x4000) << quint16(0);
        out << shape.strokeModel << quint16(0xffff) << quint16(0) << quint16(0) << quint16(0) << quint16(0);
        out << shape.width;
    }
    bytes += tail;
    return bytes;
}

// What the canvas does with a payload while a drag hovers over it.
QImage drawGhost(const QList<Vorn::SymbolOutlineShape> &shapes)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const Vorn::SymbolOutlineShape &shape : Vorn::mergeSymbolOutlinesByStyle(shapes)) {
        if (shape.hasFill && shape.fillColor.isValid())
            painter.fillPath(shape.path.translated(20, 20), shape.fillColor);
        if (shape.strokeColor.isValid())
            painter.strokePath(shape.path.translated(20, 20), QPen(shape.strokeColor, 1.0));
    }
    return image;
}

TEST(SymbolOutlinePayloadTest, RawPayloadOfTheWriterReadsAndDraws)
{
    const QList<Vorn::SymbolOutlineShape> shapes = Vorn::readSymbolOutlineShapes(rawPayload({RawShape{}, RawShape{}}));
    ASSERT_EQ(shapes.size(), 2);
    EXPECT_EQ(shapes[0].path.elementCount(), 4);
    EXPECT_TRUE(shapes[0].hasFill);
    EXPECT_EQ(shapes[0].strokeColor, QColor(Qt::black));
    const QImage ghost = drawGhost(shapes);
    EXPECT_EQ(ghost.pixelColor(25, 22).alpha(), 255); // inside the filled triangle
    EXPECT_EQ(ghost.pixelColor(50, 50).alpha(), 0);

    // A curve is its control point and two data elements.
    RawShape curve;
    curve.elements = {{0, 0, 0}, {2, 5, 10}, {3, 10, 10}, {3, 10, 0}};
    const QList<Vorn::SymbolOutlineShape> curved = Vorn::readSymbolOutlineShapes(rawPayload({curve}));
    ASSERT_EQ(curved.size(), 1);
    EXPECT_EQ(curved[0].path.elementAt(1).type, QPainterPath::CurveToElement);
    EXPECT_EQ(curved[0].path.currentPosition(), QPointF(10, 0));
}

TEST(SymbolOutlinePayloadTest, OneFieldOutOfRangeGivesNoShapes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *what;
        std::function<void(RawShape &)> damage;
    } cases[] = {
        {"sub-path start past the outline", [](RawShape &s) { s.subpathStart = 1000; }},
        {"negative sub-path start", [](RawShape &s) { s.subpathStart = -1; }},
        {"sub-path start on a line element", [](RawShape &s) { s.subpathStart = 2; }},
        {"element type 7", [](RawShape &s) { s.elements[1].type = 7; }},
        {"first element not a move", [](RawShape &s) { s.elements[0].type = 1; }},
        {"curve without its data", [](RawShape &s) { s.elements[2].type = 2; }},
        {"curve data alone", [](RawShape &s) { s.elements[2].type = 3; }},
        {"coordinate NaN", [nan](RawShape &s) { s.elements[1].x = nan; }},
        {"fill rule 5", [](RawShape &s) { s.fillRule = 5; }},
        {"fill flag 2", [](RawShape &s) { s.fill = 2; }},
        {"fill colour model 9", [](RawShape &s) { s.fillModel = 9; }},
        {"stroke colour model -3", [](RawShape &s) { s.strokeModel = -3; }},
        {"HSV hue past 360 degrees", [](RawShape &s) {
             s.fillModel = QColor::Hsv;
             s.fillHue = 40000;
         }},
        {"extended RGB component infinite", [](RawShape &s) {
             s.fillModel = QColor::ExtendedRgb;
             s.fillHue = 0x7c00;
         }},
        {"width NaN", [nan](RawShape &s) { s.width = nan; }},
    };
    for (const auto &c : cases) {
        RawShape damaged;
        c.damage(damaged);
        // The damaged shape after a good one of the same style: a reader that
        // let it through would have the ghost merge (addPath) the two.
        const QList<Vorn::SymbolOutlineShape> shapes = Vorn::readSymbolOutlineShapes(rawPayload({RawShape{}, damaged}));
        EXPECT_TRUE(shapes.isEmpty()) << c.what;
        drawGhost(shapes);
    }
    EXPECT_TRUE(Vorn::readSymbolOutlineShapes(rawPayload({RawShape{}}, QByteArray("x"))).isEmpty())
        << "bytes after the last shape";

    // An HSV colour with a hue in range, and an achromatic one, still read.
    RawShape hsv;
    hsv.fillModel = QColor::Hsv;
    hsv.fillHue = 12000;
    RawShape grey = hsv;
    grey.fillHue = 0xffff;
    const QList<Vorn::SymbolOutlineShape> shapes = Vorn::readSymbolOutlineShapes(rawPayload({hsv, grey}));
    ASSERT_EQ(shapes.size(), 2);
    EXPECT_EQ(shapes[0].fillColor.hsvHue(), 120);
}

} // namespace
