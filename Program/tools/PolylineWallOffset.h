#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>

#include <vector>

class QObject;

namespace Vorn {

// The edge runs a side push moves as one wall: three or more straight polyline
// edges that turn by less than 15 degrees from one to the next (a curved wall
// drawn as short segments).

// collinearEdgeRun: the run around `start`: empty for a start out of range,
// the start alone when it is not usable, is 1e-9 long or shorter, when the
// outline has one edge, or when the run holds fewer than three edges; else the
// run's edge indices in outline order from its first edge, wrapping when closed.
QList<int> collinearEdgeRun(const QList<QLineF> &edges, int start, bool closed, const QList<bool> &usable);

// pushPullEdgeRun: the edges a side push on `edge` moves: the run of a
// polyline's straight edges (a bulged edge never joins), the edge alone for
// any other object.
QList<int> pushPullEdgeRun(QObject *object, int edge);

// WallRecord: what a wall push keeps from its press: the run and the vertices
// it moves, each run edge's normal turned to the push side, the polyline's
// points, heights and bulges then, whether it is closed or the run is the whole
// ring, the plan scale, the offset last written and the starting area (twice
// the signed area).
struct WallRecord
{
    QList<int> runEdges;
    QList<int> movedVertices;
    QList<QPointF> runNormals;
    QList<QPointF> initialPoints;
    QList<double> initialZ;
    QList<double> initialBulges;
    bool closed = false;
    bool wholeRing = false;
    double planScale = 1.0;
    double achievedOffset = 0.0;
    double initialArea = 0.0;

    // Empties the lists (keeping their capacity) and the flags.
    void reset();
};

// WallOutline: one computed outline: per point its position, whether it was
// moved, the press-time direction of the edge starting there (zero for none),
// its bulge and its height.
struct WallOutline
{
    QList<QPointF> points;
    QList<bool> moved;
    QList<QPointF> references;
    QList<double> bulges;
    QList<double> z;
};

// wallTwiceSignedArea: sum of x_i y_{i+1} - y_i x_{i+1} around the points.
double wallTwiceSignedArea(const QList<QPointF> &points);

} // namespace Vorn
