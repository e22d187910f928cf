#include "render2d/LeaderPath.h"

#include "ops/DataTagLeaderPath.h"
#include "render2d/DerivedRenderableId.h"
#include "render2d/GroundInk.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/LeaderGeometry.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

QHash<UniqueId, LeaderPathGeometry> &leaderPathCache()
{
    static QHash<UniqueId, LeaderPathGeometry> cache;
    return cache;
}

double leaderPathLength(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// Where the ray from the rectangle's centre towards `towards` leaves the rectangle.
QPointF leaderPathEdgePoint(const QRectF &rect, QPointF centre, QPointF towards)
{
    const QPointF d = towards - centre;
    const double hx = rect.width() / 2.0;
    const double hy = rect.height() / 2.0;
    if (!(hx > 0.0) && !(hy > 0.0))
        return centre;
    double t = 1.0;
    if (std::abs(d.x()) > 1e-12)
        t = std::min(t, hx / std::abs(d.x()));
    if (std::abs(d.y()) > 1e-12)
        t = std::min(t, hy / std::abs(d.y()));
    return centre + d * t;
}

} // namespace

LeaderPathGeometry buildLeaderPath(const LeaderSettings &style, const LeaderPathInput &input)
{
    LeaderPathGeometry out;
    const QRectF tag = input.tagRect.normalized();
    if (style.autoHide && tag.width() > 0.0 && tag.height() > 0.0 && tag.contains(input.objectEnd))
        return out;
    QPointF tagEnd = style.tagAttach == 1 ? input.tagCentre
                                          : leaderPathEdgePoint(tag, input.tagCentre, input.objectEnd);
    QPointF objectEnd = input.objectEnd;
    const QPointF along = tagEnd - objectEnd;
    const double length = leaderPathLength(along);
    if (!(length > 1e-9) || !std::isfinite(length))
        return out;
    if (style.objectGap > 0.0 && style.objectGap < length)
        objectEnd += along / length * style.objectGap;

    LeaderGeometry geometry;
    geometry.points.append(objectEnd);
    if (style.shape == 1) {
        // Elbow: a shoulder level with the tag end, on the object's side.
        const double shoulder = style.shoulder > 0.0 ? style.shoulder : std::min(length / 3.0, 200.0);
        const double side = objectEnd.x() < tagEnd.x() ? -1.0 : 1.0;
        geometry.points.append(QPointF(tagEnd.x() + side * shoulder, tagEnd.y()));
    } else if (style.shape == 2) {
        // Curved: a quadratic through a control point offset across the leader.
        const QPointF mid = (objectEnd + tagEnd) / 2.0;
        const QPointF unit = (tagEnd - objectEnd) / leaderPathLength(tagEnd - objectEnd);
        const QPointF normal(-unit.y(), unit.x());
        const QPointF control = mid + unit * style.bend.x() + normal * (style.bend.y() != 0.0 ? style.bend.y()
                                                                                            : 0.2 * length);
        for (int i = 1; i < 16; ++i) {
            const double t = i / 16.0;
            geometry.points.append((1 - t) * (1 - t) * objectEnd + 2 * (1 - t) * t * control + t * t * tagEnd);
        }
    }
    geometry.points.append(tagEnd);
    const double markerSize = style.markerSize > 0.0 ? style.markerSize : input.fallbackMarkerSize;
    geometry.objectEnd = {style.objectEnd, objectEnd, objectEnd - geometry.points.at(1), markerSize};
    geometry.tagEnd = {style.tagEnd, tagEnd, tagEnd - geometry.points.at(geometry.points.size() - 2), markerSize};
    const DataTagLeaderPaths paths = dataTagLeaderPath(geometry);
    out.line = paths.stroke;
    out.marker = paths.fill;
    out.empty = out.line.isEmpty() && out.marker.isEmpty();
    return out;
}

void LeaderGeometryCache::store(const UniqueId &id, const LeaderPathGeometry &geometry)
{
    leaderPathCache().insert(id, geometry);
}

void LeaderGeometryCache::remove(const UniqueId &id)
{
    leaderPathCache().remove(id);
}

const LeaderPathGeometry *LeaderGeometryCache::find(const UniqueId &id)
{
    const auto found = leaderPathCache().constFind(id);
    return found == leaderPathCache().constEnd() ? nullptr : &found.value();
}

void publishLeaderRenderables(Scene2DRenderer *renderer, const UniqueId &ownerId, const LeaderPathGeometry &geometry,
                              const LeaderSettings &style, QList<UniqueId> &ids)
{
    if (!renderer) {
        ids.clear();
        return;
    }
    QList<UniqueId> made;
    QColor colour = QColor::fromRgba(QRgb(style.strokeColor));
    colour.setAlpha(255);
    colour = groundInk(colour, renderer->darkGround);
    auto common = [](Renderable2D *r) {
        r->selectionOutlineHidden = true;
        r->noSnap = true;
        r->noPick = true;
        r->noView3D = true;
    };
    if (!geometry.empty && !geometry.line.isEmpty()) {
        const UniqueId id = derivedRenderableId(ownerId, kLeaderLineSalt);
        if (Renderable2D *r = renderer->getRenderable(id, true)) {
            r->setPath(geometry.line);
            r->fillMode = 0;
            r->strokeEnabled = true;
            r->strokeColor = colour;
            r->strokeWidth = std::max(style.strokeWidth, 0.5);
            r->strokeDash = std::clamp(int(style.strokeStyle), 0, 4);
            common(r);
            renderer->renderableChanged(id);
            made.append(id);
        }
    }
    if (!geometry.empty && !geometry.marker.isEmpty()) {
        const UniqueId id = derivedRenderableId(ownerId, kLeaderMarkerSalt);
        if (Renderable2D *r = renderer->getRenderable(id, true)) {
            r->setPath(geometry.marker);
            r->fillMode = 1;
            r->fillColor = colour;
            r->fillOpacity = 1.0;
            r->strokeEnabled = false;
            r->strokeDash = Renderable2D::Solid;
            common(r);
            renderer->renderableChanged(id);
            made.append(id);
        }
    }
    for (const UniqueId &old : std::as_const(ids))
        if (!made.contains(old))
            renderer->removeRenderable(UniqueId(old));
    ids = made;
}

} // namespace Vorn
