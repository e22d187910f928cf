#pragma once

// Helpers of the renderer tests: seeded random rectangles, brute-force region
// answers to compare the indexes against, and a renderer whose tile grid
// counts as built so that changes are placed in tiles.

#include "render2d/Camera2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/UniqueId.h"

#include <QList>
#include <QRectF>

#include <algorithm>
#include <random>
#include <vector>

namespace RenderTest {

inline Vorn::Camera2D camera(QPointF centre, double zoom, double rotation, double width, double height)
{
    Vorn::Camera2D c;
    c.center = centre;
    c.zoom = zoom;
    c.rotation = rotation;
    c.viewportWidth = width;
    c.viewportHeight = height;
    return c;
}

inline QList<Vorn::UniqueId> sortedIds(QList<Vorn::UniqueId> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Closed-interval overlap of normalised rectangles, the index's hit rule.
inline bool overlaps(const QRectF &a, const QRectF &b)
{
    const QRectF r = a.normalized(), q = b.normalized();
    return r.left() <= q.right() && q.left() <= r.right() && r.top() <= q.bottom() && q.top() <= r.bottom();
}

// randomRect: mostly small rectangles, some large, some of zero size, some
// with negative extents, spread over a few thousand units around the origin.
inline QRectF randomRect(std::mt19937 &rng, double spread)
{
    std::uniform_real_distribution<double> pos(-spread, spread);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<double> small(0.0, spread / 20.0);
    std::uniform_real_distribution<double> large(spread / 4.0, spread * 3.0);
    const int k = kind(rng);
    const double x = pos(rng), y = pos(rng);
    switch (k) {
    case 0:
        return QRectF(x, y, 0.0, 0.0);
    case 1:
        return QRectF(x, y, large(rng), large(rng));
    case 2:
        return QRectF(x, y, -small(rng), -small(rng));
    default:
        return QRectF(x, y, small(rng), small(rng));
    }
}

// Pretends the first full tile rebuild has happened: a tile grid exists.
inline void readyTiles(Vorn::Scene2DRenderer &r, double tileSize = 16000.0)
{
    r.tileSize = tileSize;
    r.fullRebuild = false;
    r.tilesInvalid = false;
}

// makeRecord: a record with a rectangular outline, announced as changed.
inline Vorn::Renderable2D *makeRecord(Vorn::Scene2DRenderer &r, const QRectF &rect, double z = 0.0,
                                      int fillMode = 1)
{
    const Vorn::UniqueId id = Vorn::UniqueId::create();
    Vorn::Renderable2D *rec = r.getRenderable(id, true);
    QPainterPath path;
    path.addRect(rect);
    rec->setPath(path);
    rec->fillMode = fillMode;
    rec->fillColor = Qt::red;
    rec->z = z;
    r.renderableChanged(id);
    return rec;
}

inline std::vector<Vorn::Renderable2D *> zOrderList(const Vorn::Scene2DRenderer &r)
{
    return std::vector<Vorn::Renderable2D *>(r.zOrder.begin(), r.zOrder.end());
}

} // namespace RenderTest
