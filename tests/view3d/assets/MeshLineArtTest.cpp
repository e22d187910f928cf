// Mesh line art: feature edges of a cube, a cylinder and a smooth sphere
// match hand counts; the lines seen from above a turned cube are the analytic
// projection of its top edges; the smooth-silhouette fade, hidden-line runs
// and the weld follow their rules.

#include "ModelAssetsTestSupport.h"

#include "view3d/assets/MeshLineArt.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace Mla = Vorn::MeshLineArt;

Mla::Options meshLineArtTestOptions(double smoothAngle)
{
    Mla::Options options;
    options.smoothAngle = smoothAngle;
    options.contourAngleDeg = 85.0;
    return options;
}

int meshLineArtTestCount(const Mla::Topology &topology, bool smooth, Mla::LineKind kind)
{
    return int(std::count_if(topology.edges.begin(), topology.edges.end(), [&](const Mla::Edge &e) {
        return e.smooth == smooth && (smooth || e.kind == kind);
    }));
}

int meshLineArtTestSegments(const QList<Mla::Segment> &segments, Mla::LineKind kind)
{
    return int(std::count_if(segments.begin(), segments.end(), [&](const Mla::Segment &s) { return s.kind == kind; }));
}

TEST(MeshLineArtTest, CubeHasTwelveFeatureEdges)
{
    Mla::Options options = meshLineArtTestOptions(0.175);
    options.isolineSpacingDeg = 20.0; // every face touches a 90 degree edge: no isolines
    const Mla::Topology topology = Mla::buildTopology(modelAssetsCube(), options);
    EXPECT_EQ(topology.positions.size(), 8u);
    EXPECT_EQ(topology.edges.size(), 18u);
    EXPECT_DOUBLE_EQ(topology.weldEps, 0.001);
    EXPECT_EQ(meshLineArtTestCount(topology, false, Mla::Contour), 12);
    EXPECT_EQ(meshLineArtTestCount(topology, true, Mla::Silhouette), 6);
    for (const Mla::Edge &e : topology.edges)
        EXPECT_TRUE(e.smooth || std::abs(e.angleDeg - 90.0f) < 1e-4f);

    options.contourAngleDeg = 95.0;
    EXPECT_EQ(meshLineArtTestCount(Mla::buildTopology(modelAssetsCube(), options), false, Mla::Crease), 12);
}

TEST(MeshLineArtTest, CylinderRimsAndSideSilhouettes)
{
    const int n = 48; // 7.5 degrees between side faces: below the 10 degree smooth angle
    Mla::Options options = meshLineArtTestOptions(0.175);
    options.cullBackFacingEdges = true;
    const std::vector<glm::dvec3> cylinder = modelAssetsCylinder(n, 1000.0, 3000.0);
    const Mla::Topology topology = Mla::buildTopology(cylinder, options);
    EXPECT_EQ(topology.edges.size(), size_t(6 * n));
    EXPECT_EQ(meshLineArtTestCount(topology, false, Mla::Contour), 2 * n);
    EXPECT_EQ(meshLineArtTestCount(topology, true, Mla::Silhouette), 4 * n);

    // From above: the top rim only (the bottom rim faces away).
    const QList<Mla::Segment> top = Mla::buildFromTopology(topology, {0, 0, -1}, options);
    EXPECT_EQ(top.size(), n);
    for (const Mla::Segment &s : top)
        EXPECT_DOUBLE_EQ(s.start.z, 3000.0);

    // From the side: two silhouettes where the side turns away, and the rims of the near half.
    const QList<Mla::Segment> side = Mla::buildFromTopology(topology, {1, 0, 0}, options);
    EXPECT_EQ(meshLineArtTestSegments(side, Mla::Silhouette), 2);
    EXPECT_EQ(meshLineArtTestSegments(side, Mla::Contour), n);
}

TEST(MeshLineArtTest, SmoothSphereOutlineComesFromVertexNormals)
{
    const int sectors = 36;
    Mla::Options options = meshLineArtTestOptions(M_PI / 3.0);
    options.vertexNormals = true;
    const QList<Mla::Segment> art = Mla::lineArt(modelAssetsSphere(15, sectors, 1000.0), {0, 0, -1}, options);
    EXPECT_EQ(art.size(), 2 * sectors);
    double length = 0.0;
    for (const Mla::Segment &s : art) {
        EXPECT_EQ(s.kind, Mla::Silhouette);
        EXPECT_LT(std::abs(s.start.z), 1000.0 * std::sin(M_PI / 15.0));
        length += glm::length(s.end - s.start);
    }
    // One closed outline around the equator.
    EXPECT_NEAR(length, 2.0 * M_PI * 1000.0, 0.05 * 2.0 * M_PI * 1000.0);
}

TEST(MeshLineArtTest, TurnedCubeSeenFromAboveIsItsRotatedTopSquare)
{
    const double angle = M_PI / 6.0;
    const auto turn = [&](const glm::dvec3 &p) {
        return glm::dvec3(p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle),
                          p.z);
    };
    std::vector<glm::dvec3> cube = modelAssetsCube(2000.0);
    for (glm::dvec3 &p : cube)
        p = turn(p) + glm::dvec3(500, -300, 100);
    Mla::Options options = meshLineArtTestOptions(M_PI / 3.0);
    options.cullBackFacingEdges = true;
    const QList<Mla::Segment> art = Mla::lineArt(cube, {0, 0, -1}, options);
    ASSERT_EQ(art.size(), 4);
    const glm::dvec3 corners[4] = {{0, 0, 2000}, {2000, 0, 2000}, {2000, 2000, 2000}, {0, 2000, 2000}};
    for (int k = 0; k < 4; ++k) {
        const glm::dvec3 a = turn(corners[k]) + glm::dvec3(500, -300, 100);
        const glm::dvec3 b = turn(corners[(k + 1) % 4]) + glm::dvec3(500, -300, 100);
        const bool found = std::any_of(art.begin(), art.end(), [&](const Mla::Segment &s) {
            return (glm::length(s.start - a) < 1e-6 && glm::length(s.end - b) < 1e-6)
                || (glm::length(s.start - b) < 1e-6 && glm::length(s.end - a) < 1e-6);
        });
        EXPECT_TRUE(found) << "top edge " << k;
    }
}

// Two faces meeting at one smooth edge, their normals giving the dot products
// of the fade table.
TEST(MeshLineArtTest, SmoothSilhouetteFade)
{
    struct Case
    {
        double d0, d1, strength;
    };
    const Case cases[] = {{0.1, -0.1, 1.0}, {0.01, -0.19, 0.5905936}, {0.3, -0.001, 0.35008571}, {0.0, -0.2, 0.5788}};
    for (const Case &c : cases) {
        Mla::Topology topology;
        topology.positions = {{0, 0, 0}, {1, 0, 0}};
        topology.faceCount = 2;
        topology.faceValid = {1, 1};
        topology.faceNormals = {{0, 0, c.d0}, {0, 0, c.d1}};
        Mla::Edge edge;
        edge.vertex0 = 0;
        edge.vertex1 = 1;
        edge.face0 = 0;
        edge.face1 = 1;
        edge.smooth = true;
        topology.edges = {edge};
        Mla::Options options = meshLineArtTestOptions(1.0);
        const QList<Mla::Segment> art = Mla::buildFromTopology(topology, {0, 0, 1}, options);
        ASSERT_EQ(art.size(), 1);
        EXPECT_NEAR(art[0].strength, c.strength, 1e-6);
        options.snapSilhouettes = true;
        EXPECT_DOUBLE_EQ(Mla::buildFromTopology(topology, {0, 0, 1}, options)[0].strength, 1.0);
    }
}

// A square plate above a longer line: the covered part of the line becomes a
// hidden run, emitted only on request.
TEST(MeshLineArtTest, HiddenLineRuns)
{
    std::vector<glm::dvec3> soup = {{0, 0, 100}, {1000, 0, 100}, {1000, 1000, 100},
                                    {0, 0, 100}, {1000, 1000, 100}, {0, 1000, 100},
                                    // a lone triangle whose long edge runs under the plate and beyond
                                    {500, 500, 0}, {2500, 500, 0}, {2500, 520, 0}};
    Mla::Options options = meshLineArtTestOptions(0.175);
    options.hiddenLineRemoval = true;
    QList<Mla::Segment> art = Mla::lineArt(soup, {0, 0, -1}, options);
    EXPECT_EQ(meshLineArtTestSegments(art, Mla::Hidden), 0);
    options.emitHidden = true;
    art = Mla::lineArt(soup, {0, 0, -1}, options);
    const auto hidden = std::find_if(art.begin(), art.end(), [](const Mla::Segment &s) { return s.kind == Mla::Hidden; });
    ASSERT_NE(hidden, art.end());
    EXPECT_NEAR(std::max(hidden->start.x, hidden->end.x), 1000.0, 2000.0 / 20 + 1e-6); // ends at a piece border
    EXPECT_LE(std::min(hidden->start.x, hidden->end.x), 500.0 + 1e-6);
}

TEST(MeshLineArtTest, DegenerateInputGivesLessArtNotACrash)
{
    const Mla::Options options = meshLineArtTestOptions(0.175);
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<glm::dvec3>> soups = {
        {},
        {{0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
        {{inf, 0, 0}, {1, std::nan(""), 0}, {0, 1, 1e300}},
    };
    for (const auto &soup : soups) {
        const Mla::Topology topology = Mla::buildTopology(soup, options);
        EXPECT_TRUE(topology.edges.empty());
        EXPECT_TRUE(Mla::buildFromTopology(topology, {0, 0, -1}, options).isEmpty());
    }
    // Seven vertices: two faces, the seventh welded but in no face.
    std::vector<glm::dvec3> seven = modelAssetsCube();
    seven.resize(7);
    seven[6] = {5, 5, 5};
    const Mla::Topology topology = Mla::buildTopology(seven, options);
    EXPECT_EQ(topology.faceCount, 2u);
    EXPECT_EQ(topology.positions.back(), glm::dvec3(5, 5, 5));
}

} // namespace
