// Viewport3D: the reshape grips the 3D view offers on the selection while
// the select tool is active: vertex and edge grips of one selected 2D shape
// (with top and height grips when a composite extrudes it), the two ends of
// one selected soft goods object and the connection points of selected
// rigged objects. Dragging them is the reshape gestures' part.

#include "view3d/host/Viewport3D.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SoftGoodsObject.h"
#include "view3d/interaction/ObjectPlaneFrame.h"

#include <QVariantMap>

#include <glm/vec4.hpp>

#include <cmath>

namespace Vorn {

namespace {

constexpr int kReshapeGripsMaxConnectionObjects = 300;

QVariantMap viewport3DReshapeGrip(const QString &code, int number, const QVector3D &render, int kind)
{
    QVariantMap grip;
    grip.insert(QStringLiteral("id"), QStringLiteral("reshape:%1:%2").arg(code).arg(number));
    grip.insert(QStringLiteral("x"), render.x());
    grip.insert(QStringLiteral("y"), render.y());
    grip.insert(QStringLiteral("z"), render.z());
    grip.insert(QStringLiteral("kind"), kind);
    return grip;
}

} // namespace

SoftGoodsObject *Viewport3D::selectedSoftGoods() const
{
    if (!document || !canvasView || !canvasView->isSelectToolActive())
        return nullptr;
    const QList<DocumentObject *> selection = canvasView->selectedObjects();
    return selection.size() == 1 ? qobject_cast<SoftGoodsObject *>(selection.first()) : nullptr;
}

SceneObject2D *Viewport3D::reshapeTargetObject() const
{
    if (!document || !canvasView || !canvasView->isSelectToolActive())
        return nullptr;
    const QList<DocumentObject *> selection = canvasView->selectedObjects();
    if (selection.size() != 1 || qobject_cast<SoftGoodsObject *>(selection.first()))
        return nullptr;
    DocumentObject *object = selection.first();
    if (object->typeName() == QLatin1String("DataTagInstance"))
        return nullptr;
    auto *candidate = qobject_cast<SceneObject2D *>(object);
    if (!candidate) {
        if (auto *computed = qobject_cast<ComputedGeometryObject *>(object))
            candidate = computed->object2D();
    }
    if (!candidate)
        return nullptr;
    return !candidate->editHandles().isEmpty() || !candidate->edgeSegments().isEmpty() ? candidate : nullptr;
}

void Viewport3D::rebuildReshapeHandles()
{
    if (SoftGoodsObject *goods = selectedSoftGoods()) {
        reshapeTargetId = goods->id();
        const QList<QPointF> ends = goods->pipeEnds();
        const double z = goods->worldTransform().location.z;
        QVariantList grips;
        for (int i = 0; i < 2 && i < ends.size(); ++i)
            grips.append(viewport3DReshapeGrip(QStringLiteral("sg"), i, toRender({ends[i].x(), ends[i].y(), z}), 0));
        reshapeOffered = true;
        reshapeGrips = grips;
        Q_EMIT reshapeChanged();
        return;
    }
    reshapeConnectionPoints.clear();
    if (canvasView && canvasView->isSelectToolActive() && document && !gizmoDragState.active()
        && !reshapeGestureArmed()) {
        const QList<DocumentObject *> selection = canvasView->selectedObjects();
        if (selection.size() <= kReshapeGripsMaxConnectionObjects) {
            for (DocumentObject *object : selection) {
                auto *rigged = dynamic_cast<RigConnectable *>(object);
                if (!rigged || qobject_cast<SoftGoodsObject *>(object))
                    continue;
                const std::vector<RigConnectionPoint> points = rigged->connectionPoints();
                reshapeConnectionPoints.insert(reshapeConnectionPoints.end(), points.begin(), points.end());
            }
        }
    }
    QVariantList connectionGrips;
    for (size_t i = 0; i < reshapeConnectionPoints.size(); ++i)
        connectionGrips.append(
            viewport3DReshapeGrip(QStringLiteral("rc"), int(i), toRender(reshapeConnectionPoints[i].position), 0));

    if (SceneObject2D *target = reshapeTargetObject()) {
        reshapeTargetId = target->id();
        const ObjectPlaneFrame frame = objectPlaneFrame(target);
        QVariantList grips;
        if (frame.planInvertible) {
            const QList<EditHandle> vertices = target->editHandles();
            const QList<QLineF> edges = target->edgeSegments();
            const bool extruded = qobject_cast<ComputedGeometryObject *>(target->parentGroupLink().target()) != nullptr;
            const double height = extruded ? target->extrudeHeightAttribute().get() : 0.0;
            const auto at = [&](const QPointF &local, double h) {
                return toRender(glm::dvec3(frame.matrix * glm::dvec4(local.x(), local.y(), h, 1.0)));
            };
            const auto addSet = [&](const QString &vertexCode, const QString &edgeCode, double h) {
                for (const EditHandle &vertex : vertices)
                    grips.append(viewport3DReshapeGrip(vertexCode, vertex.index, at(vertex.position, h), 0));
                for (int i = 0; i < edges.size() && !edgeCode.isEmpty(); ++i)
                    grips.append(viewport3DReshapeGrip(edgeCode, i, at(edges[i].center(), h), 1));
            };
            addSet(QStringLiteral("v"), QStringLiteral("e"), 0.0);
            if (std::abs(height) > 1e-9) {
                addSet(QStringLiteral("tv"), QStringLiteral("te"), height);
                for (const EditHandle &vertex : vertices)
                    grips.append(viewport3DReshapeGrip(QStringLiteral("zv"), vertex.index, at(vertex.position, height / 2.0), 1));
            }
        }
        grips.append(connectionGrips);
        reshapeOffered = true;
        reshapeGrips = grips;
        Q_EMIT reshapeChanged();
        return;
    }
    reshapeTargetId = UniqueId();
    if (!connectionGrips.isEmpty()) {
        reshapeOffered = true;
        // An unchanged list of connection grips is not announced again.
        if (connectionGrips == reshapeGrips)
            return;
        reshapeGrips = connectionGrips;
        Q_EMIT reshapeChanged();
        return;
    }
    reshapeHotGrip.clear();
    if (reshapeOffered || !reshapeGrips.isEmpty()) {
        reshapeOffered = false;
        reshapeGrips.clear();
        Q_EMIT reshapeChanged();
    }
}

void Viewport3D::reshapeHover(const QString &handleId)
{
    const QString hot = handleId.startsWith(QLatin1String("reshape:")) ? handleId : QString();
    if (hot == reshapeHotGrip)
        return;
    reshapeHotGrip = hot;
    Q_EMIT reshapeChanged();
}

} // namespace Vorn
