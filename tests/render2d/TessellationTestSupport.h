#pragma once

// Geometry checks shared by the tessellation tests: meshes are turned back
// into triangles (strokes widened the way the stroke vertex shader does at
// zoom 1, so one pixel is one world unit) and measured by area and by which
// sample points they cover.

#include "render2d/Tessellation.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace TessellationTestSupport {

struct Triangle
{
    QPointF a, b, c;
};

inline double triangleArea(const Triangle &t)
{
    return std::abs((t.b.x() - t.a.x()) * (t.c.y() - t.a.y()) - (t.c.x() - t.a.x()) * (t.b.y() - t.a.y())) / 2.0;
}

inline double totalArea(const std::vector<Triangle> &tris)
{
    double sum = 0.0;
    for (const Triangle &t : tris)
        sum += triangleArea(t);
    return sum;
}

inline bool allFinite(const QList<float> &values)
{
    for (float v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

inline std::vector<Triangle> fillTriangles(const QList<float> &vertices, const QList<quint32> &indices)
{
    std::vector<Triangle> out;
    const auto at = [&](quint32 i) { return QPointF(vertices.at(2 * i), vertices.at(2 * i + 1)); };
    for (qsizetype i = 0; i + 2 < indices.size(); i += 3)
        out.push_back({at(indices[i]), at(indices[i + 1]), at(indices[i + 2])});
    return out;
}

// The stroke vertex shader at zoom 1: the chosen end pushed by side x half
// the width along the perpendicular (-dy, dx) of the segment's direction.
inline QPointF strokeVertexPosition(const Vorn::StrokeVertex &v, double halfWidth)
{
    double dx = double(v.segB[0]) - v.segA[0];
    double dy = double(v.segB[1]) - v.segA[1];
    const double len = std::hypot(dx, dy);
    if (len <= 1e-6) {
        dx = 1.0;
        dy = 0.0;
    } else {
        dx /= len;
        dy /= len;
    }
    const QPointF end = v.endSel > 0.5f ? QPointF(v.segB[0], v.segB[1]) : QPointF(v.segA[0], v.segA[1]);
    return end + QPointF(-dy, dx) * (double(v.side) * halfWidth);
}

inline std::vector<Triangle> strokeTriangles(const Vorn::StrokeGeometry &mesh, double width)
{
    std::vector<Triangle> out;
    const auto at = [&](quint32 i) { return strokeVertexPosition(mesh.vertices.at(i), width / 2.0); };
    for (qsizetype i = 0; i + 2 < mesh.indices.size(); i += 3)
        out.push_back({at(mesh.indices[i]), at(mesh.indices[i + 1]), at(mesh.indices[i + 2])});
    return out;
}

inline bool triangleContains(const Triangle &t, const QPointF &p)
{
    const auto cross = [](const QPointF &o, const QPointF &a, const QPointF &b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    const double d1 = cross(t.a, t.b, p);
    const double d2 = cross(t.b, t.c, p);
    const double d3 = cross(t.c, t.a, p);
    const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos) && triangleArea(t) > 0.0;
}

// Number of triangles holding p. The point is nudged by a small odd offset
// first so that sample points given in round numbers never sit exactly on a
// shared triangle edge (where they would count twice).
inline int coverCount(const std::vector<Triangle> &tris, const QPointF &p)
{
    const QPointF q = p + QPointF(0.00137, 0.00291);
    int n = 0;
    for (const Triangle &t : tris)
        n += triangleContains(t, q) ? 1 : 0;
    return n;
}

// Area covered under a rule (any cover for solid meshes, odd cover for
// stencil fans), sampled at the centres of a step x step grid over rect.
inline double sampledArea(const std::vector<Triangle> &tris, const QRectF &rect, double step,
                          const std::function<bool(int)> &covered)
{
    double area = 0.0;
    for (double y = rect.top() + step * 0.5173; y < rect.bottom(); y += step) {
        for (double x = rect.left() + step * 0.4817; x < rect.right(); x += step) {
            if (covered(coverCount(tris, QPointF(x, y))))
                area += step * step;
        }
    }
    return area;
}

// explicitRectangle: moveTo, three lineTo and closeSubpath, the way drawing
// code writes a rectangle (QPainterPath::addRect adds a fourth lineTo).
inline QPainterPath explicitRectangle(const QRectF &r)
{
    QPainterPath p;
    p.moveTo(r.topLeft());
    p.lineTo(r.topRight());
    p.lineTo(r.bottomRight());
    p.lineTo(r.bottomLeft());
    p.closeSubpath();
    return p;
}

// PathCase: one named outline of a table.
struct PathCase
{
    const char *name;
    QPainterPath path;
};

// Table cases carry a `name`: it names the instantiated test and is what a
// failure prints instead of the case's bytes.
template <typename Case>
    requires requires(const Case &c) { std::string(c.name); }
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

struct CaseName
{
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        return info.param.name;
    }
};

inline bool anyCover(int n) { return n > 0; }
inline bool oddCover(int n) { return n % 2 == 1; }

} // namespace TessellationTestSupport
