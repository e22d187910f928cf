// PushPullTool: the wall offset of a side push on a run of polyline edges.

#include "tools/PushPullTool.h"

#include "scene/data/PolylineObject.h"

#include <cmath>
#include <optional>

namespace Vorn {

namespace {

double wallCross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double wallLength(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

QPointF wallRotate(QPointF v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return QPointF(c * v.x() - s * v.y(), s * v.x() + c * v.y());
}

// The mitred offset between unit normals a and b.
QPointF wallMitre(QPointF a, QPointF b, double x)
{
    const double s = 1.0 + QPointF::dotProduct(a, b);
    return s >= 0.001 ? (a + b) * x / s : b * x;
}

// Where the segment p->q meets the line through a along e; none for a
// degenerate or parallel case.
std::optional<QPointF> wallIntersect(QPointF p, QPointF q, QPointF a, QPointF e)
{
    const QPointF d = q - p;
    const double ld = wallLength(d);
    const double le = wallLength(e);
    if (ld < 1e-12 || le < 1e-12)
        return std::nullopt;
    const double denominator = wallCross(e, d);
    if (std::abs(denominator) <= 1e-9 * ld * le)
        return std::nullopt;
    const double lambda = wallCross(e, a - p) / denominator;
    return p + lambda * d;
}

} // namespace

void PushPullTool::captureWall(PolylineObject *polyline, int pressedEdge, const QList<int> &run, QPointF d)
{
    m_wall.reset();
    const std::vector<glm::dvec3> &points = polyline->pointsAttribute().get();
    const std::vector<double> &bulges = polyline->bulgesAttribute().get();
    for (const glm::dvec3 &p : points) {
        m_wall.initialPoints.append(QPointF(p.x, p.y));
        m_wall.initialZ.append(p.z);
    }
    for (double b : bulges)
        m_wall.initialBulges.append(b);
    const int n = int(points.size());
    m_wall.initialArea = wallTwiceSignedArea(m_wall.initialPoints);
    m_wall.closed = n > 2 && n == int(polyline->edgeSegments().size());
    m_wall.wholeRing = m_wall.closed && run.size() == polyline->edgeSegments().size();
    if (n == 0) {
        m_wall.closed = false;
        return;
    }
    m_wall.runEdges = run;
    for (int e : run)
        m_wall.movedVertices.append(e);
    if (!m_wall.wholeRing)
        m_wall.movedVertices.append((run.back() + 1) % n);
    const auto direction = [&](int edge) {
        return m_wall.initialPoints.at((edge + 1) % n) - m_wall.initialPoints.at(edge);
    };
    const QPointF pressed = direction(pressedEdge);
    double t = 1.0;
    if (wallLength(pressed) > 1e-12 && QPointF::dotProduct(QPointF(pressed.y(), -pressed.x()), d) < 0.0)
        t = -1.0;
    for (int e : run) {
        const QPointF v = direction(e);
        const double length = wallLength(v);
        m_wall.runNormals.append(length > 1e-12 ? QPointF(v.y(), -v.x()) / length * t : QPointF());
    }
    m_wall.planScale = wallLength(d);
    m_wall.achievedOffset = 0.0;
}

bool PushPullTool::joinRunEnd(const QList<QPointF> &r, QPointF a, QPointF b, QPointF c, double meanLength,
                              double stepAngle, QList<QPointF> &added, int &trim)
{
    added.clear();
    trim = 0;
    if (r.size() < 2)
        return true;
    const QPointF e = b - a;
    const double t = wallLength(e);
    const QPointF rd = r.at(1) - r.at(0);
    const double u = wallLength(rd);
    if (t < 1e-12 || u < 1e-12)
        return true;
    if (std::abs(wallCross(e, rd)) < 0.08715574274765817 * t * u)
        return true; // meets the edge at less than 5 degrees
    const double side = wallCross(e, c - a) < 0.0 ? -1.0 : 1.0;
    const auto signedDistance = [&](QPointF p) { return side * wallCross(e, p - a) / t; };
    const double w = signedDistance(r.at(0));
    if (std::abs(w) < 1e-9)
        return true;
    if (w < 0.0) {
        // The end crossed the fixed line: cut the run where it comes back.
        for (int i = 1; i < r.size(); ++i) {
            if (signedDistance(r.at(i)) < 0.0)
                continue;
            const std::optional<QPointF> x = wallIntersect(r.at(i - 1), r.at(i), a, e);
            if (!x)
                return false;
            added = {*x};
            trim = wallLength(*x - r.at(i)) < 0.001 && i + 1 < r.size() ? i + 1 : i;
            return true;
        }
        return false;
    }
    if (meanLength > 1e-9) {
        // Short of the line: extend along the run's own curvature.
        QPointF p = r.at(1);
        QPointF last = r.at(0);
        QList<QPointF> collected;
        const QPointF unit = rd / u;
        bool extended = true;
        for (int k = 0; k < 256; ++k) {
            p = p - meanLength * wallRotate(unit, -k * stepAngle);
            if (QPointF::dotProduct(p - r.at(0), rd) >= 0.0 && collected.isEmpty())
                continue;
            if (signedDistance(p) < 0.0) {
                const std::optional<QPointF> x = wallIntersect(last, p, a, e);
                if (!x) {
                    extended = false;
                    break;
                }
                if (!collected.isEmpty() && wallLength(collected.back() - *x) < 0.001)
                    collected.removeLast();
                added = {*x};
                for (qsizetype j = collected.size() - 1; j >= 0; --j)
                    added.append(collected.at(j));
                if (collected.isEmpty() && wallLength(*x - r.at(0)) < 0.001)
                    trim = 1;
                return true;
            }
            collected.append(p);
            last = p;
        }
        Q_UNUSED(extended);
    }
    // Straight along the run's end direction to the fixed line.
    const std::optional<QPointF> x = wallIntersect(r.at(0), r.at(0) + rd, a, e);
    if (!x || QPointF::dotProduct(*x - r.at(0), rd) > 0.0)
        return false;
    added = {*x};
    return true;
}

bool PushPullTool::computeWallOutline(double x, WallOutline &out) const
{
    out = WallOutline();
    const QList<QPointF> &p = m_wall.initialPoints;
    const QList<int> &v = m_wall.movedVertices;
    const QList<QPointF> &normals = m_wall.runNormals;
    const int n = int(p.size());
    const int m = int(v.size());
    const int g = int(m_wall.runEdges.size());
    if (n == 0 || g == 0 || m == 0)
        return false;
    QList<QPointF> chords;
    for (int k = 0; k < g; ++k)
        chords.append(p.at(v.at((k + 1) % m)) - p.at(v.at(k)));
    QList<QPointF> q;
    if (m_wall.wholeRing) {
        for (int j = 0; j < m; ++j)
            q.append(p.at(v.at(j)) + wallMitre(normals.at((j - 1 + g) % g), normals.at(j), x));
        for (int i = 0; i < n; ++i) {
            const int j = int(v.indexOf(i));
            out.points.append(j >= 0 ? q.at(j) : p.at(i));
            out.moved.append(true);
            out.references.append(p.at((i + 1) % n) - p.at(i));
            out.bulges.append(m_wall.initialBulges.value(i, 0.0));
            out.z.append(m_wall.initialZ.value(i, 0.0));
        }
        return true;
    }
    q.append(p.at(v.at(0)) + x * normals.at(0));
    for (int j = 1; j < g; ++j)
        q.append(p.at(v.at(j)) + wallMitre(normals.at(j - 1), normals.at(j), x));
    q.append(p.at(v.at(g)) + x * normals.at(g - 1));

    double meanLength = 0.0;
    const int from = g >= 3 ? 1 : 0;
    const int to = g >= 3 ? g - 2 : g - 1;
    int counted = 0;
    for (int j = from; j <= to; ++j, ++counted)
        meanLength += wallLength(q.at(j + 1) - q.at(j));
    meanLength = counted > 0 ? meanLength / counted : 0.0;
    double meanTurn = 0.0;
    for (int k = 0; k + 1 < g; ++k)
        meanTurn += std::atan2(wallCross(chords.at(k), chords.at(k + 1)),
                               QPointF::dotProduct(chords.at(k), chords.at(k + 1)));
    meanTurn /= std::max(g - 1, 1);

    const int first = v.at(0);
    const int last = v.at(m - 1);
    int previous = -1;
    int next = -1;
    if (m_wall.closed) {
        previous = (first - 1 + n) % n;
        next = (last + 1) % n;
    } else {
        previous = first - 1;
        next = last + 1 < n ? last + 1 : -1;
    }
    QList<QPointF> startPoints;
    QList<QPointF> endPoints;
    int startTrim = 0;
    int endTrim = 0;
    if (previous >= 0
        && !joinRunEnd(q, p.at(previous), p.at(first), p.at(v.at(1)), meanLength, meanTurn, startPoints, startTrim))
        return false;
    if (next >= 0) {
        QList<QPointF> reversed(q.crbegin(), q.crend());
        if (!joinRunEnd(reversed, p.at(next), p.at(last), p.at(v.at(m - 2)), meanLength, -meanTurn, endPoints,
                        endTrim))
            return false;
    }
    if (startTrim + endTrim > m)
        return false;

    QList<QPointF> runPoints;
    QList<QPointF> runReferences;
    for (int i = 0; i < startPoints.size(); ++i) {
        runPoints.append(startPoints.at(i));
        runReferences.append(i == startPoints.size() - 1 && startTrim > 0 ? chords.at(startTrim - 1) : QPointF());
    }
    for (int j = startTrim; j <= g - endTrim; ++j) {
        runPoints.append(q.at(j));
        runReferences.append(j < g ? chords.at(j) : QPointF());
    }
    for (qsizetype i = endPoints.size() - 1; i >= 0; --i) {
        runPoints.append(endPoints.at(i));
        runReferences.append(QPointF());
    }
    if (runPoints.size() < 2)
        return false;
    runReferences.back() = next >= 0 ? p.at(next) - p.at(last) : QPointF();

    for (int i = 0; i < n; ++i) {
        if (i == first) {
            for (int k = 0; k < runPoints.size(); ++k) {
                out.points.append(runPoints.at(k));
                out.moved.append(true);
                out.references.append(runReferences.at(k));
                out.bulges.append(k == runPoints.size() - 1 ? m_wall.initialBulges.value(last, 0.0) : 0.0);
                out.z.append(m_wall.initialZ.value(first, 0.0));
            }
            continue;
        }
        if (v.contains(i))
            continue;
        out.points.append(p.at(i));
        out.moved.append(false);
        out.references.append(i == previous ? p.at(first) - p.at(previous) : QPointF());
        out.bulges.append(m_wall.initialBulges.value(i, 0.0));
        out.z.append(m_wall.initialZ.value(i, 0.0));
    }
    return true;
}

bool PushPullTool::isValidOutline(const QList<QPointF> &q, const QList<bool> &moved,
                                  const QList<QPointF> &references) const
{
    const int n = int(q.size());
    const bool closed = m_wall.closed;
    if (n < (closed ? 3 : 2))
        return false;
    const int edges = closed ? n : n - 1;
    const auto touchesMoved = [&](int i) { return moved.value(i) || moved.value((i + 1) % n); };
    for (int i = 0; i < edges; ++i) {
        if (!touchesMoved(i))
            continue;
        const QPointF e = q.at((i + 1) % n) - q.at(i);
        const QPointF ref = references.value(i);
        if (wallLength(ref) > 0.0) {
            if (wallLength(e) < std::min(0.5 * wallLength(ref), 0.1) || QPointF::dotProduct(e, ref) <= 0.0)
                return false;
        } else if (wallLength(e) < 1e-6) {
            return false;
        }
        const QPointF a = q.at(i);
        for (int j = 0; j < edges; ++j) {
            const int a2 = j;
            const int b2 = (j + 1) % n;
            if (a2 == i || b2 == i || a2 == (i + 1) % n || b2 == (i + 1) % n)
                continue;
            const QPointF c = q.at(a2);
            const QPointF f = q.at(b2) - c;
            const double denominator = wallCross(e, f);
            if (std::abs(denominator) < 1e-12)
                continue;
            const double s = wallCross(c - a, f) / denominator;
            const double t = wallCross(c - a, e) / denominator;
            if (s > 1e-9 && s < 0.999999999 && t > 1e-9 && t < 0.999999999)
                return false;
        }
    }
    if (closed) {
        const double area = wallTwiceSignedArea(q);
        if (std::abs(area) < 0.001 * std::abs(m_wall.initialArea) || (area > 0.0) != (m_wall.initialArea > 0.0))
            return false;
    }
    return true;
}

void PushPullTool::applyWallOffset(double x)
{
    auto *polyline = qobject_cast<PolylineObject *>(m_object);
    if (!polyline)
        return;
    WallOutline outline;
    double fraction = 1.0;
    if (!(computeWallOutline(x, outline) && isValidOutline(outline.points, outline.moved, outline.references))) {
        double lo = 0.0;
        double hi = 1.0;
        double mid = 0.0;
        bool lastOk = false;
        for (int i = 0; i < 24; ++i) {
            mid = (lo + hi) / 2.0;
            lastOk = computeWallOutline(x * mid, outline)
                && isValidOutline(outline.points, outline.moved, outline.references);
            if (lastOk)
                lo = mid;
            else
                hi = mid;
        }
        fraction = lastOk ? mid : lo;
    }
    x *= fraction;
    if (!computeWallOutline(x, outline) || !isValidOutline(outline.points, outline.moved, outline.references))
        return;
    m_wall.achievedOffset = x;
    std::vector<glm::dvec3> points;
    points.reserve(std::size_t(outline.points.size()));
    for (qsizetype i = 0; i < outline.points.size(); ++i)
        points.emplace_back(outline.points.at(i).x(), outline.points.at(i).y(), outline.z.at(i));
    polyline->pointsAttribute().set(points);
    if (!m_wall.initialBulges.isEmpty())
        polyline->bulgesAttribute().set(std::vector<double>(outline.bulges.cbegin(), outline.bulges.cend()));
}

} // namespace Vorn
