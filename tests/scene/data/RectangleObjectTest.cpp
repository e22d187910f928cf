// Invariants checked here:
// - The box and key points are those of the four corners taken through the
//   placement, exact under any turn, scale or mirror, also for crossed and
//   coinciding corners; outline, handles and edges are the local corners and
//   sides in the fixed order P0 (x1, y1), P1 (x2, y1), P2 (x2, y2), P3 (x1, y2).
// - A handle moves its corner and the two sides through it; an edge moves its
//   side from the new start point alone; z values are kept; other indices are
//   refused with nothing changed or recorded.
// - Re-centring puts the origin at the middle and the corners in order, with the
//   drawing staying where it is; a second one records nothing.
// - Caption, closed flag, defaults and attribute order; the map and factory round
//   trip; undo and redo of an edit.

#include "scene/data/EditableAttribute.h"
#include "scene/data/RectangleObject.h"

#include "PrimitiveChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace Vorn {
namespace {

using namespace Testing;

const QString kRectangleType = QStringLiteral("RectangleObject");
constexpr double kRectanglePi = std::numbers::pi;

QVariantMap rectangleCorners(QVariantList corner1, QVariantList corner2)
{
    return {{QStringLiteral("Corner1"), corner1}, {QStringLiteral("Corner2"), corner2}};
}

TEST(RectangleObjectTest, CornersGiveOutlineHandlesEdgesAndTheExactBox)
{
    struct Case
    {
        const char *name;
        QVariantMap fill;
        const char *outline;
        const char *box;
        const char *keys;
    };
    const QVariantMap plain = rectangleCorners(xyz(-100, -50), xyz(100, 50));
    const char *plainOutline = "(-100, -50) (100, -50) (100, 50) (-100, 50)";
    const Case cases[] = {
        {"unplaced", plain, plainOutline, "[-100 -50 200 100]", plainOutline},
        {"turned a quarter", withPlacement(plain, 1000, 0, kRectanglePi / 2), plainOutline, "[950 -100 100 200]",
         "(1050, -100) (1050, 100) (950, 100) (950, -100)"},
        {"turned an eighth", withPlacement(plain, 0, 0, kRectanglePi / 4), plainOutline,
         "[-106.066017 -106.066017 212.132034 212.132034]",
         "(-35.355339, -106.066017) (106.066017, 35.355339) (35.355339, 106.066017) (-106.066017, -35.355339)"},
        {"mirrored and stretched", withPlacement(plain, 0, 0, 0, -1, 2), plainOutline, "[-100 -100 200 200]",
         "(100, -100) (-100, -100) (-100, 100) (100, 100)"},
        {"crossed corners", rectangleCorners(xyz(100, 50), xyz(-100, -50)),
         "(100, 50) (-100, 50) (-100, -50) (100, -50)", "[-100 -50 200 100]",
         "(100, 50) (-100, 50) (-100, -50) (100, -50)"},
        {"coinciding corners", withPlacement(rectangleCorners(xyz(3, 4), xyz(3, 4)), 10, 0, 0), "(3, 4) (3, 4) (3, 4) (3, 4)",
         "[13 4 0 0]", "(13, 4) (13, 4) (13, 4) (13, 4)"},
        {"zero height", rectangleCorners(xyz(0, 5), xyz(20, 5)), "(0, 5) (20, 5) (20, 5) (0, 5)", "[0 5 20 0]",
         "(0, 5) (20, 5) (20, 5) (0, 5)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SceneObject2D> rect = makePrimitive(kRectangleType, c.fill);
        const QList<QPointF> p = rect->outlinePoints(48);
        EXPECT_EQ(primText(roundedText(p)), c.outline);
        EXPECT_EQ(primText(roundedText(rect->boundingRect())), c.box);
        EXPECT_EQ(primText(roundedText(rect->keyPoints())), c.keys);
        ASSERT_EQ(p.size(), 4);
        EXPECT_EQ(primText(roundedText(rect->editHandles())),
                  primText(QStringLiteral("0@%1 1@%2 2@%3 3@%4").arg(roundedText(p[0]), roundedText(p[1]), roundedText(p[2]), roundedText(p[3]))));
        EXPECT_EQ(primText(roundedText(rect->edgeSegments())),
                  primText(roundedText({QLineF(p[0], p[1]), QLineF(p[1], p[2]), QLineF(p[2], p[3]), QLineF(p[3], p[0])})));
    }
}

TEST(RectangleObjectTest, HandlesMoveCornersAndEdgesMoveSides)
{
    const QVariantMap fill = rectangleCorners(xyz(-100, -50, 1), xyz(100, 50, 2));
    const QString c1 = QStringLiteral("Corner1");
    const QString c2 = QStringLiteral("Corner2");
    auto handle = [](int i, QPointF p) { return [i, p](SceneObject2D &o) { return o.moveHandle(i, p); }; };
    // The end point of an edge is not read: a far-off one must not matter.
    auto edge = [](int i, QPointF a) { return [i, a](SceneObject2D &o) { return o.moveEdge(i, a, {999, -999}); }; };
    const PrimitiveEditCase cases[] = {
        {"handle 0", fill, handle(0, {-120, -70}), true, {{c1, xyz(-120, -70, 1)}, {c2, xyz(100, 50, 2)}}},
        {"handle 1", fill, handle(1, {150, -80}), true, {{c1, xyz(-100, -80, 1)}, {c2, xyz(150, 50, 2)}}},
        {"handle 2", fill, handle(2, {130, 60}), true, {{c1, xyz(-100, -50, 1)}, {c2, xyz(130, 60, 2)}}},
        {"handle 3", fill, handle(3, {-90, 70}), true, {{c1, xyz(-90, -50, 1)}, {c2, xyz(100, 70, 2)}}},
        {"handle 0 past the opposite corner", fill, handle(0, {200, 100}), true,
         {{c1, xyz(200, 100, 1)}, {c2, xyz(100, 50, 2)}}},
        {"edge 0", fill, edge(0, {0, -70}), true, {{c1, xyz(-100, -70, 1)}, {c2, xyz(100, 50, 2)}}},
        {"edge 1", fill, edge(1, {120, 0}), true, {{c1, xyz(-100, -50, 1)}, {c2, xyz(120, 50, 2)}}},
        {"edge 2", fill, edge(2, {0, 80}), true, {{c1, xyz(-100, -50, 1)}, {c2, xyz(100, 80, 2)}}},
        {"edge 3", fill, edge(3, {-120, 50}), true, {{c1, xyz(-120, -50, 1)}, {c2, xyz(100, 50, 2)}}},
        {"handle 4", fill, handle(4, {0, 0}), false, {}},
        {"handle -1", fill, handle(-1, {0, 0}), false, {}},
        {"edge 4", fill, edge(4, {0, 0}), false, {}},
        {"edge -1", fill, edge(-1, {0, 0}), false, {}},
        {"insert", fill, [](SceneObject2D &o) { return o.insertVertex(0, {0, -50}); }, false, {}},
        {"remove", fill, [](SceneObject2D &o) { return o.removeVertex(0); }, false, {}},
    };
    for (const PrimitiveEditCase &c : cases)
        runPrimitiveEditCase(kRectangleType, c);
}

TEST(RectangleObjectTest, RecentringOrdersTheCornersAndKeepsTheDrawing)
{
    struct Case
    {
        const char *name;
        QVariantMap fill;
        QVariantList location;
        QVariantList corner1;
        QVariantList corner2;
    };
    const QVariantMap offCentre = rectangleCorners(xyz(300, 200, 5), xyz(100, 0, 6));
    const Case cases[] = {
        {"unplaced", offCentre, xyz(200, 100), xyz(-100, -100, 5), xyz(100, 100, 6)},
        {"turned and scaled", withPlacement(offCentre, 1000, 0, kRectanglePi / 2, 2, 2), xyz(800, 400), xyz(-100, -100, 5),
         xyz(100, 100, 6)},
        {"mirrored", withPlacement(offCentre, 0, 0, 0, -1, 1), xyz(-200, 100), xyz(-100, -100, 5), xyz(100, 100, 6)},
        {"centred but unordered", rectangleCorners(xyz(50, -20), xyz(-50, 20)), xyz(0, 0), xyz(-50, -20),
         xyz(50, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        auto *rect = static_cast<RectangleObject *>(doc.addObject(makePrimitive(kRectangleType, c.fill)));
        const QString box = roundedText(rect->boundingRect());
        QList<QPointF> drawn = rect->keyPoints();
        doc.openTransaction(QStringLiteral("Edit Vertex"));
        rect->recenterOrigin();
        doc.commitTransaction();
        EXPECT_EQ(primText(roundedValue(rect->locationAttribute().value())), primText(roundedValue(c.location)));
        EXPECT_EQ(primText(roundedValue(rect->corner1Attribute().value())), primText(roundedValue(c.corner1)));
        EXPECT_EQ(primText(roundedValue(rect->corner2Attribute().value())), primText(roundedValue(c.corner2)));
        // Same place in the scene: the same box and the same corners, perhaps renumbered.
        EXPECT_EQ(primText(roundedText(rect->boundingRect())), primText(box));
        QList<QPointF> after = rect->keyPoints();
        auto byXY = [](QPointF a, QPointF b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); };
        auto rounded = [](QList<QPointF> points) {
            for (QPointF &p : points)
                p = QPointF(std::round(p.x() * 1e6) / 1e6, std::round(p.y() * 1e6) / 1e6);
            return points;
        };
        drawn = rounded(drawn);
        after = rounded(after);
        std::sort(drawn.begin(), drawn.end(), byXY);
        std::sort(after.begin(), after.end(), byXY);
        EXPECT_EQ(primText(roundedText(after)), primText(roundedText(drawn)));

        doc.openTransaction(QStringLiteral("Edit Vertex"));
        rect->recenterOrigin();
        EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
        doc.abortTransaction();
    }
}

TEST(RectangleObjectTest, CaptionClosedFlagDefaultsAndAttributeOrder)
{
    std::unique_ptr<SceneObject2D> rect = makePrimitive(kRectangleType);
    ASSERT_NE(rect, nullptr);
    EXPECT_STREQ(rect->metaObject()->className(), "Vorn::RectangleObject");
    EXPECT_EQ(primText(rect->label()), "Rectangle");
    EXPECT_TRUE(rect->isClosed());
    EXPECT_EQ(primText(ownAttributeNames(*rect).join(QLatin1Char(' '))), "Corner1 Corner2");
    EXPECT_EQ(primText(roundedText(rect->outlinePoints(48))), "(0, 0) (0, 0) (0, 0) (0, 0)");
    EXPECT_EQ(primText(roundedText(rect->boundingRect())), "[0 0 0 0]");
    EXPECT_TRUE(rect->editableAttributes().isEmpty());
}

TEST(RectangleObjectTest, RoundTripsThroughItsMapAndTheFactory)
{
    QVariantMap fill = withPlacement(rectangleCorners(xyz(-30, 20, 1), xyz(70, -40, 2)), 15, 25, -0.4, 1.5, -2);
    fill.insert(QStringLiteral("FillColor"), int(0x80FF0000));
    fill.insert(QStringLiteral("IsClosed"), false);
    fill.insert(QStringLiteral("StretchBehavior"), 3);
    expectFactoryRoundTrip(kRectangleType, fill);
}

TEST(RectangleObjectTest, EditsUndoAndRedo)
{
    const QVariantMap fill = withPlacement(rectangleCorners(xyz(300, 200, 5), xyz(100, 0, 6)), 50, 50, 0.3, 2, 1);
    expectEditUndoesAndRedoes(kRectangleType, fill, [](SceneObject2D &o) { o.moveHandle(1, {400, -10}); });
    expectEditUndoesAndRedoes(kRectangleType, fill, [](SceneObject2D &o) { o.recenterOrigin(); });
}

} // namespace
} // namespace Vorn
