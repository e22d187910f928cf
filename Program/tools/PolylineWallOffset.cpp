#include "tools/PolylineWallOffset.h"

#include "scene/data/PolylineObject.h"

#include <QSet>

#include <cmath>

namespace Vorn {

namespace {

// Consecutive edges join when both are usable, both longer than 1e-9 and they
// turn by less than 15 degrees (exactly 15 does not join).
bool wallOffsetJoins(const QList<QLineF> &edges, const QList<bool> &usable, int a, int b)
{
    if (!usable.value(a) || !usable.value(b))
        return false;
    const QLineF &ea = edges.at(a);
    const QLineF &eb = edges.at(b);
    const double la = ea.length();
    const double lb = eb.length();
    if (!(la > 1e-9) || !(lb > 1e-9))
        return false;
    return (ea.dx() * eb.dx() + ea.dy() * eb.dy()) / (la * lb) > 0.9659258262890683;
}

} // namespace

QList<int> collinearEdgeRun(const QList<QLineF> &edges, int start, bool closed, const QList<bool> &usable)
{
    const int count = int(edges.size());
    if (start < 0 || start >= count)
        return {};
    if (!usable.value(start) || !(edges.at(start).length() > 1e-9) || count == 1)
        return {start};
    int first = start;
    int size = 1;
    // Backwards.
    while (size < count) {
        int previous = first - 1;
        if (previous < 0) {
            if (!closed)
                break;
            previous = count - 1;
        }
        if (!wallOffsetJoins(edges, usable, previous, first))
            break;
        first = previous;
        ++size;
    }
    // Forwards.
    int last = (first + size - 1) % count;
    while (size < count) {
        int next = last + 1;
        if (next >= count) {
            if (!closed)
                break;
            next = 0;
        }
        if (!wallOffsetJoins(edges, usable, last, next))
            break;
        last = next;
        ++size;
    }
    if (size < 3)
        return {start};
    QList<int> run;
    run.reserve(size);
    for (int i = 0; i < size; ++i)
        run.append((first + i) % count);
    return run;
}

QList<int> pushPullEdgeRun(QObject *object, int edge)
{
    auto *polyline = qobject_cast<PolylineObject *>(object);
    if (!polyline)
        return {edge};
    const QList<QLineF> edges = polyline->edgeSegments();
    const std::size_t pointCount = polyline->pointsAttribute().get().size();
    const bool closed = pointCount >= 3 && std::size_t(edges.size()) == pointCount;
    const std::vector<double> &bulges = polyline->bulgesAttribute().get();
    QList<bool> usable;
    usable.reserve(edges.size());
    for (qsizetype i = 0; i < edges.size(); ++i)
        usable.append(std::size_t(i) >= bulges.size() || std::abs(bulges[std::size_t(i)]) <= 1e-9);
    return collinearEdgeRun(edges, edge, closed, usable);
}

void WallRecord::reset()
{
    runEdges.clear();
    movedVertices.clear();
    runNormals.clear();
    initialPoints.clear();
    initialZ.clear();
    initialBulges.clear();
    closed = false;
    wholeRing = false;
    planScale = 1.0;
    achievedOffset = 0.0;
    initialArea = 0.0;
}

double wallTwiceSignedArea(const QList<QPointF> &points)
{
    double s = 0.0;
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF &a = points.at(i);
        const QPointF &b = points.at((i + 1) % n);
        s += a.x() * b.y() - a.y() * b.x();
    }
    return s;
}

} // namespace Vorn
