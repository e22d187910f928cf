// The SVG value grammar, case by case: every text gives its exact result or
// its stated fallback, never an error.

#include "io/svg/SvgPathData.h"
#include "io/svg/SvgValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LengthCase
{
    const char *text;
    double expected;
};

TEST(SvgValues, LengthsConvertAbsoluteUnitsAndRefuseTheRest)
{
    const LengthCase cases[] = {
        {"12.5mm", 47.24409448818898}, {"1in", 96}, {"72pt", 96}, {"6pc", 96}, {"2.54cm", 96},
        {" 10 px ", 10}, {"1e2px", 100}, {"+3", 3}, {"5.", 0}, {"50%", 0}, {"2em", 0}, {"10MM", 10 * 96 / 25.4},
        {"", 0}, {"abc", 0}, {"-4", -4}};
    for (const LengthCase &c : cases)
        EXPECT_NEAR(Vorn::parseSvgLength(QString::fromLatin1(c.text)), c.expected, 1e-9) << c.text;
}

TEST(SvgValues, NumbersPercentagesAndReferences)
{
    EXPECT_DOUBLE_EQ(Vorn::parseSvgNumberOrPercent(QStringLiteral("50%"), 7), 0.5);
    EXPECT_DOUBLE_EQ(Vorn::parseSvgNumberOrPercent(QStringLiteral("x%"), 7), 0.0);
    EXPECT_DOUBLE_EQ(Vorn::parseSvgNumberOrPercent(QStringLiteral("nope"), 7), 7.0);
    EXPECT_DOUBLE_EQ(Vorn::parseSvgNumberOrPercent(QStringLiteral(""), 7), 7.0);

    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("w"), QStringLiteral("5mm"));
    attributes.append(QStringLiteral("p"), QStringLiteral("50%"));
    attributes.append(QStringLiteral("bad"), QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(Vorn::readSvgNumberAttribute(attributes, QStringLiteral("w"), 1), 5.0);
    EXPECT_DOUBLE_EQ(Vorn::readSvgNumberAttribute(attributes, QStringLiteral("p"), 1), 50.0);
    EXPECT_DOUBLE_EQ(Vorn::readSvgNumberAttribute(attributes, QStringLiteral("bad"), 1), 1.0);
    EXPECT_DOUBLE_EQ(Vorn::readSvgNumberAttribute(attributes, QStringLiteral("absent"), 3), 3.0);

    EXPECT_EQ(Vorn::parseSvgUrlReference(QStringLiteral("url(#grad)")), QStringLiteral("grad"));
    EXPECT_EQ(Vorn::parseSvgUrlReference(QStringLiteral("URL( #grad )")), QStringLiteral("grad"));
    EXPECT_EQ(Vorn::parseSvgUrlReference(QStringLiteral("url(grad)")), QString());
    QXmlStreamAttributes both;
    both.append(QStringLiteral("filter"), QStringLiteral("url(#a)"));
    both.append(QStringLiteral("style"), QStringLiteral("filter:url(#b)"));
    EXPECT_EQ(Vorn::readSvgReference(both, QStringLiteral("filter")), QStringLiteral("a"));
    QXmlStreamAttributes styleOnly;
    styleOnly.append(QStringLiteral("style"), QStringLiteral("fill:red; Clip-Path : url(#c)"));
    EXPECT_EQ(Vorn::readSvgReference(styleOnly, QStringLiteral("clip-path")), QStringLiteral("c"));
}

struct PaintCase
{
    const char *text;
    bool understood;
    QColor colour; // checked when understood and neither none nor url
    bool none;
    bool url;
};

TEST(SvgValues, PaintInEveryForm)
{
    const QColor untouched(1, 2, 3);
    QColor halfBlack(0, 0, 0);
    halfBlack.setAlphaF(0.5f);
    const PaintCase cases[] = {
        {"rgb(100%, 50%, 0%)", true, QColor(255, 127, 0), false, false},
        {"rgb(300,-5,0)", true, QColor(255, 0, 0), false, false},
        {"rgba(0,0,0,0.5)", true, halfBlack, false, false},
        {"rgba(0,0,0,50%)", true, QColor(0, 0, 0, 0), false, false},
        {"rgb(10%,0,0)", true, QColor(26, 0, 0), false, false},
        {"rgb(1,2)", false, untouched, false, false},
        {"currentColor", true, QColor(0, 0, 0), false, false},
        {"NONE", true, untouched, true, false},
        {"url(#g) red", true, untouched, false, true},
        {"inherit", false, untouched, false, false},
        {"#f00", true, QColor(255, 0, 0), false, false},
        {"#80ff0000", true, QColor(255, 0, 0, 128), false, false},
        {"steelblue", true, QColor(70, 130, 180), false, false},
        {"", false, untouched, false, false},
    };
    for (const PaintCase &c : cases) {
        QColor colour = untouched;
        bool none = true;
        bool url = true;
        EXPECT_EQ(Vorn::parseSvgPaint(QString::fromLatin1(c.text), colour, none, url), c.understood) << c.text;
        EXPECT_EQ(none, c.none) << c.text;
        EXPECT_EQ(url, c.url) << c.text;
        EXPECT_EQ(colour.rgba(), c.colour.rgba()) << c.text;
    }
    EXPECT_EQ(Vorn::parseSvgColourComponent(QStringLiteral("50%")), 127);
    EXPECT_EQ(Vorn::parseSvgColourComponent(QStringLiteral("10%")), 26);
}

TEST(SvgValues, StylePropertiesCascadeAsWritten)
{
    Vorn::SvgStyle style;
    Vorn::applySvgStyleProperty(style, QStringLiteral("fill"), QStringLiteral("red"));
    Vorn::applySvgStyleProperty(style, QStringLiteral("fill"), QStringLiteral("inherit"));
    EXPECT_EQ(style.fillColour, QColor(255, 0, 0));
    Vorn::applySvgStyleProperty(style, QStringLiteral(" FILL "), QStringLiteral("url(#g)"));
    EXPECT_FALSE(style.fillSolid);
    EXPECT_TRUE(style.usesPaintServer);
    EXPECT_EQ(style.fillGradientId, QStringLiteral("g"));
    Vorn::applySvgStyleProperty(style, QStringLiteral("fill"), QStringLiteral("blue"));
    EXPECT_TRUE(style.fillSolid);
    EXPECT_TRUE(style.usesPaintServer);
    EXPECT_TRUE(style.fillGradientId.isEmpty());
    Vorn::applySvgStyleProperty(style, QStringLiteral("fill"), QStringLiteral("NONE"));
    EXPECT_FALSE(style.fillEnabled);

    Vorn::applySvgStyleProperty(style, QStringLiteral("opacity"), QStringLiteral("0.5"));
    Vorn::applySvgStyleProperty(style, QStringLiteral("opacity"), QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(style.fillOpacity, 0.25);
    EXPECT_DOUBLE_EQ(style.strokeOpacity, 0.25);
    Vorn::applySvgStyleProperty(style, QStringLiteral("fill-opacity"), QStringLiteral("50%"));
    EXPECT_DOUBLE_EQ(style.fillOpacity, 0.0);

    Vorn::applySvgStyleProperty(style, QStringLiteral("stroke"), QStringLiteral("#00ff00"));
    EXPECT_TRUE(style.strokeEnabled);
    Vorn::applySvgStyleProperty(style, QStringLiteral("stroke-width"), QStringLiteral("2mm"));
    EXPECT_DOUBLE_EQ(style.strokeWidth, 2.0);
    Vorn::applySvgStyleProperty(style, QStringLiteral("stroke-miterlimit"), QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(style.miterLimit, 4.0);
    Vorn::applySvgStyleProperty(style, QStringLiteral("stroke-linecap"), QStringLiteral("SQUARE"));
    EXPECT_EQ(style.lineCap, 2);
    Vorn::applySvgStyleProperty(style, QStringLiteral("stroke-linejoin"), QStringLiteral("bevel"));
    EXPECT_EQ(style.lineJoin, 2);
    Vorn::applySvgStyleProperty(style, QStringLiteral("stroke"), QStringLiteral("none"));
    EXPECT_FALSE(style.strokeEnabled);

    Vorn::applySvgStyleProperty(style, QStringLiteral("font-weight"), QStringLiteral("600"));
    EXPECT_TRUE(style.bold);
    Vorn::applySvgStyleProperty(style, QStringLiteral("font-weight"), QStringLiteral("bolder"));
    EXPECT_FALSE(style.bold);
    Vorn::applySvgStyleProperty(style, QStringLiteral("font-family"), QStringLiteral("'My Font', serif"));
    EXPECT_EQ(style.fontFamily, QStringLiteral("My Font"));
    Vorn::applySvgStyleProperty(style, QStringLiteral("font-size"), QStringLiteral("12px"));
    EXPECT_DOUBLE_EQ(style.fontSize, 12.0);
    Vorn::applySvgStyleProperty(style, QStringLiteral("font-style"), QStringLiteral("Oblique"));
    EXPECT_TRUE(style.italic);
    Vorn::applySvgStyleProperty(style, QStringLiteral("text-anchor"), QStringLiteral("END"));
    EXPECT_EQ(style.textAnchor, 2);
}

struct TransformCase
{
    const char *text;
    QPointF in;
    QPointF out;
};

TEST(SvgValues, TransformListsActLastFirst)
{
    const TransformCase cases[] = {
        {"translate(10,20) scale(2)", {1, 1}, {12, 22}},
        {"rotate(90 10 10)", {20, 10}, {10, 20}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"matrix(1 0 0 1 5)", {3, 4}, {3, 4}},
        {"translate(10-5)", {3, 4}, {3, 4}},
        {"scale(2)", {3, 4}, {6, 8}},
        {"scale(2, 3)", {3, 4}, {6, 12}},
        {"matrix(2,0,0,2,1,1)", {1, 1}, {3, 3}},
        {"skewX(45)", {0, 1}, {1, 1}},
        {"skewY(45)", {1, 0}, {1, 1}},
        {"Scale(5)", {1, 1}, {1, 1}},
    };
    for (const TransformCase &c : cases) {
        const QPointF mapped = Vorn::parseSvgTransform(QString::fromLatin1(c.text)).map(c.in);
        EXPECT_NEAR(mapped.x(), c.out.x(), 1e-9) << c.text;
        EXPECT_NEAR(mapped.y(), c.out.y(), 1e-9) << c.text;
    }
    EXPECT_EQ(Vorn::parseSvgPoints(QStringLiteral("0,0 10,0 10")), (QList<QPointF>{{0, 0}, {10, 0}}));
}

struct PathCase
{
    const char *data;
    QList<int> sizes;
    QByteArray closed;
    QPointF last; // the last point of the last subpath
};

TEST(SvgValues, PathDataWithEveryCommand)
{
    const PathCase cases[] = {
        {"M10 10 20 20", {2}, QByteArray(1, 0), {20, 20}},
        {"m10 10 20 20", {2}, QByteArray(1, 0), {30, 30}},
        {"M0 0 L10 0 L10 10 Z M20 20 l5 5", {3, 2}, QByteArray("\x01\x00", 2), {25, 25}},
        {"M0 0 C0 10 10 10 10 0", {17}, QByteArray(1, 0), {10, 0}},
        {"M0 0 c0 10 10 10 10 0 s 10 -10 10 0", {33}, QByteArray(1, 0), {20, 0}},
        {"M0 0 Q5 10 10 0 T20 0", {33}, QByteArray(1, 0), {20, 0}},
        {"M0 0 q5 10 10 0 t10 0", {33}, QByteArray(1, 0), {20, 0}},
        {"M0 0 L10 0 Z L5 5", {2, 2}, QByteArray("\x01\x00", 2), {5, 5}},
        {"M0 0 L10 10 Z 5 5", {2}, QByteArray(1, 1), {10, 10}},
        {"M0 0 L10", {1}, QByteArray(1, 0), {0, 0}},
        {"M1 1 H5 V7 h1 v1", {5}, QByteArray(1, 0), {6, 8}},
        {"M0 0 A10 10 0 0 1 20 0", {9}, QByteArray(1, 0), {20, 0}},
        {"M0 0 a0 5 0 0 1 10 0", {2}, QByteArray(1, 0), {10, 0}},
        {"M0 0 a5 5 0 1010 0", {9}, QByteArray(1, 0), {10, 0}},
        {"M0 0 A5 5 0 0 1 0 0", {2}, QByteArray(1, 0), {0, 0}},
        {"M1.5.5L10-5", {2}, QByteArray(1, 0), {10, -5}},
        {"M0,0 1e1,0 2E+1 0", {3}, QByteArray(1, 0), {20, 0}},
        {"10 10", {}, QByteArray(), {}},
    };
    for (const PathCase &c : cases) {
        QByteArray flags("junk");
        const QList<QList<QPointF>> subpaths = Vorn::parseSvgPathData(QString::fromLatin1(c.data), flags);
        QList<int> sizes;
        for (const QList<QPointF> &subpath : subpaths)
            sizes.append(int(subpath.size()));
        EXPECT_EQ(sizes, c.sizes) << c.data;
        EXPECT_EQ(flags, c.closed) << c.data;
        if (!subpaths.isEmpty()) {
            EXPECT_NEAR(subpaths.last().last().x(), c.last.x(), 1e-9) << c.data;
            EXPECT_NEAR(subpaths.last().last().y(), c.last.y(), 1e-9) << c.data;
        }
    }
}

TEST(SvgValues, ArcsTurnTheWayTheirSweepSays)
{
    QByteArray flags;
    const auto passesThrough = [&flags](const char *data, QPointF expected) {
        const QList<QPointF> points = Vorn::parseSvgPathData(QString::fromLatin1(data), flags).first();
        for (const QPointF &p : points) {
            if (std::hypot(p.x() - expected.x(), p.y() - expected.y()) < 1e-9)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(passesThrough("M0 0 A10 10 0 0 1 20 0", {10, -10}));
    EXPECT_TRUE(passesThrough("M0 0 A10 10 0 0 0 20 0", {10, 10}));
    // A radius too small for the chord grows until the arc fits.
    EXPECT_TRUE(passesThrough("M0 0 A1 1 0 0 1 20 0", {10, -10}));

    QList<QPointF> quarter;
    Vorn::appendQuarterEllipse(quarter, 0, 0, 2, 1, 0);
    ASSERT_EQ(quarter.size(), 9);
    EXPECT_NEAR(quarter.first().x(), 2, 1e-12);
    EXPECT_NEAR(quarter.last().y(), 1, 1e-12);
}

TEST(SvgValues, HostilePathDataStopsAtItsBudget)
{
    QString data = QStringLiteral("M0 0");
    for (int i = 0; i < 20000; ++i)
        data += QStringLiteral(" c1 1 2 2 3 3");
    QByteArray flags;
    bool truncated = false;
    const QList<QList<QPointF>> subpaths = Vorn::parseSvgPathData(data, flags, 1000, &truncated);
    EXPECT_TRUE(truncated);
    ASSERT_EQ(subpaths.size(), 1);
    EXPECT_LE(subpaths.first().size(), 1000 + 17);
}

} // namespace
