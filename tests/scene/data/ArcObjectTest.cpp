// Invariants checked here:
// - The outline runs from the start angle to the end angle in either direction with
//   at least 2 segments and as many as the asked count gives the sweep (never fewer
//   than 8 per turn); a closed pie ends at the centre unless the arc is a full turn;
//   a degenerate or non-finite arc has none, and an absurd sweep stays bounded.
// - The box is the whole circle's through the placement; key points are centre,
//   start and end; the four handles are start, end, the "MidParam" point (clamped)
//   and the centre.
// - A handle drag refits the arc through three points: the dragged point lands
//   under the cursor, the other two stay where they were in the scene (under turn,
//   scale and mirror), the origin moves to the new centre, and a drag to the far
//   side of the chord turns the arc clockwise; exact values for hand-worked drags.
//   Drags that leave no arc, unknown indices and unoffered edits are refused with
//   nothing changed or recorded.
// - The "Closed" row; caption, defaults and attribute order; the map and factory
//   round trip; undo and redo of a drag.

#include "scene/data/ArcObject.h"
#include "scene/data/EditableAttribute.h"

#include "PrimitiveChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace Vorn {
namespace {

using namespace Testing;

const QString kArcType = QStringLiteral("ArcObject");
constexpr double kArcTestPi = std::numbers::pi;

QVariantMap arcOf(double radius, double start, double end, QVariantMap more = {})
{
    more.insert(QStringLiteral("Radius"), radius);
    more.insert(QStringLiteral("StartAngle"), start);
    more.insert(QStringLiteral("EndAngle"), end);
    return more;
}

// The quarter arc from local (1000, 0) to (0, -1000), counter-clockwise on the plan.
QVariantMap quarterArc(QVariantMap more = {})
{
    return arcOf(1000, 0, kArcTestPi / 2, more);
}

TEST(ArcObjectTest, OutlineFollowsTheSweep)
{
    struct Case
    {
        const char *name;
        QVariantMap fill;
        int segments;
        int count;
        const char *outline; // null: count only
    };
    const QString fillMode = QStringLiteral("FillMode");
    const QString closed = QStringLiteral("IsClosed");
    const char *quarter = "(1000, 0) (707.106781, -707.106781) (0, -1000)";
    const Case cases[] = {
        {"64 per turn", quarterArc(), 64, 17, nullptr},
        {"4 per turn uses 8", quarterArc(), 4, 3, quarter},
        {"tiny sweep", arcOf(1000, 0, 1e-3), 64, 3, nullptr},
        {"clockwise", arcOf(1000, kArcTestPi / 2, 0), 8, 3, "(0, -1000) (707.106781, -707.106781) (1000, 0)"},
        {"closed pie", quarterArc({{fillMode, 0}}), 8, 4, "(1000, 0) (707.106781, -707.106781) (0, -1000) (0, 0)"},
        {"closed chord", quarterArc({{fillMode, 1}}), 8, 3, quarter},
        {"open pie", quarterArc({{fillMode, 0}, {closed, false}}), 8, 3, quarter},
        {"full-turn pie", arcOf(10, 0, 2 * kArcTestPi, {{fillMode, 0}}), 8, 9,
         "(10, 0) (7.071068, -7.071068) (0, -10) (-7.071068, -7.071068) (-10, 0) (-7.071068, 7.071068) (0, 10) "
         "(7.071068, 7.071068) (10, 0)"},
        {"radius 0", arcOf(0, 0, 1), 48, 0, ""},
        {"negative radius", arcOf(-5, 0, 1), 48, 0, ""},
        {"no sweep", arcOf(1000, 1, 1), 48, 0, ""},
        {"sweep below 1e-9", arcOf(1000, 1, 1 + 5e-10), 48, 0, ""},
        {"angle not a number", arcOf(1000, std::numeric_limits<double>::quiet_NaN(), 1), 48, 0, ""},
        {"infinite radius", arcOf(std::numeric_limits<double>::infinity(), 0, 1), 48, 0, ""},
        {"absurd sweep", arcOf(1, 0, 1e12), 48, 1000001, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QPointF> outline = makePrimitive(kArcType, c.fill)->outlinePoints(c.segments);
        EXPECT_EQ(outline.size(), c.count);
        if (c.outline) {
            EXPECT_EQ(primText(roundedText(outline)), c.outline);
        }
    }
    const QList<QPointF> fine = makePrimitive(kArcType, quarterArc())->outlinePoints(64);
    EXPECT_EQ(primText(roundedText(fine.first())), "(1000, 0)");
    EXPECT_EQ(primText(roundedText(fine[8])), "(707.106781, -707.106781)");
    EXPECT_EQ(primText(roundedText(fine.last())), "(0, -1000)");
}

TEST(ArcObjectTest, BoxCoversTheWholeCircleAndHandlesSitOnTheArc)
{
    struct Case
    {
        const char *name;
        QVariantMap fill;
        const char *box;
        const char *keys;
        const char *handles;
    };
    const char *quarterHandles = "0@(1000, 0) 1@(0, -1000) 2@(707.106781, -707.106781) 3@(0, 0)";
    const QString mid = QStringLiteral("MidParam");
    const Case cases[] = {
        {"unplaced", quarterArc(), "[-1000 -1000 2000 2000]", "(0, 0) (1000, 0) (0, -1000)", quarterHandles},
        {"moved and turned", withPlacement(quarterArc(), 500, 500, kArcTestPi / 2), "[-500 -500 2000 2000]",
         "(500, 500) (500, 1500) (1500, 500)", quarterHandles},
        {"stretched", withPlacement(quarterArc(), 0, 0, 0, 2, 1), "[-2000 -1000 4000 2000]", "(0, 0) (2000, 0) (0, -1000)",
         quarterHandles},
        {"mirrored", withPlacement(quarterArc(), 0, 0, 0, -1, 1), "[-1000 -1000 2000 2000]", "(0, 0) (-1000, 0) (0, -1000)",
         quarterHandles},
        {"mid past the end", quarterArc({{mid, 1.7}}), "[-1000 -1000 2000 2000]", "(0, 0) (1000, 0) (0, -1000)",
         "0@(1000, 0) 1@(0, -1000) 2@(0, -1000) 3@(0, 0)"},
        {"mid before the start", quarterArc({{mid, -0.3}}), "[-1000 -1000 2000 2000]",
         "(0, 0) (1000, 0) (0, -1000)", "0@(1000, 0) 1@(0, -1000) 2@(1000, 0) 3@(0, 0)"},
        {"degenerate", withPlacement(arcOf(0, 0, 1), 7, 8, 0), "[7 8 0 0]", "(7, 8) (7, 8) (7, 8)",
         "0@(0, 0) 1@(0, 0) 2@(0, 0) 3@(0, 0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SceneObject2D> arc = makePrimitive(kArcType, c.fill);
        EXPECT_EQ(primText(roundedText(arc->boundingRect())), c.box);
        EXPECT_EQ(primText(roundedText(arc->keyPoints())), c.keys);
        EXPECT_EQ(primText(roundedText(arc->editHandles())), c.handles);
        EXPECT_TRUE(arc->edgeSegments().isEmpty());
    }
}

// Scene positions of the four handles.
QList<QPointF> arcHandlesInScene(const SceneObject2D &arc)
{
    QList<QPointF> out;
    for (const EditHandle &h : arc.editHandles())
        out.append(arc.mapToScene(h.position));
    return out;
}

TEST(ArcObjectTest, HandleDragsRefitThroughThreePointsWithTheRestInPlace)
{
    struct Drag
    {
        const char *name;
        int handle;
        QPointF to;
        QList<int> staying; // handles whose scene points must not move
        bool clockwise;
    };
    const Drag drags[] = {
        {"start", 0, {1100, 200}, {1, 2}, false},
        {"end", 1, {-300, -900}, {0, 2}, false},
        {"mid, arc side", 2, {600, -600}, {0, 1}, false},
        {"mid, far side", 2, {300, -300}, {0, 1}, true},
        {"mid, far side off the bisector", 2, {200, -500}, {0, 1}, true},
        {"centre", 3, {-100, 100}, {0, 1}, false}, // on the chord's bisector
    };
    const struct
    {
        const char *name;
        QVariantMap fill;
    } placements[] = {
        {"unplaced", quarterArc()},
        {"turned and scaled", withPlacement(quarterArc(), 2000, 1000, 0.3, 2, 2)},
        {"mirrored", withPlacement(quarterArc(), -50, 80, -1.2, -1, 1)},
    };
    for (const auto &placement : placements) {
        for (const Drag &drag : drags) {
            SCOPED_TRACE(std::string(placement.name) + ", " + drag.name);
            Document doc;
            auto *arc = static_cast<ArcObject *>(doc.addObject(makePrimitive(kArcType, placement.fill)));
            const QList<QPointF> before = arcHandlesInScene(*arc);
            const QPointF target = arc->mapToScene(drag.to);
            doc.openTransaction(QStringLiteral("Edit Vertex"));
            ASSERT_TRUE(arc->moveHandle(drag.handle, drag.to));
            doc.commitTransaction();

            const QList<QPointF> after = arcHandlesInScene(*arc);
            EXPECT_EQ(primText(roundedText(after[drag.handle])), primText(roundedText(target)));
            for (int i : drag.staying)
                EXPECT_EQ(primText(roundedText(after[i])), primText(roundedText(before[i]))) << "handle " << i;
            // The origin is the new centre.
            EXPECT_EQ(primText(roundedText(after[3])), primText(roundedText(arc->mapToScene({0, 0}))));
            const double start = arc->startAngleAttribute().get();
            const double end = arc->endAngleAttribute().get();
            EXPECT_EQ(end < start, drag.clockwise);
            EXPECT_GE(start, 0.0);
            EXPECT_LT(start, 2 * kArcTestPi);
            EXPECT_LT(std::abs(end - start), 2 * kArcTestPi);
            if (drag.handle == 3) {
                EXPECT_NEAR(arc->midParamAttribute().get(), 0.5, 1e-9);
            }
        }
    }
}

TEST(ArcObjectTest, HandWorkedDragsGiveTheseValues)
{
    const QString location = QStringLiteral("Location");
    const QString radius = QStringLiteral("Radius");
    const QString start = QStringLiteral("StartAngle");
    const QString end = QStringLiteral("EndAngle");
    const QString mid = QStringLiteral("MidParam");
    auto handle = [](int i, QPointF p) { return [i, p](SceneObject2D &o) { return o.moveHandle(i, p); }; };
    const PrimitiveEditCase cases[] = {
        // The new start lies on the same circle: only the angles change.
        {"start round to 3/2 pi", quarterArc(), handle(0, {0, 1000}), true,
         {{location, xyz(0, 0)}, {radius, 1000.0}, {start, 3 * kArcTestPi / 2}, {end, 5 * kArcTestPi / 2},
          {mid, 0.75}}},
        // Centre (1025, -1025) on the chord's bisector, radius hypot(25, 1025).
        {"mid to the far side", quarterArc(), handle(2, {300, -300}), true,
         {{location, xyz(1025, -1025)}, {radius, 1025.304832720494}, {start, 4.688003571211971},
          {end, 3.1659780627625116}, {mid, 0.5}}},
        // The centre slides to (-100, 100): radius hypot(1100, 100).
        {"centre away from the arc", quarterArc(), handle(3, {-100, 100}), true,
         {{location, xyz(-100, 100)}, {radius, 1104.536101718726}, {start, 0.09065988720074486},
          {end, 1.4801364395941519}, {mid, 0.5}}},
    };
    for (const PrimitiveEditCase &c : cases)
        runPrimitiveEditCase(kArcType, c);
}

TEST(ArcObjectTest, DragsThatLeaveNoArcAreRefused)
{
    auto handle = [](int i, QPointF p) { return [i, p](SceneObject2D &o) { return o.moveHandle(i, p); }; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QVariantMap arc = withPlacement(quarterArc(), 10, 20, 0.4, 2, 2);
    const PrimitiveEditCase cases[] = {
        {"radius 0", arcOf(0, 0, 1), handle(0, {5, 5}), false, {}},
        {"mid onto the chord", arc, handle(2, {500, -500}), false, {}},
        {"mid onto the chord's line", arc, handle(2, {1500, 500}), false, {}},
        {"start onto the end", arc, handle(0, {0, -1000}), false, {}},
        {"centre of a full turn", arcOf(100, 0, 2 * kArcTestPi), handle(3, {10, 10}), false, {}},
        {"not a number", arc, handle(0, {nan, 0}), false, {}},
        {"handle 4", arc, handle(4, {5, 5}), false, {}},
        {"handle -1", arc, handle(-1, {5, 5}), false, {}},
        {"edge", arc, [](SceneObject2D &o) { return o.moveEdge(0, {1, 1}, {2, 2}); }, false, {}},
        {"insert", arc, [](SceneObject2D &o) { return o.insertVertex(0, {1, 1}); }, false, {}},
        {"remove", arc, [](SceneObject2D &o) { return o.removeVertex(0); }, false, {}},
        {"re-centre", arc, [](SceneObject2D &o) { o.recenterOrigin(); return false; }, false, {}},
    };
    for (const PrimitiveEditCase &c : cases)
        runPrimitiveEditCase(kArcType, c);
}

TEST(ArcObjectTest, ClosedRowCaptionDefaultsAndAttributeOrder)
{
    std::unique_ptr<SceneObject2D> arc = makePrimitive(kArcType);
    ASSERT_NE(arc, nullptr);
    EXPECT_STREQ(arc->metaObject()->className(), "Vorn::ArcObject");
    EXPECT_EQ(primText(arc->label()), "Arc");
    EXPECT_TRUE(arc->isClosed());
    const QStringList own = ownAttributeNames(*arc);
    EXPECT_EQ(primText(own.join(QLatin1Char(' '))), "Center Radius StartAngle EndAngle MidParam FillMode");
    QStringList defaults;
    for (const QString &name : own)
        defaults.append(roundedValue(arc->attribute(name)->value()));
    EXPECT_EQ(primText(defaults.join(QLatin1Char(' '))), "[0, 0, 0] 0 0 0 0.5 i1");

    const QList<EditableAttribute> rows = arc->editableAttributes();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(primText(rows[0].label), "Closed");
    EXPECT_EQ(rows[0].attribute, arc->attribute(QStringLiteral("IsClosed")));
    EXPECT_EQ(rows[0].kind, int(EditableAttribute::Default));
    EXPECT_TRUE(rows[0].options.isEmpty());
    int found = 0;
    for (const AttributeDefinition &def : arc->attributeDefinitions()) {
        if (def.label == QLatin1String("Closed")) {
            ++found;
            EXPECT_EQ(def.valueType, AttributeDefinition::Bool);
        }
    }
    EXPECT_EQ(found, 1);
}

TEST(ArcObjectTest, RoundTripsThroughItsMapAndTheFactory)
{
    expectFactoryRoundTrip(kArcType, withPlacement(arcOf(640, 5.5, 1.25,
                                                  {{QStringLiteral("MidParam"), 0.3},
                                                   {QStringLiteral("FillMode"), 0},
                                                   {QStringLiteral("Center"), xyz(4, 5, 6)},
                                                   {QStringLiteral("StrokeStyle"), 2}}),
                                            -20, 35, 0.8, 1, -3));
}

TEST(ArcObjectTest, DragUndoesAndRedoes)
{
    // One step with all five: Location, Radius, StartAngle, EndAngle, MidParam.
    expectEditUndoesAndRedoes(kArcType, withPlacement(quarterArc(), 100, 200, 0.6, 2, 1),
                              [](SceneObject2D &o) { ASSERT_TRUE(o.moveHandle(2, {300, -300})); });
}

} // namespace
} // namespace Vorn
