// Viewport3D: pick resolution, the one road from a pointer ray to the
// document object a click, double-click or press is about. The scene's own
// pick only knows whether and where it hit (and, for imported models, which
// object a node belongs to), since most geometry is drawn from merged
// buffers; here the ray is tested against the canvas's plan geometry lifted
// into 3D, the mesh objects and the scene pick point, and the nearest wins.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SphereObject.h"
#include "scene/data/TextObject.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/interaction/ObjectPlaneFrame.h"
#include "view3d/interaction/PickGeometry.h"

#include <QPainterPath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Vorn {

namespace {

// The running best candidate of a resolution.
struct PickCandidate
{
    UniqueId id;
    const Renderable2D *renderable = nullptr;
    double distance = std::numeric_limits<double>::max();

    void offer(const UniqueId &candidate, const Renderable2D *r, double t)
    {
        if (t < distance) {
            id = candidate;
            renderable = r;
            distance = t;
        }
    }
};

// viewport3DPickPlane: the distance along the ray to a plane, or -1 when the
// ray runs along it or the plane lies behind.
double viewport3DPickPlane(const glm::dvec3 &o, const glm::dvec3 &d, const glm::dvec3 &point, const glm::dvec3 &normal,
                           double minimumDot)
{
    const double along = glm::dot(normal, d);
    if (std::abs(along) <= minimumDot)
        return -1.0;
    const double t = glm::dot(point - o, normal) / along;
    return t >= 0.0 ? t : -1.0;
}

// viewport3DPickToPlan: a world point on a tilted object taken to where the
// canvas draws it in plan (local coordinates, then the plan transform).
QPointF viewport3DPickToPlan(const SceneObject *object, const glm::dvec3 &world)
{
    const glm::dvec4 local = glm::inverse(object->worldMatrix()) * glm::dvec4(world, 1.0);
    const SceneTransform t = object->worldTransform();
    const double c = std::cos(t.rotation.z), s = std::sin(t.rotation.z);
    const double x = local.x * t.scale.x, y = local.y * t.scale.y;
    return {c * x - s * y + t.location.x, s * x + c * y + t.location.y};
}

bool viewport3DPickTilted(const SceneObject *object)
{
    const glm::dvec3 r = object->worldTransform().rotation;
    return r.x != 0.0 || r.y != 0.0;
}

} // namespace

DocumentObject *Viewport3D::resolvePickedLeaf(bool hit, const QVector3D &scenePos, const glm::dvec3 &origin,
                                              const glm::dvec3 &direction, double wpp, const QString &meshObjectId)
{
    refusedPickId = UniqueId();
    if (!canvasView || !document)
        return nullptr;
    const double p = wpp < 1e-9 ? 1e-9 : wpp;
    const double bias = 2.0 * p;
    const glm::dvec3 &o = origin;
    const glm::dvec3 &d = direction;
    PickCandidate best;

    // Pass 1: the canvas's renderables, lifted into 3D.
    for (const auto &[key, record] : canvasView->renderer.renderables) {
        const Renderable2D *r = record;
        if (!r || !r->visible || !(r->opacity * r->opacityFactor > 0.0) || r->hasProjectedContent())
            continue;
        const double margin = (r->strokeEnabled ? 0.5 * r->strokeWidth + 4.0 : 4.0) * p;
        const QRectF grown = r->bounds.adjusted(-margin, -margin, margin, margin);
        bool planHit = false;
        {
            double t0 = 0.0, t1 = std::numeric_limits<double>::max();
            bool inside = true;
            const double lo[2] = {grown.left(), grown.top()}, hi[2] = {grown.right(), grown.bottom()};
            for (int k = 0; k < 2 && inside; ++k) {
                if (std::abs(d[k]) < 1e-12) {
                    inside = o[k] >= lo[k] && o[k] <= hi[k];
                    continue;
                }
                double a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
                if (a > b)
                    std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
                inside = t0 <= t1;
            }
            planHit = inside && t1 >= 0.0 && t0 <= best.distance + bias;
        }
        // Only a lifted image can be met away from its plan bounds: every
        // other record the ray misses in plan is passed over before its
        // object is looked up.
        if (!planHit && !r->hasImageQuad)
            continue;
        SceneObject *u = sceneObjectForRenderable(key, *r);
        if (!planHit) {
            const bool lifted = u
                && (viewport3DPickTilted(u) || u->rotationAttribute().get().x != 0.0
                    || u->rotationAttribute().get().y != 0.0 || u->attachParentLink().target()
                    || u->parentGroupLink().target());
            if (!r->hasImageQuad || !lifted)
                continue;
        }
        const double z0 = u ? u->worldTransform().location.z : 0.0;
        const auto *flat = qobject_cast<const SceneObject2D *>(u);
        const double e = flat ? flat->extrudeHeightAttribute().get() : 0.0;
        const double z1 = z0 + e;
        ObjectPlaneFrame frame;
        bool tilted = false;
        if (u && viewport3DPickTilted(u)) {
            frame = objectPlaneFrame(u);
            tilted = frame.planInvertible;
        }
        if (!planHit && !tilted)
            continue;
        const bool isText = qobject_cast<const TextObject *>(u) != nullptr;
        if (tilted && (r->hasImageQuad || isText)) {
            const glm::dvec3 at(u->worldMatrix() * glm::dvec4(0.0, 0.0, 0.0, 1.0));
            const double t = viewport3DPickPlane(o, d, at, frame.normal, 1e-12);
            if (t >= 0.0 && canvasView->pickObjectAt(viewport3DPickToPlan(u, o + d * t)) == key)
                best.offer(key, r, t);
        }
        if (!tilted && isText && std::abs(d.z) >= 1e-12) {
            const double t = (z0 - o.z) / d.z;
            if (t >= 0.0 && canvasView->pickObjectAt(QPointF(o.x + d.x * t, o.y + d.y * t)) == key)
                best.offer(key, r, t);
        }
        if (qobject_cast<const SphereObject *>(u)) {
            const double radius = 0.5 * std::max(r->bounds.width(), r->bounds.height());
            if (radius > 1e-9) {
                const glm::dvec3 centre(r->bounds.center().x(), r->bounds.center().y(), z0 + radius);
                const glm::dvec3 w = centre - o;
                const double proj = glm::dot(w, d);
                const double d2 = glm::dot(w, w) - proj * proj;
                if (d2 <= radius * radius && proj >= 0.0)
                    best.offer(key, r, std::max(0.0, proj - std::sqrt(radius * radius - d2)));
            }
            continue;
        }
        if (const auto *equipment = qobject_cast<const EquipmentObject *>(u)) {
            const QString asset = equipment->model3DAssetIdAttribute().get();
            if (!asset.isEmpty() && BalsamCache::instance()->hasBounds(asset)) {
                const ModelBounds bounds = BalsamCache::instance()->bounds(asset);
                const double s = u->worldTransform().scale.z;
                double t = 0.0;
                if (bounds.valid
                    && rayBoxEntry(o, d, r->bounds, z0 + double(bounds.min[1]) * 1e4 * s,
                                   z0 + double(bounds.max[1]) * 1e4 * s, &t))
                    best.offer(key, r, t);
            }
        }
        if (u) {
            if (const auto *group = qobject_cast<const SceneGroup *>(u->parentGroupLink().target())) {
                const double t = rayGroupMeshHitDistance(group, o, d, 0);
                if (t > 0.0)
                    best.offer(key, r, t);
                if (const auto *member = qobject_cast<const RigMemberObject *>(group);
                    member && member->memberKind() == RigMemberKind::Truss) {
                    for (int side = 0; side < 2; ++side) {
                        for (const ChordTube &chord : member->chordTubes(side)) {
                            const RaySegmentDistance near = raySegmentDistance(o, d, chord.start, chord.end);
                            if (near.distance <= chord.radius && near.rayDistance >= 0.0)
                                best.offer(key, r, near.rayDistance);
                        }
                    }
                }
            }
        }
        const bool filled = r->fillMode == 1 && !r->path.isEmpty() && r->fillColor.alpha() > 0 && r->fillOpacity > 0.0;
        const bool stroked = r->strokeEnabled && r->strokeColor.alpha() > 0;
        if (!filled && !stroked && e == 0.0)
            continue;
        const QList<QPolygonF> outlines = r->path.toSubpathPolygons();
        if (filled) {
            if (tilted) {
                const QPointF first = r->path.elementCount() > 0 ? QPointF(r->path.elementAt(0)) : QPointF();
                const std::array<double, 2> heights{e, 0.0}; // the second only for an extruded object
                for (int k = 0; k < (e != 0.0 ? 2 : 1); ++k) {
                    const double h = heights[size_t(k)];
                    const double t = viewport3DPickPlane(o, d, liftPlanPoint(frame, first, h), frame.normal, 1e-12);
                    if (t < 0.0)
                        continue;
                    const QPointF plan = viewport3DPickToPlan(u, o + d * t);
                    if (pointInFillTriangles(*r, plan.x(), plan.y()))
                        best.offer(key, r, t);
                }
            } else if (std::abs(d.z) >= 1e-12) {
                const std::array<double, 2> levels{z1, z0}; // the second only for an extruded object
                for (int k = 0; k < (e != 0.0 ? 2 : 1); ++k) {
                    const double z = levels[size_t(k)];
                    const double t = (z - o.z) / d.z;
                    if (t >= 0.0 && pointInFillTriangles(*r, o.x + d.x * t, o.y + d.y * t))
                        best.offer(key, r, t);
                }
            }
        }
        if (!tilted && e != 0.0) {
            const double zLow = std::min(z0, z1) - 1e-7, zHigh = std::max(z0, z1) + 1e-7;
            for (const QPolygonF &polygon : outlines) {
                for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
                    const QPointF a = polygon[i], b = polygon[i + 1];
                    const double ex = b.x() - a.x(), ey = b.y() - a.y();
                    if (ex * ex + ey * ey < 1e-18)
                        continue;
                    const double cross = d.x * ey - d.y * ex;
                    if (std::abs(cross) < 1e-12)
                        continue;
                    const double wx = a.x() - o.x, wy = a.y() - o.y;
                    const double t = (wx * ey - wy * ex) / cross;
                    const double s = (wx * d.y - wy * d.x) / cross;
                    const double z = o.z + d.z * t;
                    if (t >= 0.0 && s >= -1e-9 && s <= 1.0 + 1e-9 && z >= zLow && z <= zHigh)
                        best.offer(key, r, t);
                }
            }
        }
        if (stroked) {
            const double reach = 0.5 * r->strokeWidth + 4.0;
            for (const QPolygonF &polygon : outlines) {
                for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
                    const std::array<double, 2> edgeHeights{0.0, e}; // the second only for an extruded object
                    for (int k = 0; k < (e != 0.0 ? 2 : 1); ++k) {
                        const double h = edgeHeights[size_t(k)];
                        glm::dvec3 a, b;
                        if (tilted) {
                            a = liftPlanPoint(frame, polygon[i], h);
                            b = liftPlanPoint(frame, polygon[i + 1], h);
                        } else {
                            const double z = h == 0.0 ? z0 : z1;
                            a = glm::dvec3(polygon[i].x(), polygon[i].y(), z);
                            b = glm::dvec3(polygon[i + 1].x(), polygon[i + 1].y(), z);
                        }
                        const RaySegmentDistance near = raySegmentDistance(o, d, a, b);
                        // The bias lets an outline win over a face at its depth.
                        if (near.distance / p <= reach && near.rayDistance >= 0.0)
                            best.offer(key, r, near.rayDistance - bias);
                    }
                }
            }
        }
    }

    // Pass 2: the boxes of the mesh objects, exact where the object draws its
    // own triangles.
    for (const MeshObjectBox &box : meshObjectBoxes) {
        double entry = 0.0;
        if (!rayBoxEntry(o, d, QRectF(QPointF(box.min.x, box.min.y), QPointF(box.max.x, box.max.y)), box.min.z,
                         box.max.z, &entry))
            continue;
        DocumentObject *object = document->findObject(box.objectId);
        const SceneObject3D *mesh = qobject_cast<const SceneObject3D *>(object);
        if (!mesh) {
            if (const auto *computed = qobject_cast<const ComputedGeometryObject *>(object))
                mesh = computed->object3D();
        }
        if (mesh && mesh->meshAssetIdAttribute().get().isEmpty() && !mesh->meshVerticesAttribute().get().empty()) {
            const double t = rayMeshHitDistance(o, d, mesh);
            if (t > 0.0)
                best.offer(box.objectId, nullptr, t);
            continue;
        }
        best.offer(box.objectId, nullptr, entry);
    }

    // Pass 3: the scene pick point.
    if (hit) {
        const glm::dvec3 at = toWorld(scenePos);
        const double t = std::max(0.0, glm::dot(at - o, d));
        if (!meshObjectId.isEmpty()) {
            const UniqueId id = UniqueId::fromString(meshObjectId);
            if (!id.isNull() && document->findObject(id))
                best.offer(id, nullptr, t);
        }
        const UniqueId named = canvasView->pickObjectAt(QPointF(at.x, at.y));
        const auto found = canvasView->renderer.renderables.find(named);
        if (!named.isNull() && found != canvasView->renderer.renderables.end() && found->second) {
            const Renderable2D *r = found->second;
            SceneObject *u = sceneObjectForRenderable(named, *r);
            const bool rasterText = r->textDocument != nullptr;
            if (rasterText || r->fillMode == 2 || r->fillMode == 3 || (u && viewport3DPickTilted(u))
                || best.id.isNull())
                best.offer(named, r, t);
        }
    }

    if (best.id.isNull())
        return nullptr;
    DocumentObject *object = document->findObject(best.id);
    if (!object && best.renderable && !best.renderable->ownerId.isNull())
        object = document->findObject(best.renderable->ownerId);
    if (!object)
        return nullptr;
    if (!canvasView->containerEditStack.isEmpty() && !canvasView->editScopeIds.contains(object->id()))
        return nullptr;
    if (canvasView->isSelectionBlocked(object->id())) {
        refusedPickId = object->id();
        return nullptr;
    }
    return object;
}

} // namespace Vorn
