// Invariants checked here:
// - Cleaning: points within 1e-6 of the last kept one (and, closed, a last point
//   within 1e-6 of the first) do not count; fewer than 2 left give no segment;
//   2 give one straight segment with controls at the thirds, open or closed.
// - The segments interpolate: segment i runs from kept point i to the next, a
//   closed curve ends on its first point, and the joins are C1 and C2 in the
//   chord-length parameter (the periodic wrap-around join included).
// - Hand-computed curves: a natural three-point arch and the periodic square.
// - Ends: a natural end has zero second derivative; a clamped end leaves along
//   the unit tangent, whatever the tangent's length; tangents of 1e-12 or less
//   leave the end natural; a closed curve ignores tangents.
// - Three collinear even points give straight segments; repeats, a rotated
//   start of a closed list and a uniform scale do not change the curve.
// - solveTridiagonal solves a small system exactly.

#include "scene/data/CubicSpline.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPointF>

#include <cmath>
#include <vector>

namespace Vorn {
namespace {

constexpr double kCubicTol = 1e-9;

void expectCubicPoint(QPointF actual, QPointF expected, const char *what)
{
    EXPECT_NEAR(actual.x(), expected.x(), kCubicTol) << what;
    EXPECT_NEAR(actual.y(), expected.y(), kCubicTol) << what;
}

void expectCubicSegment(const SplineSegment &s, const SplineSegment &expected)
{
    expectCubicPoint(s.start, expected.start, "start");
    expectCubicPoint(s.control1, expected.control1, "control1");
    expectCubicPoint(s.control2, expected.control2, "control2");
    expectCubicPoint(s.end, expected.end, "end");
}

void expectSameCurve(const std::vector<SplineSegment> &a, const std::vector<SplineSegment> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "segment " << i);
        expectCubicSegment(a[i], b[i]);
    }
}

double cubicChord(const SplineSegment &s)
{
    return std::hypot(s.end.x() - s.start.x(), s.end.y() - s.start.y());
}

// Derivatives with respect to the chord-length parameter at the two ends of a segment.
QPointF cubicStartSlope(const SplineSegment &s) { return 3.0 * (s.control1 - s.start) / cubicChord(s); }
QPointF cubicEndSlope(const SplineSegment &s) { return 3.0 * (s.end - s.control2) / cubicChord(s); }
QPointF cubicStartCurvature(const SplineSegment &s)
{
    const double h = cubicChord(s);
    return 6.0 * (s.start - 2.0 * s.control1 + s.control2) / (h * h);
}
QPointF cubicEndCurvature(const SplineSegment &s)
{
    const double h = cubicChord(s);
    return 6.0 * (s.end - 2.0 * s.control2 + s.control1) / (h * h);
}

TEST(CubicSplineTest, DegenerateInputsGiveNothingOrOneStraightSegment)
{
    struct Case
    {
        const char *name;
        QList<QPointF> points;
        bool closed;
        size_t segments;
    };
    const QList<Case> cases = {
        {"no points", {}, false, 0},
        {"no points, closed", {}, true, 0},
        {"one point", {{3, 4}}, false, 0},
        {"all within 1e-6", {{3, 4}, {3 + 5e-7, 4}, {3, 4 + 9e-7}}, false, 0},
        {"all within 1e-6, closed", {{3, 4}, {3 + 5e-7, 4}, {3, 4}}, true, 0},
        {"two points", {{0, 0}, {30, 60}}, false, 1},
        {"two points, closed", {{0, 0}, {30, 60}}, true, 1},
        {"two distinct, repeats dropped", {{0, 0}, {0, 0}, {30, 60}, {30, 60 + 1e-7}}, false, 1},
        {"closed, last equals first", {{0, 0}, {30, 60}, {1e-7, 0}}, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = interpolatingCubicSpline(c.points, c.closed, {1, 0}, {0, 1});
        ASSERT_EQ(result.size(), c.segments);
        if (c.segments == 1)
            expectCubicSegment(result[0], {{0, 0}, {10, 20}, {20, 40}, {30, 60}});
    }
}

TEST(CubicSplineTest, NaturalArchMatchesHandComputedControls)
{
    // Chords sqrt(2); x is linear in the parameter (no curvature), y has
    // M = (0, -1.5, 0), so c1 = (1/3, 1/2) and c2 = (2/3, 1).
    const auto s = interpolatingCubicSpline({{0, 0}, {1, 1}, {2, 0}}, false, {}, {});
    ASSERT_EQ(s.size(), 2u);
    expectCubicSegment(s[0], {{0, 0}, {1.0 / 3, 0.5}, {2.0 / 3, 1}, {1, 1}});
    expectCubicSegment(s[1], {{1, 1}, {4.0 / 3, 1}, {5.0 / 3, 0.5}, {2, 0}});
}

TEST(CubicSplineTest, PeriodicSquareMatchesHandComputedControls)
{
    // Unit chords; the periodic moments are +-1.5, giving controls a quarter in
    // and a quarter out of every side.
    const QList<QPointF> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto s = interpolatingCubicSpline(square, true, {}, {});
    ASSERT_EQ(s.size(), 4u);
    expectCubicSegment(s[0], {{0, 0}, {0.25, -0.25}, {0.75, -0.25}, {1, 0}});
    expectCubicSegment(s[1], {{1, 0}, {1.25, 0.25}, {1.25, 0.75}, {1, 1}});
    expectCubicSegment(s[3], {{0, 1}, {-0.25, 0.75}, {-0.25, 0.25}, {0, 0}});

    // A repeated first point is dropped; a rotated start gives the same segments.
    expectSameCurve(interpolatingCubicSpline(square + QList<QPointF>{{0, 0}}, true, {}, {}), s);
    const auto rotated = interpolatingCubicSpline({{1, 1}, {0, 1}, {0, 0}, {1, 0}}, true, {}, {});
    ASSERT_EQ(rotated.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        expectCubicSegment(rotated[i], s[(i + 2) % 4]);
}

TEST(CubicSplineTest, SegmentsInterpolateWithContinuousSlopeAndCurvature)
{
    const QList<QPointF> points = {{0, 0}, {40, 25}, {55, -10}, {120, 3}, {130, 80}};
    struct Case
    {
        const char *name;
        bool closed;
        QPointF startTangent;
        QPointF endTangent;
    };
    const QList<Case> cases = {
        {"open natural", false, {}, {}},
        {"open clamped", false, {0, 1}, {-1, 1}},
        {"closed", true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = interpolatingCubicSpline(points, c.closed, c.startTangent, c.endTangent);
        const size_t n = size_t(points.size());
        ASSERT_EQ(s.size(), c.closed ? n : n - 1);
        for (size_t i = 0; i < s.size(); ++i) {
            expectCubicPoint(s[i].start, points[qsizetype(i)], "segment start");
            expectCubicPoint(s[i].end, points[qsizetype((i + 1) % n)], "segment end");
        }
        const size_t joins = c.closed ? s.size() : s.size() - 1;
        for (size_t i = 0; i < joins; ++i) {
            const SplineSegment &a = s[i];
            const SplineSegment &b = s[(i + 1) % s.size()];
            SCOPED_TRACE(testing::Message() << "join " << i);
            expectCubicPoint(cubicEndSlope(a), cubicStartSlope(b), "slope");
            expectCubicPoint(cubicEndCurvature(a), cubicStartCurvature(b), "curvature");
        }
    }
}

TEST(CubicSplineTest, EndsAreNaturalOrFollowTheUnitTangent)
{
    const QList<QPointF> points = {{0, 0}, {50, 40}, {100, 0}, {160, 30}};
    struct Case
    {
        const char *name;
        QPointF startTangent;
        QPointF endTangent;
        bool clampedStart;
        bool clampedEnd;
    };
    const QList<Case> cases = {
        {"natural", {0, 0}, {1e-13, 0}, false, false},
        {"clamped start", {5, 0}, {}, true, false},
        {"clamped end", {}, {0, -2}, false, true},
        {"both clamped", {3, 4}, {-1, 0}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = interpolatingCubicSpline(points, false, c.startTangent, c.endTangent);
        ASSERT_EQ(s.size(), 3u);
        if (c.clampedStart)
            expectCubicPoint(cubicStartSlope(s.front()), c.startTangent / std::hypot(c.startTangent.x(), c.startTangent.y()), "start slope");
        else
            expectCubicPoint(cubicStartCurvature(s.front()), {0, 0}, "start curvature");
        if (c.clampedEnd)
            expectCubicPoint(cubicEndSlope(s.back()), c.endTangent / std::hypot(c.endTangent.x(), c.endTangent.y()), "end slope");
        else
            expectCubicPoint(cubicEndCurvature(s.back()), {0, 0}, "end curvature");
    }
    // Only the tangent's direction counts; a closed curve ignores tangents.
    expectSameCurve(interpolatingCubicSpline(points, false, {5, 0}, {}), interpolatingCubicSpline(points, false, {1, 0}, {}));
    expectSameCurve(interpolatingCubicSpline(points, true, {5, 0}, {0, 7}), interpolatingCubicSpline(points, true, {}, {}));
}

TEST(CubicSplineTest, CollinearRepeatsAndScaleDoNotBendTheCurve)
{
    const auto line = interpolatingCubicSpline({{0, 0}, {30, 30}, {60, 60}}, false, {}, {});
    ASSERT_EQ(line.size(), 2u);
    expectCubicSegment(line[0], {{0, 0}, {10, 10}, {20, 20}, {30, 30}});
    expectCubicSegment(line[1], {{30, 30}, {40, 40}, {50, 50}, {60, 60}});

    const QList<QPointF> points = {{0, 0}, {50, 40}, {100, 0}, {160, 30}};
    const QList<QPointF> repeated = {{0, 0}, {50, 40}, {50, 40}, {100, 0}, {100, 0 + 1e-7}, {160, 30}};
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        expectSameCurve(interpolatingCubicSpline(repeated, closed, {0, 1}, {}), interpolatingCubicSpline(points, closed, {0, 1}, {}));

        QList<QPointF> scaled;
        for (const QPointF &p : points)
            scaled.append(p * 3.0);
        auto expected = interpolatingCubicSpline(points, closed, {0, 1}, {1, 1});
        for (SplineSegment &s : expected)
            s = {s.start * 3.0, s.control1 * 3.0, s.control2 * 3.0, s.end * 3.0};
        expectSameCurve(interpolatingCubicSpline(scaled, closed, {0, 1}, {1, 1}), expected);
    }
}

TEST(CubicSplineTest, SolveTridiagonalSolvesASmallSystem)
{
    // [2 1 0; 1 3 1; 0 1 2] x = (3, 6, 5) has x = (1, 1, 2); the unused corner
    // entries hold junk on purpose.
    const auto x = solveTridiagonal({99, 1, 1}, {2, 3, 2}, {1, 1, 99}, {3, 6, 5});
    ASSERT_EQ(x.size(), 3u);
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], 1.0, 1e-12);
    EXPECT_NEAR(x[2], 2.0, 1e-12);
    const auto single = solveTridiagonal({0}, {4}, {0}, {2});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_DOUBLE_EQ(single[0], 0.5);
}

} // namespace
} // namespace Vorn
