// The SVG reader: one pass gives flat shapes with their accumulated
// transforms and computed styles, and the definitions by id; what it cannot
// draw is counted or dropped, never an error; broken XML keeps what came
// before the break.

#include "io/svg/SvgDocument.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

namespace {

Vorn::SvgDocument read(const char *body)
{
    return Vorn::parseSvg(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' "
                                     "xmlns:xlink='http://www.w3.org/1999/xlink' "
                                     "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'>")
                          + body + "</svg>");
}

struct ViewBoxCase
{
    const char *svg;
    QPointF in;
    QPointF out;
};

TEST(SvgReader, ViewBoxMapsUniformlyAndCentred)
{
    const ViewBoxCase cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 100 100'>", {0, 0}, {50, 0}},
        {"<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 50 50'>", {1, 1}, {52, 2}},
        {"<svg xmlns='http://www.w3.org/2000/svg' width='10mm' viewBox='0 0 10 10'>", {1, 0}, {96 / 25.4, 0}},
        {"<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 50'>", {1, 1}, {1, 1}},
        {"<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 0 50'>", {1, 1}, {1, 1}},
        {"<svg xmlns='http://www.w3.org/2000/svg' viewBox='5 5 10 10'>", {5, 5}, {0, 0}},
    };
    for (const ViewBoxCase &c : cases) {
        const Vorn::SvgDocument document =
            Vorn::parseSvg(QByteArray(c.svg) + "<line x1='0' y1='0' x2='1' y2='1'/></svg>");
        ASSERT_EQ(document.shapes.size(), 1) << c.svg;
        const QPointF mapped = document.shapes.first().transform.map(c.in);
        EXPECT_NEAR(mapped.x(), c.out.x(), 1e-9) << c.svg;
        EXPECT_NEAR(mapped.y(), c.out.y(), 1e-9) << c.svg;
    }
}

TEST(SvgReader, ShapesCarryTransformsStylesAndConditions)
{
    const Vorn::SvgDocument document = read(
        "<g transform='translate(10,0)' opacity='0.5'>"
        "  <rect transform='scale(2)' x='1' y='1' width='3' height='4' rx='5' fill='green' style='fill:red;fill:blue'"
        "        opacity='0.5'/>"
        "</g>"
        "<rect width='0' height='5'/>"
        "<polyline points='1,1'/>"
        "<polygon points='0,0 10,0 10,10'/>"
        "<circle cx='1' cy='2' r='3'/><circle r='0'/>"
        "<ellipse cx='1' cy='2' rx='3' ry='4'/><ellipse rx='3'/>"
        "<line x1='1' y1='1' x2='1' y2='1' stroke='red' stroke-width='3'/>"
        "<path d='M0 0 L10 0 M20 20'/>"
        "<path d='M0 0 L1 1 Z M5 5 L6 6'/>"
        "<image href='x.png'/>"
        "<defs><rect width='5' height='5'/><path d='M0 0 L1 1'/><image/><text>hidden</text></defs>"
        "<symbol><circle r='5'/></symbol><marker><circle r='5'/></marker>"
        "<pattern><circle r='5'/></pattern><mask><circle r='5'/></mask>");
    ASSERT_TRUE(document.ok) << qPrintable(document.errorText);
    ASSERT_EQ(document.shapes.size(), 8);
    const Vorn::SvgShape &rect = document.shapes.at(0);
    EXPECT_EQ(rect.kind, Vorn::SvgShape::Rect);
    EXPECT_EQ(rect.transform.map(QPointF(1, 1)), QPointF(12, 2));
    EXPECT_EQ(rect.style.fillColour, QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(rect.style.fillOpacity, 0.25);
    EXPECT_DOUBLE_EQ(rect.rx, 5);
    EXPECT_DOUBLE_EQ(rect.ry, 5);
    EXPECT_EQ(document.shapes.at(1).kind, Vorn::SvgShape::Polyline);
    EXPECT_TRUE(document.shapes.at(1).closed);
    EXPECT_EQ(document.shapes.at(2).kind, Vorn::SvgShape::Circle);
    EXPECT_EQ(document.shapes.at(3).kind, Vorn::SvgShape::Ellipse);
    const Vorn::SvgShape &line = document.shapes.at(4);
    EXPECT_EQ(line.kind, Vorn::SvgShape::Line);
    EXPECT_TRUE(line.style.strokeEnabled);
    EXPECT_DOUBLE_EQ(line.style.strokeWidth, 3);
    // The second subpath of the first path draws nothing and is dropped.
    EXPECT_EQ(document.shapes.at(5).points, (QList<QPointF>{{0, 0}, {10, 0}}));
    EXPECT_TRUE(document.shapes.at(6).closed);
    EXPECT_FALSE(document.shapes.at(7).closed);
    EXPECT_EQ(document.pathCount, 3);
    EXPECT_EQ(document.imageCount, 2);
    EXPECT_EQ(document.textCount, 1);
}

TEST(SvgReader, TextsJoinTheirRunsAndNameTheirFields)
{
    const Vorn::SvgDocument document = read(
        "<text x='5' y='6' id='plain' inkscape:label='Title'><tspan>Hello</tspan> <tspan>World</tspan></text>"
        "<text id='Venue'> Main hall </text>"
        "<text>   </text>");
    ASSERT_EQ(document.shapes.size(), 2);
    EXPECT_EQ(document.shapes.at(0).kind, Vorn::SvgShape::Text);
    EXPECT_EQ(document.shapes.at(0).text, QStringLiteral("HelloWorld"));
    EXPECT_EQ(document.shapes.at(0).fieldName, QStringLiteral("Title"));
    EXPECT_EQ(document.shapes.at(0).x, 5);
    EXPECT_EQ(document.shapes.at(1).text, QStringLiteral("Main hall"));
    EXPECT_EQ(document.shapes.at(1).fieldName, QStringLiteral("Venue"));
    EXPECT_EQ(document.textCount, 3);
}

TEST(SvgReader, ClipPathsChainThroughGroupsAndKeepTheirFirstShape)
{
    const Vorn::SvgDocument document = read(
        "<clipPath id='c'><rect width='10' height='10'/><rect width='99' height='99'/></clipPath>"
        "<clipPath id='d'><circle cx='5' cy='5' r='2'/></clipPath>"
        "<clipPath id='bb' clipPathUnits='objectBoundingBox'><rect width='1' height='1'/></clipPath>"
        "<clipPath><rect width='1' height='1'/></clipPath>"
        "<clipPath id='round'><rect width='10' height='10' rx='2'/></clipPath>"
        "<g clip-path='url(#c)' transform='translate(1,0)'><g style='clip-path:url(#d)'>"
        "  <rect width='5' height='5' clip-path='url(#own)'/></g></g>");
    ASSERT_EQ(document.clipPaths.size(), 3);
    EXPECT_EQ(document.clipPaths.value(QStringLiteral("c")).points.size(), 4);
    EXPECT_EQ(document.clipPaths.value(QStringLiteral("c")).points.at(2), QPointF(10, 10));
    EXPECT_EQ(document.clipPaths.value(QStringLiteral("d")).points.size(), 32);
    EXPECT_EQ(document.clipPaths.value(QStringLiteral("d")).points.first(), QPointF(7, 5));
    EXPECT_EQ(document.clipPaths.value(QStringLiteral("round")).points.size(), 36);
    ASSERT_EQ(document.shapes.size(), 1);
    const Vorn::SvgShape &rect = document.shapes.first();
    ASSERT_EQ(rect.style.clipChain.size(), 2);
    EXPECT_EQ(rect.style.clipChain.at(0).clipPathId, QStringLiteral("c"));
    EXPECT_EQ(rect.style.clipChain.at(0).transform.dx(), 1);
    EXPECT_EQ(rect.style.clipChain.at(1).clipPathId, QStringLiteral("d"));
    EXPECT_EQ(rect.clipPathId, QStringLiteral("own"));
}

TEST(SvgReader, GradientsAndFiltersBecomeRecordsById)
{
    const Vorn::SvgDocument document = read(
        "<defs>"
        "<radialGradient id='r'/>"
        "<linearGradient id='l' x2='50%' x1='10px' gradientUnits='userSpaceOnUse ' spreadMethod='Reflect'"
        "   xlink:href='#b' href='#c' gradientTransform='scale(2)'>"
        "  <stop offset='0.8' stop-color='rgba(255,0,0,0.5)' stop-opacity='0.5'/>"
        "  <stop offset='150%' stop-color='red' style='stop-color:blue'/>"
        "  <g><stop/></g>"
        "</linearGradient>"
        "<linearGradient id='u' gradientUnits='UserSpaceOnUse' href='b'/>"
        "<linearGradient id='twice'><stop offset='0'/></linearGradient>"
        "<linearGradient id='twice'/>"
        "<filter id='blur'><feGaussianBlur stdDeviation='3'/></filter>"
        "<filter id='shadow'><feGaussianBlur stdDeviation='4'/><feOffset dx='2' dy='3'/>"
        "  <feFlood flood-color='red' flood-opacity='0.3'/><feComposite/></filter>"
        "<filter id='plain'><feDropShadow stdDeviation='2 3'/></filter>"
        "<filter id='offsetOnly'><feOffset dx='1'/></filter>"
        "<filter id='matrix'><feColorMatrix/></filter>"
        "<filter><feGaussianBlur stdDeviation='3'/></filter>"
        "</defs>");
    const Vorn::SvgGradient radial = document.gradients.value(QStringLiteral("r"));
    EXPECT_TRUE(radial.radial);
    EXPECT_FALSE(radial.hasGeometry);
    EXPECT_DOUBLE_EQ(radial.fx, 0.5);
    const Vorn::SvgGradient linear = document.gradients.value(QStringLiteral("l"));
    EXPECT_DOUBLE_EQ(linear.x2, 0.5);
    EXPECT_DOUBLE_EQ(linear.x1, 0.0);
    EXPECT_TRUE(linear.hasGeometry);
    EXPECT_TRUE(linear.userSpaceOnUse);
    EXPECT_EQ(linear.spreadMethod, QStringLiteral("reflect"));
    EXPECT_EQ(linear.href, QStringLiteral("b"));
    EXPECT_TRUE(linear.hasGradientTransform);
    ASSERT_EQ(linear.stops.size(), 3);
    EXPECT_DOUBLE_EQ(linear.stops.at(0).offset, 0.8);
    EXPECT_NEAR(linear.stops.at(0).colour.alphaF(), 0.25, 0.01);
    EXPECT_EQ(linear.stops.at(1).colour, QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(linear.stops.at(1).offset, 1.0);
    EXPECT_DOUBLE_EQ(linear.stops.at(2).offset, 0.0);
    const Vorn::SvgGradient other = document.gradients.value(QStringLiteral("u"));
    EXPECT_FALSE(other.userSpaceOnUse);
    EXPECT_TRUE(other.href.isEmpty());
    EXPECT_TRUE(document.gradients.value(QStringLiteral("twice")).stops.isEmpty());

    ASSERT_EQ(document.filters.size(), 3);
    EXPECT_EQ(document.filters.value(QStringLiteral("blur")).kind, Vorn::SvgFilterEffect::Blur);
    EXPECT_DOUBLE_EQ(document.filters.value(QStringLiteral("blur")).stdDeviation, 3);
    const Vorn::SvgFilterEffect shadow = document.filters.value(QStringLiteral("shadow"));
    EXPECT_EQ(shadow.kind, Vorn::SvgFilterEffect::DropShadow);
    EXPECT_DOUBLE_EQ(shadow.stdDeviation, 4);
    EXPECT_DOUBLE_EQ(shadow.dx, 2);
    EXPECT_DOUBLE_EQ(shadow.dy, 3);
    EXPECT_EQ(shadow.colour.red(), 255);
    EXPECT_NEAR(shadow.colour.alphaF(), 0.3, 0.01);
    EXPECT_EQ(shadow.primitiveCount, 4);
    const Vorn::SvgFilterEffect plain = document.filters.value(QStringLiteral("plain"));
    EXPECT_EQ(plain.kind, Vorn::SvgFilterEffect::DropShadow);
    EXPECT_DOUBLE_EQ(plain.stdDeviation, 2);
    EXPECT_DOUBLE_EQ(plain.dx, 2);
    EXPECT_EQ(plain.colour, QColor(0, 0, 0, 160));
}

TEST(SvgReader, BrokenXmlKeepsWhatCameBefore)
{
    const Vorn::SvgDocument document = Vorn::parseSvg(
        "<svg xmlns='http://www.w3.org/2000/svg'><rect width='1' height='1'/><g><circle r='1'/></svg>");
    EXPECT_FALSE(document.ok);
    EXPECT_FALSE(document.errorText.isEmpty());
    EXPECT_EQ(document.shapes.size(), 2);
}

// Hostile files end within a time budget: entity expansion is cut off by the
// XML reader, references are never followed, and geometry stops at the
// reader's point budget.
TEST(SvgReader, HostileInputEndsQuickly)
{
    QByteArray laughs = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'ha'>";
    char previous = 'a';
    for (char name = 'b'; name <= 'k'; ++name, ++previous)
        laughs += QByteArray("<!ENTITY ") + name + " '" + QByteArray(10, '&').replace("&", QByteArray("&") + previous + ";")
                  + "'>";
    laughs += "]><svg xmlns='http://www.w3.org/2000/svg'><text>&k;</text></svg>";
    const QByteArray loops = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                             "<g id='a'><use xlink:href='#b'/></g><g id='b'><use xlink:href='#a'/></g>"
                             "<use id='self' xlink:href='#self'/></svg>";
    QByteArray hugePath = "<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0";
    hugePath.reserve(60 * 1024 * 1024);
    while (hugePath.size() < 50 * 1024 * 1024)
        hugePath += " c1 1 2 2 3 3";
    hugePath += "'/></svg>";

    QElapsedTimer clock;
    clock.start();
    const Vorn::SvgDocument expanded = Vorn::parseSvg(laughs);
    EXPECT_FALSE(expanded.ok);
    EXPECT_TRUE(Vorn::parseSvg(loops).ok);
    const Vorn::SvgDocument path = Vorn::parseSvg(hugePath);
    EXPECT_TRUE(path.truncated);
    ASSERT_EQ(path.shapes.size(), 1);
    EXPECT_LE(path.shapes.first().points.size(), Vorn::svgPointBudget + 64);
    EXPECT_LT(clock.elapsed(), 60000);
}

// Every SVG icon that Debian's icon themes ship reads without an XML error,
// and the reader finds geometry in nearly all of them.
TEST(SvgReader, RealIconThemesRead)
{
    int files = 0;
    int withShapes = 0;
    QDirIterator it(QStringLiteral("/usr/share/icons"), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Vorn::SvgDocument document = Vorn::parseSvg(file.readAll());
        EXPECT_TRUE(document.ok) << qPrintable(file.fileName()) << qPrintable(document.errorText);
        ++files;
        withShapes += document.shapes.isEmpty() ? 0 : 1;
    }
    if (files == 0)
        GTEST_SKIP() << "no icon theme installed";
    EXPECT_GE(withShapes, files * 9 / 10);
    std::printf("icon theme SVGs read: %d, with geometry: %d\n", files, withShapes);
}

} // namespace
