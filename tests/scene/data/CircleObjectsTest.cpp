// Invariants checked here:
// - Circles, spheres and ellipses are boxed exactly through the world placement:
//   moved, turned, unevenly scaled, mirrored, inside a scaled group, and degenerate;
//   their one key point is the centre.
// - Outlines: at least 8 points per turn, running from local +X towards +Y, the
//   first not repeated; empty for a zero or negative size.
// - Handles: the circle's quadrant points counter-clockwise on the plan, the
//   ellipse's axis ends; a circle handle sets the radius to its distance from the
//   centre, an ellipse handle one semi-axis; too small a size, unknown indices and
//   the edits these classes lack are refused with nothing changed or recorded.
// - A sphere is a circle in everything but type name and caption.
// - Each class round-trips through its attribute map and the factory, and an edit
//   of each undoes and redoes.

#include "scene/data/CircleObject.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SphereObject.h"

#include "PrimitiveChecks.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Vorn {
namespace {

using namespace Testing;

const QString kCircleType = QStringLiteral("CircleObject");
const QString kSphereType = QStringLiteral("SphereObject");
const QString kEllipseType = QStringLiteral("EllipseObject");
constexpr double kCirclesPi = std::numbers::pi;

QVariantMap circleOf(double radius)
{
    return {{QStringLiteral("Radius"), radius}};
}

QVariantMap ellipseOf(double semiMajor, double semiMinor)
{
    return {{QStringLiteral("Semi-Major"), semiMajor}, {QStringLiteral("Semi-Minor"), semiMinor}};
}

TEST(CircleObjectsTest, BoxesAreExactThroughThePlacement)
{
    struct Case
    {
        const char *name;
        const QString &type;
        QVariantMap fill;
        const char *box;
        const char *key;
    };
    const Case cases[] = {
        {"circle", kCircleType, circleOf(100), "[-100 -100 200 200]", "(0, 0)"},
        {"circle stretched in x", kCircleType, withPlacement(circleOf(100), 0, 0, 0, 2, 1), "[-200 -100 400 200]", "(0, 0)"},
        {"circle stretched and turned", kCircleType, withPlacement(circleOf(100), 0, 0, kCirclesPi / 2, 2, 1),
         "[-100 -200 200 400]", "(0, 0)"},
        {"circle mirrored and turned", kCircleType, withPlacement(circleOf(100), 500, 300, 1.0, -3, 3), "[200 0 600 600]",
         "(500, 300)"},
        {"circle of radius 0", kCircleType, withPlacement(circleOf(0), 7, 8, 0.5, 2, 2), "[7 8 0 0]", "(7, 8)"},
        {"sphere", kSphereType, withPlacement(circleOf(100), 10, 10, 0.5), "[-90 -90 200 200]", "(10, 10)"},
        {"ellipse", kEllipseType, ellipseOf(200, 100), "[-200 -100 400 200]", "(0, 0)"},
        {"ellipse turned a quarter", kEllipseType, withPlacement(ellipseOf(200, 100), 0, 0, kCirclesPi / 2),
         "[-100 -200 200 400]", "(0, 0)"},
        {"ellipse turned an eighth", kEllipseType, withPlacement(ellipseOf(200, 100), 0, 0, kCirclesPi / 4),
         "[-158.113883 -158.113883 316.227766 316.227766]", "(0, 0)"},
        {"ellipse mirrored and stretched", kEllipseType, withPlacement(ellipseOf(200, 100), 5, 5, 0, -1, 2),
         "[-195 -195 400 400]", "(5, 5)"},
        {"flat ellipse", kEllipseType, withPlacement(ellipseOf(100, 0), 0, 0, 0), "[-100 0 200 0]", "(0, 0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SceneObject2D> shape = makePrimitive(c.type, c.fill);
        EXPECT_EQ(primText(roundedText(shape->boundingRect())), c.box);
        EXPECT_EQ(primText(roundedText(shape->keyPoints())), c.key);
    }
}

TEST(CircleObjectsTest, BoxFollowsTheWorldScaleOfAGroup)
{
    registerDocumentObjectTypes();
    Document doc;
    auto *group = static_cast<SceneGroup *>(doc.addObject(std::make_unique<SceneGroup>()));
    group->locationAttribute().set(1000.0, 0.0, 0.0);
    group->scaleAttribute().set(2.0, 2.0, 1.0);
    auto *circle = static_cast<CircleObject *>(doc.addObject(makePrimitive(kCircleType, circleOf(50))));
    circle->locationAttribute().set(100.0, 0.0, 0.0);
    group->appendChild(circle);
    EXPECT_EQ(primText(roundedText(circle->boundingRect())), "[1100 -100 200 200]");
    EXPECT_EQ(primText(roundedText(circle->keyPoints())), "(1200, 0)");
}

TEST(CircleObjectsTest, OutlinesTakeAtLeastEightPointsPerTurn)
{
    struct Case
    {
        const char *name;
        const QString &type;
        QVariantMap fill;
        int segments;
        const char *outline;
    };
    const char *circle500 = "(500, 0) (353.553391, 353.553391) (0, 500) (-353.553391, 353.553391) (-500, 0) "
                            "(-353.553391, -353.553391) (0, -500) (353.553391, -353.553391)";
    const Case cases[] = {
        {"circle asked for 4", kCircleType, circleOf(500), 4, circle500},
        {"circle asked for -3", kCircleType, circleOf(500), -3, circle500},
        {"sphere asked for 8", kSphereType, circleOf(500), 8, circle500},
        {"circle asked for 12", kCircleType, circleOf(2), 12,
         "(2, 0) (1.732051, 1) (1, 1.732051) (0, 2) (-1, 1.732051) (-1.732051, 1) (-2, 0) (-1.732051, -1) "
         "(-1, -1.732051) (0, -2) (1, -1.732051) (1.732051, -1)"},
        {"ellipse asked for 0", kEllipseType, ellipseOf(200, 100), 0,
         "(200, 0) (141.421356, 70.710678) (0, 100) (-141.421356, 70.710678) (-200, 0) "
         "(-141.421356, -70.710678) (0, -100) (141.421356, -70.710678)"},
        {"circle of radius 0", kCircleType, circleOf(0), 48, ""},
        {"circle of negative radius", kCircleType, circleOf(-5), 48, ""},
        {"ellipse without height", kEllipseType, ellipseOf(100, 0), 48, ""},
        {"ellipse of negative width", kEllipseType, ellipseOf(-100, 50), 48, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SceneObject2D> shape = makePrimitive(c.type, c.fill);
        EXPECT_EQ(primText(roundedText(shape->outlinePoints(c.segments))), c.outline);
        EXPECT_TRUE(shape->isClosed());
        EXPECT_TRUE(shape->edgeSegments().isEmpty());
    }
    EXPECT_EQ(makePrimitive(kCircleType, circleOf(10))->outlinePoints(100).size(), 100);
}

TEST(CircleObjectsTest, HandlesSitOnTheCurve)
{
    EXPECT_EQ(primText(roundedText(makePrimitive(kCircleType, circleOf(100))->editHandles())),
              "0@(100, 0) 1@(0, -100) 2@(-100, 0) 3@(0, 100)");
    EXPECT_EQ(primText(roundedText(makePrimitive(kSphereType, circleOf(3))->editHandles())),
              "0@(3, 0) 1@(0, -3) 2@(-3, 0) 3@(0, 3)");
    EXPECT_EQ(primText(roundedText(makePrimitive(kEllipseType, ellipseOf(200, 100))->editHandles())),
              "0@(200, 0) 1@(-200, 0) 2@(0, 100) 3@(0, -100)");
}

TEST(CircleObjectsTest, HandleMovesSetTheSizeOrAreRefused)
{
    struct Case
    {
        const QString &type;
        PrimitiveEditCase edit;
    };
    const QString radius = QStringLiteral("Radius");
    const QString major = QStringLiteral("Semi-Major");
    const QString minor = QStringLiteral("Semi-Minor");
    const QVariantMap circle = circleOf(100);
    const QVariantMap ellipse = ellipseOf(200, 100);
    auto handle = [](int i, QPointF p) { return [i, p](SceneObject2D &o) { return o.moveHandle(i, p); }; };
    const Case cases[] = {
        {kCircleType, {"handle 0 to (3, 4)", circle, handle(0, {3, 4}), true, {{radius, 5.0}}}},
        {kCircleType, {"handle 1 to (3, 4)", circle, handle(1, {3, 4}), true, {{radius, 5.0}}}},
        {kCircleType, {"handle 3 to (3, 4)", circle, handle(3, {3, 4}), true, {{radius, 5.0}}}},
        {kSphereType, {"sphere handle 2", circle, handle(2, {-30, 40}), true, {{radius, 50.0}}}},
        {kCircleType, {"onto the centre", circle, handle(0, {0, 0}), false, {}}},
        {kCircleType, {"just off the centre", circle, handle(0, {1e-7, 0}), false, {}}},
        {kCircleType, {"handle 4", circle, handle(4, {3, 4}), false, {}}},
        {kCircleType, {"handle -1", circle, handle(-1, {3, 4}), false, {}}},
        {kEllipseType, {"handle 1", ellipse, handle(1, {-350, 80}), true, {{major, 350.0}, {minor, 100.0}}}},
        {kEllipseType, {"handle 0", ellipse, handle(0, {120, -999}), true, {{major, 120.0}, {minor, 100.0}}}},
        {kEllipseType, {"handle 2", ellipse, handle(2, {999, -40}), true, {{major, 200.0}, {minor, 40.0}}}},
        {kEllipseType, {"handle 3", ellipse, handle(3, {0, 60}), true, {{major, 200.0}, {minor, 60.0}}}},
        {kEllipseType, {"handle 0 onto the minor axis", ellipse, handle(0, {0, 50}), false, {}}},
        {kEllipseType, {"handle 4", ellipse, handle(4, {10, 10}), false, {}}},
    };
    for (const Case &c : cases)
        runPrimitiveEditCase(c.type, c.edit);

    // What these classes do not offer changes nothing.
    for (const QString &type : {kCircleType, kSphereType, kEllipseType}) {
        const QVariantMap fill = type == kEllipseType ? ellipse : circle;
        runPrimitiveEditCase(type, {"edge", fill, [](SceneObject2D &o) { return o.moveEdge(0, {1, 1}, {2, 2}); }, false, {}});
        runPrimitiveEditCase(type, {"insert", fill, [](SceneObject2D &o) { return o.insertVertex(0, {1, 1}); }, false, {}});
        runPrimitiveEditCase(type, {"remove", fill, [](SceneObject2D &o) { return o.removeVertex(0); }, false, {}});
        runPrimitiveEditCase(type, {"re-centre", withPlacement(fill, 5, 5, 0.2),
                                    [](SceneObject2D &o) { o.recenterOrigin(); return false; }, false, {}});
    }
}

TEST(CircleObjectsTest, CaptionsDefaultsAndAttributeOrder)
{
    struct Case
    {
        const QString &type;
        const char *metaClass;
        const char *label;
        const char *own;
        const char *defaults;
    };
    const Case cases[] = {
        {kCircleType, "Vorn::CircleObject", "Circle", "Center Radius", "[0, 0, 0] 0"},
        {kSphereType, "Vorn::SphereObject", "Sphere", "Center Radius", "[0, 0, 0] 0"},
        {kEllipseType, "Vorn::EllipseObject", "Ellipse", "Semi-Major Semi-Minor", "0 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metaClass);
        std::unique_ptr<SceneObject2D> shape = makePrimitive(c.type);
        ASSERT_NE(shape, nullptr);
        EXPECT_STREQ(shape->metaObject()->className(), c.metaClass);
        EXPECT_EQ(primText(shape->typeName()), primText(c.type));
        EXPECT_EQ(primText(shape->label()), c.label);
        EXPECT_TRUE(shape->isClosed());
        const QStringList own = ownAttributeNames(*shape);
        EXPECT_EQ(primText(own.join(QLatin1Char(' '))), c.own);
        QStringList defaults;
        for (const QString &name : own)
            defaults.append(roundedValue(shape->attribute(name)->value()));
        EXPECT_EQ(primText(defaults.join(QLatin1Char(' '))), c.defaults);
        EXPECT_TRUE(shape->editableAttributes().isEmpty());
    }
    std::unique_ptr<SceneObject2D> sphere = makePrimitive(kSphereType);
    EXPECT_NE(qobject_cast<CircleObject *>(sphere.get()), nullptr);
}

TEST(CircleObjectsTest, EachClassRoundTripsThroughItsMapAndTheFactory)
{
    const QVariantMap common = withPlacement({{QStringLiteral("Label"), QStringLiteral("column")},
                                       {QStringLiteral("StrokeWidth"), 3.5},
                                       {QStringLiteral("FillOpacity"), 0.25}},
                                      -400, 120, 2.0, 1.5, -0.5);
    QVariantMap circle = common;
    circle.insert({{QStringLiteral("Radius"), 275.0}, {QStringLiteral("Center"), xyz(1, 2, 3)}});
    QVariantMap ellipse = common;
    ellipse.insert(ellipseOf(90, 310));
    expectFactoryRoundTrip(kCircleType, circle);
    expectFactoryRoundTrip(kSphereType, circle);
    expectFactoryRoundTrip(kEllipseType, ellipse);
}

TEST(CircleObjectsTest, EditsUndoAndRedo)
{
    const QVariantMap circle = withPlacement(circleOf(100), 30, 40, 0.5);
    expectEditUndoesAndRedoes(kCircleType, circle, [](SceneObject2D &o) { o.moveHandle(2, {-60, 90}); });
    expectEditUndoesAndRedoes(kSphereType, circle, [](SceneObject2D &o) {
        o.moveHandle(0, {250, 0});
        o.locationAttribute().set(0.0, 0.0, 900.0);
    });
    expectEditUndoesAndRedoes(kEllipseType, withPlacement(ellipseOf(200, 100), 0, 0, 1.0), [](SceneObject2D &o) {
        o.moveHandle(1, {-350, 0});
        o.moveHandle(3, {0, -20});
    });
}

} // namespace
} // namespace Vorn
