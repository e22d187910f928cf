#pragma once

#include "render2d/ProjectedGeometry.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace Vorn {

// drawBucketName: the display name of a draw bucket (DrawBucket.h) for the
// GPU draw-call panel; "?" for a number outside the ten buckets.
QString drawBucketName(int bucket);

// TileDebugEntry: one tile batch (or the oversized bucket) as the tile
// inspector and the tile-grid overlay show it.
struct TileDebugEntry
{
    qint64 key = 0;
    qint32 ix = 0;
    qint32 iy = 0;
    QRectF bounds;
    qint32 fillTriangles = 0;
    qint32 strokeTriangles = 0;
    qint32 arenaFillTriangles = 0;
    qint32 arenaStrokeTriangles = 0;
    qint32 liveCount = 0;
    bool visible = false;
    bool rebuilt = false;
    bool oversized = false;
};

// TileDebugInfo: a snapshot of the screen-tile grid and of the last tile update.
struct TileDebugInfo
{
    double tileSize = 0.0;
    qint32 tileCount = 0;
    qint32 visibleCount = 0;
    qint32 rebuiltCount = 0;
    bool lastRebuildFull = false;
    bool lastRebuildPartial = false;
    qint32 lastRebuildTileCount = 0;
    bool hasOversized = false;
    QList<TileDebugEntry> tiles;
};

// appendDebugSegment: one edge of the projection-depth debug scene, with both
// ends at the same depth.
void appendDebugSegment(QList<ProjectedGeometry::Line> &segments, const QPointF &a, const QPointF &b, float depth,
                        float widthPx, const QColor &colour);

} // namespace Vorn
