// Invariants checked here:
// - Shape words read case-insensitively and untrimmed; every other word and
//   number means Square.
// - Chord offsets, bay counts, brace placement and counts, chord and pipe
//   segment lists follow the section, by hand-computed values per shape.
// - Every tube, chord mesh, pipe mesh and brace mesh is a closed surface with
//   outward faces; degenerate and non-finite sizes give nothing, never NaNs.

#include "scene/data/TrussGeometry.h"

#include "MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace Vorn {
namespace {

using Testing::meshFacesAwayFromAxis;
using Testing::meshIsClosed;
using Testing::meshVolume;

void expectTrussPoint(const glm::dvec3 &actual, const glm::dvec3 &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

TEST(TrussGeometryTest, ShapeWords)
{
    EXPECT_EQ(parseCrossSectionShape(QStringLiteral("ladder")), CrossSectionShape::Ladder);
    EXPECT_EQ(parseCrossSectionShape(QStringLiteral("LADDER")), CrossSectionShape::Ladder);
    EXPECT_EQ(parseCrossSectionShape(QStringLiteral("Triangular")), CrossSectionShape::Triangular);
    EXPECT_EQ(parseCrossSectionShape(QStringLiteral("cIrCuLaR")), CrossSectionShape::Circular);
    EXPECT_EQ(parseCrossSectionShape(QStringLiteral("Square")), CrossSectionShape::Square);
    EXPECT_EQ(parseCrossSectionShape(QString()), CrossSectionShape::Square);
    EXPECT_EQ(parseCrossSectionShape(QStringLiteral(" Flat")), CrossSectionShape::Square);
    EXPECT_EQ(parseCrossSectionShape(QStringLiteral("Hexagonal")), CrossSectionShape::Square);
    for (int value : {0, 5, -1, 99})
        EXPECT_EQ(crossSectionShapeName(value), QStringLiteral("Square")) << value;
    EXPECT_EQ(crossSectionShapeName(1), QStringLiteral("Triangular"));
    EXPECT_EQ(crossSectionShapeName(2), QStringLiteral("Flat"));
    EXPECT_EQ(crossSectionShapeName(3), QStringLiteral("Circular"));
    EXPECT_EQ(crossSectionShapeName(4), QStringLiteral("Ladder"));
}

struct TrussShapeCase
{
    int shape;
    std::vector<glm::dvec2> chords; // width 3000, height 5000
    size_t bracesPerBay;            // with 4 bays (length 20000)
    size_t braces;
};

TEST(TrussGeometryTest, ChordsAndBracesPerShape)
{
    const double r = 2500.0 * std::cos(std::numbers::pi / 4.0); // circular: radius max(1500, 2500)
    const TrussShapeCase cases[] = {
        {0, {{-1500, -2500}, {1500, -2500}, {1500, 2500}, {-1500, 2500}}, 4, 16},
        {1, {{-1500, -2500}, {1500, -2500}, {0, 2500}}, 3, 12},
        {2, {{-1500, 0}, {1500, 0}}, 1, 4},
        {3, {{r, r}, {-r, r}, {-r, -r}, {r, -r}}, 4, 16},
        {4, {{-1500, 0}, {1500, 0}}, 0, 5},
        {7, {{-1500, -2500}, {1500, -2500}, {1500, 2500}, {-1500, 2500}}, 4, 16},
    };
    for (const TrussShapeCase &c : cases) {
        SCOPED_TRACE(c.shape);
        const std::vector<glm::dvec2> chords = trussChordOffsets(c.shape, 3000.0, 5000.0);
        ASSERT_EQ(chords.size(), c.chords.size());
        for (size_t i = 0; i < chords.size(); ++i) {
            EXPECT_NEAR(chords[i].x, c.chords[i].x, 1e-9);
            EXPECT_NEAR(chords[i].y, c.chords[i].y, 1e-9);
        }
        const std::vector<TrussBrace> braces = trussBraceSegments(c.shape, 20000.0, 3000.0, 5000.0, 500.0);
        EXPECT_EQ(braces.size(), c.braces);
        for (const TrussBrace &brace : braces) {
            EXPECT_DOUBLE_EQ(brace.radius, 137.5);
            // Every brace spans one bay of 5000 (rungs none) between two chord centre lines.
            EXPECT_NEAR(std::abs(brace.end.x - brace.start.x), c.shape == 4 ? 0.0 : 5000.0, 1e-9);
        }
        // Chord lines: 52 segments per chord; the mesh: a capped 24-sided tube per chord.
        EXPECT_EQ(trussChordSegments(c.shape, 20000.0, 3000.0, 5000.0, 500.0).size(), chords.size() * 104);
        const std::vector<glm::dvec3> mesh = trussChordMesh(c.shape, 20000.0, 3000.0, 5000.0, 500.0);
        EXPECT_EQ(mesh.size(), chords.size() * 96 * 3);
        EXPECT_TRUE(meshIsClosed(mesh));
        EXPECT_GT(meshVolume(mesh), 0.0);
        const std::vector<glm::dvec3> braceMesh = trussBraceMesh(c.shape, 20000.0, 3000.0, 5000.0, 500.0);
        ASSERT_EQ(braceMesh.size(), braces.size() * 16 * 3);
        // Braces meet at their ends, so each one's prism is checked on its own.
        for (size_t i = 0; i < braceMesh.size(); i += 48) {
            const std::vector<glm::dvec3> prism(braceMesh.begin() + long(i), braceMesh.begin() + long(i + 48));
            EXPECT_TRUE(meshIsClosed(prism));
            EXPECT_GT(meshVolume(prism), 0.0);
        }
        EXPECT_EQ(trussMesh(c.shape, 20000.0, 3000.0, 5000.0, 500.0).size(), mesh.size() + braceMesh.size());
    }
}

TEST(TrussGeometryTest, SquareTrussBracesByHand)
{
    const std::vector<TrussBrace> braces = trussBraceSegments(0, 20000.0, 3000.0, 3000.0, 500.0);
    ASSERT_EQ(braces.size(), 16u);
    expectTrussPoint(braces[0].start, {-10000, -1500, -1500});
    expectTrussPoint(braces[0].end, {-5000, 1500, -1500});
    expectTrussPoint(braces[1].start, {-5000, 1500, -1500});
    expectTrussPoint(braces[1].end, {0, -1500, -1500});
    // The second face starts at chord 1 at the start of the member.
    expectTrussPoint(braces[4].start, {-10000, 1500, -1500});
    expectTrussPoint(braces[4].end, {-5000, 1500, 1500});
    // Each brace of the square section is sqrt(5000^2 + 3000^2) long.
    for (const TrussBrace &brace : braces)
        EXPECT_NEAR(glm::length(brace.end - brace.start), std::sqrt(5000.0 * 5000.0 + 3000.0 * 3000.0), 1e-9);
}

TEST(TrussGeometryTest, BayCountsAndLadderRungs)
{
    const struct
    {
        double length;
        size_t braces; // flat: one per bay
    } bays[] = {{7500.0, 2}, {2400.0, 1}, {20000.0, 4}, {1e10, 20000}};
    for (const auto &b : bays)
        EXPECT_EQ(trussBraceSegments(2, b.length, 3000.0, 3000.0, 500.0).size(), b.braces) << b.length;

    const std::vector<TrussBrace> rungs = trussBraceSegments(4, 20000.0, 3000.0, 3000.0, 500.0);
    ASSERT_EQ(rungs.size(), 5u);
    const double xs[] = {-10000, -5000, 0, 5000, 10000};
    for (size_t i = 0; i < rungs.size(); ++i) {
        expectTrussPoint(rungs[i].start, {xs[i], -1500, 0});
        expectTrussPoint(rungs[i].end, {xs[i], 1500, 0});
    }
}

TEST(TrussGeometryTest, ThinChordsStillMakeVisibleTubes)
{
    const std::vector<glm::dvec3> lines = trussChordSegments(0, 20000.0, 3000.0, 3000.0, 0.0);
    ASSERT_EQ(lines.size(), 8u); // one centre line per chord
    expectTrussPoint(lines[0], {-10000, -1500, -1500});
    expectTrussPoint(lines[1], {10000, -1500, -1500});
    const std::vector<glm::dvec3> mesh = trussChordMesh(0, 20000.0, 3000.0, 3000.0, 0.0);
    ASSERT_EQ(mesh.size(), 4u * 96 * 3);
    EXPECT_NEAR(mesh[0].y, -1500.0 + 0.5, 1e-9); // radius 0.5
    EXPECT_DOUBLE_EQ(trussBraceSegments(0, 20000.0, 3000.0, 3000.0, 0.0).front().radius, 0.275);

    const std::vector<glm::dvec3> wire = trussWireframe(0, 20000.0, 3000.0, 3000.0);
    EXPECT_EQ(wire.size(), 40u); // 4 centre lines, then 16 braces
}

TEST(TrussGeometryTest, DegenerateAndNonFiniteSizesGiveNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        int shape;
        double length, width, height;
    } cases[] = {
        {2, 20000, 3000, 0},    // flat with height 0: the height still counts
        {4, 20000, 3000, 0},
        {0, 0, 3000, 3000},
        {0, -5, 3000, 3000},
        {0, nan, 3000, 3000},
        {0, 20000, nan, 3000},
        {0, inf, 3000, 3000},
        {1, 20000, 3000, 1e-10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " " << c.length << " " << c.width << " " << c.height);
        EXPECT_TRUE(trussChordSegments(c.shape, c.length, c.width, c.height, 500).empty());
        EXPECT_TRUE(trussChordMesh(c.shape, c.length, c.width, c.height, 500).empty());
        EXPECT_TRUE(trussBraceSegments(c.shape, c.length, c.width, c.height, 500).empty());
        EXPECT_TRUE(trussMesh(c.shape, c.length, c.width, c.height, 500).empty());
        EXPECT_TRUE(trussWireframe(c.shape, c.length, c.width, c.height).empty());
    }
    for (double bad : {0.0, -1.0, nan, inf}) {
        EXPECT_TRUE(pipeMesh(bad, 483).empty());
        EXPECT_TRUE(pipeMesh(20000, bad).empty());
        EXPECT_TRUE(pipeSegments(bad, 483).empty());
    }
    // A NaN chord diameter falls back to the thinnest chord, not to NaN points.
    for (const glm::dvec3 &p : trussChordMesh(0, 20000, 3000, 3000, nan))
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(TrussGeometryTest, TubesAreClosedAndFaceOutward)
{
    std::vector<glm::dvec3> two;
    trussTubeSegment(two, {0, 0, 0}, {1000, 0, 0}, 50, 2, true);
    EXPECT_TRUE(two.empty());
    std::vector<glm::dvec3> three;
    trussTubeSegment(three, {0, 0, 0}, {1000, 0, 0}, 50, 3, true);
    EXPECT_EQ(three.size(), 12u * 3);
    EXPECT_TRUE(meshIsClosed(three));
    EXPECT_GT(meshVolume(three), 0.0);

    // Tubes in every direction, the nearly vertical ones on the other reference axis.
    const glm::dvec3 ends[] = {{1000, 0, 0}, {-300, 700, 50}, {0, 0, 900}, {10, 0, -900}, {3, 4, 5}};
    for (const glm::dvec3 &end : ends) {
        std::vector<glm::dvec3> tube;
        const glm::dvec3 start(100, -50, 20);
        appendRoundTube(tube, start, start + end, 120.0);
        ASSERT_EQ(tube.size(), 96u * 3);
        EXPECT_TRUE(meshIsClosed(tube));
        EXPECT_TRUE(meshFacesAwayFromAxis(tube, start, start + end));
        // 24-gon area times length.
        const double area = 0.5 * 24 * 120.0 * 120.0 * std::sin(2.0 * std::numbers::pi / 24);
        EXPECT_NEAR(meshVolume(tube), area * glm::length(end), 1e-6 * area * glm::length(end));
    }
    std::vector<glm::dvec3> tooShort;
    trussTubeSegment(tooShort, {0, 0, 0}, {1e-10, 0, 0}, 50, 6, true);
    appendRoundTube(tooShort, {0, 0, 0}, {100, 0, 0}, 0.0);
    EXPECT_TRUE(tooShort.empty());
}

TEST(TrussGeometryTest, PipeByHand)
{
    const std::vector<glm::dvec3> mesh = pipeMesh(20000.0, 483.0);
    ASSERT_EQ(mesh.size(), 288u);
    expectTrussPoint(mesh[0], {-10000, 241.5, 0});
    EXPECT_TRUE(meshIsClosed(mesh));
    EXPECT_TRUE(meshFacesAwayFromAxis(mesh, {-10000, 0, 0}, {10000, 0, 0}));
    const std::vector<glm::dvec3> lines = pipeSegments(20000.0, 483.0);
    ASSERT_EQ(lines.size(), 98u);
    expectTrussPoint(lines[0], {-10000, 0, 0});
    expectTrussPoint(lines[1], {10000, 0, 0});
    expectTrussPoint(lines[2], {-10000, 241.5, 0});
    expectTrussPoint(lines[50], {10000, 241.5, 0});

    const PerpendicularFrame frame = perpendicularFrame({1, 0, 0});
    expectTrussPoint(frame.u, {0, 1, 0});
    expectTrussPoint(frame.v, {0, 0, 1});
}

} // namespace
} // namespace Vorn
