#include "render2d/RenderDiagnostics.h"
#include "render2d/Scene2DRenderer.h"

#include <QPainterPath>

#include <array>
#include <memory>

namespace Vorn {

namespace {

// diagnosticsArenaTriangles: each member's arena indices divided separately,
// as the inspector counts them.
void diagnosticsArenaTriangles(const TileBatch &batch, TileDebugEntry &entry)
{
    for (const Renderable2D *r : batch.arenaMembers) {
        entry.arenaFillTriangles += qint32(r->fillArenaIndices.size() / 3);
        entry.arenaStrokeTriangles += qint32(r->strokeArenaIndices.size() / 3);
    }
}

TileDebugEntry diagnosticsEntry(qint64 key, const TileBatch &batch)
{
    TileDebugEntry entry;
    entry.key = key;
    entry.ix = qint32(key >> 32);
    entry.iy = qint32(quint32(quint64(key) & 0xffffffffu));
    entry.bounds = batch.bounds;
    entry.fillTriangles = batch.fillIndexCount / 3;
    entry.strokeTriangles = batch.strokeIndexCount / 3;
    diagnosticsArenaTriangles(batch, entry);
    entry.liveCount = qint32(batch.liveRenderables.size());
    return entry;
}

struct DiagnosticsDebugBox
{
    QPointF centre;
    QSizeF size;
    double depth;
    QColor face;
    QColor edge;
};

// Three overlapping boxes of rising depth, two crossing bars at different
// depths and two overlapping boxes at equal depth (a tie).
const std::array<DiagnosticsDebugBox, 7> &diagnosticsDebugBoxes()
{
    static const std::array<DiagnosticsDebugBox, 7> boxes{{
        {{-6400, -2200}, {2600, 2600}, 0, QColor(70, 90, 130), QColor(210, 225, 255)},
        {{-5230, -400}, {2600, 2600}, 600, QColor(90, 130, 90), QColor(215, 255, 215)},
        {{-4060, 1400}, {2600, 2600}, 1200, QColor(140, 100, 70), QColor(255, 230, 200)},
        {{1400, 0}, {7000, 700}, 200, QColor(120, 60, 60), QColor(255, 190, 190)},
        {{1400, 0}, {700, 7000}, 900, QColor(60, 90, 120), QColor(190, 220, 255)},
        {{7400, -650}, {2340, 2340}, 1200, QColor(110, 110, 60), QColor(255, 255, 190)},
        {{8570, 650}, {2340, 2340}, 1200, QColor(60, 110, 110), QColor(190, 255, 255)},
    }};
    return boxes;
}

} // namespace

QString drawBucketName(int bucket)
{
    static const char *const names[kDrawBucketCount] = {
        "Grid / background",       "Opaque tile fills",         "Opaque tile strokes",
        "Translucent tile fills",  "Translucent tile strokes",  "Texture / text / gradient",
        "Overlay chrome",          "Selection highlight",       "Projection depth prepass",
        "Projection ink",
    };
    if (bucket < 0 || bucket >= kDrawBucketCount)
        return QStringLiteral("?");
    return QString::fromLatin1(names[bucket]);
}

void appendDebugSegment(QList<ProjectedGeometry::Line> &segments, const QPointF &a, const QPointF &b, float depth,
                        float widthPx, const QColor &colour)
{
    ProjectedGeometry::Line segment;
    segment.start = {float(a.x()), float(a.y()), depth};
    segment.end = {float(b.x()), float(b.y()), depth};
    segment.width = widthPx;
    segment.colour = colour;
    segments.append(segment);
}

TileDebugInfo Scene2DRenderer::tileDebugInfo() const
{
    TileDebugInfo info;
    info.tileSize = tileSize;
    info.tileCount = qint32(tiles.size());
    info.lastRebuildFull = frameStats.fullRebuild != 0;
    info.lastRebuildPartial = frameStats.partialRebuild != 0;
    info.lastRebuildTileCount = frameStats.rebuiltTiles;
    info.tiles.reserve(qsizetype(tiles.size()) + 1);

    for (const auto &[key, batch] : tiles) {
        TileDebugEntry entry = diagnosticsEntry(key, batch);
        entry.visible = drawnTileKeys.count(key) > 0;
        entry.rebuilt = rebuiltTileKeys.count(key) > 0;
        info.visibleCount += entry.visible ? 1 : 0;
        info.rebuiltCount += entry.rebuilt ? 1 : 0;
        info.tiles.append(entry);
    }

    if (oversizedTile.fillIndexCount != 0 || !oversizedTile.arenaMembers.isEmpty()
        || !oversizedTile.liveRenderables.isEmpty()) {
        TileDebugEntry entry = diagnosticsEntry(kTileOversized, oversizedTile);
        entry.visible = oversizedDrawn;
        entry.rebuilt = oversizedRebuilt;
        entry.oversized = true;
        info.visibleCount += entry.visible ? 1 : 0;
        info.rebuiltCount += entry.rebuilt ? 1 : 0;
        info.tiles.append(entry);
        info.hasOversized = true;
    }
    return info;
}

void Scene2DRenderer::buildProjDepthDebugScene()
{
    projDepthDebugSceneBuilt = true;
    projDepthDebugBoxCount = 0;
    for (const DiagnosticsDebugBox &box : diagnosticsDebugBoxes())
        addProjDepthDebugBox(box.centre, box.size, box.depth, box.face, box.edge);
    projectionDirty = true;
}

void Scene2DRenderer::ensureProjDepthDebugScene()
{
    if (!projDepthDebugSceneBuilt)
        buildProjDepthDebugScene();
}

void Scene2DRenderer::addProjDepthDebugBox(const QPointF &centre, const QSizeF &size, double depth,
                                           const QColor &fill, const QColor &edge)
{
    const double x0 = centre.x() - size.width() / 2.0;
    const double x1 = centre.x() + size.width() / 2.0;
    const double y0 = centre.y() - size.height() / 2.0;
    const double y1 = centre.y() + size.height() / 2.0;
    const auto d = float(depth);
    constexpr float kEdgeWidthPx = 1.6f;

    Renderable2D *r = getRenderable(UniqueId::create(), true);

    auto projected = std::make_shared<ProjectedGeometry>();
    projected->vertices = {{float(x0), float(y0), d}, {float(x1), float(y0), d}, {float(x1), float(y1), d},
                           {float(x0), float(y1), d}};
    projected->indices = {0, 1, 2, 0, 2, 3};
    projected->fillColour = fill;
    projected->fillOpacity = 1.0;
    const QPointF corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i)
        appendDebugSegment(projected->lines, corners[i], corners[(i + 1) % 4], d, kEdgeWidthPx, edge);
    appendDebugSegment(projected->lines, corners[0], corners[2], d, kEdgeWidthPx, edge);

    r->fillMode = 0;
    r->strokeEnabled = false;
    r->visible = true;
    r->z = 1e15 + double(projDepthDebugBoxCount++);
    QPainterPath outline;
    outline.addRect(QRectF(x0, y0, size.width(), size.height()));
    r->setPath(outline);
    r->noSnap = true;
    r->noPick = true;
    r->projected = std::move(projected);
    renderableChanged(r->id);
}

} // namespace Vorn
