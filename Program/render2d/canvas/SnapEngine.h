#pragma once

#include "render2d/canvas/SnapResult.h"
#include "app/services/SnapSettings.h"
#include "scene/data/UniqueId.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>

namespace Vorn {

class Scene2DRenderer;

// InferenceLine: an unbounded line through an acquired point (pointIndex 0 or
// 1) or the reference point (2), built afresh for each search.
struct InferenceLine
{
    QPointF origin;
    QPointF direction;
    qint32 pointIndex = -1;
    qint32 directionIndex = 0; // 0 horizontal, 1 vertical, 2 diagonal, 3 anti-diagonal
    double strength = 0.0;
};

// SnapSegment: a straight piece of an outline near the cursor, kept for one
// search for the intersection stages.
struct SnapSegment
{
    QPointF start;
    QPointF end;
    UniqueId renderableId;
    UniqueId objectId;
    double weight = 1.0;
    double distanceSquared = 0.0;
};

// SnapEngine: decides where a point being placed or dragged comes to rest.
// Stateless functions over the renderer's drawn renderables (read through its
// spatial grid, so it snaps to exactly what is drawn, with the drawn opacity),
// the paper border of a sheet, the origin axes and the inference lines of the
// acquired and reference points. Candidates score strength / pixel distance;
// the highest score wins and among equal scores the first found stays. A
// search runs on a time budget and returns the best found so far when it runs
// out, so a dense drawing never stalls the pointer.
class SnapEngine
{
public:
    struct SnapStats
    {
        qint32 renderables = 0;
        qint32 segmentsTested = 0;
        qint32 segmentsCulled = 0;
        qint32 segmentsCollected = 0;
        qint32 pairsTested = 0;
        double segmentMs = 0.0;
        double intersectionMs = 0.0;
        double totalMs = 0.0;
        bool timedOut = false;
    };

    static constexpr int kMaxIntersectionSegments = 128;

    [[nodiscard]] static SnapResult snap(const SnapSettings &settings, const Scene2DRenderer *renderer,
                                         const QPointF &point, double zoom, int tolerancePx,
                                         const QRectF *paperRect, SnapStats *stats, double budgetMs,
                                         const QSet<UniqueId> *onlyIds, bool originAxes,
                                         const QSet<UniqueId> *excludedIds);
    // snapToAxisExtensions: the inference-line stage alone; None when
    // snapping is off.
    [[nodiscard]] static SnapResult snapToAxisExtensions(const SnapSettings &settings, const QPointF &point,
                                                         double zoom, int tolerancePx);
    [[nodiscard]] static QList<InferenceLine> buildInferenceLines(const SnapSettings &settings);
    static void searchAxisExtensions(const SnapSettings &settings, const QPointF &point, double zoom,
                                     double toleranceSquared, SnapResult &result, double &bestScore);
};

} // namespace Vorn
