#include "scene/data/CubicSpline.h"

#include <cmath>

namespace Vorn {

namespace {

constexpr double kCubicSplinePointTolerance = 1e-6;
constexpr double kCubicSplineTangentTolerance = 1e-12;

double cubicSplineDistance(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QList<QPointF> cubicSplineCleanPoints(const QList<QPointF> &points, bool closed)
{
    QList<QPointF> kept;
    kept.reserve(points.size());
    for (const QPointF &p : points) {
        if (kept.isEmpty() || cubicSplineDistance(kept.last(), p) > kCubicSplinePointTolerance)
            kept.append(p);
    }
    if (closed && kept.size() > 1 && cubicSplineDistance(kept.first(), kept.last()) <= kCubicSplinePointTolerance)
        kept.removeLast();
    return kept;
}

// The second derivatives of one coordinate of an open curve; the slopes are that
// coordinate of the unit end tangents and count only at a clamped end.
std::vector<double> cubicSplineOpenMoments(const std::vector<double> &y, const std::vector<double> &h,
                                           bool clampStart, double startSlope, bool clampEnd, double endSlope)
{
    const size_t n = y.size();
    std::vector<double> sub(n, 0.0), diag(n, 0.0), super(n, 0.0), rhs(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i) {
        sub[i] = h[i - 1];
        diag[i] = 2.0 * (h[i - 1] + h[i]);
        super[i] = h[i];
        rhs[i] = 6.0 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
    }
    if (clampStart) {
        diag[0] = 2.0 * h[0];
        super[0] = h[0];
        rhs[0] = 6.0 * ((y[1] - y[0]) / h[0] - startSlope);
    } else {
        diag[0] = 1.0;
    }
    if (clampEnd) {
        sub[n - 1] = h[n - 2];
        diag[n - 1] = 2.0 * h[n - 2];
        rhs[n - 1] = 6.0 * (endSlope - (y[n - 1] - y[n - 2]) / h[n - 2]);
    } else {
        diag[n - 1] = 1.0;
    }
    return solveTridiagonal(sub, diag, super, rhs);
}

// The second derivatives of one coordinate of a periodic curve: a cyclic
// tridiagonal system, solved with the Sherman-Morrison correction.
std::vector<double> cubicSplineClosedMoments(const std::vector<double> &y, const std::vector<double> &h)
{
    const size_t n = y.size();
    std::vector<double> sub(n), diag(n), super(n), rhs(n);
    for (size_t j = 0; j < n; ++j) {
        const size_t prev = (j + n - 1) % n;
        const size_t next = (j + 1) % n;
        sub[j] = h[prev];
        diag[j] = 2.0 * (h[prev] + h[j]);
        super[j] = h[j];
        rhs[j] = 6.0 * ((y[next] - y[j]) / h[j] - (y[j] - y[prev]) / h[prev]);
    }
    const double gamma = -diag[0];
    const double alpha = h[n - 1]; // row n-1, column 0
    const double beta = h[n - 1];  // row 0, column n-1
    diag[0] -= gamma;
    diag[n - 1] -= alpha * beta / gamma;

    const std::vector<double> x = solveTridiagonal(sub, diag, super, rhs);
    std::vector<double> u(n, 0.0);
    u[0] = gamma;
    u[n - 1] = alpha;
    const std::vector<double> z = solveTridiagonal(sub, diag, super, u);

    const double factor = (x[0] + beta * x[n - 1] / gamma) / (1.0 + z[0] + beta * z[n - 1] / gamma);
    std::vector<double> moments(n);
    for (size_t j = 0; j < n; ++j)
        moments[j] = x[j] - factor * z[j];
    return moments;
}

} // namespace

std::vector<double> solveTridiagonal(const std::vector<double> &sub, const std::vector<double> &diagonal,
                                     const std::vector<double> &super, const std::vector<double> &rhs)
{
    const size_t n = diagonal.size();
    if (n == 0 || sub.size() < n || super.size() < n || rhs.size() < n)
        return {};
    std::vector<double> c(n, 0.0), d(n, 0.0);
    c[0] = super[0] / diagonal[0];
    d[0] = rhs[0] / diagonal[0];
    for (size_t i = 1; i < n; ++i) {
        const double pivot = diagonal[i] - sub[i] * c[i - 1];
        c[i] = (i + 1 < n) ? super[i] / pivot : 0.0;
        d[i] = (rhs[i] - sub[i] * d[i - 1]) / pivot;
    }
    std::vector<double> x(n);
    x[n - 1] = d[n - 1];
    for (size_t i = n - 1; i-- > 0;)
        x[i] = d[i] - c[i] * x[i + 1];
    return x;
}

std::vector<SplineSegment> interpolatingCubicSpline(const QList<QPointF> &points, bool closed,
                                                    QPointF startTangent, QPointF endTangent)
{
    const QList<QPointF> p = cubicSplineCleanPoints(points, closed);
    const size_t n = size_t(p.size());
    std::vector<SplineSegment> segments;
    if (n < 2)
        return segments;
    if (n == 2) {
        const QPointF third = (p[1] - p[0]) / 3.0;
        segments.push_back({p[0], p[0] + third, p[1] - third, p[1]});
        return segments;
    }

    const size_t spans = closed ? n : n - 1;
    std::vector<double> h(spans), xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        xs[i] = p[qsizetype(i)].x();
        ys[i] = p[qsizetype(i)].y();
    }
    for (size_t i = 0; i < spans; ++i)
        h[i] = cubicSplineDistance(p[qsizetype(i)], p[qsizetype((i + 1) % n)]);

    std::vector<double> mx, my;
    if (closed) {
        mx = cubicSplineClosedMoments(xs, h);
        my = cubicSplineClosedMoments(ys, h);
    } else {
        const double startLength = std::hypot(startTangent.x(), startTangent.y());
        const double endLength = std::hypot(endTangent.x(), endTangent.y());
        const bool clampStart = startLength > kCubicSplineTangentTolerance;
        const bool clampEnd = endLength > kCubicSplineTangentTolerance;
        const QPointF t0 = clampStart ? startTangent / startLength : QPointF();
        const QPointF t1 = clampEnd ? endTangent / endLength : QPointF();
        mx = cubicSplineOpenMoments(xs, h, clampStart, t0.x(), clampEnd, t1.x());
        my = cubicSplineOpenMoments(ys, h, clampStart, t0.y(), clampEnd, t1.y());
    }

    segments.reserve(spans);
    for (size_t i = 0; i < spans; ++i) {
        const size_t k = (i + 1) % n;
        const double hi = h[i];
        const double sx = (xs[k] - xs[i]) / hi;
        const double sy = (ys[k] - ys[i]) / hi;
        const QPointF c1(xs[i] + hi / 3.0 * (sx - (2.0 * mx[i] + mx[k]) * hi / 6.0),
                         ys[i] + hi / 3.0 * (sy - (2.0 * my[i] + my[k]) * hi / 6.0));
        const QPointF c2(xs[k] - hi / 3.0 * (sx + (2.0 * mx[k] + mx[i]) * hi / 6.0),
                         ys[k] - hi / 3.0 * (sy + (2.0 * my[k] + my[i]) * hi / 6.0));
        segments.push_back({p[qsizetype(i)], c1, c2, p[qsizetype(k)]});
    }
    return segments;
}

} // namespace Vorn
