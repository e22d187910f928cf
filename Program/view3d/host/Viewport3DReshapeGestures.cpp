// Viewport3D: dragging the reshape grips in 3D. A vertex or edge grip moves
// in the outline's own plane (the base, or the top face of an extrusion), a
// height grip along the outline's normal, a soft goods end on the horizontal
// plane through the goods (snapping onto rigging), a connection point in the
// plane facing the viewer (hanging onto a new host). Each gesture is one undo
// step opened at its first change, committed at release and rolled back at
// cancel; a double-click on a base edge inserts a vertex, Delete over a base
// vertex removes it.

#include "view3d/host/Viewport3D.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/RigDropTargetSearch.h"
#include "scene/data/RigMemberCache.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SoftGoodsObject.h"
#include "view3d/interaction/ObjectPlaneFrame.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace Vorn {

namespace {

// The world ray of the scene's render-space ray, with a unit direction; none
// for a direction too short to have one.
std::optional<std::pair<glm::dvec3, glm::dvec3>> reshapeGesturesRay(const Viewport3D &view, double ox, double oy,
                                                                     double oz, double dx, double dy, double dz)
{
    const glm::dvec3 origin = view.toWorldXYZ(ox, oy, oz);
    const glm::dvec3 direction = Viewport3D::dirToWorldXYZ(dx, dy, dz);
    const double length = glm::length(direction);
    if (!(length >= 1e-12))
        return std::nullopt;
    return std::make_pair(origin, direction / length);
}

// Where the ray meets the plane; none when it runs (nearly) along it. A hit
// behind the viewer counts too.
std::optional<glm::dvec3> reshapeGesturesOnPlane(const glm::dvec3 &origin, const glm::dvec3 &direction,
                                                 const glm::dvec3 &point, const glm::dvec3 &normal)
{
    const double along = glm::dot(direction, normal);
    if (!(std::abs(along) >= 1e-9))
        return std::nullopt;
    const double t = glm::dot(point - origin, normal) / along;
    return origin + t * direction;
}

// The parameter along the axis (unit direction) of its point nearest to the
// ray; none when the two are (nearly) parallel.
std::optional<double> reshapeGesturesAxisParameter(const glm::dvec3 &axisPoint, const glm::dvec3 &axis,
                                                   const glm::dvec3 &origin, const glm::dvec3 &direction)
{
    const double b = glm::dot(axis, direction);
    const double c = 1.0 - b * b;
    if (!(std::abs(c) >= 1e-9))
        return std::nullopt;
    const glm::dvec3 w = axisPoint - origin;
    return (glm::dot(direction, w) * b - glm::dot(axis, w)) / c;
}

QPointF reshapeGesturesLocal(const glm::dmat4 &worldToLocal, const glm::dvec3 &world)
{
    const glm::dvec4 local = worldToLocal * glm::dvec4(world, 1.0);
    return {local.x, local.y};
}

// The grip id split as "reshape", code and number; false for any other form.
bool reshapeGesturesGripId(const QString &handleId, QString *code, int *number)
{
    const QStringList parts = handleId.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 3 || parts[0] != QLatin1String("reshape"))
        return false;
    *code = parts[1];
    bool ok = false;
    const int value = parts[2].toInt(&ok);
    *number = ok ? value : 0;
    return true;
}

// The composite whose children follow the outline, when it has one.
ComputedGeometryObject *reshapeGesturesComposite(SceneObject2D *target)
{
    return qobject_cast<ComputedGeometryObject *>(target->parentGroupLink().target());
}

RigDropMode reshapeGesturesDropMode(int attachMode)
{
    return attachMode == int(RigDropMode::Ends) ? RigDropMode::Ends : RigDropMode::Hang;
}

} // namespace

RigMemberCache &Viewport3D::rigMemberCache()
{
    if (!rigCache)
        rigCache = new RigMemberCache(this);
    return *rigCache;
}

void Viewport3D::reshapeRebuildThrottled()
{
    if (!rebuildThrottle.isValid() || rebuildThrottle.elapsed() >= 30) {
        rebuildNow();
        rebuildThrottle.restart();
    }
}

void Viewport3D::endReshapeGesture(bool keepDropTarget)
{
    reshapeGesture.reset(keepDropTarget);
    clearReadout();
}

void Viewport3D::reshapePress(const QString &handleId, double rayOx, double rayOy, double rayOz, double rayDx,
                              double rayDy, double rayDz, double, double)
{
    if (!document)
        return;
    if (reshapeGesture.stepOpen)
        reshapeCancel();
    QString code;
    int number = 0;
    if (!reshapeGesturesGripId(handleId, &code, &number))
        return;

    ReshapeGesture next;
    next.grip = number;
    const auto ray = reshapeGesturesRay(*this, rayOx, rayOy, rayOz, rayDx, rayDy, rayDz);
    if (code == QLatin1String("sg")) {
        SoftGoodsObject *goods = selectedSoftGoods();
        if (!goods || !ray)
            return;
        next.planeNormal = glm::dvec3(0.0, 0.0, 1.0);
        next.planePoint = glm::dvec3(0.0, 0.0, goods->worldTransform().location.z);
        if (std::abs(glm::dot(ray->second, next.planeNormal)) < 1e-9)
            return;
        const QList<QPointF> ends = goods->pipeEnds();
        if (number < 0 || number >= 2 || ends.size() < 2)
            return;
        next.kind = ReshapeGestureKind::SoftGoodsEnd;
        next.fixedEnd = ends[1 - number];
    } else if (code == QLatin1String("rc")) {
        if (number < 0 || size_t(number) >= reshapeConnectionPoints.size() || !ray)
            return;
        const RigConnectionPoint &point = reshapeConnectionPoints[size_t(number)];
        const glm::dvec3 &d = ray->second;
        const double h = std::sqrt(d.x * d.x + d.y * d.y);
        next.planeNormal = h <= 1e-6 ? glm::dvec3(0.0, 0.0, 1.0) : glm::dvec3(-d.x / h, -d.y / h, 0.0);
        next.planePoint = point.position;
        next.connectionOwner = point.ownerId;
        next.connectionEnd = point.end;
        next.attachMode = int(point.kind);
        next.kind = ReshapeGestureKind::ConnectionPoint;
    } else {
        SceneObject2D *target = reshapeTargetObject();
        if (!target)
            return;
        const bool edge = code == QLatin1String("e") || code == QLatin1String("te");
        const bool top = code == QLatin1String("tv") || code == QLatin1String("te");
        const bool height = code == QLatin1String("zv");
        const ObjectPlaneFrame frame = objectPlaneFrame(target);
        if (!frame.planInvertible || !ray)
            return;
        next.worldToLocal = glm::inverse(frame.matrix);
        const double h = target->extrudeHeightAttribute().get();
        next.planeNormal = frame.normal;
        next.planePoint = glm::dvec3(frame.matrix * glm::dvec4(0.0, 0.0, top ? h : 0.0, 1.0));
        const auto &[origin, direction] = *ray;
        const QList<EditHandle> vertices = target->editHandles();
        const auto vertexGrip = [&]() -> const EditHandle * {
            for (const EditHandle &vertex : vertices) {
                if (vertex.index == number)
                    return &vertex;
            }
            return nullptr;
        };
        if (height) {
            const EditHandle *vertex = vertexGrip();
            if (!vertex)
                return;
            next.heightAxisDirection = frame.normal;
            next.heightAxisPoint = glm::dvec3(
                frame.matrix * glm::dvec4(vertex->position.x(), vertex->position.y(), h / 2.0, 1.0));
            const auto s0 =
                reshapeGesturesAxisParameter(next.heightAxisPoint, next.heightAxisDirection, origin, direction);
            if (!s0)
                return;
            next.pressHeight = h;
            next.pressAxisParameter = *s0;
            next.kind = ReshapeGestureKind::Height;
        } else {
            const auto hit = reshapeGesturesOnPlane(origin, direction, next.planePoint, next.planeNormal);
            if (!hit)
                return;
            next.pressPoint = reshapeGesturesLocal(next.worldToLocal, *hit);
            if (edge) {
                const QList<QLineF> edges = target->edgeSegments();
                if (number < 0 || number >= edges.size())
                    return;
                next.pressEdgeStart = edges[number].p1();
                next.pressEdgeEnd = edges[number].p2();
                next.kind = ReshapeGestureKind::Edge;
            } else {
                const EditHandle *vertex = vertexGrip();
                if (!vertex)
                    return;
                next.pressVertex = vertex->position;
                next.kind = ReshapeGestureKind::Vertex;
            }
        }
    }

    reshapeGesture = next;
    reshapeHotGrip = handleId;
    clearReadout();
    installKeyFilter();
    Q_EMIT reshapeChanged();
}

void Viewport3D::reshapeDrag(double rayOx, double rayOy, double rayOz, double rayDx, double rayDy, double rayDz,
                             double, double screenX, double screenY)
{
    if (!reshapeGesture.armed() || !document)
        return;
    lastPointerPos = QPointF(screenX, screenY);
    const auto ray = reshapeGesturesRay(*this, rayOx, rayOy, rayOz, rayDx, rayDy, rayDz);
    if (!ray)
        return;
    const auto &[origin, direction] = *ray;
    ReshapeGesture &g = reshapeGesture;
    const auto openStep = [&](const QString &name) {
        if (!g.stepOpen) {
            document->openTransaction(name);
            g.stepOpen = true;
        }
    };

    switch (g.kind) {
    case ReshapeGestureKind::SoftGoodsEnd: {
        SoftGoodsObject *goods = qobject_cast<SoftGoodsObject *>(document->findObject(reshapeTargetId));
        const auto hit = goods ? reshapeGesturesOnPlane(origin, direction, g.planePoint, g.planeNormal) : std::nullopt;
        if (!hit)
            return;
        openStep(QStringLiteral("Resize Soft Goods"));
        g.lastDropTarget = resolveRigDropTarget(*hit, document, rigMemberCache(), RigDropMode::Hang, goods->id(), true);
        const QPointF moved(g.lastDropTarget.position.x, g.lastDropTarget.position.y);
        if (g.grip == 0)
            goods->reshapeDrag(moved, g.fixedEnd);
        else
            goods->reshapeDrag(g.fixedEnd, moved);
        if (canvasView && goods->object2D())
            canvasView->renderer.renderableChanged(goods->object2D()->id());
        reshapeRebuildThrottled();
        return;
    }
    case ReshapeGestureKind::ConnectionPoint:
        g.lastRayOrigin = origin;
        g.lastRayDirection = direction;
        moveConnectionPoint(origin, direction, false);
        return;
    case ReshapeGestureKind::None:
        return;
    default:
        break;
    }

    auto *target = qobject_cast<SceneObject2D *>(document->findObject(reshapeTargetId));
    if (!target)
        return;
    if (g.kind == ReshapeGestureKind::Height) {
        const auto s = reshapeGesturesAxisParameter(g.heightAxisPoint, g.heightAxisDirection, origin, direction);
        if (!s)
            return;
        openStep(QStringLiteral("Change Height"));
        const double height = *s - g.pressAxisParameter + g.pressHeight;
        target->extrudeHeightAttribute().set(height <= 0.001 ? 0.001 : height);
    } else {
        const auto hit = reshapeGesturesOnPlane(origin, direction, g.planePoint, g.planeNormal);
        if (!hit)
            return;
        const QPointF delta = reshapeGesturesLocal(g.worldToLocal, *hit) - g.pressPoint;
        if (g.kind == ReshapeGestureKind::Edge) {
            openStep(QStringLiteral("Offset Edge"));
            (void)target->moveEdge(g.grip, g.pressEdgeStart + delta, g.pressEdgeEnd + delta);
        } else {
            openStep(QStringLiteral("Edit Vertex"));
            (void)target->moveHandle(g.grip, g.pressVertex + delta);
        }
    }
    if (ComputedGeometryObject *composite = reshapeGesturesComposite(target))
        composite->rebuildGeometry();
    if (canvasView)
        canvasView->renderer.renderableChanged(target->id());
    reshapeRebuildThrottled();
}

void Viewport3D::moveConnectionPoint(const glm::dvec3 &origin, const glm::dvec3 &direction, bool commit)
{
    if (!document)
        return;
    DocumentObject *object = document->findObject(reshapeGesture.connectionOwner);
    auto *owner = dynamic_cast<RigConnectable *>(object);
    if (!owner)
        return;
    const auto hit = reshapeGesturesOnPlane(origin, direction, reshapeGesture.planePoint, reshapeGesture.planeNormal);
    if (!hit)
        return;
    if (!reshapeGesture.stepOpen) {
        document->openTransaction(QStringLiteral("Move Connection Point"));
        reshapeGesture.stepOpen = true;
    }
    const RigDropTarget target = resolveRigDropTarget(*hit, document, rigMemberCache(),
                                                      reshapeGesturesDropMode(reshapeGesture.attachMode),
                                                      object->id(), false);
    owner->attachEnd(reshapeGesture.connectionEnd, target, commit);
    if (auto *computed = qobject_cast<ComputedGeometryObject *>(object); computed && canvasView && computed->object2D())
        canvasView->renderer.renderableChanged(computed->object2D()->id());
    reshapeRebuildThrottled();
}

void Viewport3D::reshapeRelease()
{
    releaseKeyFilter();
    if (!reshapeGesture.stepOpen) {
        endReshapeGesture(false);
        publishInputHints();
        return;
    }
    if (!document || !document->hasOpenTransaction()) {
        // The step was closed under the gesture (an undo took it back).
        endReshapeGesture(false);
        rebuildNow();
        rebuildSelection();
        publishInputHints();
        return;
    }
    const ReshapeGesture &g = reshapeGesture;
    if (g.kind == ReshapeGestureKind::ConnectionPoint)
        moveConnectionPoint(g.lastRayOrigin, g.lastRayDirection, true);
    if (g.kind == ReshapeGestureKind::SoftGoodsEnd) {
        if (auto *goods = qobject_cast<SoftGoodsObject *>(document->findObject(reshapeTargetId))) {
            goods->attachEnd(g.grip, g.lastDropTarget, true);
            if (canvasView && goods->object2D())
                canvasView->renderer.renderableChanged(goods->object2D()->id());
        }
    }
    reshapeGesture.lastDropTarget = RigDropTarget();
    if (auto *target = qobject_cast<SceneObject2D *>(document->findObject(reshapeTargetId))) {
        target->recenterOrigin();
        if (ComputedGeometryObject *composite = reshapeGesturesComposite(target))
            composite->rebuildGeometry();
    }
    document->commitTransaction();
    endReshapeGesture(false);
    rebuildNow();
    rebuildSelection();
    publishInputHints();
}

void Viewport3D::reshapeCancel()
{
    releaseKeyFilter();
    if (reshapeGesture.stepOpen) {
        if (document && document->hasOpenTransaction())
            document->abortTransaction();
        endReshapeGesture(true);
        rebuildNow();
        rebuildSelection();
    } else {
        endReshapeGesture(true);
    }
    publishInputHints();
}

void Viewport3D::reshapeInsert(const QString &handleId, double rayOx, double rayOy, double rayOz, double rayDx,
                               double rayDy, double rayDz)
{
    if (!document || reshapeGesture.stepOpen)
        return;
    SceneObject2D *target = reshapeTargetObject();
    QString code;
    int number = 0;
    if (!target || !reshapeGesturesGripId(handleId, &code, &number) || code != QLatin1String("e"))
        return;
    const ObjectPlaneFrame frame = objectPlaneFrame(target);
    const auto ray = reshapeGesturesRay(*this, rayOx, rayOy, rayOz, rayDx, rayDy, rayDz);
    if (!frame.planInvertible || !ray)
        return;
    const glm::dvec3 base(frame.matrix * glm::dvec4(0.0, 0.0, 0.0, 1.0));
    const auto hit = reshapeGesturesOnPlane(ray->first, ray->second, base, frame.normal);
    if (!hit)
        return;
    document->openTransaction(QStringLiteral("Insert Vertex"));
    if (target->insertVertex(number, reshapeGesturesLocal(glm::inverse(frame.matrix), *hit))) {
        if (ComputedGeometryObject *composite = reshapeGesturesComposite(target))
            composite->rebuildGeometry();
        document->commitTransaction();
    } else {
        document->abortTransaction();
    }
    rebuildNow();
    rebuildSelection();
}

bool Viewport3D::removeHoveredVertex()
{
    if (!document || reshapeGesture.stepOpen || !reshapeHotGrip.startsWith(QLatin1String("reshape:v:")))
        return false;
    const int number = reshapeHotGrip.section(QLatin1Char(':'), 2, 2).toInt();
    SceneObject2D *target = reshapeTargetObject();
    if (!target)
        return false;
    bool removable = false;
    for (const EditHandle &vertex : target->editHandles()) {
        if (vertex.index == number)
            removable = vertex.removable;
    }
    if (!removable)
        return false;
    document->openTransaction(QStringLiteral("Remove Vertex"));
    if (!target->removeVertex(number)) {
        document->abortTransaction();
        return false;
    }
    if (ComputedGeometryObject *composite = reshapeGesturesComposite(target))
        composite->rebuildGeometry();
    document->commitTransaction();
    reshapeHotGrip.clear();
    rebuildNow();
    rebuildSelection();
    return true;
}

} // namespace Vorn
