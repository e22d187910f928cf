#pragma once

#include <cmath>
#include <vector>

namespace Vorn::Dxf {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegree = kPi / 180.0;

struct Vec3
{
    double x = 0, y = 0, z = 0;
};

inline Vec3 cross(const Vec3 &a, const Vec3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline Vec3 normalised(const Vec3 &v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length < 1e-300)
        return {0, 0, 1};
    return {v.x / length, v.y / length, v.z / length};
}

// Ocs: an entity's object coordinate system, from its extrusion direction
// by the arbitrary axis rule, projected onto the drawing's XY plane (the
// import is 2D). For the usual extrusion (0, 0, 1) every call is identity.
class Ocs
{
public:
    Ocs() = default;
    explicit Ocs(const Vec3 &extrusion)
    {
        const Vec3 n = normalised(extrusion);
        if (std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12 && n.z > 0) {
            return;   // identity
        }
        m_identity = false;
        const Vec3 ax = normalised((std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? cross({0, 1, 0}, n)
                                                                                            : cross({0, 0, 1}, n));
        const Vec3 ay = normalised(cross(n, ax));
        m_ax = ax;
        m_ay = ay;
        m_n = n;
    }

    bool identity() const { return m_identity; }
    // mirrored: the projection reverses the turning sense (extrusion -Z).
    bool mirrored() const { return !m_identity && (m_ax.x * m_ay.y - m_ax.y * m_ay.x) < 0; }

    void toWcs(double x, double y, double z, double &wx, double &wy) const
    {
        if (m_identity) {
            wx = x;
            wy = y;
            return;
        }
        wx = x * m_ax.x + y * m_ay.x + z * m_n.x;
        wy = x * m_ax.y + y * m_ay.y + z * m_n.y;
    }
    double zOf(double x, double y, double z) const
    {
        return m_identity ? z : x * m_ax.z + y * m_ay.z + z * m_n.z;
    }
    // angle: an OCS direction angle (radians) as a drawing angle.
    double angle(double a) const
    {
        if (m_identity)
            return a;
        const double c = std::cos(a), s = std::sin(a);
        return std::atan2(c * m_ax.y + s * m_ay.y, c * m_ax.x + s * m_ay.x);
    }

private:
    bool m_identity = true;
    Vec3 m_ax{1, 0, 0}, m_ay{0, 1, 0}, m_n{0, 0, 1};
};

// appendArc: points of a circular arc from a0 to a1 (radians, in the turning
// sense the sign of a1 - a0 gives), the first point included, about 64
// segments per full turn and at least 4.
void appendArc(std::vector<double> &xy, double cx, double cy, double r, double a0, double a1);

// appendBulgeSegment: the points after (x0, y0) up to (x1, y1) of a
// polyline segment with a bulge (only (x1, y1) for a straight one).
void appendBulgeSegment(std::vector<double> &xy, double x0, double y0, double x1, double y1, double bulge);

// evaluateSpline: points along a B-spline (weights may be empty for a
// non-rational one), `count` samples over its knot range. Control points
// are flat x, y, z triples. Returns nothing for inconsistent data.
std::vector<Vec3> evaluateSpline(int degree, const std::vector<double> &knots, const std::vector<Vec3> &control,
                                 const std::vector<double> &weights, int count);

} // namespace Vorn::Dxf
