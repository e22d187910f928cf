#pragma once

#include <QList>
#include <QPointF>

#include <vector>

namespace Vorn {

// SplineSegment: one cubic Bézier segment, in the order QPainterPath::cubicTo wants
// after a moveTo of `start`.
struct SplineSegment
{
    QPointF start;
    QPointF control1;
    QPointF control2;
    QPointF end;
};

// interpolatingCubicSpline: the C2 cubic spline through `points`, parameterised by
// chord length and returned exactly as Bézier segments (nothing is sampled here).
// Points within 1e-6 of the previously kept point are dropped, and for a closed
// curve also a last point within 1e-6 of the first. Fewer than 2 points left give
// nothing; exactly 2 give one straight segment (no closing segment even when
// closed). Open curves are clamped at an end whose tangent is longer than 1e-12
// (only its direction counts) and natural otherwise; closed curves are periodic,
// ignore the tangents and end their last segment at the first point.
// Every caller that shows a spline uses this routine, so the curve must stay the
// same everywhere; it never fails.
std::vector<SplineSegment> interpolatingCubicSpline(const QList<QPointF> &points, bool closed,
                                                    QPointF startTangent, QPointF endTangent);

// solveTridiagonal: solves an n x n tridiagonal system by forward elimination and
// back substitution, without pivoting (the spline systems are diagonally
// dominant). sub[0] and super[n - 1] are not used; all four have length n >= 1.
std::vector<double> solveTridiagonal(const std::vector<double> &sub, const std::vector<double> &diagonal,
                                     const std::vector<double> &super, const std::vector<double> &rhs);

} // namespace Vorn
