#include "io/dxf/DxfGeometry.h"

#include <algorithm>

namespace Vorn::Dxf {

void appendArc(std::vector<double> &xy, double cx, double cy, double r, double a0, double a1)
{
    const double sweep = a1 - a0;
    int segments = static_cast<int>(std::ceil(std::fabs(sweep) / kTwoPi * 64.0));
    segments = std::clamp(segments, 4, 256);
    for (int i = 0; i <= segments; ++i) {
        const double a = a0 + sweep * i / segments;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
}

void appendBulgeSegment(std::vector<double> &xy, double x0, double y0, double x1, double y1, double bulge)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double chord = std::sqrt(dx * dx + dy * dy);
    if (std::fabs(bulge) < 1e-12 || chord < 1e-12 || !std::isfinite(bulge)) {
        xy.push_back(x1);
        xy.push_back(y1);
        return;
    }
    const double included = 4.0 * std::atan(bulge);
    const double radius = chord / (2.0 * std::sin(included / 2.0));
    // Centre: from the chord's middle along its normal.
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const double sagitta = radius * std::cos(included / 2.0);
    const double nx = -dy / chord, ny = dx / chord;
    const double cx = mx + nx * sagitta, cy = my + ny * sagitta;
    const double a0 = std::atan2(y0 - cy, x0 - cx);
    std::vector<double> arc;
    appendArc(arc, cx, cy, std::fabs(radius), a0, a0 + included);
    // Skip the arc's first point (the segment's start) and end exactly on (x1, y1).
    for (size_t i = 2; i + 2 < arc.size(); ++i)
        xy.push_back(arc[i]);
    xy.push_back(x1);
    xy.push_back(y1);
}

std::vector<Vec3> evaluateSpline(int degree, const std::vector<double> &knots, const std::vector<Vec3> &control,
                                 const std::vector<double> &weights, int count)
{
    std::vector<Vec3> points;
    const int n = static_cast<int>(control.size());
    if (degree < 1 || degree > 11 || n < degree + 1 || static_cast<int>(knots.size()) != n + degree + 1 || count < 2)
        return points;
    const bool rational = weights.size() == control.size();
    const double t0 = knots[static_cast<size_t>(degree)];
    const double t1 = knots[static_cast<size_t>(n)];
    if (!(t1 > t0) || !std::isfinite(t0) || !std::isfinite(t1))
        return points;
    points.reserve(static_cast<size_t>(count));
    std::vector<double> dx(static_cast<size_t>(degree + 1)), dy(dx), dz(dx), dw(dx);
    for (int s = 0; s < count; ++s) {
        const double t = t0 + (t1 - t0) * s / (count - 1);
        // Knot span: the last k with knots[k] <= t < knots[k + 1], within range.
        int k = degree;
        while (k < n - 1 && knots[static_cast<size_t>(k + 1)] <= t)
            ++k;
        for (int j = 0; j <= degree; ++j) {
            const size_t i = static_cast<size_t>(j + k - degree);
            const double w = rational ? weights[i] : 1.0;
            dx[static_cast<size_t>(j)] = control[i].x * w;
            dy[static_cast<size_t>(j)] = control[i].y * w;
            dz[static_cast<size_t>(j)] = control[i].z * w;
            dw[static_cast<size_t>(j)] = w;
        }
        // de Boor's recursion.
        for (int r = 1; r <= degree; ++r) {
            for (int j = degree; j >= r; --j) {
                const double left = knots[static_cast<size_t>(j + k - degree)];
                const double right = knots[static_cast<size_t>(j + 1 + k - r)];
                const double alpha = right - left > 1e-300 ? (t - left) / (right - left) : 0.0;
                const size_t a = static_cast<size_t>(j), b = static_cast<size_t>(j - 1);
                dx[a] = (1 - alpha) * dx[b] + alpha * dx[a];
                dy[a] = (1 - alpha) * dy[b] + alpha * dy[a];
                dz[a] = (1 - alpha) * dz[b] + alpha * dz[a];
                dw[a] = (1 - alpha) * dw[b] + alpha * dw[a];
            }
        }
        const size_t d = static_cast<size_t>(degree);
        const double w = std::fabs(dw[d]) > 1e-300 ? dw[d] : 1.0;
        points.push_back({dx[d] / w, dy[d] / w, dz[d] / w});
    }
    return points;
}

} // namespace Vorn::Dxf
