#include "render2d/Tessellation.h"

#include <QPainterPath>
#include <QTransform>

#include <QtGui/private/qtriangulator_p.h>
#include <QtGui/private/qvectorpath_p.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace Vorn {

namespace {

// Qt's own fuzzy rule for doubles: absolute 1e-12 when either side is exactly
// zero, relative 1e-12 otherwise.
bool tessellationFuzzyEqual(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool tessellationFuzzyEqual(const QPointF &a, const QPointF &b)
{
    return tessellationFuzzyEqual(a.x(), b.x()) && tessellationFuzzyEqual(a.y(), b.y());
}

// Distance of p from the segment a-b. The distance to the infinite line would
// let a polyline that doubles back along itself lose its overshoot (the turning
// point lies on the line of its neighbours), so points beyond an end measure to
// that end. For a closed ring (a == b) this is the distance from a.
double tessellationSegmentDistance(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    const double px = p.x() - a.x();
    const double py = p.y() - a.y();
    if (len2 <= 0.0)
        return std::hypot(px, py);
    const double t = (px * dx + py * dy) / len2;
    if (t <= 0.0)
        return std::hypot(px, py);
    if (t >= 1.0)
        return std::hypot(p.x() - b.x(), p.y() - b.y());
    return std::abs(px * dy - py * dx) / std::sqrt(len2);
}

// QPainterPath computes its bounds and its vector form (what the triangulator
// reads) lazily, inside data that copies of the path share. Renderables often
// share one outline and the pool tessellates them at the same time, so those
// first computations are serialised; once made they are only read.
std::mutex &tessellationSharedPathMutex()
{
    static std::mutex mutex;
    return mutex;
}

StrokeVertex tessellationStrokeVertex(const QPointF &a, const QPointF &b, float endSel, float side,
                                      float arc)
{
    StrokeVertex v;
    v.segA[0] = float(a.x());
    v.segA[1] = float(a.y());
    v.segB[0] = float(b.x());
    v.segB[1] = float(b.y());
    v.endSel = endSel;
    v.side = side;
    v.arc = arc;
    return v;
}

// A round join at b: a centre vertex plus a closed ring of seven vertices whose
// segB points away from b in the ring's directions; the shader pushes each ring
// vertex half the stroke width out, giving a hexagon around b.
void tessellationAppendJoin(StrokeGeometry &mesh, const QPointF &b, double arc)
{
    const auto c = quint32(mesh.vertices.size());
    const auto a = float(arc);
    mesh.vertices.append(tessellationStrokeVertex(b, b, 0.0f, 0.0f, a));
    for (int k = 0; k <= 6; ++k) {
        const float theta = (float(k) / 6.0f) * 6.2831855f;
        const float s = std::sin(theta);
        const float co = std::cos(theta);
        StrokeVertex v = tessellationStrokeVertex(b, b, 0.0f, 1.0f, a);
        v.segB[0] = float(b.x() + double(s));
        v.segB[1] = float(b.y() - double(co));
        mesh.vertices.append(v);
    }
    for (quint32 k = 1; k <= 6; ++k)
        mesh.indices.append({c, c + k, c + k + 1});
}

} // namespace

FillGeometry triangulateFill(const QPainterPath &path)
{
    FillGeometry mesh;
    if (path.isEmpty())
        return mesh;

    QRectF b;
    const QVectorPath *vectorPath = nullptr;
    {
        const std::lock_guard<std::mutex> guard(tessellationSharedPathMutex());
        b = path.boundingRect();
        vectorPath = &qtVectorPathForPath(path);
    }

    // The triangulator rounds to a 1/32 grid in integer space; centring and
    // capping the extent keeps large outlines inside its range.
    const double cx = b.x() + b.width() / 2.0;
    const double cy = b.y() + b.height() / 2.0;
    const double m = std::max(b.width(), b.height());
    const double s = m > 8192.0 ? 8192.0 / m : 1.0;
    const QTransform toTriangulator = QTransform::fromTranslate(-cx, -cy) * QTransform::fromScale(s, s);

    const QTriangleSet set = qTriangulate(*vectorPath, toTriangulator, 1.0, true);

    const qsizetype pairs = set.vertices.size() / 2;
    mesh.vertices.resize(pairs * 2);
    for (qsizetype i = 0; i < pairs; ++i) {
        mesh.vertices[2 * i] = float(set.vertices.at(2 * i) / s + cx);
        mesh.vertices[2 * i + 1] = float(set.vertices.at(2 * i + 1) / s + cy);
    }

    const int count = set.indices.size();
    mesh.indices.resize(count);
    if (set.indices.type() == QVertexIndexVector::UnsignedInt) {
        const auto *src = static_cast<const quint32 *>(set.indices.data());
        std::copy(src, src + count, mesh.indices.begin());
    } else {
        const auto *src = static_cast<const quint16 *>(set.indices.data());
        std::transform(src, src + count, mesh.indices.begin(), [](quint16 i) { return quint32(i); });
    }
    return mesh;
}

StencilFillGeometry buildStencilFill(const QPainterPath &path)
{
    StencilFillGeometry fill;
    if (path.isEmpty())
        return fill;

    const QList<QPolygonF> rings = path.toSubpathPolygons();
    qsizetype points = 0;
    for (const QPolygonF &ring : rings)
        points += ring.size();
    fill.vertices.reserve(2 * points);
    fill.indices.reserve(3 * points);
    for (const QPolygonF &ring : rings) {
        qsizetype n = ring.size();
        if (n > 1 && tessellationFuzzyEqual(ring.first(), ring.last()))
            --n;
        if (n <= 2)
            continue;
        const auto base = quint32(fill.vertices.size() / 2);
        for (qsizetype k = 0; k < n; ++k) {
            fill.vertices.append(float(ring.at(k).x()));
            fill.vertices.append(float(ring.at(k).y()));
        }
        for (quint32 k = 1; k + 1 < quint32(n); ++k)
            fill.indices.append({base, base + k, base + k + 1});
    }
    const std::lock_guard<std::mutex> guard(tessellationSharedPathMutex());
    fill.bounds = path.boundingRect();
    return fill;
}

void stencilCoverQuad(const QRectF &bounds, float corners[4][2])
{
    const auto x = float(bounds.x());
    const auto y = float(bounds.y());
    const auto right = float(bounds.x() + bounds.width());
    const auto bottom = float(bounds.y() + bounds.height());
    const float strip[4][2] = {{x, y}, {right, y}, {x, bottom}, {right, bottom}};
    std::copy(&strip[0][0], &strip[0][0] + 8, &corners[0][0]);
}

QPolygonF simplifyPolyline(const QPolygonF &polygon)
{
    const qsizetype n = polygon.size();
    if (n <= 2)
        return polygon;

    const QRectF box = polygon.boundingRect();
    const double tolerance = std::min(0.003 * std::hypot(box.width(), box.height()), 2.0);

    std::vector<char> kept(size_t(n), 0);
    kept.front() = 1;
    kept.back() = 1;
    std::vector<std::pair<qsizetype, qsizetype>> stack;
    stack.emplace_back(0, n - 1);
    while (!stack.empty()) {
        const auto [i, j] = stack.back();
        stack.pop_back();
        if (j - i < 2)
            continue;
        const QPointF &a = polygon.at(i);
        const QPointF &b = polygon.at(j);
        qsizetype farthest = -1;
        double farthestDistance = -1.0;
        for (qsizetype k = i + 1; k < j; ++k) {
            const double d = tessellationSegmentDistance(polygon.at(k), a, b);
            if (d > farthestDistance) {
                farthestDistance = d;
                farthest = k;
            }
        }
        if (farthestDistance > tolerance) {
            kept[size_t(farthest)] = 1;
            stack.emplace_back(i, farthest);
            stack.emplace_back(farthest, j);
        }
    }

    QPolygonF out;
    out.reserve(n);
    for (qsizetype k = 0; k < n; ++k) {
        if (kept[size_t(k)])
            out.append(polygon.at(k));
    }
    return out;
}

StrokeGeometry buildStrokeGeometry(const QPainterPath &path)
{
    StrokeGeometry mesh;
    if (path.isEmpty())
        return mesh;

    // Simplify first so that the lists can be sized once for the worst case
    // (a join after every segment): growing them dominated the cost.
    QList<QPolygonF> polylines = path.toSubpathPolygons();
    qsizetype segments = 0;
    for (QPolygonF &polyline : polylines) {
        polyline = simplifyPolyline(polyline);
        segments += std::max<qsizetype>(polyline.size() - 1, 0);
    }
    mesh.vertices.reserve(segments * 12);
    mesh.indices.reserve(segments * 24);

    for (const QPolygonF &p : std::as_const(polylines)) {
        const qsizetype n = p.size();
        if (n < 2)
            continue;
        const bool closed = tessellationFuzzyEqual(p.first(), p.last());
        double arc = 0.0;
        for (qsizetype i = 0; i + 1 < n; ++i) {
            const QPointF a = p.at(i);
            const QPointF b = p.at(i + 1);
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (!(length > 0.0))
                continue;

            const auto base = quint32(mesh.vertices.size());
            const auto arcStart = float(arc);
            const auto arcEnd = float(arc + length);
            mesh.vertices.append({tessellationStrokeVertex(a, b, 0.0f, -1.0f, arcStart),
                                  tessellationStrokeVertex(a, b, 0.0f, 1.0f, arcStart),
                                  tessellationStrokeVertex(a, b, 1.0f, -1.0f, arcEnd),
                                  tessellationStrokeVertex(a, b, 1.0f, 1.0f, arcEnd)});
            arc += length;
            mesh.indices.append({base, base + 1, base + 2, base + 1, base + 3, base + 2});

            QPointF c;
            if (i + 2 < n)
                c = p.at(i + 2);
            else if (closed)
                c = p.at(1);
            else
                continue; // open end: square-cut, no cap

            const double toNext = std::hypot(c.x() - b.x(), c.y() - b.y());
            const double turn = toNext > 0.0
                ? ((b.x() - a.x()) * (c.x() - b.x()) + (b.y() - a.y()) * (c.y() - b.y())) / (length * toNext)
                : -1.0;
            if (toNext <= 0.0 || turn < 0.99)
                tessellationAppendJoin(mesh, b, arc);
        }
    }
    return mesh;
}

} // namespace Vorn
