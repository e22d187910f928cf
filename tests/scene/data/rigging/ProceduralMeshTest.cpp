// Invariants checked here:
// - Deck outlines: rectangle, triangle and ellipse, never narrower than 500,
//   counter-clockwise.
// - Extrusions: walls then caps, clockwise outlines turned round, collinear
//   outlines capped by the fan, downward extrusions facing outward too; edges
//   only at corners that turn by more than 20 degrees.
// - The 12-sided tube faces outward (its side quads were once wound inward).
// - Slab, legs, railings and facade of a stage piece by hand-computed values;
//   every one of their meshes is closed and faces outward.

#include "scene/data/ProceduralMesh.h"

#include "MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Vorn {
namespace {

using Testing::meshFacesAwayFromAxis;
using Testing::meshIsClosed;
using Testing::meshVolume;
using Testing::meshZRange;

// The (x, y) of every leg: each leg tube has 144 points and starts at its foot.
QList<QPointF> proceduralLegFeet(const std::vector<glm::dvec3> &legs)
{
    QList<QPointF> feet;
    for (size_t i = 0; i + 143 < legs.size(); i += 144) {
        // After the 24 side triangles the caps follow, the first of them starting
        // at the foot's centre.
        const glm::dvec3 centre = legs[i + 24 * 3];
        feet.append(QPointF(centre.x, centre.y));
    }
    return feet;
}

TEST(ProceduralMeshTest, DeckOutlines)
{
    EXPECT_EQ(deckOutline(QStringLiteral("Rectangular"), 100, 100, 64),
              (QList<QPointF>{{-250, -250}, {250, -250}, {250, 250}, {-250, 250}}));
    EXPECT_EQ(deckOutline(QStringLiteral("anything"), 8000, 6000, 64),
              (QList<QPointF>{{-4000, -3000}, {4000, -3000}, {4000, 3000}, {-4000, 3000}}));
    EXPECT_EQ(deckOutline(QStringLiteral("TRIANGULAR"), 8000, 6000, 64),
              (QList<QPointF>{{0, -3000}, {4000, 3000}, {-4000, 3000}}));
    const QList<QPointF> ellipse = deckOutline(QStringLiteral("circular"), 8000, 6000, 64);
    ASSERT_EQ(ellipse.size(), 64);
    EXPECT_EQ(ellipse[0], QPointF(4000, 0));
    EXPECT_NEAR(ellipse[16].y(), 3000, 1e-9);
    EXPECT_EQ(deckOutline(QStringLiteral("Circular"), 8000, 6000, 2).size(), 3);
    for (const QString &shape : {QStringLiteral("Rectangular"), QStringLiteral("Triangular"), QStringLiteral("Circular")})
        EXPECT_EQ(outlineOrientation(deckOutline(shape, 8000, 6000, 64)), 1) << qPrintable(shape);
}

TEST(ProceduralMeshTest, ExtrusionsAreClosedAndFaceOutward)
{
    const QList<QPointF> counterClockwise{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const QList<QPointF> clockwise{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    const QList<QPointF> lShape{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const struct
    {
        const char *what;
        QList<QPointF> outline;
        double base, height, volume;
    } cases[] = {
        {"counter-clockwise square", counterClockwise, 0, 50, 500000},
        {"clockwise square", clockwise, 0, 50, 500000},
        {"downward", counterClockwise, 10, -50, 500000},
        {"concave L", lShape, 5, 3, 900},
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 0, 2, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<glm::dvec3> mesh = extrudeOutlineTriangles(c.outline, c.base, c.height, true);
        EXPECT_EQ(mesh.size(), size_t(c.outline.size()) * 6 + size_t(c.outline.size() - 2) * 6);
        EXPECT_TRUE(meshIsClosed(mesh));
        EXPECT_NEAR(meshVolume(mesh), c.volume, 1e-9 * c.volume);
        const auto [low, high] = meshZRange(mesh);
        EXPECT_DOUBLE_EQ(low, std::min(c.base, c.base + c.height));
        EXPECT_DOUBLE_EQ(high, std::max(c.base, c.base + c.height));
    }
    // A clockwise outline is turned round first: its first wall runs along the
    // last edge of the given order.
    const std::vector<glm::dvec3> turned = extrudeOutlineTriangles(clockwise, 0, 50, true);
    EXPECT_EQ(turned.size(), 36u);
    EXPECT_EQ(turned[0], glm::dvec3(100, 0, 0));
    EXPECT_EQ(turned[1], glm::dvec3(100, 100, 0));

    // Collinear points have no ear: the fan still closes the prism.
    const QList<QPointF> line{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    const std::vector<glm::dvec3> flat = extrudeOutlineTriangles(line, 0, 5, true);
    EXPECT_EQ(flat.size(), size_t(4 * 6 + 2 * 2 * 3));
    EXPECT_TRUE(extrudeOutlineTriangles(counterClockwise, 0, 0, true).empty());
    EXPECT_TRUE(extrudeOutlineTriangles({QPointF(1, 1)}, 0, 5, true).empty());
    // An open outline is a ribbon of walls only.
    EXPECT_EQ(extrudeOutlineTriangles(counterClockwise, 0, 5, false).size(), 3u * 6);
}

TEST(ProceduralMeshTest, ExtrusionEdgesOnlyAtCorners)
{
    const QList<QPointF> circle = deckOutline(QStringLiteral("Circular"), 8000, 8000, 64);
    EXPECT_EQ(extrudeOutlineEdges(circle, 0, 10, true).size(), 64u * 4); // 128 segments, no verticals
    const QList<QPointF> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_EQ(extrudeOutlineEdges(square, 0, 10, true).size(), 4u * 4 + 4u * 2);
    // An open polyline with a straight middle: vertical edges at its two ends only.
    const std::vector<glm::dvec3> open = extrudeOutlineEdges({{0, 0}, {10, 0}, {20, 0}}, 0, 10, false);
    ASSERT_EQ(open.size(), 2u * 4 + 2u * 2);
    EXPECT_EQ(open[8], glm::dvec3(0, 0, 0));
    EXPECT_EQ(open[10], glm::dvec3(20, 0, 0));
    EXPECT_TRUE(extrudeOutlineEdges(square, 0, 0, true).empty());
}

TEST(ProceduralMeshTest, TubeBetweenFacesOutward)
{
    const glm::dvec3 starts[] = {{0, 0, 0}, {100, 200, 300}, {0, 0, 0}, {5, 5, 5}};
    const glm::dvec3 ends[] = {{1000, 0, 0}, {100, 200, 5300}, {0, 0, -900}, {-300, 400, 80}};
    for (int i = 0; i < 4; ++i) {
        std::vector<glm::dvec3> tube;
        tubeBetween(tube, starts[i], ends[i], 50.0);
        ASSERT_EQ(tube.size(), 144u);
        EXPECT_TRUE(meshIsClosed(tube)) << i;
        EXPECT_TRUE(meshFacesAwayFromAxis(tube, starts[i], ends[i])) << i;
        EXPECT_GT(meshVolume(tube), 0.0) << i;
    }
    // A vertical tube takes +x as its reference: its first ring point lies on +y or -y.
    std::vector<glm::dvec3> vertical;
    tubeBetween(vertical, {0, 0, 0}, {0, 0, 100}, 10.0);
    EXPECT_NEAR(std::abs(vertical[0].y), 10.0, 1e-9);
    std::vector<glm::dvec3> none;
    tubeBetween(none, {0, 0, 0}, {0, 0, 0}, 10.0);
    tubeBetween(none, {0, 0, 0}, {0, 0, 1}, 0.0);
    EXPECT_TRUE(none.empty());
}

StageParameters proceduralDeck(const QList<QPointF> &outline)
{
    StageParameters parameters;
    parameters.outline = outline;
    return parameters;
}

TEST(ProceduralMeshTest, SlabAndFacade)
{
    StageParameters deck = proceduralDeck(deckOutline(QStringLiteral("Rectangular"), 20000, 10000, 64));
    const std::vector<glm::dvec3> slab = deckSlabTriangles(deck);
    EXPECT_TRUE(meshIsClosed(slab));
    EXPECT_EQ(meshZRange(slab), (std::pair<double, double>{5500.0, 6000.0}));
    EXPECT_NEAR(meshVolume(slab), 20000.0 * 10000.0 * 500.0, 1.0);
    EXPECT_EQ(deckSlabEdges(deck).size(), 4u * 4 + 4u * 2);

    EXPECT_TRUE(facadeTriangles(deck).empty()); // off by default
    deck.facade = true;
    const std::vector<glm::dvec3> facade = facadeTriangles(deck);
    ASSERT_EQ(facade.size(), 4u * 36);
    for (size_t i = 0; i < facade.size(); i += 36) {
        const std::vector<glm::dvec3> panel(facade.begin() + long(i), facade.begin() + long(i + 36));
        EXPECT_TRUE(meshIsClosed(panel));
        EXPECT_GT(meshVolume(panel), 0.0);
    }
    EXPECT_EQ(meshZRange(facade), (std::pair<double, double>{0.0, 5500.0}));
    deck.height = 500.0; // as high as its slab: no panels
    EXPECT_TRUE(facadeTriangles(deck).empty());
    EXPECT_TRUE(facadeEdges(deck).empty());
}

TEST(ProceduralMeshTest, LegsStandInsetFromTheCorners)
{
    const StageParameters small = proceduralDeck(deckOutline(QStringLiteral("Rectangular"), 8000, 6000, 64));
    const std::vector<glm::dvec3> legs = legTriangles(small);
    const QList<QPointF> feet = proceduralLegFeet(legs);
    ASSERT_EQ(feet.size(), 4);
    // The corners offset inwards by 483 / 2 + 250 = 491.5.
    const QList<QPointF> expected{{-3508.5, -2508.5}, {3508.5, -2508.5}, {3508.5, 2508.5}, {-3508.5, 2508.5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(feet[i].x(), expected[i].x(), 1e-9);
        EXPECT_NEAR(feet[i].y(), expected[i].y(), 1e-9);
    }
    for (size_t i = 0; i < legs.size(); i += 144) {
        const std::vector<glm::dvec3> leg(legs.begin() + long(i), legs.begin() + long(i + 144));
        EXPECT_TRUE(meshIsClosed(leg));
        EXPECT_GT(meshVolume(leg), 0.0);
    }
    EXPECT_EQ(meshZRange(legs), (std::pair<double, double>{0.0, 5500.0}));

    // A round deck whose facets never turn by 25 degrees stands on the four legs
    // found walking in from the corners of its box.
    const StageParameters round = proceduralDeck(deckOutline(QStringLiteral("Circular"), 14000, 14000, 64));
    EXPECT_EQ(proceduralLegFeet(legTriangles(round)).size(), 4);

    // A long deck also gets legs along its edges and inside.
    const StageParameters large = proceduralDeck(deckOutline(QStringLiteral("Rectangular"), 40000, 30000, 64));
    const QList<QPointF> many = proceduralLegFeet(legTriangles(large));
    EXPECT_GT(many.size(), 4);
    for (int i = 0; i < many.size(); ++i) {
        for (int j = i + 1; j < many.size(); ++j)
            EXPECT_GE(std::hypot(many[i].x() - many[j].x(), many[i].y() - many[j].y()), 1.5 * 483.0);
    }

    StageParameters without = small;
    without.legs = false;
    EXPECT_TRUE(legTriangles(without).empty());
    without.legs = true;
    without.height = 500.0;
    EXPECT_TRUE(legTriangles(without).empty());
}

TEST(ProceduralMeshTest, RailingsPerSide)
{
    StageParameters deck = proceduralDeck(deckOutline(QStringLiteral("Rectangular"), 20000, 10000, 64));
    EXPECT_TRUE(railingTriangles(deck).empty());
    deck.railingFront = deck.railingBack = deck.railingLeft = deck.railingRight = true;
    // Front and back (19000 long inside the inset): 2 rails, 2 end posts, 1 post
    // at 15000. Left and right (9000): 2 rails and 2 end posts.
    const std::vector<glm::dvec3> all = railingTriangles(deck);
    EXPECT_EQ(all.size(), size_t(2 * 5 + 2 * 4) * 144);
    for (size_t i = 0; i < all.size(); i += 144) {
        const std::vector<glm::dvec3> tube(all.begin() + long(i), all.begin() + long(i + 144));
        EXPECT_TRUE(meshIsClosed(tube));
        EXPECT_GT(meshVolume(tube), 0.0);
    }
    EXPECT_EQ(meshZRange(all), (std::pair<double, double>{6000.0, 17000.0 + 210.0})); // posts from the deck top

    deck.railingBack = deck.railingLeft = deck.railingRight = false;
    const std::vector<glm::dvec3> front = railingTriangles(deck);
    ASSERT_EQ(front.size(), 5u * 144);
    // The front (+y) rail runs 500 inside the edge at y = 5000.
    EXPECT_NEAR(front[0].y, 4500.0, 210.0 + 1e-9);

    EXPECT_EQ(railingSideOfNormal({1, 0}), RailingSide::Right);
    EXPECT_EQ(railingSideOfNormal({-1, 0.5}), RailingSide::Left);
    EXPECT_EQ(railingSideOfNormal({0, 1}), RailingSide::Front);
    EXPECT_EQ(railingSideOfNormal({0.5, -1}), RailingSide::Back);
}

TEST(ProceduralMeshTest, OutlineHelpers)
{
    const QList<QPointF> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_DOUBLE_EQ(distanceToOutline(square, {5, 5}), 5.0);
    EXPECT_DOUBLE_EQ(distanceToOutline(square, {-3, -4}), 5.0);
    EXPECT_DOUBLE_EQ(distanceToOutline({}, {0, 0}), std::numeric_limits<double>::max());
    EXPECT_EQ(outlineOrientation({}), 1);
    EXPECT_EQ(outlineOrientation({{0, 0}, {0, 10}, {10, 10}}), -1);
    EXPECT_EQ(outwardEdgeNormal({0, 0}, {10, 0}, 1.0), QPointF(0, -1));
    EXPECT_EQ(outwardEdgeNormal({0, 0}, {0, 0}, 1.0), QPointF(0, 0));
}

TEST(ProceduralMeshTest, AbsurdSizesDoNotStall)
{
    // A damaged deck a million kilometres wide: legs and posts are not walked
    // out step by step; the slab is still made.
    StageParameters huge = proceduralDeck(deckOutline(QStringLiteral("Rectangular"), 1e13, 1e13, 64));
    huge.railingFront = true;
    EXPECT_FALSE(deckSlabTriangles(huge).empty());
    EXPECT_LE(legTriangles(huge).size(), 8u * 144);
    EXPECT_LE(railingTriangles(huge).size(), 4u * 144);
}

} // namespace
} // namespace Vorn
