// Invariants checked here:
// - A line's box and key points follow its two ends through the placement (moved,
//   turned, mirrored, scaled, degenerate) while its handles and edge stay local;
//   handle and edge moves write x and y and keep z; other indices are refused
//   without any change or record.
// - Re-centring a line moves the origin to the midpoint with the drawing staying
//   where it is, under rotation, scale and mirroring; a second one records nothing.
// - A construction line counts only its origin, a point its unscaled marker square;
//   neither has an outline, handles or edges, and both refuse every edit.
// - Captions, defaults and attribute order; the point's "Marker Size" row.
// - Each class round-trips through its attribute map and the factory, and an edit
//   of each undoes and redoes.

#include "scene/data/ConstructionLineObject.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/LineObject.h"
#include "scene/data/PointObject.h"

#include "PrimitiveChecks.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Vorn {
namespace {

using namespace Testing;

const QString kLineType = QStringLiteral("LineObject");
const QString kConstructionLineType = QStringLiteral("ConstructionLineObject");
const QString kPointType = QStringLiteral("PointObject");
constexpr double kLinePi = std::numbers::pi;

QVariantMap lineEnds(QVariantList start, QVariantList end)
{
    return {{QStringLiteral("StartPoint"), start}, {QStringLiteral("EndPoint"), end}};
}

TEST(LineObjectsTest, LineBoxAndKeyPointsFollowThePlacement)
{
    struct Case
    {
        const char *name;
        QVariantMap fill;
        const char *box;
        const char *keys;
    };
    const QVariantMap ends = lineEnds(xyz(-50, 0), xyz(50, 20));
    const Case cases[] = {
        {"unplaced", ends, "[-50 0 100 20]", "(-50, 0) (50, 20)"},
        {"moved and turned a quarter", withPlacement(ends, 1000, 500, kLinePi / 2), "[980 450 20 100]",
         "(1000, 450) (980, 550)"},
        {"mirrored in x", withPlacement(ends, 10, 0, 0, -2, 1), "[-90 0 200 20]", "(110, 0) (-90, 20)"},
        {"scaled and half-turned", withPlacement(ends, 0, 0, kLinePi, 2, 3), "[-100 -60 200 60]", "(100, 0) (-100, -60)"},
        {"parallel to an axis", withPlacement(lineEnds(xyz(0, 0), xyz(0, 30)), 5, 5, 0), "[5 5 0 30]", "(5, 5) (5, 35)"},
        {"degenerate", withPlacement(lineEnds(xyz(5, 5), xyz(5, 5)), 1, 2, 0.3), "[4.299081 8.254283 0 0]",
         "(4.299081, 8.254283) (4.299081, 8.254283)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SceneObject2D> line = makePrimitive(kLineType, c.fill);
        EXPECT_EQ(primText(roundedText(line->boundingRect())), c.box);
        EXPECT_EQ(primText(roundedText(line->keyPoints())), c.keys);
        // Handles and the edge are local: the placement never enters them.
        const auto *l = static_cast<LineObject *>(line.get());
        const QPointF s(l->startPointAttribute().get().x, l->startPointAttribute().get().y);
        const QPointF e(l->endPointAttribute().get().x, l->endPointAttribute().get().y);
        EXPECT_EQ(primText(roundedText(line->editHandles())), primText(QStringLiteral("0@%1 1@%2").arg(roundedText(s), roundedText(e))));
        EXPECT_EQ(primText(roundedText(line->edgeSegments())), primText(roundedText(s) + QStringLiteral("-") + roundedText(e)));
        EXPECT_TRUE(line->outlinePoints(48).isEmpty());
    }
}

TEST(LineObjectsTest, LineHandleAndEdgeMovesKeepZ)
{
    const QVariantMap fill = lineEnds(xyz(0, 0, 7), xyz(100, 0, -3));
    const QString start = QStringLiteral("StartPoint");
    const QString end = QStringLiteral("EndPoint");
    const PrimitiveEditCase cases[] = {
        {"handle 0", fill, [](SceneObject2D &o) { return o.moveHandle(0, {10, 20}); }, true,
         {{start, xyz(10, 20, 7)}, {end, xyz(100, 0, -3)}}},
        {"handle 1", fill, [](SceneObject2D &o) { return o.moveHandle(1, {-5, 6}); }, true,
         {{start, xyz(0, 0, 7)}, {end, xyz(-5, 6, -3)}}},
        {"edge 0", fill, [](SceneObject2D &o) { return o.moveEdge(0, {1, 2}, {3, 4}); }, true,
         {{start, xyz(1, 2, 7)}, {end, xyz(3, 4, -3)}}},
        {"handle 2", fill, [](SceneObject2D &o) { return o.moveHandle(2, {1, 1}); }, false, {}},
        {"handle -1", fill, [](SceneObject2D &o) { return o.moveHandle(-1, {1, 1}); }, false, {}},
        {"edge 1", fill, [](SceneObject2D &o) { return o.moveEdge(1, {1, 1}, {2, 2}); }, false, {}},
        {"edge -1", fill, [](SceneObject2D &o) { return o.moveEdge(-1, {1, 1}, {2, 2}); }, false, {}},
        {"insert", fill, [](SceneObject2D &o) { return o.insertVertex(0, {50, 0}); }, false, {}},
        {"remove", fill, [](SceneObject2D &o) { return o.removeVertex(0); }, false, {}},
    };
    for (const PrimitiveEditCase &c : cases)
        runPrimitiveEditCase(kLineType, c);
}

TEST(LineObjectsTest, RecentringKeepsTheDrawingInPlace)
{
    struct Case
    {
        const char *name;
        QVariantMap fill;
        QVariantList location;
        QVariantList start;
        QVariantList end;
    };
    const Case cases[] = {
        {"unplaced", lineEnds(xyz(0, 0), xyz(100, 0)), xyz(50, 0), xyz(-50, 0), xyz(50, 0)},
        {"turned and scaled", withPlacement(lineEnds(xyz(0, 0, 4), xyz(100, 0)), 1000, 0, kLinePi / 2, 2, 2),
         xyz(1000, 100), xyz(-50, 0, 4), xyz(50, 0)},
        {"mirrored", withPlacement(lineEnds(xyz(10, 10), xyz(30, 50)), 0, 0, 0, -1, 1), xyz(-20, 30), xyz(-10, -20),
         xyz(10, 20)},
        {"already centred", lineEnds(xyz(-5, 1), xyz(5, -1)), xyz(0, 0), xyz(-5, 1), xyz(5, -1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        auto *line = static_cast<LineObject *>(doc.addObject(makePrimitive(kLineType, c.fill)));
        const QString drawn = roundedText(line->keyPoints());
        doc.openTransaction(QStringLiteral("Edit Vertex"));
        line->recenterOrigin();
        doc.commitTransaction();
        EXPECT_EQ(primText(roundedValue(line->locationAttribute().value())), primText(roundedValue(c.location)));
        EXPECT_EQ(primText(roundedValue(line->startPointAttribute().value())), primText(roundedValue(c.start)));
        EXPECT_EQ(primText(roundedValue(line->endPointAttribute().value())), primText(roundedValue(c.end)));
        EXPECT_EQ(primText(roundedText(line->keyPoints())), primText(drawn));

        doc.openTransaction(QStringLiteral("Edit Vertex"));
        line->recenterOrigin();
        EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
        doc.abortTransaction();
    }
}

TEST(LineObjectsTest, ConstructionLinesAndPointsCountOnlyTheirOrigin)
{
    struct Case
    {
        const char *name;
        const QString &type;
        QVariantMap fill;
        const char *box;
        const char *keys;
    };
    const QString marker = QStringLiteral("MarkerSize");
    const Case cases[] = {
        {"new construction line", kConstructionLineType, {}, "[0 0 0 0]", "(0, 0)"},
        {"placed ray", kConstructionLineType,
         withPlacement({{QStringLiteral("Infinite"), false}, {QStringLiteral("Direction"), xyz(0, 1)}}, 300, -200, 1.0, 5, 5),
         "[300 -200 0 0]", "(300, -200)"},
        {"scaled point", kPointType, withPlacement({}, 1000, 500, 0, 3, 3), "[875 375 250 250]", "(1000, 500)"},
        {"turned mirrored point", kPointType, withPlacement({{marker, 100.0}}, 0, 0, 0.7, -2, 1), "[-50 -50 100 100]",
         "(0, 0)"},
        {"zero marker", kPointType, withPlacement({{marker, 0.0}}, 7, 8, 0), "[7 8 0 0]", "(7, 8)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        SceneObject2D *object = static_cast<SceneObject2D *>(doc.addObject(makePrimitive(c.type, c.fill)));
        EXPECT_EQ(primText(roundedText(object->boundingRect())), c.box);
        EXPECT_EQ(primText(roundedText(object->keyPoints())), c.keys);
        EXPECT_TRUE(object->outlinePoints(48).isEmpty());
        EXPECT_TRUE(object->editHandles().isEmpty());
        EXPECT_TRUE(object->edgeSegments().isEmpty());

        const QVariantMap before = object->values();
        doc.openTransaction(QStringLiteral("Edit Vertex"));
        EXPECT_FALSE(object->moveHandle(0, {1, 1}));
        EXPECT_FALSE(object->moveEdge(0, {1, 1}, {2, 2}));
        object->recenterOrigin();
        EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
        EXPECT_EQ(primText(canonical(object->values())), primText(canonical(before)));
        doc.abortTransaction();
    }
}

TEST(LineObjectsTest, CaptionsDefaultsAndAttributeOrder)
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
        {kLineType, "Vorn::LineObject", "Line", "StartPoint EndPoint", "[0, 0, 0] [0, 0, 0]"},
        {kConstructionLineType, "Vorn::ConstructionLineObject", "Construction Line", "Direction Infinite",
         "[1, 0, 0] true"},
        {kPointType, "Vorn::PointObject", "Point", "MarkerSize", "250"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metaClass);
        std::unique_ptr<SceneObject2D> object = makePrimitive(c.type);
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->metaObject()->className(), c.metaClass);
        EXPECT_EQ(primText(object->label()), c.label);
        EXPECT_FALSE(object->isClosed());
        const QStringList own = ownAttributeNames(*object);
        EXPECT_EQ(primText(own.join(QLatin1Char(' '))), c.own);
        QStringList defaults;
        for (const QString &name : own)
            defaults.append(roundedValue(object->attribute(name)->value()));
        EXPECT_EQ(primText(defaults.join(QLatin1Char(' '))), c.defaults);
    }
}

TEST(LineObjectsTest, PointOffersItsMarkerSizeAsALengthRow)
{
    std::unique_ptr<SceneObject2D> point = makePrimitive(kPointType);
    const QList<EditableAttribute> rows = point->editableAttributes();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(primText(rows[0].label), "Marker Size");
    EXPECT_EQ(rows[0].attribute, point->attribute(QStringLiteral("MarkerSize")));
    EXPECT_EQ(rows[0].kind, int(EditableAttribute::Length));
    EXPECT_TRUE(rows[0].options.isEmpty());
    EXPECT_FALSE(rows[0].setFloat || rows[0].action);

    int found = 0;
    for (const AttributeDefinition &def : point->attributeDefinitions()) {
        if (def.label == QLatin1String("Marker Size")) {
            ++found;
            EXPECT_EQ(def.valueType, AttributeDefinition::Float);
            EXPECT_EQ(def.quantity, AttributeDefinition::Length);
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(makePrimitive(kLineType)->editableAttributes().isEmpty());
    EXPECT_TRUE(makePrimitive(kConstructionLineType)->editableAttributes().isEmpty());
}

TEST(LineObjectsTest, EachClassRoundTripsThroughItsMapAndTheFactory)
{
    const QVariantMap common = withPlacement({{QStringLiteral("Label"), QStringLiteral("guide")},
                                       {QStringLiteral("StrokeColor"), int(0xFF336699)},
                                       {QStringLiteral("ExtrudeHeight"), 12.5}},
                                      40, -60, 0.25, 2, -1);
    QVariantMap line = common;
    line.insert(lineEnds(xyz(-10, 5, 2), xyz(30, -7, 1)));
    QVariantMap ray = common;
    ray.insert({{QStringLiteral("Direction"), xyz(0.6, 0.8)}, {QStringLiteral("Infinite"), false}});
    QVariantMap point = common;
    point.insert(QStringLiteral("MarkerSize"), 80.0);
    expectFactoryRoundTrip(kLineType, line);
    expectFactoryRoundTrip(kConstructionLineType, ray);
    expectFactoryRoundTrip(kPointType, point);
}

TEST(LineObjectsTest, EditsUndoAndRedo)
{
    const QVariantMap line = withPlacement(lineEnds(xyz(0, 0, 3), xyz(100, 40)), 500, 0, 0.5, 2, 2);
    expectEditUndoesAndRedoes(kLineType, line, [](SceneObject2D &o) { o.moveEdge(0, {-20, 0}, {60, 10}); });
    expectEditUndoesAndRedoes(kLineType, line, [](SceneObject2D &o) { o.recenterOrigin(); });
    expectEditUndoesAndRedoes(kConstructionLineType, {}, [](SceneObject2D &o) {
        auto &ray = static_cast<ConstructionLineObject &>(o);
        ray.directionAttribute().set(0.0, 1.0, 0.0);
        ray.infiniteAttribute().set(false);
        ray.locationAttribute().set(5.0, 5.0, 0.0);
    });
    expectEditUndoesAndRedoes(kPointType, {},
                              [](SceneObject2D &o) { static_cast<PointObject &>(o).markerSizeAttribute().set(40.0); });
}

} // namespace
} // namespace Vorn
