// Invariants checked here:
// - Splitting follows the plane rules exactly: spanning polygons are cut with
//   the crossing points on both sides, vertices within 1e-4 count as in the
//   plane, degenerate triangles never become polygons.
// - Union, difference and intersection of boxes, cylinders and spheres in
//   overlapping, touching, coplanar, nested and disjoint placements enclose the
//   analytic volume within 1% (the tessellation error of the round shapes stays
//   well below that), and every triangle of the result faces outwards.
// - Folding several operands stops at the first failing step and hands back
//   the accumulator of the step before; one operand passes through.
// - Open and degenerate operands are refused with a message; the kernel is
//   iterative, so 20,000-triangle operands finish on a small thread stack.

#include "tools/MeshClosure.h"
#include "tools/MeshFeatureEdges.h"
#include "tools/SolidKernelInstall.h"
#include "tools/csg/Node.h"
#include "tools/csg/SolidKernel.h"

#include "SolidTestMeshes.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <numbers>

namespace Vorn::Testing {
namespace {

using Csg::BooleanResult;
using Csg::Plane;
using Csg::Polygon;

constexpr double kPi = std::numbers::pi;

Plane solidKernelPlane(glm::dvec3 n, double w)
{
    Plane p;
    p.normal = n;
    p.w = w;
    p.valid = true;
    return p;
}

TEST(SolidKernelSplitTest, SpanningTriangleIsCutWithCrossingsOnBothSides)
{
    const std::vector<Polygon> triangle = Csg::polygonsFromMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    ASSERT_EQ(triangle.size(), 1u);
    std::vector<Polygon> cf, cb, f, b;
    solidKernelPlane({1, 0, 0}, 1).splitPolygon(triangle[0], cf, cb, f, b);
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_TRUE(cf.empty() && cb.empty());
    EXPECT_EQ(f[0].vertices, (std::vector<glm::dvec3>{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}));
    EXPECT_EQ(b[0].vertices, (std::vector<glm::dvec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 2, 0}}));
    EXPECT_EQ(b[0].plane.normal, glm::dvec3(0, 0, 1));
    EXPECT_EQ(b[0].plane.w, 0.0);
}

TEST(SolidKernelSplitTest, NearPlaneVerticesCountAsInThePlane)
{
    const Plane plane = solidKernelPlane({0, 0, 1}, 0);
    struct Case
    {
        const char *name;
        std::vector<glm::dvec3> triangle;
        int coplanarFront, front, back;
    } cases[] = {
        {"all within 1e-4, facing the plane's way", {{0, 0, 5e-5}, {1, 0, -5e-5}, {0, 1, 0}}, 1, 0, 0},
        {"one vertex on the plane, others in front", {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}}, 0, 1, 0},
        {"one vertex on the plane, others behind", {{0, 0, 0}, {1, 0, -1}, {0, 1, -1}}, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Polygon> polygons = Csg::polygonsFromMesh(c.triangle);
        ASSERT_EQ(polygons.size(), 1u);
        std::vector<Polygon> cf, cb, f, b;
        plane.splitPolygon(polygons[0], cf, cb, f, b);
        EXPECT_EQ(int(cf.size()), c.coplanarFront);
        EXPECT_EQ(int(f.size()), c.front);
        EXPECT_EQ(int(b.size()), c.back);
        EXPECT_TRUE(cb.empty());
    }
}

TEST(SolidKernelSplitTest, DegenerateTrianglesAndTrailingPositionsAreDropped)
{
    const std::vector<Polygon> polygons = Csg::polygonsFromMesh(
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}});
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].plane.normal, glm::dvec3(0, 0, 1));
}

TEST(SolidKernelSplitTest, BoundingSphereShortcutNeverChangesAClassification)
{
    // Random triangles against random planes, with and without the bound that
    // lets a far polygon skip its vertices: the four lists must agree exactly.
    std::uint64_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return double(seed >> 11) / double(1ull << 53) * 2.0 - 1.0;
    };
    for (int i = 0; i < 20000; ++i) {
        const double scale = i % 2 ? 1e-3 : 1000.0;
        std::vector<glm::dvec3> triangle;
        for (int k = 0; k < 3; ++k)
            triangle.emplace_back(next() * scale, next() * scale, next() * scale * (i % 3 ? 1.0 : 1e-5));
        std::vector<Polygon> polygons = Csg::polygonsFromMesh(triangle);
        if (polygons.empty())
            continue;
        const glm::dvec3 n = glm::normalize(glm::dvec3(next(), next(), next()));
        const Plane plane = solidKernelPlane(n, next() * scale * 0.5);
        Polygon bare = polygons[0];
        bare.boundRadius = -1.0;
        std::vector<Polygon> lists[2][4];
        plane.splitPolygon(polygons[0], lists[0][0], lists[0][1], lists[0][2], lists[0][3]);
        plane.splitPolygon(bare, lists[1][0], lists[1][1], lists[1][2], lists[1][3]);
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(lists[0][k].size(), lists[1][k].size()) << "case " << i << " list " << k;
            for (std::size_t j = 0; j < lists[0][k].size(); ++j)
                EXPECT_EQ(lists[0][k][j].vertices, lists[1][k][j].vertices);
        }
    }
}

TEST(SolidKernelSplitTest, InvertingTwiceRestoresEveryValue)
{
    Csg::Node node;
    node.build(Csg::polygonsFromMesh(solidSphere({1, 2, 3}, 7, 8, 5)));
    std::vector<Polygon> before;
    node.allPolygons(before);
    node.invert();
    node.invert();
    std::vector<Polygon> after;
    node.allPolygons(after);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].vertices, after[i].vertices);
        EXPECT_EQ(before[i].plane.normal, after[i].plane.normal);
        EXPECT_EQ(before[i].plane.w, after[i].plane.w);
    }
}

// The solids of the placement table and the membership of a point in their
// combination.
struct SolidOperand
{
    const char *name;
    SolidMesh mesh;
    double volume; // of the ideal (round) shape
};

SolidOperand solidKernelBox(glm::dvec3 lo, glm::dvec3 hi)
{
    const glm::dvec3 d = hi - lo;
    return {"box", solidBox(lo, hi), d.x * d.y * d.z};
}

SolidOperand solidKernelCylinder(glm::dvec3 c, double r, double h)
{
    return {"cylinder", solidCylinder(c, r, h, 96), kPi * r * r * h};
}

SolidOperand solidKernelSphere(glm::dvec3 c, double r)
{
    return {"sphere", solidSphere(c, r, 64, 32), 4.0 / 3.0 * kPi * r * r * r};
}

bool solidKernelInside(int operation, const SolidMesh &a, const SolidMesh &b, glm::dvec3 p)
{
    const bool ina = solidConvexContains(a, p);
    const bool inb = solidConvexContains(b, p);
    switch (operation) {
    case 0:
        return ina || inb;
    case 1:
        return ina && !inb;
    default:
        return ina && inb;
    }
}

// Every triangle whose centroid stands clear of its own edges has the
// combination behind it and empty space in front of it.
void expectFacesOutward(const SolidMesh &result, int operation, const SolidMesh &a, const SolidMesh &b)
{
    int checked = 0;
    int wrong = 0;
    for (std::size_t i = 0; i + 2 < result.size(); i += 3) {
        const glm::dvec3 p0 = result[i], p1 = result[i + 1], p2 = result[i + 2];
        const glm::dvec3 n = glm::cross(p1 - p0, p2 - p0);
        const double twiceArea = glm::length(n);
        const double longest = std::max({glm::length(p1 - p0), glm::length(p2 - p1), glm::length(p0 - p2)});
        if (twiceArea < 1e-9)
            continue;
        const double clearance = twiceArea / (3.0 * longest); // centroid to the nearest edge
        if (clearance < 1e-3)
            continue;
        const double step = std::min(0.25 * clearance, 1.0);
        const glm::dvec3 c = (p0 + p1 + p2) / 3.0;
        const glm::dvec3 u = n / twiceArea;
        ++checked;
        if (!solidKernelInside(operation, a, b, c - step * u) || solidKernelInside(operation, a, b, c + step * u))
            ++wrong;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(wrong, 0) << "of " << checked << " triangles checked";
}

struct SolidPlacement
{
    const char *name;
    SolidOperand a;
    SolidOperand b;
    // Ideal volumes of union, difference (a - b) and intersection; a negative
    // value means the operation must fail (nothing is left).
    double expected[3];
};

std::vector<SolidPlacement> solidKernelPlacements()
{
    const double r = 500.0;
    const double sphere = 4.0 / 3.0 * kPi * r * r * r;
    const double rc = 200.0;
    const double capInSphere = 4.0 / 3.0 * kPi * (r * r * r - std::pow(r * r - rc * rc, 1.5));
    const double cylinder2000 = kPi * rc * rc * 2000.0;
    const double half = kPi * r * r * 1000.0 / 2.0;
    const double nested = 4.0 / 3.0 * kPi * 300.0 * 300.0 * 300.0;
    std::vector<SolidPlacement> table;
    table.push_back({"overlapping boxes", solidKernelBox({0, 0, 0}, {1000, 1000, 1000}),
                     solidKernelBox({500, 250, 250}, {1500, 750, 1250}),
                     {1e9 + 0.5e9 - 0.1875e9, 1e9 - 0.1875e9, 0.1875e9}});
    table.push_back({"boxes touching at a face", solidKernelBox({0, 0, 0}, {1000, 1000, 1000}),
                     solidKernelBox({1000, 0, 0}, {2000, 1000, 1000}), {2e9, 1e9, -1}});
    table.push_back({"boxes with coplanar faces", solidKernelBox({0, 0, 0}, {1000, 1000, 1000}),
                     solidKernelBox({500, 0, 0}, {1500, 1000, 1000}), {1.5e9, 0.5e9, 0.5e9}});
    table.push_back({"sphere nested in a box", solidKernelBox({0, 0, 0}, {1000, 1000, 1000}),
                     solidKernelSphere({500, 500, 500}, 300), {1e9, 1e9 - nested, nested}});
    table.push_back({"box and a disjoint sphere", solidKernelBox({0, 0, 0}, {1000, 1000, 1000}),
                     solidKernelSphere({3000, 500, 500}, r), {1e9 + sphere, 1e9, -1}});
    table.push_back({"cylinder half inside a box", solidKernelCylinder({0, 0, 0}, r, 1000),
                     solidKernelBox({0, -1000, -500}, {1000, 1000, 1500}), {4e9 + half, half, half}});
    table.push_back({"cylinder through a sphere", solidKernelSphere({0, 0, 0}, r),
                     solidKernelCylinder({0, 0, -1000}, rc, 2000),
                     {sphere + cylinder2000 - capInSphere, sphere - capInSphere, capInSphere}});
    table.push_back({"sphere half inside a box", solidKernelSphere({0, 0, 0}, r),
                     solidKernelBox({-1000, -1000, 0}, {1000, 1000, 1000}),
                     {4e9 + sphere / 2.0, sphere / 2.0, sphere / 2.0}});
    return table;
}

TEST(SolidKernelTest, PlacementTableMatchesAnalyticVolumesAndFacesOutward)
{
    const char *names[] = {"union", "difference", "intersection"};
    for (const SolidPlacement &placement : solidKernelPlacements()) {
        for (int operation = 0; operation < 3; ++operation) {
            SCOPED_TRACE(std::string(placement.name) + ": " + names[operation]);
            const BooleanResult result =
                Csg::solidBoolean(operation, {placement.a.mesh, placement.b.mesh});
            const double expected = placement.expected[operation];
            if (expected < 0) {
                EXPECT_FALSE(result.ok);
                continue;
            }
            ASSERT_TRUE(result.ok);
            EXPECT_NEAR(solidVolume(result.positions), expected, 0.01 * expected);
            expectFacesOutward(result.positions, operation, placement.a.mesh, placement.b.mesh);
        }
    }
}

TEST(SolidKernelTest, FoldingStopsAtTheFirstFailingStep)
{
    const SolidMesh a = solidBox({0, 0, 0}, {10, 10, 10});
    const SolidMesh b = solidBox({5, 0, 0}, {15, 10, 10});
    const SolidMesh far = solidBox({100, 0, 0}, {110, 10, 10});

    EXPECT_FALSE(Csg::solidBoolean(0, {}).ok);
    const BooleanResult single = Csg::solidBoolean(7, {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}}});
    EXPECT_TRUE(single.ok);
    EXPECT_EQ(single.positions.size(), 4u);

    const BooleanResult unknown = Csg::solidBoolean(7, {a, b});
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.positions, a);

    // Intersection of three: the first step leaves a 5-wide box, the second
    // fails against a disjoint box and hands that box back.
    const BooleanResult three = Csg::solidBoolean(2, {a, b, far});
    EXPECT_FALSE(three.ok);
    EXPECT_NEAR(solidVolume(three.positions), 500.0, 1e-6);

    const SolidMesh degenerate = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(Csg::combine(1, a, degenerate).ok);
}

TEST(SolidKernelTest, InstalledKernelRefusesOpenAndDegenerateOperandsWithAMessage)
{
    const SolidMesh box = solidBox({0, 0, 0}, {10, 10, 10});
    SolidMesh open = solidBox({5, 5, 5}, {15, 15, 15});
    open.resize(open.size() - 6); // one face missing
    SolidMesh flipped = solidBox({5, 5, 5}, {15, 15, 15});
    std::swap(flipped[0], flipped[1]);
    SolidMesh degenerate = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};

    EXPECT_TRUE(meshIsClosed(box));
    EXPECT_FALSE(meshIsClosed(open));
    EXPECT_FALSE(meshIsClosed(flipped));

    for (const SolidMesh *bad : {&open, &flipped, &degenerate}) {
        const SolidBooleanResult result = solidBooleanWithEdges({box, *bad}, 0);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.triangles.empty());
        EXPECT_TRUE(result.error.startsWith("Solid 2 ")) << result.error.toStdString();
    }
    const SolidBooleanResult single = solidBooleanWithEdges({box}, 0);
    EXPECT_FALSE(single.ok);
    EXPECT_FALSE(single.error.isEmpty());
}

TEST(SolidKernelTest, BooleanResultsWithTJunctionsStillCountAsClosed)
{
    const BooleanResult first = Csg::solidBoolean(0, {solidBox({0, 0, 0}, {10, 10, 10}),
                                                      solidBox({5, 2, 2}, {15, 8, 8})});
    ASSERT_TRUE(first.ok);
    EXPECT_TRUE(meshIsClosed(first.positions));
    // A chained operation on that result goes through.
    const SolidBooleanResult second =
        solidBooleanWithEdges({first.positions, solidBox({-1, 4, 4}, {20, 6, 6})}, 1);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    // 1180 for the union, less the 2 x 2 bar over its 15 units of length.
    EXPECT_NEAR(solidVolume(second.triangles), 1120.0, 1e-6);
}

TEST(SolidKernelTest, FeatureEdgesAreTheSharpEdgesOnly)
{
    // The twelve edges of a box; the diagonals of its faces are seams between
    // coplanar triangles and draw nothing.
    const std::vector<glm::dvec3> edges = meshFeatureEdges(solidBox({0, 0, 0}, {10, 10, 10}), 0.175);
    EXPECT_EQ(edges.size(), 24u);
    // A fine cylinder: the rim edges are sharp, the side seams turn by 2.25 deg.
    const std::vector<glm::dvec3> rim = meshFeatureEdges(solidCylinder({0, 0, 0}, 10, 10, 160), 0.175);
    EXPECT_EQ(rim.size(), 2u * 2u * 160u);
    const SolidBooleanResult result = solidBooleanWithEdges(
        {solidBox({0, 0, 0}, {10, 10, 10}), solidBox({5, 5, 5}, {15, 15, 15})}, 0);
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.edges.empty());
    EXPECT_EQ(result.edges.size() % 2, 0u);
}

// Runs the work on a thread with a 256 KiB stack, so that any recursion as
// deep as the operands' polygon count would overflow it.
void solidKernelOnSmallStack(const std::function<void()> &work)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    auto trampoline = [](void *arg) -> void * {
        (*static_cast<const std::function<void()> *>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, trampoline, const_cast<std::function<void()> *>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST(SolidKernelTest, TwentyThousandTriangleOperandsRunOnASmallStack)
{
    const SolidMesh a = solidSphere({0, 0, 0}, 1000, 100, 101);
    const SolidMesh b = solidSphere({700, 0, 0}, 1000, 100, 101);
    ASSERT_GE(a.size() / 3, 20000u);
    BooleanResult result;
    solidKernelOnSmallStack([&] { result = Csg::solidBoolean(0, {a, b}); });
    ASSERT_TRUE(result.ok);
    EXPECT_GT(solidVolume(result.positions), solidVolume(a));
    EXPECT_LT(solidVolume(result.positions), solidVolume(a) + solidVolume(b));
}

} // namespace
} // namespace Vorn::Testing
