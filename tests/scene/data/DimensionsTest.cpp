// Invariants checked here:
// - The measurement text follows magnitude, scale, rounding (in scene units, halves
//   away from zero), unit, decimals, trimming, prefix and suffix; feet and inches keep
//   their zeros; a unit outside 0..7 means the application's current unit; an absurd
//   precision neither aborts nor produces a runaway text.
// - Linear dimensions measure along DimLineAngle, aligned ones the true distance,
//   radius dimensions the length of ArcPoint.
// - The generated parts sit where the geometry puts them (hand-computed), the label
//   never reads upside down, and a dimension lays its parts out again after a change.
// - Parts are created once, in order, as members of the dimension; a missing
//   arrowhead is skipped, a missing dimension line stops the layout, and a layout
//   never nests.
// - The attribute map rebuilds an equal object through the factory ("Label" is the
//   link to the label part); a clone links its own parts by position.
// - Undo and redo of an endpoint change bring the parts back and forth with it.
// - An end picked through a viewport stays valid only while the viewport shows its object.

#include "scene/data/DimensionAlignedObject.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/DimensionRadiusObject.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/LineObject.h"
#include "scene/data/PointOnSegment.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/TextObject.h"
#include "scene/data/Viewport.h"

#include "DocumentState.h"
#include "FieldTestSupport.h"

#include <gtest/gtest.h>


#include <climits>
#include <cmath>
#include <memory>

namespace Vorn {
namespace {

constexpr double kDimTol = 1e-9;
// Lift of a 12 pt label in the model: 254 scene units per point times 12 times 0.7.
constexpr double kDimModelLift12 = 254.0 * 12.0 * 0.7;

void expectDimPoint(const glm::dvec3 &actual, double x, double y, const char *what)
{
    EXPECT_NEAR(actual.x, x, kDimTol) << what;
    EXPECT_NEAR(actual.y, y, kDimTol) << what;
    EXPECT_EQ(actual.z, 0.0) << what;
}

// A line part must sit at its midpoint with symmetric ends.
void expectDimLine(DocumentObject *object, QPointF from, QPointF to, const char *what)
{
    auto *line = qobject_cast<LineObject *>(object);
    ASSERT_TRUE(line) << what;
    const QPointF mid = (from + to) / 2.0;
    expectDimPoint(line->locationAttribute().get(), mid.x(), mid.y(), what);
    expectDimPoint(line->startPointAttribute().get(), from.x() - mid.x(), from.y() - mid.y(), what);
    expectDimPoint(line->endPointAttribute().get(), to.x() - mid.x(), to.y() - mid.y(), what);
}

void expectDimArrow(DocumentObject *object, QPointF centre, const std::vector<QPointF> &relative, const char *what)
{
    auto *arrow = qobject_cast<PolylineObject *>(object);
    ASSERT_TRUE(arrow) << what;
    expectDimPoint(arrow->locationAttribute().get(), centre.x(), centre.y(), what);
    const std::vector<glm::dvec3> &points = arrow->pointsAttribute().get();
    ASSERT_EQ(points.size(), relative.size()) << what;
    for (size_t i = 0; i < points.size(); ++i)
        expectDimPoint(points[i], relative[i].x(), relative[i].y(), what);
    EXPECT_TRUE(arrow->strokeFill().isClosed.get()) << what;
    EXPECT_EQ(arrow->strokeFill().fillOpacity.get(), 1.0) << what;
}

class DimensionsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    // A dimension in model space, in millimetres with one decimal, with its parts.
    template <typename T>
    T *addDimension(void (*setup)(T &))
    {
        auto *dim = doc.createObject<T>();
        dim->unitAttribute().set(SceneUnits::Millimetres);
        setup(*dim);
        dim->createParts(&doc);
        return dim;
    }

    DimensionLinearObject *addLinear(QPointF p1, QPointF p2, QPointF line, double angle = 0.0)
    {
        auto *dim = doc.createObject<DimensionLinearObject>();
        dim->unitAttribute().set(SceneUnits::Millimetres);
        dim->point1Attribute().set(p1.x(), p1.y(), 0.0);
        dim->point2Attribute().set(p2.x(), p2.y(), 0.0);
        dim->linePointAttribute().set(line.x(), line.y(), 0.0);
        dim->dimLineAngleAttribute().set(angle);
        dim->createParts(&doc);
        return dim;
    }

    DimensionRadiusObject *addRadius(QPointF arcPoint, double leader)
    {
        auto *dim = doc.createObject<DimensionRadiusObject>();
        dim->unitAttribute().set(SceneUnits::Millimetres);
        dim->arcPointAttribute().set(arcPoint.x(), arcPoint.y(), 0.0);
        dim->leaderLengthAttribute().set(leader);
        dim->createParts(&doc);
        return dim;
    }

    Document doc;
};

// ---- Measurement text -----------------------------------------------------------

TEST_F(DimensionsTest, MeasurementTextFollowsTheNumberSettings)
{
    struct Case
    {
        double length;
        int unit;
        int precision;
        double scale;
        double rounding;
        bool trim;
        const char *prefix;
        const char *suffix;
        const char *expected;
    };
    const Case cases[] = {
        {1234, 0, 1, 1, 0, false, "", "", "123.4"},
        {1234, 0, 3, 1, 0, false, "", "", "123.400"},
        {1234, 0, 3, 1, 0, true, "", "", "123.4"},
        {1234, 0, 0, 1, 0, true, "", "", "123"},
        {1200, 0, 2, 1, 0, true, "", "", "120"},          // zeros before the point stay
        {-1234, 0, 1, 1, 0, false, "", "", "123.4"},      // no sign
        {1234, 0, -3, 1, 0, false, "", "", "123.4"},      // negative precision is 1
        {1234, 0, 1, 0, 0, false, "", "", "123.4"},       // scale 0 is no scaling
        {1234, 0, 1, 2, 0, false, "", "", "246.8"},
        {1250, 0, 1, 1, 100, false, "", "", "130.0"},     // halves away from zero
        {1149, 0, 1, 1, 100, false, "", "", "110.0"},
        {1250, 0, 1, 2, 1000, false, "", "", "300.0"},    // scaled, then rounded
        {1234, 1, 2, 1, 0, false, "", "", "12.34"},       // centimetres
        {15000, 2, 3, 1, 0, true, "", "", "1.5"},         // metres, trimmed
        {254, 4, 1, 1, 0, false, "", "", "1.0"},          // inches: no abbreviation
        {3048, 5, 1, 1, 0, true, "", "", "1' 0.0\""},     // feet and inches keep zeros
        {3810, 5, 2, 1, 0, false, "", "", "1' 3.00\""},
        {500, 0, 1, 1, 0, false, "R", " mm", "R50.0 mm"},
    };
    DimensionLinearObject dim;
    for (const Case &c : cases) {
        dim.unitAttribute().set(c.unit);
        dim.precisionAttribute().set(c.precision);
        dim.measurementScaleAttribute().set(c.scale);
        dim.roundingAttribute().set(c.rounding);
        dim.suppressTrailingZerosAttribute().set(c.trim);
        dim.textPrefixAttribute().set(QString::fromUtf8(c.prefix));
        dim.textSuffixAttribute().set(QString::fromUtf8(c.suffix));
        EXPECT_EQ(dim.formatMeasurement(c.length), QString::fromUtf8(c.expected)) << c.length << " in " << c.unit;
    }

    // A precision typed at the int limit must neither abort nor run away.
    dim.unitAttribute().set(0);
    dim.textPrefixAttribute().set(QString());
    dim.textSuffixAttribute().set(QString());
    dim.precisionAttribute().set(INT_MAX);
    EXPECT_LT(dim.formatMeasurement(1234).size(), 32);
}

TEST_F(DimensionsTest, OverrideTextReplacesTheWholeMeasurement)
{
    DimensionRadiusObject dim;
    dim.unitAttribute().set(0);
    dim.arcPointAttribute().set(300.0, 400.0, 0.0);
    EXPECT_EQ(dim.displayText(), QStringLiteral("R50.0"));
    dim.textPrefixAttribute().set(QString());
    EXPECT_EQ(dim.displayText(), QStringLiteral("50.0"));
    dim.textPrefixAttribute().set(QStringLiteral("R"));
    dim.overrideTextAttribute().set(QStringLiteral("<1 & 2>"));
    EXPECT_EQ(dim.displayText(), QStringLiteral("<1 & 2>"));
}

// The display unit is process-wide and saved: the scope keeps the setting in a
// temporary store and puts the unit back afterwards.
TEST_F(DimensionsTest, UnitOutsideTheRangeUsesTheCurrentDisplayUnit)
{
    Testing::DisplayUnitScope scope(SceneUnits::Centimetres);

    DimensionLinearObject dim;
    dim.point2Attribute().set(1234.0, 0.0, 0.0);
    dim.precisionAttribute().set(2);
    for (int current : {SceneUnits::Centimetres, SceneUnits::Millimetres}) {
        SceneUnits::instance().setUnit(current);
        dim.unitAttribute().set(current);
        const QString inCurrent = dim.valueText();
        for (int outside : {-1, 8, 9}) {
            dim.unitAttribute().set(outside);
            EXPECT_EQ(dim.valueText(), inCurrent) << outside;
        }
    }
    SceneUnits::instance().setUnit(SceneUnits::Centimetres);
    dim.unitAttribute().set(-1);
    EXPECT_EQ(dim.valueText(), QStringLiteral("12.34"));
}

// ---- Measured values ------------------------------------------------------------

TEST_F(DimensionsTest, MeasuredValueByKind)
{
    struct Case
    {
        const char *type;
        QPointF p1, p2;
        double angle;
        double expected;
    };
    const Case cases[] = {
        {"DimensionLinearObject", {0, 0}, {300, 400}, 0.0, 300.0},
        {"DimensionLinearObject", {0, 0}, {300, 400}, M_PI / 2, 400.0},
        {"DimensionLinearObject", {0, 0}, {-300, -400}, M_PI / 2, 400.0},
        {"DimensionLinearObject", {0, 0}, {100, 0}, M_PI / 4, 100.0 * std::sqrt(0.5)},
        {"DimensionLinearObject", {50, 50}, {50, 50}, 0.3, 0.0},
        {"DimensionAlignedObject", {0, 0}, {300, 400}, 0.0, 500.0},
        {"DimensionAlignedObject", {10, 20}, {-290, -380}, M_PI / 2, 500.0},
        {"DimensionAlignedObject", {50, 50}, {50, 50}, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(QString::fromLatin1(c.type)));
        auto *dim = qobject_cast<DimensionLinearObject *>(made.get());
        ASSERT_TRUE(dim) << c.type;
        dim->point1Attribute().set(c.p1.x(), c.p1.y(), 0.0);
        dim->point2Attribute().set(c.p2.x(), c.p2.y(), 0.0);
        dim->dimLineAngleAttribute().set(c.angle);
        EXPECT_NEAR(dim->measuredValue(), c.expected, kDimTol) << c.type << " angle " << c.angle;
    }

    DimensionRadiusObject radius;
    radius.unitAttribute().set(0);
    radius.arcPointAttribute().set(300.0, 400.0, 7.0); // z plays no part
    EXPECT_DOUBLE_EQ(radius.measuredValue(), 500.0);
    EXPECT_EQ(radius.valueText(), QStringLiteral("R50.0"));
    radius.arcPointAttribute().set(0.0, 0.0, 0.0);
    EXPECT_EQ(radius.measuredValue(), 0.0);
}

// ---- Generated parts ---------------------------------------------------------------

TEST_F(DimensionsTest, LinearPartsAreCreatedOnceAsMembers)
{
    DimensionLinearObject *dim = addLinear({0, 0}, {1000, 0}, {500, -2000});
    ASSERT_EQ(dim->childrenLinks().size(), 6);
    const std::vector<AttributeLink *> links = {&dim->extLine1Link(), &dim->extLine2Link(), &dim->dimLineLink(),
                                                &dim->arrow1Link(), &dim->arrow2Link(), &dim->labelLink()};
    for (int i = 0; i < 6; ++i) {
        DocumentObject *part = dim->childrenLinks().targetAt(i);
        EXPECT_EQ(links[size_t(i)]->target(), part) << i;
        EXPECT_EQ(qobject_cast<SceneObject *>(part)->parentGroupLink().target(), dim) << i;
    }
    EXPECT_EQ(dim->labelObject(), dim->labelLink().target());
    EXPECT_EQ(dim->labelObject()->strokeFill().strokeWidth.get(), 0.0);
    EXPECT_EQ(dim->labelObject()->strokeFill().fillOpacity.get(), 0.0);
    // The display label keeps its text although "Label" names the link.
    EXPECT_EQ(dim->label(), QStringLiteral("Linear Dimension"));

    const size_t objects = doc.objects().size();
    dim->createParts(&doc);
    EXPECT_EQ(doc.objects().size(), objects);
    EXPECT_EQ(dim->childrenLinks().size(), 6);
}

TEST_F(DimensionsTest, LinearLayoutMatchesHandComputedGeometry)
{
    // Horizontal, dimension line 2000 below the points; arrow size 1500, so the gap
    // is 450, the overshoot 750 and the arrowhead base 540 wide.
    DimensionLinearObject *dim = addLinear({0, 0}, {1000, 0}, {500, -2000});
    expectDimLine(dim->extLine1Link().target(), {0, -450}, {0, -2750}, "ext1");
    expectDimLine(dim->extLine2Link().target(), {1000, -450}, {1000, -2750}, "ext2");
    expectDimLine(dim->dimLineLink().target(), {0, -2000}, {1000, -2000}, "dim line");
    expectDimArrow(dim->arrow1Link().target(), {750, -2000}, {{-750, 0}, {750, -270}, {750, 270}}, "arrow1");
    expectDimArrow(dim->arrow2Link().target(), {250, -2000}, {{750, 0}, {-750, 270}, {-750, -270}}, "arrow2");

    TextObject *label = dim->labelObject();
    ASSERT_TRUE(label);
    expectDimPoint(label->locationAttribute().get(), 500, -2000 - kDimModelLift12, "label");
    EXPECT_NEAR(label->rotationAttribute().get().z, 0.0, kDimTol);
    EXPECT_EQ(label->richTextAttribute().get(), QStringLiteral("<p>100.0</p>"));
    EXPECT_EQ(label->verticalAnchorAttribute().get(), 1);

    // Vertical measurement with the dimension line at x = 1000, to the right.
    dim = addLinear({0, 0}, {300, 400}, {1000, 0}, M_PI / 2);
    expectDimLine(dim->extLine1Link().target(), {450, 0}, {1750, 0}, "vertical ext1");
    expectDimLine(dim->extLine2Link().target(), {750, 400}, {1750, 400}, "vertical ext2");
    expectDimLine(dim->dimLineLink().target(), {1000, 0}, {1000, 400}, "vertical dim line");
    label = dim->labelObject();
    expectDimPoint(label->locationAttribute().get(), 1000 + kDimModelLift12, 200, "vertical label");
    EXPECT_NEAR(label->rotationAttribute().get().z, M_PI / 2, kDimTol); // exactly 90 degrees stays
    EXPECT_EQ(label->richTextAttribute().get(), QStringLiteral("<p>40.0</p>"));

    // Aligned: the dimension line runs parallel to P1-P2, 1000 off it.
    auto *aligned = addDimension<DimensionAlignedObject>([](DimensionAlignedObject &d) {
        d.point2Attribute().set(300.0, 400.0, 0.0);
        d.linePointAttribute().set(-800.0, 600.0, 0.0);
        d.dimLineAngleAttribute().set(1.0); // ignored
    });
    expectDimLine(aligned->dimLineLink().target(), {-800, 600}, {-500, 1000}, "aligned dim line");
    EXPECT_EQ(aligned->labelObject()->richTextAttribute().get(), QStringLiteral("<p>50.0</p>"));

    // The line point on the measured line through P1: the first extension line
    // shrinks to P1 while the second keeps its gap and overshoot.
    dim = addLinear({0, 0}, {1000, 500}, {400, 0});
    expectDimLine(dim->extLine1Link().target(), {0, 0}, {0, 0}, "degenerate ext1");
    expectDimLine(dim->extLine2Link().target(), {1000, 50}, {1000, -750}, "kept ext2");
}

TEST_F(DimensionsTest, LabelNeverReadsUpsideDown)
{
    struct Case
    {
        double direction; // degrees from P1 to P2
        double drawn;     // degrees of the label
    };
    const Case cases[] = {{0, 0}, {135, -45}, {-135, 45}, {90, 90}, {-90, -90}, {180, 0}, {45, 45}};
    for (const Case &c : cases) {
        const double a = c.direction * M_PI / 180.0;
        auto *dim = doc.createObject<DimensionAlignedObject>();
        dim->point2Attribute().set(1000.0 * std::cos(a), 1000.0 * std::sin(a), 0.0);
        dim->createParts(&doc);
        const double b = c.drawn * M_PI / 180.0;
        TextObject *label = dim->labelObject();
        EXPECT_NEAR(label->rotationAttribute().get().z, b, 1e-12) << c.direction;
        // Lifted along the turned normal from the middle of the dimension line.
        expectDimPoint(label->locationAttribute().get(), 500.0 * std::cos(a) + kDimModelLift12 * std::sin(b),
                       500.0 * std::sin(a) - kDimModelLift12 * std::cos(b), "label");
    }
}

TEST_F(DimensionsTest, LabelStyleComesFromTheDimension)
{
    DimensionLinearObject *dim = addLinear({0, 0}, {1000, 0}, {0, 0});
    dim->fontSizeAttribute().set(0.0);
    dim->alignmentAttribute().set(3);
    dim->fontFamilyAttribute().set(QStringLiteral("Sans"));
    dim->fontBoldAttribute().set(true);
    dim->textColorAttribute().set(qint32(0xff336699u));
    dim->textOffsetAttribute().set(10.0, 20.0, 30.0);
    dim->overrideTextAttribute().set(QStringLiteral("<1 & 2>"));
    dim->textPrefixAttribute().set(QStringLiteral("X"));
    dim->recompute();

    TextObject *label = dim->labelObject();
    EXPECT_EQ(label->fontSizeAttribute().get(), 12.0);
    EXPECT_EQ(label->alignmentAttribute().get(), 2);
    EXPECT_EQ(label->fontFamilyAttribute().get(), QStringLiteral("Sans"));
    EXPECT_TRUE(label->fontBoldAttribute().get());
    EXPECT_EQ(label->textColorAttribute().get(), qint32(0xff336699u));
    EXPECT_EQ(label->richTextAttribute().get(), QStringLiteral("<p>&lt;1 &amp; 2&gt;</p>"));
    expectDimPoint(label->locationAttribute().get(), 510, 20 - kDimModelLift12, "offset label");

    dim->fontSizeAttribute().set(20.0);
    dim->recompute();
    EXPECT_EQ(label->fontSizeAttribute().get(), 20.0);
    expectDimPoint(label->locationAttribute().get(), 510, 20 - 254.0 * 20.0 * 0.7, "bigger label");
}

TEST_F(DimensionsTest, RadiusLayoutMatchesHandComputedGeometry)
{
    // ArcPoint (300, 400): u = (0.6, 0.8); the arrowhead base is 1500 back towards
    // the centre and 540 wide.
    DimensionRadiusObject *dim = addRadius({300, 400}, 0.0);
    ASSERT_EQ(dim->childrenLinks().size(), 4);
    expectDimLine(dim->radialLineLink().target(), {0, 0}, {300, 400}, "radial");
    expectDimLine(dim->leaderLineLink().target(), {300, 400}, {300, 400}, "no leader");
    expectDimArrow(dim->arrowLink().target(), {-258, -281}, {{558, 681}, {-558, -357}, {-126, -681}}, "arrow");
    TextObject *label = dim->labelObject();
    ASSERT_TRUE(label);
    expectDimPoint(label->locationAttribute().get(), 1200, 1600 - kDimModelLift12, "label one arrow out");
    EXPECT_EQ(label->rotationAttribute().get().z, 0.0);
    EXPECT_EQ(label->richTextAttribute().get(), QStringLiteral("<p>R50.0</p>"));

    dim->leaderLengthAttribute().set(200.0);
    dim->recompute();
    expectDimLine(dim->leaderLineLink().target(), {300, 400}, {420, 560}, "leader");
    expectDimPoint(label->locationAttribute().get(), 420, 560 - kDimModelLift12, "label at leader end");

    // A centre point: phi is 0 and the arrowhead base lies at (-g, 0).
    dim = addRadius({0, 0}, 0.0);
    expectDimArrow(dim->arrowLink().target(), {-750, 0}, {{750, 0}, {-750, 270}, {-750, -270}}, "degenerate arrow");
}

TEST_F(DimensionsTest, PartsFollowAnEndpointAndTheArrowSize)
{
    DimensionLinearObject *dim = addLinear({0, 0}, {1000, 0}, {500, -2000});
    dim->point2Attribute().set(2000.0, 300.0, 0.0);
    dim->arrowSizeAttribute().set(1000.0);
    dim->recompute();
    expectDimLine(dim->dimLineLink().target(), {0, -2000}, {2000, -2000}, "dim line");
    expectDimLine(dim->extLine2Link().target(), {2000, 0}, {2000, -2500}, "ext2");
    expectDimArrow(dim->arrow2Link().target(), {1500, -2000}, {{500, 0}, {-500, 180}, {-500, -180}}, "arrow2");
    EXPECT_EQ(dim->labelObject()->richTextAttribute().get(), QStringLiteral("<p>200.0</p>"));
}

TEST_F(DimensionsTest, MissingPartsAreSkippedAndLayoutsNeverNest)
{
    DimensionLinearObject *dim = addLinear({0, 0}, {1000, 0}, {500, -2000});
    auto *arrow1 = qobject_cast<PolylineObject *>(dim->arrow1Link().target());
    const std::vector<glm::dvec3> arrowBefore = arrow1->pointsAttribute().get();

    // Without its arrowhead link the rest still follows.
    dim->arrow1Link().clear();
    dim->point2Attribute().set(3000.0, 0.0, 0.0);
    dim->recompute();
    expectDimLine(dim->dimLineLink().target(), {0, -2000}, {3000, -2000}, "dim line");
    EXPECT_EQ(arrow1->pointsAttribute().get(), arrowBefore);

    // Without a dimension line (or with a wrong-kind target) nothing moves.
    auto *label = dim->labelObject();
    const glm::dvec3 labelBefore = label->locationAttribute().get();
    dim->dimLineLink().set(label);
    dim->point2Attribute().set(5000.0, 0.0, 0.0);
    dim->recompute();
    EXPECT_EQ(label->locationAttribute().get(), labelBefore);

    // A part that calls back into its dimension while being placed gets no nested layout.
    DimensionLinearObject *other = addLinear({0, 0}, {1000, 0}, {500, -2000});
    int depth = 0;
    int deepest = 0;
    for (DocumentObject *part : other->childrenLinks().targets()) {
        QObject::connect(part, &DocumentObject::objectChanged, part, [&, other] {
            ++depth;
            deepest = std::max(deepest, depth);
            other->layoutParts();
            --depth;
        });
    }
    other->point1Attribute().set(-1000.0, 0.0, 0.0);
    other->recompute();
    EXPECT_EQ(deepest, 1);
    expectDimLine(other->dimLineLink().target(), {-1000, -2000}, {1000, -2000}, "after callbacks");
}

// ---- Attribute map, factory, clone, undo -------------------------------------------

TEST_F(DimensionsTest, AttributeMapRebuildsEveryKindThroughTheFactory)
{
    DimensionLinearObject *linear = addLinear({10, 20}, {1010, 20}, {500, -700}, 0.25);
    auto *aligned = addDimension<DimensionAlignedObject>([](DimensionAlignedObject &d) {
        d.point2Attribute().set(300.0, 400.0, 0.0);
    });
    DimensionRadiusObject *radius = addRadius({300, 400}, 120.0);
    for (DimensionObject *dim : std::initializer_list<DimensionObject *>{linear, aligned, radius}) {
        dim->overrideTextAttribute().set(QStringLiteral("x"));
        dim->fontSizeAttribute().set(9.0);
        dim->precisionAttribute().set(3);
        dim->roundingAttribute().set(5.0);
        dim->textSuffixAttribute().set(QStringLiteral(" mm"));
        dim->textOffsetAttribute().set(1.0, 2.0, 0.0);
        dim->endpoint(1).sourceObjectId.set(UniqueId::create().toString());
        dim->endpoint(1).valid.set(false);

        const QVariantMap map = dim->values();
        EXPECT_EQ(map.value(QStringLiteral("Label")).toString(), dim->labelObject()->id().toString())
            << qPrintable(dim->typeName());
        std::unique_ptr<DocumentObject> rebuilt(DocumentObjectFactory::create(dim->typeName()));
        ASSERT_TRUE(qobject_cast<DimensionObject *>(rebuilt.get())) << qPrintable(dim->typeName());
        rebuilt->setValues(map);
        EXPECT_EQ(Testing::canonical(rebuilt->values()), Testing::canonical(map)) << qPrintable(dim->typeName());
        EXPECT_EQ(rebuilt->label(), dim->label());
    }

    // The attributes added by the dimension classes, in their registration order.
    const QStringList expected = {
        QStringLiteral("OverrideText"), QStringLiteral("FontSize"), QStringLiteral("FontFamily"),
        QStringLiteral("FontBold"), QStringLiteral("FontItalic"), QStringLiteral("FontUnderline"),
        QStringLiteral("FontStrikethrough"), QStringLiteral("TextColor"), QStringLiteral("Alignment"),
        QStringLiteral("ArrowSize"), QStringLiteral("StrokeColor"), QStringLiteral("Unit"),
        QStringLiteral("Precision"), QStringLiteral("MeasurementScale"), QStringLiteral("Rounding"),
        QStringLiteral("TextPrefix"), QStringLiteral("TextSuffix"), QStringLiteral("SuppressTrailingZeros"),
        QStringLiteral("TextOffset"), QStringLiteral("Endpoint1Viewport"), QStringLiteral("Endpoint1SourceObjectId"),
        QStringLiteral("Endpoint1SourceInstanceId"), QStringLiteral("Endpoint1FeatureId"),
        QStringLiteral("Endpoint1SourceCoordinate"), QStringLiteral("Endpoint1Valid"),
        QStringLiteral("Endpoint2Viewport"), QStringLiteral("Endpoint2SourceObjectId"),
        QStringLiteral("Endpoint2SourceInstanceId"), QStringLiteral("Endpoint2FeatureId"),
        QStringLiteral("Endpoint2SourceCoordinate"), QStringLiteral("Endpoint2Valid"), QStringLiteral("ArcPoint"),
        QStringLiteral("LeaderLength"), QStringLiteral("RadialLine"), QStringLiteral("LeaderLine"),
        QStringLiteral("Arrow"), QStringLiteral("Label")};
    QStringList names;
    for (const Attribute *attr : radius->attributes())
        names.append(attr->name());
    EXPECT_EQ(names.mid(names.indexOf(QStringLiteral("OverrideText"))), expected);
}

TEST_F(DimensionsTest, CloneLinksItsOwnPartsByPosition)
{
    DimensionLinearObject *dim = addLinear({0, 0}, {1000, 0}, {500, -2000});
    auto *copy = qobject_cast<DimensionLinearObject *>(dim->clone(&doc));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->childrenLinks().size(), 6);
    EXPECT_EQ(copy->extLine1Link().target(), copy->childrenLinks().targetAt(0));
    EXPECT_EQ(copy->labelLink().target(), copy->childrenLinks().targetAt(5));
    EXPECT_NE(copy->labelObject(), dim->labelObject());
    expectDimLine(copy->dimLineLink().target(), {0, -2000}, {1000, -2000}, "copied dim line");

    // Reordered children are linked by position, not by kind: the label slot now
    // holds a line, so the copy has no label object.
    auto *radius = addRadius({300, 400}, 0.0);
    DocumentObject *first = radius->childrenLinks().targetAt(0);
    radius->childrenLinks().remove(first);
    radius->childrenLinks().append(first);
    auto *radiusCopy = qobject_cast<DimensionRadiusObject *>(radius->clone(&doc));
    ASSERT_TRUE(radiusCopy);
    EXPECT_EQ(radiusCopy->labelLink().target(), radiusCopy->childrenLinks().targetAt(3));
    EXPECT_FALSE(radiusCopy->labelObject());
    EXPECT_TRUE(qobject_cast<LineObject *>(radiusCopy->labelLink().target()));
}

TEST_F(DimensionsTest, UndoAndRedoOfAnEndpointMoveCarryThePartsAlong)
{
    DimensionLinearObject *dim = addLinear({0, 0}, {1000, 0}, {500, -2000});
    const Testing::DocState before = Testing::capture(doc);

    doc.openTransaction(QStringLiteral("Move Dimension Point"));
    dim->point2Attribute().set(2500.0, 0.0, 0.0);
    dim->recompute();
    doc.commitTransaction();
    const Testing::DocState after = Testing::capture(doc);
    expectDimLine(dim->dimLineLink().target(), {0, -2000}, {2500, -2000}, "moved");

    doc.undo();
    EXPECT_EQ(Testing::differences(before, Testing::capture(doc)), QStringList());
    expectDimLine(dim->dimLineLink().target(), {0, -2000}, {1000, -2000}, "undone");
    EXPECT_EQ(dim->labelObject()->richTextAttribute().get(), QStringLiteral("<p>100.0</p>"));

    doc.redo();
    EXPECT_EQ(Testing::differences(after, Testing::capture(doc)), QStringList());
    EXPECT_EQ(dim->labelObject()->richTextAttribute().get(), QStringLiteral("<p>250.0</p>"));
}

TEST_F(DimensionsTest, UndoOfCreationTakesThePartsAway)
{
    const Testing::DocState empty = Testing::capture(doc);
    doc.openTransaction(QStringLiteral("Radius Dimension"));
    addRadius({300, 400}, 0.0);
    doc.commitTransaction();
    const Testing::DocState created = Testing::capture(doc);
    EXPECT_EQ(created.size(), 5u);

    doc.undo();
    EXPECT_EQ(Testing::differences(empty, Testing::capture(doc)), QStringList());
    doc.redo();
    EXPECT_EQ(Testing::differences(created, Testing::capture(doc)), QStringList());
    for (const auto &object : doc.objects()) {
        if (auto *dim = qobject_cast<DimensionRadiusObject *>(object.get())) {
            ASSERT_TRUE(dim->labelObject());
            EXPECT_EQ(dim->labelObject()->richTextAttribute().get(), QStringLiteral("<p>R50.0</p>"));
        }
    }
}

// ---- Viewport association ---------------------------------------------------------------

TEST_F(DimensionsTest, EndValidityFollowsTheViewportIndex)
{
    auto *viewport = doc.createObject<Viewport>();
    const UniqueId shown = UniqueId::create();
    viewport->setVisibleIndex({shown});
    DimensionLinearObject *dim = addLinear({0, 0}, {1000, 0}, {500, -2000});
    dim->endpoint(0).viewport.set(viewport);
    dim->endpoint(0).sourceObjectId.set(shown.toString());
    dim->endpoint(1).valid.set(false); // no viewport: the flag keeps its value

    dim->recompute();
    EXPECT_TRUE(dim->endpoint(0).valid.get());
    EXPECT_FALSE(dim->endpoint(1).valid.get());

    viewport->invalidateVisibleIndex();
    dim->recompute();
    EXPECT_FALSE(dim->endpoint(0).valid.get());

    viewport->setVisibleIndex({shown});
    dim->recompute();
    EXPECT_TRUE(dim->endpoint(0).valid.get());
    viewport->setVisibleIndex({UniqueId::create()});
    dim->recompute();
    EXPECT_FALSE(dim->endpoint(0).valid.get());

    viewport->setVisibleIndex({shown});
    dim->endpoint(0).sourceObjectId.set(QString());
    dim->recompute();
    EXPECT_FALSE(dim->endpoint(0).valid.get());
}

TEST(DimensionPointOnSegmentTest, ToleranceIsAbsolute)
{
    struct Case
    {
        QPointF a, b, p;
        bool expected;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, 0}, true},
        {{0, 0}, {10, 0}, {10 + 5e-8, 0}, true},
        {{0, 0}, {10, 0}, {10 + 2e-7, 0}, false},
        {{0, 0}, {10, 0}, {5, 1e-6}, false},
        {{0, 0}, {10, 10}, {5, 5}, true},
        {{0, 0}, {0, 0}, {0, 0}, true},
        {{0, 0}, {10, 0}, {std::nan(""), 0}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pointOnSegment(c.a, c.b, c.p), c.expected) << c.p.x() << "," << c.p.y();
}

} // namespace
} // namespace Vorn
