#include "render2d/canvas/SnapEngine.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"

#include <QElapsedTimer>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr double kSnapDiagonal = 0.7071067811865476;

double snapDistanceSquared(const QPointF &a, const QPointF &b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

double snapCross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// snapNearestOnSegment: the point of the segment nearest p; a segment shorter
// than 1e-6 counts as its start.
QPointF snapNearestOnSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double lengthSquared = d.x() * d.x() + d.y() * d.y();
    if (lengthSquared < 1e-12)
        return a;
    const double t = std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / lengthSquared, 0.0, 1.0);
    return a + d * t;
}

QPointF snapCubicAt(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3, double t)
{
    const double u = 1.0 - t;
    return p0 * (u * u * u) + p1 * (3.0 * u * u * t) + p2 * (3.0 * u * t * t) + p3 * (t * t * t);
}

// SnapSearch: the running best of one search, shared by every stage.
struct SnapSearch
{
    QPointF cursor;
    double zoom = 1.0;
    double toleranceSquared = 0.0;
    SnapResult result;
    double bestScore = 0.0;

    // offer: scores a candidate; on a strictly better score it becomes the
    // result with every other field unset, and true is returned so that the
    // stage can fill the fields it names.
    bool offer(const QPointF &candidate, SnapKind kind, double strength)
    {
        const double d2 = snapDistanceSquared(candidate, cursor);
        if (!(d2 < toleranceSquared))
            return false;
        const double score = strength / (std::sqrt(d2) * zoom + 0.000001);
        if (!(score > bestScore))
            return false;
        bestScore = score;
        result = SnapResult();
        result.point = candidate;
        result.kind = kind;
        return true;
    }
};

// SnapBox: the search square; touching counts as overlapping.
struct SnapBox
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    bool meets(double minX, double minY, double maxX, double maxY) const
    {
        return !(maxX < left || minX > right || maxY < top || minY > bottom);
    }
};

void snapPaperCorners(const QRectF &paper, QPointF corners[4])
{
    corners[0] = paper.topLeft();
    corners[1] = QPointF(paper.right(), paper.top());
    corners[2] = paper.bottomRight();
    corners[3] = QPointF(paper.left(), paper.bottom());
}

// snapLineCrossesSegment: where an inference line meets the segment a-b.
bool snapLineCrossesSegment(const InferenceLine &line, const QPointF &a, const QPointF &b, QPointF *crossing)
{
    const QPointF e = b - a;
    const double denominator = snapCross(line.direction, e);
    if (std::abs(denominator) < 1e-12)
        return false;
    const QPointF w = a - line.origin;
    const double u = snapCross(w, line.direction) / denominator;
    if (u < 0.0 || u > 1.0)
        return false;
    *crossing = a + e * u;
    return true;
}

} // namespace

QList<InferenceLine> SnapEngine::buildInferenceLines(const SnapSettings &settings)
{
    static const QPointF directions[4] = {QPointF(1.0, 0.0), QPointF(0.0, 1.0),
                                          QPointF(kSnapDiagonal, kSnapDiagonal),
                                          QPointF(kSnapDiagonal, -kSnapDiagonal)};
    QList<InferenceLine> lines;
    const QList<AcquiredPoint> &points = settings.acquired.points();
    for (int i = 0; i < points.size(); ++i) {
        for (int d = 0; d < 4; ++d)
            lines.append(InferenceLine{points[i].position, directions[d], i, d, points[i].strength});
    }
    if (settings.hasReference) {
        for (int d = 0; d < 4; ++d)
            lines.append(InferenceLine{settings.reference, directions[d], 2, d, settings.referenceStrength});
    }
    return lines;
}

void SnapEngine::searchAxisExtensions(const SnapSettings &settings, const QPointF &point, double zoom,
                                      double toleranceSquared, SnapResult &result, double &bestScore)
{
    if (!settings.axisExtensions || (settings.acquired.isEmpty() && !settings.hasReference))
        return;
    SnapSearch search{point, zoom, toleranceSquared, result, bestScore};
    const QList<InferenceLine> lines = buildInferenceLines(settings);
    for (const InferenceLine &line : lines) {
        const double along = (point.x() - line.origin.x()) * line.direction.x()
                             + (point.y() - line.origin.y()) * line.direction.y();
        if (search.offer(line.origin + line.direction * along, SnapKind::AxisExtension, line.strength)) {
            search.result.firstLine = {line.pointIndex, line.directionIndex};
            search.result.firstOrigin = line.origin;
        }
    }
    for (int i = 0; i < lines.size(); ++i) {
        for (int j = i + 1; j < lines.size(); ++j) {
            const InferenceLine &a = lines[i];
            const InferenceLine &b = lines[j];
            if (a.pointIndex == b.pointIndex)
                continue;
            const double denominator = snapCross(a.direction, b.direction);
            if (std::abs(denominator) < 1e-9)
                continue;
            const double s = snapCross(b.origin - a.origin, b.direction) / denominator;
            if (search.offer(a.origin + a.direction * s, SnapKind::AxisCrossing, a.strength * b.strength)) {
                search.result.firstLine = {a.pointIndex, a.directionIndex};
                search.result.firstOrigin = a.origin;
                search.result.secondLine = {b.pointIndex, b.directionIndex};
                search.result.secondOrigin = b.origin;
            }
        }
    }
    result = search.result;
    bestScore = search.bestScore;
}

SnapResult SnapEngine::snapToAxisExtensions(const SnapSettings &settings, const QPointF &point, double zoom,
                                            int tolerancePx)
{
    SnapResult result;
    if (!settings.enabled)
        return result;
    const double w = tolerancePx / zoom;
    double best = 0.0;
    searchAxisExtensions(settings, point, zoom, w * w, result, best);
    return result;
}

SnapResult SnapEngine::snap(const SnapSettings &settings, const Scene2DRenderer *renderer, const QPointF &point,
                            double zoom, int tolerancePx, const QRectF *paperRect, SnapStats *stats,
                            double budgetMs, const QSet<UniqueId> *onlyIds, bool originAxes,
                            const QSet<UniqueId> *excludedIds)
{
    QElapsedTimer timer;
    timer.start();
    if (stats)
        *stats = SnapStats();
    const double w = tolerancePx / zoom;
    SnapSearch search;
    search.cursor = point;
    search.zoom = zoom;
    search.toleranceSquared = w * w;
    const SnapBox box{point.x() - 1.25 * w, point.y() - 1.25 * w, point.x() + 1.25 * w, point.y() + 1.25 * w};
    const bool havePaper = paperRect && paperRect->width() > 0.0 && paperRect->height() > 0.0;
    const auto elapsedMs = [&timer] { return double(timer.nsecsElapsed()) / 1e6; };

    const auto paperStage = [&] {
        if (!havePaper)
            return;
        QPointF corners[4];
        snapPaperCorners(*paperRect, corners);
        for (const QPointF &corner : corners)
            search.offer(corner, SnapKind::Endpoint, settings.endpointStrength);
        for (int i = 0; i < 4; ++i) {
            const QPointF &a = corners[i];
            const QPointF &b = corners[(i + 1) % 4];
            search.offer((a + b) / 2.0, SnapKind::Midpoint, settings.midpointStrength);
            search.offer(snapNearestOnSegment(point, a, b), SnapKind::OnLine, settings.onLineStrength);
        }
    };

    if (!settings.enabled) {
        paperStage();
        if (stats)
            stats->totalMs = elapsedMs();
        return search.result;
    }

    const bool axisLinesActive = settings.axisExtensions && (!settings.acquired.isEmpty() || settings.hasReference);
    const bool collectSegments = settings.intersections || axisLinesActive;
    QList<SnapSegment> segments;
    bool timedOut = false;
    qint64 pathElements = 0;

    QList<UniqueId> candidates;
    if (renderer)
        candidates = renderer->spatialIndex().queryRect(QRectF(box.left, box.top, 2.5 * w, 2.5 * w));
    const qint64 segmentStart = timer.nsecsElapsed();

    for (const UniqueId &id : std::as_const(candidates)) {
        const auto found = renderer->renderables.find(id);
        if (found == renderer->renderables.end())
            continue;
        const Renderable2D *r = found->second;
        if (!r || !r->visible || r->noSnap || r->hasProjectedContent())
            continue;
        const bool owned = !r->ownerId.isNull();
        if (onlyIds && !onlyIds->contains(r->id) && !(owned && onlyIds->contains(r->ownerId)))
            continue;
        if (excludedIds && (excludedIds->contains(r->id) || (owned && excludedIds->contains(r->ownerId))))
            continue;
        if (stats)
            ++stats->renderables;

        const double weight = r->opacity * r->snapWeight;
        double endpointStrength = settings.endpointStrength;
        double midpointStrength = settings.midpointStrength;
        double onLineStrength = settings.onLineStrength;
        if (weight < 1.0) {
            endpointStrength *= weight;
            midpointStrength *= weight;
            onLineStrength *= weight;
        }
        const double scoreBefore = search.bestScore;
        if (settings.endpoints) {
            // The centre a provider publishes (circles, ellipses, points, arcs,
            // symbols); the fill apex of a pie-filled arc is the same point.
            if (r->hasSnapCenter)
                search.offer(r->snapCenter, SnapKind::Centre, endpointStrength);
            else if (r->hasCenter)
                search.offer(r->center, SnapKind::Centre, endpointStrength);
            if (r->hasSnapPoints) {
                for (const QPointF &p : r->snapPoints)
                    search.offer(p, SnapKind::Endpoint, endpointStrength);
            }
        }
        const bool outlineEndpoints = settings.endpoints && !r->hasSnapPoints;
        const bool outlineMidpoints = settings.midpoints && !r->hasSnapPoints;
        const UniqueId objectId = owned ? r->ownerId : r->id;

        const auto keepSegment = [&](const QPointF &a, const QPointF &b, double d2) {
            if (!collectSegments || d2 > search.toleranceSquared)
                return;
            segments.append(SnapSegment{a, b, r->id, objectId, weight, d2});
            if (stats)
                ++stats->segmentsCollected;
        };
        const auto countElement = [&] {
            ++pathElements;
            if (pathElements % 256 == 0 && elapsedMs() > budgetMs)
                timedOut = true;
        };

        const QPainterPath &path = r->path;
        const int count = path.elementCount();
        QPointF previous;
        for (int i = 0; i < count && !timedOut; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.type == QPainterPath::MoveToElement) {
                previous = QPointF(e.x, e.y);
                if (outlineEndpoints)
                    search.offer(previous, SnapKind::Endpoint, endpointStrength);
            } else if (e.type == QPainterPath::LineToElement) {
                const QPointF a = previous;
                const QPointF b(e.x, e.y);
                if (!box.meets(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                               std::max(a.y(), b.y()))) {
                    if (stats)
                        ++stats->segmentsCulled;
                } else {
                    if (outlineEndpoints) {
                        search.offer(a, SnapKind::Endpoint, endpointStrength);
                        search.offer(b, SnapKind::Endpoint, endpointStrength);
                    }
                    if (outlineMidpoints)
                        search.offer((a + b) / 2.0, SnapKind::Midpoint, midpointStrength);
                    const QPointF nearest = snapNearestOnSegment(point, a, b);
                    if (settings.onLine)
                        search.offer(nearest, SnapKind::OnLine, onLineStrength);
                    keepSegment(a, b, snapDistanceSquared(nearest, point));
                    if (stats)
                        ++stats->segmentsTested;
                }
                previous = b;
                countElement();
            } else if (e.type == QPainterPath::CurveToElement) {
                if (i + 2 >= count) {
                    countElement();
                    continue;
                }
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element c3 = path.elementAt(i + 2);
                const QPointF p0 = previous;
                const QPointF p1(e.x, e.y);
                const QPointF p2(c2.x, c2.y);
                const QPointF p3(c3.x, c3.y);
                const double minX = std::min({p0.x(), p1.x(), p2.x(), p3.x()});
                const double maxX = std::max({p0.x(), p1.x(), p2.x(), p3.x()});
                const double minY = std::min({p0.y(), p1.y(), p2.y(), p3.y()});
                const double maxY = std::max({p0.y(), p1.y(), p2.y(), p3.y()});
                if (!box.meets(minX, minY, maxX, maxY)) {
                    if (stats)
                        ++stats->segmentsCulled;
                } else {
                    QPointF samples[17];
                    for (int k = 0; k <= 16; ++k)
                        samples[k] = snapCubicAt(p0, p1, p2, p3, k / 16.0);
                    if (outlineEndpoints)
                        search.offer(p3, SnapKind::Endpoint, endpointStrength);
                    if (outlineMidpoints)
                        search.offer(samples[8], SnapKind::Midpoint, midpointStrength);
                    QPointF bestNearest = samples[0];
                    double bestD2 = -1.0;
                    for (int k = 0; k < 16; ++k) {
                        const QPointF nearest = snapNearestOnSegment(point, samples[k], samples[k + 1]);
                        const double d2 = snapDistanceSquared(nearest, point);
                        if (bestD2 < 0.0 || d2 < bestD2) {
                            bestD2 = d2;
                            bestNearest = nearest;
                        }
                        keepSegment(samples[k], samples[k + 1], d2);
                    }
                    if (settings.onLine)
                        search.offer(bestNearest, SnapKind::OnLine, onLineStrength);
                    if (stats)
                        ++stats->segmentsTested;
                }
                previous = p3;
                i += 2;
                countElement();
            }
        }
        if (search.bestScore > scoreBefore)
            search.result.firstObjectId = objectId;
        if (timedOut)
            break;
    }
    const qint64 segmentEnd = timer.nsecsElapsed();

    if (segments.size() > kMaxIntersectionSegments) {
        std::nth_element(segments.begin(), segments.begin() + kMaxIntersectionSegments, segments.end(),
                         [](const SnapSegment &a, const SnapSegment &b) { return a.distanceSquared < b.distanceSquared; });
        segments.resize(kMaxIntersectionSegments);
    }

    const qint64 intersectionStart = timer.nsecsElapsed();
    if (settings.intersections && !timedOut) {
        qint64 pairs = 0;
        bool stop = false;
        for (int i = 0; i < segments.size() && !stop; ++i) {
            for (int j = i + 1; j < segments.size(); ++j) {
                const SnapSegment &s1 = segments[i];
                const SnapSegment &s2 = segments[j];
                if (s1.renderableId == s2.renderableId)
                    continue;
                if (stats)
                    ++stats->pairsTested;
                ++pairs;
                const QPointF d1 = s1.end - s1.start;
                const QPointF d2 = s2.end - s2.start;
                const double denominator = snapCross(d1, d2);
                if (std::abs(denominator) >= 1e-12) {
                    const QPointF w0 = s2.start - s1.start;
                    const double t = snapCross(w0, d2) / denominator;
                    const double u = snapCross(w0, d1) / denominator;
                    if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) {
                        if (search.offer(s1.start + d1 * t, SnapKind::Intersection,
                                         settings.intersectionStrength * std::min(s1.weight, s2.weight))) {
                            search.result.firstObjectId = s1.objectId;
                            search.result.secondObjectId = s2.objectId;
                        }
                    }
                }
                if (pairs % 1024 == 0 && elapsedMs() > budgetMs) {
                    timedOut = true;
                    stop = true;
                    break;
                }
            }
        }
    }
    const qint64 intersectionEnd = timer.nsecsElapsed();

    paperStage();

    if (originAxes) {
        if (settings.endpoints)
            search.offer(QPointF(0.0, 0.0), SnapKind::Endpoint, settings.endpointStrength);
        if (settings.onLine) {
            search.offer(QPointF(point.x(), 0.0), SnapKind::OnLine, settings.onLineStrength);
            search.offer(QPointF(0.0, point.y()), SnapKind::OnLine, settings.onLineStrength);
        }
    }

    if (axisLinesActive && !timedOut) {
        const QList<InferenceLine> lines = buildInferenceLines(settings);
        QPointF corners[4];
        if (havePaper)
            snapPaperCorners(*paperRect, corners);
        for (const InferenceLine &line : lines) {
            QPointF crossing;
            for (const SnapSegment &segment : std::as_const(segments)) {
                if (snapLineCrossesSegment(line, segment.start, segment.end, &crossing)
                    && search.offer(crossing, SnapKind::AxisIntersection,
                                    settings.intersectionStrength * segment.weight)) {
                    search.result.firstLine = {line.pointIndex, line.directionIndex};
                    search.result.firstOrigin = line.origin;
                    search.result.firstObjectId = segment.objectId;
                }
            }
            if (havePaper) {
                for (int i = 0; i < 4; ++i) {
                    if (snapLineCrossesSegment(line, corners[i], corners[(i + 1) % 4], &crossing)
                        && search.offer(crossing, SnapKind::AxisIntersection, settings.intersectionStrength)) {
                        search.result.firstLine = {line.pointIndex, line.directionIndex};
                        search.result.firstOrigin = line.origin;
                    }
                }
            }
        }
    }

    if (search.bestScore == 0.0)
        searchAxisExtensions(settings, point, zoom, search.toleranceSquared, search.result, search.bestScore);

    if (stats) {
        stats->segmentMs = double(segmentEnd - segmentStart) / 1e6;
        stats->intersectionMs = double(intersectionEnd - intersectionStart) / 1e6;
        stats->totalMs = elapsedMs();
        stats->timedOut = timedOut;
    }
    return search.result;
}

} // namespace Vorn
