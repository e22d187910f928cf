// Viewport3D: the face of an extruded shape under the pointer (which cap or
// which wall, with what a push of it needs), its tint and outline while the
// push/pull tool hovers, and the grey ghost of the pressed shape that stays
// for the whole push.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/SceneObject2D.h"
#include "tools/PolylineWallOffset.h"
#include "view3d/interaction/ObjectPlaneFrame.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr float kFaceBlueR = 0.0f, kFaceBlueG = 174.0f / 255.0f, kFaceBlueB = 1.0f;
constexpr float kFaceTintAlpha = 0.28f;
constexpr float kFaceOutlineAlpha = 0.95f;
constexpr float kGhostR = 200.0f / 255.0f, kGhostG = 200.0f / 255.0f, kGhostB = 205.0f / 255.0f, kGhostAlpha = 0.6f;

// The up direction of a shape's own plane from its world rotation (scale
// plays no part).
glm::dvec3 faceHighlightUp(const SceneObject *shape)
{
    const glm::dvec3 r = shape->worldTransform().rotation;
    const double cx = std::cos(r.x), sx = std::sin(r.x), cy = std::cos(r.y), sy = std::sin(r.y);
    const double cz = std::cos(r.z), sz = std::sin(r.z);
    const glm::dvec3 n(cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx);
    const double length = glm::length(n);
    return length > 0.0 ? n / length : glm::dvec3(0.0, 0.0, 1.0);
}

// The plan transform of a frame: local 2D point to plan.
QTransform faceHighlightPlan(const ObjectPlaneFrame &frame)
{
    return frame.planInverse.inverted();
}

glm::dvec3 faceHighlightMap(const glm::dmat4 &m, const glm::dvec4 &v)
{
    return glm::dvec3(m * v);
}

} // namespace

bool Viewport3D::pickFace(const QVector3D &scenePos, const QVector3D &sceneNormal, const glm::dvec3 &rayOrigin,
                          const glm::dvec3 &rayDirection, double wpp, FaceHit &hit)
{
    if (!document || !canvasView)
        return false;
    const glm::dvec3 p = toWorld(scenePos);
    DocumentObject *leaf = resolvePickedLeaf(true, scenePos, rayOrigin, rayDirection, wpp, QString());
    auto *shape = qobject_cast<SceneObject2D *>(leaf);
    if (!shape) {
        if (auto *solid = qobject_cast<ComputedGeometryObject *>(leaf))
            shape = solid->object2D();
    }
    if (!shape)
        return false;
    const glm::dvec3 location = shape->worldTransform().location;
    const glm::dvec3 up = faceHighlightUp(shape);
    const double height = shape->extrudeHeightAttribute().get();

    FaceHit found;
    found.object = shape;
    found.point = p;
    found.edge = -1;
    found.normal = up;
    // A NaN height or elevation falls to the bottom.
    found.kind = height == 0.0 ? 1 : (glm::dot(p - location, up) >= height / 2.0 ? 1 : 2);

    const glm::dvec3 n = dirToWorld(sceneNormal);
    const double nLength = glm::length(n);
    if (nLength <= 0.5 || std::abs(glm::dot(up, n)) / nLength >= 0.5 || height == 0.0) {
        hit = found;
        return true;
    }

    // A wall: the footprint edge nearest to the picked point.
    const ObjectPlaneFrame frame = objectPlaneFrame(shape);
    const QList<QLineF> edges = shape->edgeSegments();
    if (!frame.planInvertible || edges.isEmpty()) {
        hit = found;
        return true;
    }
    const glm::dvec4 localPoint = glm::inverse(frame.matrix) * glm::dvec4(p, 1.0);
    const double w4 = localPoint.w != 0.0 ? localPoint.w : 1.0;
    const QPointF q(localPoint.x / w4, localPoint.y / w4);
    int nearest = -1;
    double best = 1e300;
    for (int i = 0; i < int(edges.size()); ++i) {
        const QPointF a = edges.at(i).p1(), b = edges.at(i).p2();
        const QPointF ab = b - a;
        const double length2 = ab.x() * ab.x() + ab.y() * ab.y();
        if (length2 < 1e-18)
            continue;
        const QPointF aq = q - a;
        const double t = std::clamp((aq.x() * ab.x() + aq.y() * ab.y()) / length2, 0.0, 1.0);
        const QPointF c = a + t * ab - q;
        const double d2 = c.x() * c.x() + c.y() * c.y();
        if (d2 < best) {
            best = d2;
            nearest = i;
        }
    }
    if (nearest < 0) {
        hit = found;
        return true;
    }
    const QPointF a = edges.at(nearest).p1(), b = edges.at(nearest).p2();
    const glm::dvec3 worldA = faceHighlightMap(frame.matrix, {a.x(), a.y(), 0.0, 1.0});
    const glm::dvec3 worldB = faceHighlightMap(frame.matrix, {b.x(), b.y(), 0.0, 1.0});
    const glm::dvec3 e = worldB - worldA;
    const QPointF ab = b - a;
    const double abLength = std::hypot(ab.x(), ab.y());
    if (!(glm::length(e) > 1e-12) || !(abLength > 1e-12)) {
        hit = found;
        return true;
    }
    const QPointF m(ab.y() / abLength, -ab.x() / abLength);
    const glm::dvec3 mWorld = faceHighlightMap(frame.matrix, {m.x(), m.y(), 0.0, 0.0});
    glm::dvec3 wall = glm::cross(e / glm::length(e), up);
    const double wallLength = glm::length(wall), mLength = glm::length(mWorld);
    if (!(wallLength > 1e-12) || !(mLength > 1e-12)) {
        hit = found;
        return true;
    }
    wall /= wallLength;
    if (glm::dot(n / nLength, wall) < 0.0)
        wall = -wall;
    const double side = glm::dot(mWorld / mLength, wall) >= 0.0 ? 1.0 : -1.0;
    const QTransform plan = faceHighlightPlan(frame);
    found.edge = nearest;
    found.edgeStart = a;
    found.edgeEnd = b;
    found.normal = wall;
    found.offsetPerUnit = m * (side / mLength);
    found.edgeStartPlan = plan.map(a);
    found.edgeEndPlan = plan.map(b);
    found.edgeRun = pushPullEdgeRun(shape, nearest);
    found.canonicalEdge = found.edgeRun.isEmpty() ? nearest : *std::min_element(found.edgeRun.begin(),
                                                                                  found.edgeRun.end());
    hit = found;
    return true;
}

double Viewport3D::faceHighlightLift() const
{
    return std::max(2.0, 0.0008 * gridDist);
}

void Viewport3D::clearFaceHover()
{
    hoveredFaceObject = UniqueId();
    hoveredFaceKind = 0;
    hoveredFaceEdge = -1;
    mirrorPreviewValid = false;
    if (geomFaceHighlight)
        geomFaceHighlight->clearData();
    if (geomFaceOutline)
        geomFaceOutline->clearData();
}

void Viewport3D::updateFaceHover(const FaceHit &hit)
{
    hoveredFaceObject = hit.object ? hit.object->id() : UniqueId();
    hoveredFaceKind = hit.kind;
    hoveredFaceEdge = hit.edge < 0 ? -1 : hit.canonicalEdge;
    if (!geomFaceHighlight || !geomFaceOutline || !canvasView || !hit.object)
        return;
    SceneObject2D *shape = hit.object;
    const ObjectPlaneFrame frame = objectPlaneFrame(shape);
    if (!frame.planInvertible) {
        clearFaceHover();
        return;
    }
    const double height = shape->extrudeHeightAttribute().get();
    const double lift = faceHighlightLift();
    const QTransform plan = faceHighlightPlan(frame);
    MeshBuffer3D tint, outline;
    const float r = kFaceBlueR, g = kFaceBlueG, b = kFaceBlueB;

    if (hit.edge < 0) {
        const double h = hit.kind == 1 ? height + lift : -lift;
        const QList<QPointF> points = shape->outlinePoints(48);
        if (points.size() >= 3) {
            QList<QPointF> ring;
            ring.reserve(points.size() + 1);
            for (const QPointF &point : points)
                ring.append(plan.map(point));
            ring.append(ring.first());
            outline.addPlanOutline(ring, renderOrigin, frame, h, r, g, b, kFaceOutlineAlpha);
            const glm::vec3 normal = toRenderDirection(hit.kind == 1 ? frame.normal : -frame.normal);
            const std::uint32_t apex =
                tint.addWorldVertex(liftPlanPoint(frame, ring.first(), h), renderOrigin, normal, r, g, b, kFaceTintAlpha);
            for (qsizetype i = 0; i + 2 < ring.size(); ++i) {
                const std::uint32_t i1 = tint.addWorldVertex(liftPlanPoint(frame, ring.at(i + 1), h), renderOrigin,
                                                             normal, r, g, b, kFaceTintAlpha);
                const std::uint32_t i2 = tint.addWorldVertex(liftPlanPoint(frame, ring.at(i + 2), h), renderOrigin,
                                                             normal, r, g, b, kFaceTintAlpha);
                tint.indices.insert(tint.indices.end(), {apex, i1, i2});
            }
        } else if (const Renderable2D *renderable = canvasView->renderer.getRenderable(shape->id(), false)) {
            for (const QPolygonF &polygon : renderable->path.toSubpathPolygons(QTransform()))
                outline.addPlanOutline(polygon, renderOrigin, frame, h, r, g, b, kFaceOutlineAlpha);
        }
    } else {
        const QList<QLineF> edges = shape->edgeSegments();
        const QList<int> run = hit.edgeRun.isEmpty() ? QList<int>{hit.edge} : hit.edgeRun;
        const glm::dvec3 n = frame.normal;
        const auto lifted = [&](const QPointF &local) { return liftPlanPoint(frame, plan.map(local), 0.0); };
        double sign = 1.0;
        if (hit.edge < int(edges.size())) {
            const glm::dvec3 e = lifted(edges.at(hit.edge).p2()) - lifted(edges.at(hit.edge).p1());
            if (glm::dot(glm::cross(e, n), hit.normal) < 0.0)
                sign = -1.0;
        }
        bool drawn = false;
        glm::dvec3 firstA0(0.0), lastB0(0.0);
        for (int k : run) {
            if (k < 0 || k >= int(edges.size()))
                continue;
            const glm::dvec3 a = lifted(edges.at(k).p1()), bb = lifted(edges.at(k).p2());
            glm::dvec3 w = sign * glm::cross(bb - a, n);
            const double wLength = glm::length(w);
            w = wLength > 1e-12 ? w / wLength : hit.normal;
            const glm::dvec3 a0 = a + lift * w, b0 = bb + lift * w;
            const glm::dvec3 a1 = a0 + height * n, b1 = b0 + height * n;
            const glm::vec3 wr = toRenderDirection(w);
            const std::uint32_t t0 = tint.addWorldVertex(a0, renderOrigin, wr, r, g, b, kFaceTintAlpha);
            const std::uint32_t t1 = tint.addWorldVertex(b0, renderOrigin, wr, r, g, b, kFaceTintAlpha);
            const std::uint32_t t2 = tint.addWorldVertex(b1, renderOrigin, wr, r, g, b, kFaceTintAlpha);
            const std::uint32_t t3 = tint.addWorldVertex(a1, renderOrigin, wr, r, g, b, kFaceTintAlpha);
            tint.indices.insert(tint.indices.end(), {t0, t1, t2, t0, t2, t3});
            const std::uint32_t o0 = outline.addWorldVertex(a0, renderOrigin, wr, r, g, b, kFaceOutlineAlpha);
            const std::uint32_t o1 = outline.addWorldVertex(b0, renderOrigin, wr, r, g, b, kFaceOutlineAlpha);
            const std::uint32_t o2 = outline.addWorldVertex(b1, renderOrigin, wr, r, g, b, kFaceOutlineAlpha);
            const std::uint32_t o3 = outline.addWorldVertex(a1, renderOrigin, wr, r, g, b, kFaceOutlineAlpha);
            outline.indices.insert(outline.indices.end(), {o0, o1, o3, o2});
            if (!drawn)
                firstA0 = a0;
            lastB0 = b0;
            drawn = true;
        }
        if (drawn) {
            const int first = run.first(), last = run.last();
            const bool loop = run.size() > 1 && first >= 0 && first < int(edges.size()) && last >= 0
                && last < int(edges.size())
                && std::hypot(edges.at(first).p1().x() - edges.at(last).p2().x(),
                              edges.at(first).p1().y() - edges.at(last).p2().y())
                    <= 1e-6;
            if (!loop) {
                const glm::vec3 up(0.0f, 1.0f, 0.0f);
                outline.addWorldSegment(firstA0, firstA0 + height * n, renderOrigin, up, r, g, b, kFaceOutlineAlpha);
                outline.addWorldSegment(lastB0, lastB0 + height * n, renderOrigin, up, r, g, b, kFaceOutlineAlpha);
            }
        }
    }
    uploadMeshBuffer3D(geomFaceHighlight, tint, false);
    uploadMeshBuffer3D(geomFaceOutline, outline, true);
}

void Viewport3D::bakeFaceGhost(SceneObject2D *shape)
{
    if (!geomFaceOutline || !canvasView || !shape)
        return;
    if (geomFaceHighlight)
        geomFaceHighlight->clearData();
    const ObjectPlaneFrame frame = objectPlaneFrame(shape);
    const Renderable2D *renderable = canvasView->renderer.getRenderable(shape->id(), false);
    if (!frame.planInvertible || !renderable) {
        geomFaceOutline->clearData();
        return;
    }
    const double height = shape->extrudeHeightAttribute().get();
    MeshBuffer3D ghost;
    for (const QPolygonF &polygon : renderable->path.toSubpathPolygons(QTransform())) {
        ghost.addPlanOutline(polygon, renderOrigin, frame, 0.0, kGhostR, kGhostG, kGhostB, kGhostAlpha);
        if (height != 0.0) {
            ghost.addPlanOutline(polygon, renderOrigin, frame, height, kGhostR, kGhostG, kGhostB, kGhostAlpha);
            ghost.addExtrusionEdges(polygon, renderOrigin, frame, height, kGhostR, kGhostG, kGhostB, kGhostAlpha);
        }
    }
    uploadMeshBuffer3D(geomFaceOutline, ghost, true);
}

} // namespace Vorn
