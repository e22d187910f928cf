// Fill gradients and filters: the JSON text forms read tolerantly (malformed
// parts fall back field by field, never an error) and write exactly (compact,
// keys in a fixed order, colours as #rrggbbaa); brushes are object-bounding
// with stops mixed in linear light; a linear gradient reads and writes as an
// angle plus two offsets.

#include "render2d/FillJsonText.h"
#include "render2d/FillFilter.h"
#include "render2d/FillGradient.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QRadialGradient>

namespace {

using Vorn::FillFilter;
using Vorn::FillGradient;

void expectDefaultGradientGeometry(const FillGradient &g)
{
    EXPECT_EQ(g.type, 0);
    EXPECT_EQ(g.spread, 0);
    EXPECT_EQ(g.start, QPointF(0.0, 0.5));
    EXPECT_EQ(g.end, QPointF(1.0, 0.5));
    EXPECT_EQ(g.center, QPointF(0.5, 0.5));
    EXPECT_EQ(g.radius, 0.5);
    EXPECT_EQ(g.focalPoint, QPointF(0.5, 0.5));
}

TEST(FillGradientTest, MalformedTextGivesDefaultsWithoutFill)
{
    for (const QString &text : {QString(), QStringLiteral("  "), QStringLiteral("[]"), QStringLiteral("{oops"),
                               QStringLiteral("42")}) {
        SCOPED_TRACE(text.toStdString());
        const FillGradient g = Vorn::fillGradientFromJson(text);
        expectDefaultGradientGeometry(g);
        EXPECT_TRUE(g.stops.isEmpty());
        EXPECT_EQ(Vorn::fillGradientBrush(g).style(), Qt::NoBrush);
    }
}

TEST(FillGradientTest, RadialCoordsFallBackByCount)
{
    FillGradient g = Vorn::fillGradientFromJson(QStringLiteral(R"({"type":"radial","coords":[0.2,0.3,0.4,0.9]})"));
    EXPECT_EQ(g.type, 1);
    EXPECT_EQ(g.center, QPointF(0.2, 0.3));
    EXPECT_EQ(g.radius, 0.4);
    EXPECT_EQ(g.focalPoint, g.center);

    g = Vorn::fillGradientFromJson(QStringLiteral(R"({"type":"radial","coords":[0.2,0.3]})"));
    EXPECT_EQ(g.type, 1);
    EXPECT_EQ(g.center, QPointF(0.5, 0.5));
    EXPECT_EQ(g.radius, 0.5);

    g = Vorn::fillGradientFromJson(QStringLiteral(R"({"type":"radial","coords":[0.1,0.2,0.3,0.4,0.5,9]})"));
    EXPECT_EQ(g.focalPoint, QPointF(0.4, 0.5));

    // Unknown type and spread words read as linear and pad; non-numbers as 0.
    g = Vorn::fillGradientFromJson(QStringLiteral(R"({"type":"conic","spread":"Repeat","coords":[1,"x",0,1]})"));
    EXPECT_EQ(g.type, 0);
    EXPECT_EQ(g.spread, 0);
    EXPECT_EQ(g.start, QPointF(1.0, 0.0));
    EXPECT_EQ(g.end, QPointF(0.0, 1.0));
}

TEST(FillGradientTest, StopsAreClampedSortedAndColoursRead)
{
    const FillGradient g = Vorn::fillGradientFromJson(QStringLiteral(
        R"({"spread":"reflect","stops":[[1.7,"#ff000080"],[-0.2,"00ff00"],[0.5,"red"],[0.5,"#f00"],[0.3],"x",[0.4,7]]})"));
    EXPECT_EQ(g.spread, 1);
    ASSERT_EQ(g.stops.size(), 5);
    EXPECT_EQ(g.stops[0].first, 0.0);
    EXPECT_EQ(g.stops[0].second, QColor(0, 255, 0, 255));
    EXPECT_EQ(g.stops[1].first, 0.4); // a non-text colour is opaque black
    EXPECT_EQ(g.stops[1].second, QColor(0, 0, 0, 255));
    EXPECT_EQ(g.stops[2].second, QColor(0, 0, 0, 255)); // "red": equal positions keep their order
    EXPECT_EQ(g.stops[3].second, QColor(0, 0, 0, 255)); // "#f00"
    EXPECT_EQ(g.stops[4].first, 1.0);
    EXPECT_EQ(g.stops[4].second, QColor(255, 0, 0, 128));
}

TEST(FillGradientTest, WritesCompactJsonThatReadsBack)
{
    FillGradient linear = FillGradient::twoColour(QColor(255, 0, 0), QColor(0, 0, 255, 16));
    linear.spread = 2;
    EXPECT_EQ(Vorn::fillGradientToJson(linear),
              QStringLiteral(R"({"coords":[0,0.5,1,0.5],"spread":"repeat","stops":[[0,"#ff0000ff"],[1,"#0000ff10"]],"type":"linear"})"));

    FillGradient radial;
    radial.type = 1;
    radial.center = QPointF(0.25, 0.75);
    radial.radius = 0.1;
    radial.focalPoint = QPointF(0.3, 0.7);
    radial.stops = {{0.125, QColor(1, 2, 3, 4)}};
    const QString text = Vorn::fillGradientToJson(radial);
    EXPECT_EQ(text, QStringLiteral(R"({"coords":[0.25,0.75,0.1,0.3,0.7],"spread":"pad","stops":[[0.125,"#01020304"]],"type":"radial"})"));
    const FillGradient back = Vorn::fillGradientFromJson(text);
    EXPECT_EQ(back.type, 1);
    EXPECT_EQ(back.center, radial.center);
    EXPECT_EQ(back.radius, radial.radius);
    EXPECT_EQ(back.focalPoint, radial.focalPoint);
    EXPECT_EQ(back.stops, radial.stops);
}

TEST(FillGradientTest, BrushMixesStopsInLinearLight)
{
    FillGradient g = FillGradient::twoColour(Qt::white, Qt::black);
    g.spread = 1;
    const QBrush brush = Vorn::fillGradientBrush(g);
    ASSERT_EQ(brush.style(), Qt::LinearGradientPattern);
    const auto *gradient = static_cast<const QLinearGradient *>(brush.gradient());
    EXPECT_EQ(gradient->coordinateMode(), QGradient::ObjectBoundingMode);
    EXPECT_EQ(gradient->spread(), QGradient::ReflectSpread);
    EXPECT_EQ(gradient->start(), QPointF(0.0, 0.5));
    const QGradientStops stops = gradient->stops();
    ASSERT_EQ(stops.size(), 9);
    EXPECT_EQ(stops[4].first, 0.5);
    EXPECT_EQ(stops[4].second, QColor(188, 188, 188, 255)); // 187.516, not the sRGB average 128
    EXPECT_EQ(stops[0].second, QColor(Qt::white));
    EXPECT_EQ(stops[8].second, QColor(Qt::black));

    g.type = 1;
    g.spread = 2;
    const QBrush radial = Vorn::fillGradientBrush(g);
    ASSERT_EQ(radial.style(), Qt::RadialGradientPattern);
    EXPECT_EQ(radial.gradient()->spread(), QGradient::RepeatSpread);
}

TEST(FillGradientTest, StopPairsWithoutRoomOrChangeGetNoExtraStops)
{
    QLinearGradient gradient;
    Vorn::addGradientStops(gradient, {{0.0, Qt::red}, {0.5, Qt::red}, {0.5, Qt::blue}, {0.5000001, Qt::green}});
    // Equal colours, then equal positions (replaced), then too close: no mixing.
    const QGradientStops stops = gradient.stops();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[1].second, QColor(Qt::blue));
    EXPECT_EQ(stops[2].second, QColor(Qt::green));

    QLinearGradient alphaOnly;
    Vorn::addGradientStops(alphaOnly, {{0.0, QColor(0, 0, 0, 0)}, {1.0, QColor(0, 0, 0, 255)}});
    ASSERT_EQ(alphaOnly.stops().size(), 9);
    EXPECT_EQ(alphaOnly.stops()[4].second.alpha(), 128); // 127.5 rounds away from zero
}

TEST(FillGradientTest, LinearGradientAsAngleAndOffsets)
{
    FillGradient g;
    EXPECT_DOUBLE_EQ(g.linearAngle(), 0.0);
    EXPECT_EQ(g.linearOffsets(), std::make_pair(0.0, 1.0));

    g.setLinearAngle(90.0);
    EXPECT_NEAR(g.start.x(), 0.5, 1e-12);
    EXPECT_NEAR(g.start.y(), 0.0, 1e-12);
    EXPECT_NEAR(g.end.x(), 0.5, 1e-12);
    EXPECT_NEAR(g.end.y(), 1.0, 1e-12);
    EXPECT_NEAR(g.linearAngle(), 90.0, 1e-9);

    g.setLinearOffsets(0.25, 0.5);
    EXPECT_NEAR(g.start.y(), 0.25, 1e-12);
    EXPECT_NEAR(g.end.y(), 0.5, 1e-12);
    const auto [a, b] = g.linearOffsets();
    EXPECT_NEAR(a, 0.25, 1e-12);
    EXPECT_NEAR(b, 0.5, 1e-12);

    // A degenerate gradient reads its x values and is rebuilt horizontally.
    FillGradient point;
    point.start = point.end = QPointF(0.3, 0.8);
    EXPECT_EQ(point.linearAngle(), 0.0);
    EXPECT_EQ(point.linearOffsets(), std::make_pair(0.3, 0.3));
    point.setLinearOffsets(0.1, 0.9);
    EXPECT_EQ(point.start, QPointF(0.1, 0.5));
    EXPECT_EQ(point.end, QPointF(0.9, 0.5));
}

TEST(FillGradientTest, ColourText)
{
    EXPECT_EQ(Vorn::fillColourText(QColor(255, 0, 0)), QStringLiteral("#ff0000ff"));
    EXPECT_EQ(Vorn::fillColourText(QColor(10, 11, 12, 0)), QStringLiteral("#0a0b0c00"));
    bool ok = true;
    EXPECT_FALSE(Vorn::fillColourFromText(QStringLiteral("#+12345"), &ok).isValid());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Vorn::fillColourFromText(QStringLiteral("##ff0000"), &ok).isValid());
    EXPECT_EQ(Vorn::fillColourFromText(QStringLiteral("#FF00007f"), &ok), QColor(255, 0, 0, 127));
    EXPECT_TRUE(ok);
}

TEST(FillFilterTest, ReadsFirstRecognisedFilter)
{
    FillFilter f = Vorn::fillFiltersFromJson(
        QStringLiteral(R"([{"type":"glow"},{"type":"blur","radius":3},{"type":"dropShadow","dx":1}])"));
    EXPECT_EQ(f.type, 2);
    EXPECT_EQ(f.radius, 3.0);
    EXPECT_EQ(f.dx, 6.0);

    f = Vorn::fillFiltersFromJson(QStringLiteral(R"([{"type":"dropShadow","dx":2,"dy":"x","blur":4}])"));
    EXPECT_EQ(f.type, 1);
    EXPECT_EQ(f.dx, 2.0);
    EXPECT_EQ(f.dy, 6.0);
    EXPECT_EQ(f.blur, 4.0);
    EXPECT_EQ(f.color, QColor(0, 0, 0, 160));

    f = Vorn::fillFiltersFromJson(QStringLiteral(R"([{"type":"dropShadow","color":"blue"}])"));
    EXPECT_EQ(f.color, QColor(0, 0, 0, 160));
    f = Vorn::fillFiltersFromJson(QStringLiteral(R"([{"type":"dropShadow","color":"#10203040"}])"));
    EXPECT_EQ(f.color, QColor(16, 32, 48, 64));

    for (const QString &text : {QString(), QStringLiteral("{\"type\":\"blur\"}"), QStringLiteral("[nope"),
                               QStringLiteral("[1,2]")})
        EXPECT_EQ(Vorn::fillFiltersFromJson(text).type, 0) << text.toStdString();
}

TEST(FillFilterTest, WritesOneElementArray)
{
    EXPECT_EQ(Vorn::fillFiltersToJson(FillFilter::defaults(1)),
              QStringLiteral(R"([{"blur":12,"color":"#000000a0","dx":6,"dy":6,"type":"dropShadow"}])"));
    FillFilter blur = FillFilter::defaults(2);
    blur.radius = 2.5;
    const QString text = Vorn::fillFiltersToJson(blur);
    EXPECT_EQ(text, QStringLiteral(R"([{"radius":2.5,"type":"blur"}])"));
    EXPECT_EQ(Vorn::fillFiltersFromJson(text).radius, 2.5);
    EXPECT_TRUE(Vorn::fillFiltersToJson(FillFilter::defaults(0)).isEmpty());
    EXPECT_TRUE(Vorn::fillFiltersToJson(FillFilter::defaults(7)).isEmpty());
}

} // namespace
