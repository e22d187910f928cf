// Viewport3D: the snap geometry of the canvas's renderables in 3D: each
// outline placed at its object's elevation (or in its tilted plane),
// repeated at the top of an extrusion and joined by vertical edges, with the
// side-face centres and the area centroid; and the cache of the edges that
// lie in the working plane, for the snapping on a plane that is not the plan.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject2D.h"
#include "view3d/interaction/ObjectPlaneFrame.h"

#include <QPolygonF>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// Viewport3DSnapPlacement: where the outline of one renderable stands in 3D.
struct Viewport3DSnapPlacement
{
    double z0 = 0.0;
    double height = 0.0;
    bool tilted = false;
    ObjectPlaneFrame frame;

    [[nodiscard]] bool extruded() const { return height != 0.0; } // NaN counts as an extrusion
    [[nodiscard]] glm::dvec3 base(const QPointF &p) const
    {
        return tilted ? liftPlanPoint(frame, p, 0.0) : glm::dvec3(p.x(), p.y(), z0);
    }
    [[nodiscard]] glm::dvec3 top(const QPointF &p) const
    {
        return tilted ? liftPlanPoint(frame, p, height) : glm::dvec3(p.x(), p.y(), z0 + height);
    }
};

Viewport3DSnapPlacement viewport3DSnapPlacementOf(const SceneObject *object)
{
    Viewport3DSnapPlacement placement;
    if (!object)
        return placement;
    const SceneTransform world = object->worldTransform();
    placement.z0 = world.location.z;
    if (const auto *flat = qobject_cast<const SceneObject2D *>(object))
        placement.height = flat->extrudeHeightAttribute().get();
    if (world.rotation.x != 0.0 || world.rotation.y != 0.0) {
        placement.frame = objectPlaneFrame(object);
        placement.tilted = placement.frame.planInvertible;
    }
    return placement;
}

bool viewport3DSnapTakesPart(const Renderable2D &r)
{
    return r.visible && r.effectiveOpacity() > 0.0 && !r.noSnap;
}

// viewport3DSnapPolygons: the outline's subpath polygons of two points or more.
QList<QPolygonF> viewport3DSnapPolygons(const Renderable2D &r)
{
    QList<QPolygonF> polygons = r.path.toSubpathPolygons(QTransform());
    polygons.removeIf([](const QPolygonF &p) { return p.size() < 2; });
    return polygons;
}

bool viewport3DSnapClosed(const QPolygonF &p)
{
    return p.size() >= 3 && p.front() == p.back();
}

} // namespace

void Viewport3D::collectSnapGeometry(const UniqueId &objectId, const Renderable2D &r, std::vector<SnapEdge3D> &edges,
                                     std::vector<glm::dvec3> &centres) const
{
    if (!viewport3DSnapTakesPart(r))
        return;
    const Viewport3DSnapPlacement at = viewport3DSnapPlacementOf(sceneObjectForRenderable(objectId, r));
    for (const QPolygonF &p : viewport3DSnapPolygons(r)) {
        const qsizetype n = p.size();
        for (qsizetype i = 0; i + 1 < n; ++i) {
            edges.push_back({at.base(p[i]), at.base(p[i + 1])});
            if (at.extruded()) {
                edges.push_back({at.top(p[i]), at.top(p[i + 1])});
                centres.push_back((at.base(p[i]) + at.base(p[i + 1]) + at.top(p[i + 1]) + at.top(p[i])) / 4.0);
            }
        }
        const bool closed = viewport3DSnapClosed(p);
        if (at.extruded()) {
            const qsizetype m = closed ? n - 1 : n;
            for (qsizetype j = 0; j < m; ++j)
                edges.push_back({at.base(p[j]), at.top(p[j])});
        }
        if (!closed)
            continue;
        double s = 0.0, cx = 0.0, cy = 0.0;
        for (qsizetype i = 0; i + 1 < n; ++i) {
            const double c = p[i].x() * p[i + 1].y() - p[i + 1].x() * p[i].y();
            s += c;
            cx += (p[i].x() + p[i + 1].x()) * c;
            cy += (p[i].y() + p[i + 1].y()) * c;
        }
        if (std::abs(s) <= 1e-9)
            continue;
        const QPointF centroid(cx / (3.0 * s), cy / (3.0 * s));
        centres.push_back(at.base(centroid));
        if (at.extruded())
            centres.push_back(at.top(centroid));
    }
}

void Viewport3D::rebuildPlaneSegments()
{
    planeSegments.clear();
    if (!canvasView || workPlane.planAligned)
        return;
    const glm::dvec3 o = workPlane.origin, n = workPlane.normal;
    const auto side = [&o, &n](const glm::dvec3 &p) { return glm::dot(p - o, n); };
    // allBeyond: every point more than one unit on the same side of the plane.
    const auto allBeyond = [&side](std::initializer_list<glm::dvec3> points) {
        bool above = true, below = true;
        for (const glm::dvec3 &p : points) {
            const double d = side(p);
            above = above && d > 1.0;
            below = below && d < -1.0;
        }
        return above || below;
    };
    const auto within = [&side](const glm::dvec3 &p) { return std::abs(side(p)) <= 1.0; };
    const auto offer = [this, &o, &within](const glm::dvec3 &a, const glm::dvec3 &b) {
        if (within(a) && within(b)) {
            planeSegments.push_back({glm::dot(a - o, workPlane.axisU), glm::dot(a - o, workPlane.axisV),
                                     glm::dot(b - o, workPlane.axisU), glm::dot(b - o, workPlane.axisV)});
        }
    };
    for (const auto &[id, r] : canvasView->renderer.renderables) {
        if (planeSegments.size() >= 6000)
            break;
        if (!r || !viewport3DSnapTakesPart(*r))
            continue;
        const QRectF b = r->bounds;
        if (std::abs(n.z) < 1e-9
            && allBeyond({{b.left(), b.top(), 0.0}, {b.right(), b.top(), 0.0}, {b.left(), b.bottom(), 0.0},
                          {b.right(), b.bottom(), 0.0}}))
            continue;
        const Viewport3DSnapPlacement at = viewport3DSnapPlacementOf(sceneObjectForRenderable(id, *r));
        double zlo = std::min(at.z0, at.z0 + at.height), zhi = std::max(at.z0, at.z0 + at.height);
        if (at.tilted) {
            const double widen = std::abs(at.height) + 0.5 * std::hypot(b.width(), b.height());
            zlo -= widen;
            zhi += widen;
        }
        if (allBeyond({{b.left(), b.top(), zlo}, {b.right(), b.top(), zlo}, {b.left(), b.bottom(), zlo},
                       {b.right(), b.bottom(), zlo}, {b.left(), b.top(), zhi}, {b.right(), b.top(), zhi},
                       {b.left(), b.bottom(), zhi}, {b.right(), b.bottom(), zhi}}))
            continue;
        for (const QPolygonF &p : viewport3DSnapPolygons(*r)) {
            const qsizetype count = p.size();
            for (qsizetype i = 0; i + 1 < count; ++i) {
                offer(at.base(p[i]), at.base(p[i + 1]));
                if (at.extruded())
                    offer(at.top(p[i]), at.top(p[i + 1]));
            }
            if (at.extruded()) {
                const qsizetype m = viewport3DSnapClosed(p) ? count - 1 : count;
                for (qsizetype j = 0; j < m; ++j)
                    offer(at.base(p[j]), at.top(p[j]));
            }
        }
    }
}

} // namespace Vorn
