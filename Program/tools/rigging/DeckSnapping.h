#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>

namespace Vorn {

// The plan geometry that pulls a stage deck being placed flush against the
// decks already in the drawing: edge to edge, lined up at their ends, and into
// inside corners. Plan coordinates in scene units.

// OutlineEdge: one edge of a polygon with its unit direction and unit outward normal.
struct OutlineEdge
{
    QPointF start;
    QPointF end;
    QPointF direction;
    QPointF normal;
    double length = 0.0;
};

// DeckSnapCandidate: an edge of a neighbouring deck beside the cursor.
struct DeckSnapCandidate
{
    OutlineEdge edge;
    int deckIndex = 0;
    double distance = 0.0; // of the cursor from the edge's line
};

struct DeckSnapResult
{
    bool snapped = false;
    QPointF translation{0.0, 0.0};
};

// outlineEdges: the polygon's edges in order, shorter ones than 1e-6 skipped;
// empty for fewer than 3 points or an area below 1e-9.
QList<OutlineEdge> outlineEdges(const QPolygonF &polygon);
// deckCaptureDistance: how far a deck attracts: max(tolerance, 0.35 x its
// smallest width across any of its edges); the tolerance for no edges.
double deckCaptureDistance(const QPolygonF &polygon, double tolerance);
// snapDeckToNeighbours: the translation that puts the moving deck flush on the
// nearest free edge of a neighbour beside the cursor (neighbours of 3 to 12
// points only), completed into an inside corner or lined up with an end of
// that edge when close enough.
DeckSnapResult snapDeckToNeighbours(const QPolygonF &moving, QPointF cursor, const QList<QPolygonF> &neighbours,
                                    double tolerance);

} // namespace Vorn
