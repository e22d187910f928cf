// Viewport3D: where a drawing tool's pointer ray comes to rest on the
// working plane. The ray meets the plane; the tool's previous point anchors
// alignment and the axis lock (a lock along the plane's normal turns the
// plane to contain the axis and face the camera); the point then snaps in
// the plane (the canvas's own snap engine on the plan plane, the plane
// search elsewhere) and along the ray in 3D, the better score winning. A 3D
// snap off the plane is dropped onto it with a guide, and the first press of
// a gesture lifts the plane to it. Resting on a point snap feeds the hover
// dwell that acquires inference points.

#include "view3d/host/Viewport3D.h"

#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/SnapEngine.h"
#include "tools/Tool.h"

#include <QLineF>
#include <QPoint>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// Viewport3DPlaneSnap: the snap found in the plane.
struct Viewport3DPlaneSnap
{
    bool found = false;
    QPointF point;
    double priority = 0.0;
    int guide = -1;
    bool pointSnap = false;
    UniqueId objectId;
};

// viewport3DResolveStrength: what a canvas snap kind counts with here, and
// whether it is a point the hover dwell may acquire.
double viewport3DResolveStrength(const SnapSettings &settings, SnapKind kind, bool *pointSnap)
{
    *pointSnap = false;
    switch (kind) {
    case SnapKind::Endpoint:
    case SnapKind::Centre:
        *pointSnap = true;
        return settings.endpointStrength;
    case SnapKind::Midpoint:
        *pointSnap = true;
        return settings.midpointStrength;
    case SnapKind::Intersection:
        *pointSnap = true;
        return settings.intersectionStrength;
    case SnapKind::AxisExtension:
    case SnapKind::AxisCrossing:
        return 2.0 * settings.onLineStrength;
    default:
        return settings.onLineStrength;
    }
}

glm::dvec3 viewport3DResolveAxis(int index)
{
    glm::dvec3 axis(0.0);
    axis[index] = 1.0;
    return axis;
}

} // namespace

bool Viewport3D::resolveDrawPoint(const DrawEvent &event, bool hovering, DrawResolution *out)
{
    // 1-2. The ray and where it meets the plane.
    const glm::dvec3 r0 = toWorld(event.rayOrigin);
    glm::dvec3 d = dirToWorld(event.rayDir);
    const double length = glm::length(d);
    if (!(length >= 1e-12))
        return false;
    d /= length;
    viewDirection = d;
    const auto meet = [&r0, &d](const WorkPlaneFrame &plane, double *t) {
        const double den = glm::dot(d, plane.normal);
        if (std::abs(den) < 1e-9)
            return false;
        *t = glm::dot(plane.origin - r0, plane.normal) / den;
        return *t >= 0.0;
    };
    double t = 0.0;
    if (!meet(workPlane, &t)) {
        if (hovering && hoverPreviewShown) {
            hoverPreviewShown = false;
            rebuildDrawPreview();
        }
        return false;
    }
    const auto planePoint = [this](const glm::dvec3 &world) {
        const glm::dvec3 p = world - workPlane.origin;
        return QPointF(glm::dot(p, workPlane.axisU), glm::dot(p, workPlane.axisV));
    };
    const auto worldOf = [this](const QPointF &p) { return planeToWorld(workPlane, p.x(), p.y(), 0.0); };

    // 3-6. Fresh state, the raw point, the pixel scale and the settings.
    snapMarkerShown = false;
    alignmentGuideIndex = -1;
    offPlaneGuideShown = false;
    axisGuideIndex = -1;
    const QPointF raw = planePoint(r0 + t * d);
    QPointF c = raw;
    const double k = event.wpp > 1e-12 ? 1.0 / event.wpp : 1.0;
    pixelScale = k;
    SnapSettings settings;
    if (canvasView)
        settings = canvasView->snapSettings;
    else
        settings.enabled = false;

    // 7. The tool's previous point anchors alignments and the lock.
    std::optional<QPointF> anchor;
    if (!hovering) {
        const QLineF line = activeTool->previewLine();
        if (line.p1() != line.p2())
            anchor = line.p1();
    }
    alignmentGuideAnchor = anchor.value_or(QPointF(0.0, 0.0));

    // 8. The axis lock.
    bool locked = false;
    glm::dvec3 lockPoint(0.0), lockDirection(0.0);
    if (axisLock >= 0 && axisLock <= 2 && !hovering && anchor) {
        const glm::dvec3 a = viewport3DResolveAxis(axisLock);
        const QPointF anchorPoint = *anchor;
        QPointF inPlane(glm::dot(a, workPlane.axisU), glm::dot(a, workPlane.axisV));
        bool possible = true;
        if (QPointF::dotProduct(inPlane, inPlane) <= 1e-9) {
            // The axis stands on the plane: a plane that holds the axis and
            // faces the camera, keeping the anchor's plane coordinates.
            glm::dvec3 w = d - glm::dot(d, a) * a;
            if (glm::length(w) <= 1e-9) {
                possible = false;
            } else {
                w = glm::normalize(w);
                const glm::dvec3 u = glm::normalize(glm::cross(a, w));
                WorkPlaneFrame turned;
                turned.axisU = u;
                turned.axisV = a;
                turned.normal = glm::cross(u, a);
                turned.origin = worldOf(anchorPoint) - anchorPoint.x() * u - anchorPoint.y() * a;
                turned.planAligned = false;
                workPlane = turned;
                rebuildPlaneSegments();
                double s = 0.0;
                if (!meet(workPlane, &s))
                    return false;
                c = planePoint(r0 + s * d);
                inPlane = QPointF(glm::dot(a, workPlane.axisU), glm::dot(a, workPlane.axisV));
            }
        }
        const double size2 = QPointF::dotProduct(inPlane, inPlane);
        if (possible && size2 > 1e-9) {
            locked = true;
            c = anchorPoint + (QPointF::dotProduct(c - anchorPoint, inPlane) / size2) * inPlane;
            lockPoint = worldOf(anchorPoint);
            lockDirection = glm::normalize(glm::dot(a, workPlane.axisU) * workPlane.axisU
                                           + glm::dot(a, workPlane.axisV) * workPlane.axisV);
            axisGuideIndex = axisLock;
            axisGuideAnchor = lockPoint;
        }
    }

    // 9. The snap in the plane.
    Viewport3DPlaneSnap planeSnap;
    if (settings.enabled && !locked) {
        if (workPlane.planAligned) {
            SnapSettings engine = settings;
            engine.hasReference = settings.axisExtensions && anchor.has_value();
            engine.reference = anchor.value_or(QPointF());
            engine.referenceStrength = settings.endpointStrength;
            const SnapResult found = SnapEngine::snap(engine, &canvasView->renderer, c, k, 12, nullptr, nullptr, 6.0,
                                                      nullptr, false, nullptr);
            if (!found.isNone()) {
                const double strength = viewport3DResolveStrength(settings, found.kind, &planeSnap.pointSnap);
                planeSnap.objectId = found.firstObjectId;
                const QPointF gap = found.point - c;
                planeSnap.found = true;
                planeSnap.point = found.point;
                planeSnap.priority = strength / std::max(0.75, std::hypot(gap.x(), gap.y()) * k);
                if (found.kind == SnapKind::AxisExtension) {
                    planeSnap.guide = found.firstLine.second;
                    alignmentGuideAnchor = found.firstOrigin;
                }
            }
        } else if (!hovering) {
            const PlaneSnapResult found = snapOnWorkingPlane(c, k, anchor);
            if (found.found) {
                planeSnap.found = true;
                planeSnap.point = QPointF(found.u, found.v);
                planeSnap.priority = found.score;
                planeSnap.guide = found.alignment;
            }
        }
    }

    // 10-11. The snap in 3D, taken when it scores better (or under a lock).
    SnapHit3D hit;
    if (settings.enabled) {
        std::optional<glm::dvec3> geometry;
        if (event.hit)
            geometry = toWorld(event.scenePos);
        std::optional<glm::dvec3> anchorWorld;
        if (anchor)
            anchorWorld = worldOf(*anchor);
        hit = snapAlongRay(r0, d, std::max(event.wpp, 1e-9), worldOf(c), geometry, anchorWorld);
    }
    const bool press = event.type == DrawEventType::Press;
    QPointF local = c;
    if (hit.found && (locked || planeSnap.priority < hit.score)) {
        // 12. The 3D point, dropped onto the plane.
        const glm::dvec3 s = hit.point;
        const glm::dvec3 m = locked ? lockPoint + glm::dot(s - lockPoint, lockDirection) * lockDirection : s;
        const glm::dvec3 n = workPlane.normal;
        const double dist = glm::dot(m - workPlane.origin, n);
        glm::dvec3 q = m - dist * n;
        if (!locked && axisLock >= 0 && axisLock <= 2) {
            const glm::dvec3 a = viewport3DResolveAxis(axisLock);
            if (std::abs(glm::dot(n, a)) > 1e-6)
                q = m - (dist / glm::dot(n, a)) * a;
        }
        local = planePoint(q);
        if (std::abs(dist) > 1.0) {
            offPlaneGuideShown = true;
            offPlanePoint = s;
            offPlaneProjection = q;
        }
        if (!locked && (hit.kind == SnapKind3D::AxisLine || hit.kind == SnapKind3D::AxisIntersection)) {
            axisGuideIndex = hit.axis;
            axisGuideAnchor = hit.reference;
        }
        if (press) {
            if (pressPending && !locked && offPlaneGuideShown) {
                workPlane.origin += glm::dot(s - workPlane.origin, n) * n;
                local = planePoint(s);
                offPlaneGuideShown = false;
                if (!workPlane.planAligned)
                    rebuildPlaneSegments();
            }
            pressPending = false;
        }
        snapMarkerShown = true;
        if (event.type == DrawEventType::Move && settings.enabled && settings.axisExtensions) {
            if (hit.kind == SnapKind3D::Endpoint || hit.kind == SnapKind3D::Midpoint
                || hit.kind == SnapKind3D::FaceCentre || hit.kind == SnapKind3D::AxisIntersection)
                trackHoverDwell(QPoint(int(event.screenX), int(event.screenY)), s, settings.endpointStrength,
                                hit.objectId);
            else
                stopHoverDwell();
        }
    } else {
        // 13. The plane result, or the pointer's own point.
        if (press)
            pressPending = false;
        if (planeSnap.found) {
            snapMarkerShown = true;
            alignmentGuideIndex = planeSnap.guide;
            local = planeSnap.point;
        }
        if (event.type == DrawEventType::Move && settings.enabled && settings.axisExtensions) {
            if (planeSnap.found && planeSnap.pointSnap)
                trackHoverDwell(QPoint(int(event.screenX), int(event.screenY)), worldOf(planeSnap.point),
                                settings.endpointStrength, planeSnap.objectId);
            else
                stopHoverDwell();
        }
    }
    resolvedPoint = local;
    out->raw = raw;
    out->pixelsPerUnit = k;
    out->snapEnabled = settings.enabled;
    return true;
}

} // namespace Vorn
