// Viewport3D: the two snap searches of the drawing tools in 3D. The plane
// search works in the working plane's own coordinates against the cache of
// in-plane edges, with alignment lines through the tool's previous point;
// the ray search measures, against the pointer ray, the ends, midpoints,
// closest edge points and face centres of the objects near the pointer, the
// previous point, the acquired inference points, world-axis lines through
// them and the crossings of those lines. Both score alike: a candidate
// within 12 pixels scores strength / max(0.75, pixels), and only a strictly
// better score replaces the best, so the order of evaluation breaks ties.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "view3d/interaction/GizmoDrag.h"

#include <QSet>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr double kViewport3DSnapSearchDiagonal = 0.7071067811865476;

// viewport3DSnapSearchAxisFree: no world component of the axis exceeds
// 0.999 in size (an alignment along a world axis duplicates the grid).
bool viewport3DSnapSearchAxisFree(const glm::dvec3 &axis)
{
    return std::abs(axis.x) <= 0.999 && std::abs(axis.y) <= 0.999 && std::abs(axis.z) <= 0.999;
}

glm::dvec3 viewport3DSnapSearchAxis(int index)
{
    glm::dvec3 axis(0.0);
    axis[index] = 1.0;
    return axis;
}

} // namespace

PlaneSnapResult Viewport3D::snapOnWorkingPlane(const QPointF &cursor, double pixelsPerUnit,
                                               const std::optional<QPointF> &anchor) const
{
    PlaneSnapResult result;
    result.u = cursor.x();
    result.v = cursor.y();
    if (!canvasView || !canvasView->snapSettings.enabled)
        return result;
    const SnapSettings &settings = canvasView->snapSettings;
    const double k = pixelsPerUnit;
    const double r = k < 1e-12 ? 1.2e13 : 12.0 / k;
    if (planeSegments.empty() && !(settings.axisExtensions && anchor))
        return result;
    double best = 0.0;
    QPointF bestPoint = cursor;
    int bestAlignment = -1;
    const auto offer = [&](const QPointF &p, double strength, int alignment) {
        const double planeDistance = std::hypot(p.x() - cursor.x(), p.y() - cursor.y());
        if (!(planeDistance <= r))
            return;
        const double score = strength / std::max(0.75, planeDistance * k);
        if (score > best) {
            best = score;
            bestPoint = p;
            bestAlignment = alignment;
        }
    };
    for (const PlaneSegment &segment : planeSegments) {
        const QPointF s(segment.startU, segment.startV), e(segment.endU, segment.endV);
        if (std::min(s.x(), e.x()) > cursor.x() + r || std::max(s.x(), e.x()) < cursor.x() - r
            || std::min(s.y(), e.y()) > cursor.y() + r || std::max(s.y(), e.y()) < cursor.y() - r)
            continue;
        if (settings.endpoints) {
            offer(s, settings.endpointStrength, -1);
            offer(e, settings.endpointStrength, -1);
        }
        if (settings.midpoints)
            offer((s + e) / 2.0, settings.midpointStrength, -1);
        if (settings.onLine) {
            const QPointF d = e - s;
            const double length2 = QPointF::dotProduct(d, d);
            if (length2 > 1e-18) {
                const double t = std::clamp(QPointF::dotProduct(cursor - s, d) / length2, 0.0, 1.0);
                offer(s + t * d, settings.onLineStrength, -1);
            }
        }
    }
    if (settings.axisExtensions && anchor) {
        const QPointF a = *anchor;
        const double alignStrength = 2.0 * settings.onLineStrength;
        if (viewport3DSnapSearchAxisFree(workPlane.axisU))
            offer(QPointF(cursor.x(), a.y()), alignStrength, 0);
        if (viewport3DSnapSearchAxisFree(workPlane.axisV))
            offer(QPointF(a.x(), cursor.y()), alignStrength, 1);
        const QPointF diagonals[2] = {{kViewport3DSnapSearchDiagonal, kViewport3DSnapSearchDiagonal},
                                      {kViewport3DSnapSearchDiagonal, -kViewport3DSnapSearchDiagonal}};
        for (int i = 0; i < 2; ++i) {
            const QPointF &w = diagonals[i];
            offer(a + QPointF::dotProduct(cursor - a, w) * w, alignStrength, 2 + i);
        }
        offer(a, settings.endpointStrength, -1);
    }
    if (best > 0.0) {
        result.found = true;
        result.u = bestPoint.x();
        result.v = bestPoint.y();
        result.alignment = bestAlignment;
        result.score = best;
    }
    return result;
}

SnapHit3D Viewport3D::snapAlongRay(const glm::dvec3 &rayOrigin, const glm::dvec3 &rayDirection, double wpp,
                                   const std::optional<glm::dvec3> &planeHit,
                                   const std::optional<glm::dvec3> &geometryHit,
                                   const std::optional<glm::dvec3> &anchor) const
{
    SnapHit3D hit;
    if (!canvasView || !canvasView->snapSettings.enabled)
        return hit;
    const SnapSettings &settings = canvasView->snapSettings;
    const Scene2DRenderer &renderer = canvasView->renderer;
    const glm::dvec3 &o = rayOrigin, &d = rayDirection;
    const double w = wpp;

    const auto offer = [&](const glm::dvec3 &p, double strength, SnapKind3D kind, int axis, const glm::dvec3 &reference,
                           const UniqueId &objectId) {
        if (!(glm::dot(p - o, d) >= 0.0))
            return;
        const double pixels = glm::length(glm::cross(p - o, d)) / w;
        if (!(pixels <= 12.0))
            return;
        const double score = strength / std::max(0.75, pixels);
        if (!(score > hit.score))
            return;
        hit.found = true;
        hit.point = p;
        hit.score = score;
        hit.kind = kind;
        hit.axis = axis;
        hit.reference = reference;
        hit.objectId = objectId;
    };

    // The objects around the plane hit and the scene's hit.
    QSet<UniqueId> near;
    const double radius = std::max(1.0, 24.0 * w);
    for (const std::optional<glm::dvec3> &around : {planeHit, geometryHit}) {
        if (!around)
            continue;
        const QRectF square(around->x - radius, around->y - radius, 2.0 * radius, 2.0 * radius);
        for (const UniqueId &id : renderer.spatialIndex().queryRect(square)) {
            near.insert(id);
            if (near.size() > 255)
                break;
        }
    }
    std::vector<SnapEdge3D> edges;
    std::vector<glm::dvec3> centres;
    const glm::dvec3 none(0.0);
    for (const UniqueId &id : std::as_const(near)) {
        const auto found = renderer.renderables.find(id);
        if (found == renderer.renderables.end() || !found->second)
            continue;
        edges.clear();
        centres.clear();
        collectSnapGeometry(id, *found->second, edges, centres);
        for (const SnapEdge3D &edge : edges) {
            const glm::dvec3 &a = edge.first, &b = edge.second;
            if (settings.endpoints) {
                offer(a, settings.endpointStrength, SnapKind3D::Endpoint, -1, none, id);
                offer(b, settings.endpointStrength, SnapKind3D::Endpoint, -1, none, id);
            }
            if (settings.midpoints)
                offer((a + b) / 2.0, settings.midpointStrength, SnapKind3D::Midpoint, -1, none, id);
            if (settings.onLine) {
                const glm::dvec3 s = b - a;
                const double sd = glm::dot(s, d);
                const double den = glm::dot(s, s) - sd * sd;
                if (den > 1e-12) {
                    const glm::dvec3 ao = a - o;
                    const double t = std::clamp((glm::dot(ao, d) * sd - glm::dot(ao, s)) / den, 0.0, 1.0);
                    offer(a + t * s, settings.onLineStrength, SnapKind3D::OnEdge, -1, none, id);
                }
            }
        }
        if (settings.midpoints) {
            for (const glm::dvec3 &centre : centres)
                offer(centre, settings.midpointStrength, SnapKind3D::FaceCentre, -1, none, id);
        }
    }

    if (!settings.axisExtensions)
        return hit;
    // offerAxes: the world-axis lines through a point, each at its point
    // closest to the pointer ray.
    const auto offerAxes = [&](const glm::dvec3 &through, const UniqueId &objectId, bool planeTest) {
        for (int index = 0; index < 3; ++index) {
            const glm::dvec3 axis = viewport3DSnapSearchAxis(index);
            bool offered = axisLock == index;
            if (axisLock == -1) {
                const double inPlane = glm::dot(workPlane.axisU, axis) * glm::dot(workPlane.axisU, axis)
                    + glm::dot(workPlane.axisV, axis) * glm::dot(workPlane.axisV, axis);
                offered = !planeTest || inPlane > 1e-9;
            }
            if (!offered)
                continue;
            double t = 0.0;
            if (!closestAxisParameter(through, axis, o, d, &t))
                continue;
            const double strength = settings.onLineStrength * (axisLock == index ? 4.0 : 2.0);
            offer(through + t * axis, strength, SnapKind3D::AxisLine, index, through, objectId);
        }
    };
    if (anchor) {
        offer(*anchor, settings.endpointStrength, SnapKind3D::InferencePoint, -1, none, UniqueId());
        offerAxes(*anchor, UniqueId(), true);
    }
    for (const AcquiredPoint3D &point : acquiredPoints) {
        offer(point.position, point.strength, SnapKind3D::InferencePoint, -1, none, point.objectId);
        offerAxes(point.position, point.objectId, false);
    }
    if (settings.intersections && acquiredPoints.size() >= 2) {
        const AcquiredPoint3D &first = acquiredPoints[0];
        const glm::dvec3 &p0 = first.position, &p1 = acquiredPoints[1].position;
        for (int a = 0; a < 3; ++a) {
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            if (!(std::abs(p0[b] - p1[b]) <= 1.0 || std::abs(p0[c] - p1[c]) <= 1.0))
                continue;
            glm::dvec3 q = p0;
            q[a] = p1[a];
            offer(q, settings.intersectionStrength, SnapKind3D::AxisIntersection, a, p0, first.objectId);
        }
    }
    return hit;
}

} // namespace Vorn
