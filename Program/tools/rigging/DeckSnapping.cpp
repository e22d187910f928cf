#include "tools/rigging/DeckSnapping.h"

#include "scene/data/ProceduralMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn {

namespace {

double deckSnapDot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// The first edge of `edges` whose normal faces `normal`; null for none.
const OutlineEdge *deckSnapFacingEdge(const QList<OutlineEdge> &edges, QPointF normal)
{
    for (const OutlineEdge &edge : edges) {
        if (deckSnapDot(edge.normal, normal) <= -0.9998)
            return &edge;
    }
    return nullptr;
}

// The correction that puts `moving`'s edge on the line of `target`.
QPointF deckSnapFlush(const OutlineEdge &moving, const OutlineEdge &target)
{
    return -deckSnapDot(moving.start - target.start, target.normal) * target.normal;
}

} // namespace

QList<OutlineEdge> outlineEdges(const QPolygonF &polygon)
{
    QList<OutlineEdge> edges;
    const qsizetype n = polygon.size();
    if (n < 3)
        return edges;
    const double area = outlineShoelaceSum(QList<QPointF>(polygon.cbegin(), polygon.cend())) / 2.0;
    if (!(std::abs(area) >= 1e-9))
        return edges;
    const double s = area > 0.0 ? 1.0 : -1.0;
    for (qsizetype j = 0; j < n; ++j) {
        const QPointF a = polygon.at(j);
        const QPointF b = polygon.at((j + 1) % n);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (length < 1e-6)
            continue;
        edges.append(OutlineEdge{a, b, d / length, s * QPointF(d.y(), -d.x()) / length, length});
    }
    return edges;
}

double deckCaptureDistance(const QPolygonF &polygon, double tolerance)
{
    const QList<OutlineEdge> edges = outlineEdges(polygon);
    if (edges.isEmpty())
        return tolerance;
    double minimum = std::numeric_limits<double>::infinity();
    for (const OutlineEdge &edge : edges) {
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        for (const QPointF &p : polygon) {
            const double t = deckSnapDot(p, edge.normal);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        minimum = std::min(minimum, hi - lo);
    }
    return std::max(tolerance, 0.35 * minimum);
}

DeckSnapResult snapDeckToNeighbours(const QPolygonF &moving, QPointF cursor, const QList<QPolygonF> &neighbours,
                                    double tolerance)
{
    DeckSnapResult result;
    if (!(tolerance > 0.0) || moving.size() < 3 || neighbours.isEmpty())
        return result;
    const QList<OutlineEdge> movingEdges = outlineEdges(moving);
    if (movingEdges.isEmpty())
        return result;

    QList<DeckSnapCandidate> candidates;
    for (int j = 0; j < neighbours.size(); ++j) {
        const QPolygonF &polygon = neighbours.at(j);
        if (polygon.size() < 3 || polygon.size() > 12)
            continue; // curved decks are never targets
        const double capture = deckCaptureDistance(polygon, tolerance);
        for (const OutlineEdge &edge : outlineEdges(polygon)) {
            const double t = deckSnapDot(edge.direction, cursor - edge.start);
            if (t < 0.0 || t > edge.length)
                continue;
            const double distance = std::abs(deckSnapDot(edge.normal, cursor - edge.start));
            if (distance > capture)
                continue;
            // An edge whose outside is already covered by a deck is no target.
            const QPointF probe = (edge.start + edge.end) / 2.0 + tolerance / 2.0 * edge.normal;
            bool covered = false;
            for (int k = 0; k < neighbours.size() && !covered; ++k)
                covered = k != j && neighbours.at(k).containsPoint(probe, Qt::OddEvenFill);
            if (!covered)
                candidates.append(DeckSnapCandidate{edge, j, distance});
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const DeckSnapCandidate &a, const DeckSnapCandidate &b) { return a.distance < b.distance; });

    for (const DeckSnapCandidate &p : std::as_const(candidates)) {
        const OutlineEdge *q = deckSnapFacingEdge(movingEdges, p.edge.normal);
        if (!q)
            continue;
        QPointF d = deckSnapFlush(*q, p.edge);
        const QList<OutlineEdge> moved = outlineEdges(moving.translated(d));
        bool corner = false;
        for (const DeckSnapCandidate &r : std::as_const(candidates)) {
            if (r.deckIndex == p.deckIndex || std::abs(deckSnapDot(r.edge.normal, p.edge.direction)) < 0.9998)
                continue;
            if (const OutlineEdge *s = deckSnapFacingEdge(moved, r.edge.normal)) {
                d += deckSnapFlush(*s, r.edge);
                corner = true;
                break;
            }
        }
        if (!corner) {
            const QPointF ms = q->start + d;
            const QPointF me = q->end + d;
            const double capture = std::max(tolerance, 0.35 * p.edge.length);
            const QPointF u = p.edge.direction;
            const double offsets[4] = {deckSnapDot(p.edge.start - ms, u), deckSnapDot(p.edge.start - me, u),
                                       deckSnapDot(p.edge.end - ms, u), deckSnapDot(p.edge.end - me, u)};
            const double *best = nullptr;
            for (const double &o : offsets) {
                if (std::abs(o) <= capture && (!best || std::abs(o) < std::abs(*best)))
                    best = &o;
            }
            if (best)
                d += *best * u;
        }
        result.snapped = true;
        result.translation = d;
        return result;
    }
    return result;
}

} // namespace Vorn
