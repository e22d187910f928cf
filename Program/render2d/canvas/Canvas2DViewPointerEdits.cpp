#include "render2d/canvas/Canvas2DView.h"

#include "render2d/FillGradient.h"
#include "render2d/PlacementTransform2D.h"
#include "scene/data/DataTag.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/Document.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/Viewport.h"
#include "tools/ViewportPicking.h"

#include <QMouseEvent>

#include <cmath>

namespace Vorn {

namespace {

// pointerEditSet: writes a named attribute through its recording setter.
void pointerEditSet(DocumentObject *object, const QString &name, const QVariant &value)
{
    if (Attribute *attribute = object->attribute(name))
        attribute->setValue(value);
}

void pointerEditLink(DocumentObject *object, const QString &name, DocumentObject *target)
{
    if (auto *link = dynamic_cast<AttributeLink *>(object->attribute(name)))
        link->set(target);
}

} // namespace

// ---- Attachment repair

bool Canvas2DView::attachmentRepairArmed() const
{
    return !attachmentRepairTarget.isNull();
}

void Canvas2DView::attachmentRepairClick(const QPointF &world)
{
    Viewport *viewport = viewportAt(world);
    if (!viewport || !viewport->renderComplete || viewport->renderStale)
        return;
    const QPointF model = viewport->sheetToModel(world);
    const Viewport::IndexEntry *best = nullptr;
    double bestArea = 0.0;
    const QList<Viewport::IndexEntry> index = viewport->visibleObjectIndex();
    for (const Viewport::IndexEntry &entry : index) {
        auto *scene = qobject_cast<SceneObject *>(document->findObject(entry.objectId));
        const QRectF box = scene ? scene->boundingRect() : QRectF();
        if (!(box.width() > 0.0) || !(box.height() > 0.0) || !box.contains(model))
            continue;
        const double area = std::max(box.width() * box.height(), 1.0);
        if (!best || area < bestArea) {
            best = &entry;
            bestArea = area;
        }
    }
    if (!best)
        return;
    DocumentObject *target = document->findObject(best->objectId);
    DocumentObject *armed = document->findObject(attachmentRepairTarget);
    const QVariantList coordinate{model.x(), model.y(), 0.0};
    const auto linkIds = [&](DocumentObject *object, const QString &prefix) {
        pointerEditSet(object, prefix + QStringLiteral("SourceObjectId"), best->objectId.toString());
        pointerEditSet(object, prefix + QStringLiteral("SourceInstanceId"),
                       best->instanceId.isNull() ? QString() : best->instanceId.toString());
        pointerEditSet(object, prefix + QStringLiteral("FeatureId"), best->featureId);
    };
    if (armed && (qobject_cast<DataTag *>(armed) || qobject_cast<DataTagInstance *>(armed))) {
        document->openTransaction(tr("Repair Data Tag Attachment"));
        pointerEditLink(armed, QStringLiteral("TargetObject"), target);
        pointerEditLink(armed, QStringLiteral("Viewport"), viewport);
        linkIds(armed, QString());
        if (qobject_cast<DataTag *>(armed)) {
            pointerEditSet(armed, QStringLiteral("SourceCoordinate"), coordinate);
        } else if (auto *scene = qobject_cast<SceneObject *>(target)) {
            const QPointF local = scene->mapFromScene(model);
            pointerEditSet(armed, QStringLiteral("AttachLocal"), QVariantList{local.x(), local.y(), 0.0});
        }
        pointerEditSet(armed, QStringLiteral("AttachmentValid"), true);
        document->commitTransaction();
    } else if (armed && armed->inherits("Vorn::DimensionObject")) {
        const QString end = attachmentRepairEnd == 2 ? QStringLiteral("Endpoint2") : QStringLiteral("Endpoint1");
        document->openTransaction(tr("Repair Dimension Attachment"));
        pointerEditLink(armed, end + QStringLiteral("Viewport"), viewport);
        linkIds(armed, end);
        pointerEditSet(armed, end + QStringLiteral("SourceCoordinate"), coordinate);
        pointerEditSet(armed, end + QStringLiteral("Valid"), true);
        document->commitTransaction();
    }
    attachmentRepairTarget = UniqueId();
    attachmentRepairEnd = 0;
}

// ---- Pan of a viewport's source

Viewport *Canvas2DView::viewportSourceEditTarget(Qt::KeyboardModifiers modifiers, const QPointF &world,
                                                 bool *inCameraEdit)
{
    const bool alt = modifiers & Qt::AltModifier;
    *inCameraEdit = false;
    if ((!alt && !viewportCameraEditActive() && !viewportCropEditActive()) || !document)
        return nullptr;
    selectEditedViewport();
    Viewport *viewport = selectedViewportAt(world);
    if (!viewport)
        return nullptr;
    if (viewportCameraEditActive() && cameraEditViewportId == viewport->id()) {
        if (!viewport->isThreeD())
            *inCameraEdit = true;
        else if (!alt)
            return nullptr;
    } else if (viewport->isThreeD() ? !alt : !(alt || cropEditViewportId == viewport->id())) {
        return nullptr;
    }
    return viewport;
}

bool Canvas2DView::beginViewportSourcePan(QMouseEvent *event, const QPointF &world)
{
    bool inCameraEdit = false;
    Viewport *viewport = viewportSourceEditTarget(event->modifiers(), world, &inCameraEdit);
    if (!viewport)
        return false;
    viewportSourcePanActive = true;
    viewportSourcePanId = viewport->id();
    viewportSourcePanAnchor = world;
    viewportSourcePanInCameraEdit = inCameraEdit;
    if (!inCameraEdit)
        document->openTransaction(tr("Pan Viewport Source"));
    event->accept();
    return true;
}

bool Canvas2DView::viewportSourcePanStep(QMouseEvent *event, const QPointF &world)
{
    if (!viewportSourcePanActive || !(event->buttons() & Qt::MiddleButton))
        return false;
    auto *viewport = document ? qobject_cast<Viewport *>(document->findObject(viewportSourcePanId)) : nullptr;
    if (viewport) {
        const QTransform inverse = worldTransform2D(viewport).inverted();
        QPointF d = inverse.map(world) - inverse.map(viewportSourcePanAnchor);
        const double s = viewport->sourceScaleAttribute().get();
        if (s > 0.0)
            d *= s;
        const glm::dvec3 c = viewport->sourceCenterAttribute().get();
        viewport->sourceCenterAttribute().set(c.x - d.x(), c.y - d.y(), c.z);
    }
    viewportSourcePanAnchor = world;
    return true;
}

void Canvas2DView::endViewportSourcePan()
{
    viewportSourcePanActive = false;
    if (document && !viewportSourcePanInCameraEdit)
        document->commitTransaction();
    viewportSourcePanInCameraEdit = false;
}

bool Canvas2DView::zoomViewportSource(QWheelEvent *event, const QPointF &world, double steps)
{
    bool inCameraEdit = false;
    Viewport *viewport = viewportSourceEditTarget(event->modifiers(), world, &inCameraEdit);
    if (!viewport)
        return false;
    const bool ownStep = !inCameraEdit;
    const double f = std::pow(1.2, steps);
    const QPointF m = worldTransform2D(viewport).inverted().map(world);
    double s = viewport->sourceScaleAttribute().get();
    if (!(s > 0.0))
        s = 1.0;
    const double next = std::max(s / f, 1e-6);
    const glm::dvec3 c = viewport->sourceCenterAttribute().get();
    if (ownStep)
        document->openTransaction(tr("Zoom Viewport Source"));
    viewport->sourceScaleAttribute().set(next);
    viewport->sourceCenterAttribute().set(c.x + (s - next) * m.x(), c.y + (s - next) * m.y(), c.z);
    if (ownStep)
        document->commitTransaction();
    return true;
}

// ---- Gradient handles

bool Canvas2DView::gradientHandles(SceneObject2D **object, FillGradient *gradient, QPointF *start, QPointF *end) const
{
    if ((activeTool && !canvasToolIsSelect()) || !document || selectedIds.size() != 1)
        return false;
    auto *flat = qobject_cast<SceneObject2D *>(document->findObject(*selectedIds.cbegin()));
    if (!flat || flat->strokeFill().fillType.get() != 2)
        return false;
    const FillGradient parsed = fillGradientFromJson(flat->strokeFill().fillGradient.get());
    const auto found = renderer.renderables.find(flat->id());
    if (parsed.stops.isEmpty() || found == renderer.renderables.end())
        return false;
    const QRectF box = found->second->bounds;
    if (!(box.width() > 0.0) || !(box.height() > 0.0))
        return false;
    const auto map = [&box](const QPointF &u) {
        return QPointF(box.x() + u.x() * box.width(), box.y() + u.y() * box.height());
    };
    *object = flat;
    *gradient = parsed;
    if (parsed.type == 1) {
        *start = map(parsed.center);
        *end = map(parsed.center + QPointF(parsed.radius, 0.0));
    } else {
        *start = map(parsed.start);
        *end = map(parsed.end);
    }
    return true;
}

int Canvas2DView::gradientHandleAt(const QPointF &world) const
{
    SceneObject2D *object = nullptr;
    FillGradient gradient;
    QPointF start;
    QPointF end;
    if (!gradientHandles(&object, &gradient, &start, &end))
        return -1;
    const double tolerance = pixels(8.0);
    if (QLineF(end, world).length() <= tolerance)
        return 1;
    if (QLineF(start, world).length() <= tolerance)
        return 0;
    return -1;
}

void Canvas2DView::dragGradientHandle(int index, const QPointF &world)
{
    SceneObject2D *object = nullptr;
    FillGradient gradient;
    QPointF start;
    QPointF end;
    if (index < 0 || !gradientHandles(&object, &gradient, &start, &end))
        return;
    const QRectF box = renderer.renderables.find(object->id())->second->bounds;
    const QPointF uv(std::clamp((world.x() - box.x()) / box.width(), -1.0, 2.0),
                     std::clamp((world.y() - box.y()) / box.height(), -1.0, 2.0));
    if (gradient.type == 1) {
        if (index == 1) {
            gradient.radius = std::max(QLineF(uv, gradient.center).length(), 0.001);
        } else {
            gradient.focalPoint += uv - gradient.center;
            gradient.center = uv;
        }
    } else if (index == 1) {
        gradient.end = uv;
    } else {
        gradient.start = uv;
    }
    object->strokeFill().fillGradient.set(fillGradientToJson(gradient));
}

bool Canvas2DView::beginGradientHandleDrag(const QPointF &world)
{
    const int index = gradientHandleAt(world);
    if (index < 0)
        return false;
    gradientHandleIndex = index;
    document->openTransaction(tr("Edit Gradient Fill"));
    return true;
}

void Canvas2DView::updateGradientHandleDrag(const QPointF &world)
{
    dragGradientHandle(gradientHandleIndex, world);
}

void Canvas2DView::endGradientHandleDrag(const QPointF &world)
{
    dragGradientHandle(gradientHandleIndex, world);
    if (document)
        document->commitTransaction();
    gradientHandleIndex = -1;
    scheduleRepaint();
}

// ---- Click through a viewport

Canvas2DView::PendingViewportClick Canvas2DView::takePendingViewportClick()
{
    PendingViewportClick click = pendingViewportClick;
    pendingViewportClick = PendingViewportClick();
    return click;
}

bool Canvas2DView::armViewportClickThrough(QMouseEvent *event, DocumentObject *target)
{
    auto *viewport = sheetMode ? qobject_cast<Viewport *>(target) : nullptr;
    if (!viewport)
        return false;
    const bool single = selectedIds.size() == 1 && selectedIds.contains(viewport->id());
    const bool lookingThrough = single || (!viewportPickedIds.isEmpty() && pickViewportId == viewport->id());
    if (!lookingThrough)
        return false;
    const UniqueId seen = objectSeenThroughViewport(viewport, camera.screenToWorld(event->position()));
    if (seen.isNull())
        return false;
    pendingViewportClick.armed = true;
    pendingViewportClick.viewport = viewport->id();
    pendingViewportClick.object = seen;
    pendingViewportClick.pixel = event->position().toPoint();
    return !single;
}

UniqueId Canvas2DView::objectSeenThroughViewport(Viewport *viewport, const QPointF &world) const
{
    if (!viewport || !document)
        return UniqueId();
    const DimensionAttachment seen = pickThroughViewport(viewport, world, document);
    if (!seen.hit)
        return UniqueId();
    auto *scene = qobject_cast<SceneObject *>(document->findObject(seen.objectId));
    if (!scene)
        return seen.objectId;
    for (int step = 0; step < 64; ++step) {
        auto *parent = qobject_cast<SceneObject *>(scene->parentGroupLink().target());
        if (!parent)
            break;
        scene = parent;
    }
    return scene->id();
}

void Canvas2DView::selectThroughViewport(const PendingViewportClick &click)
{
    DocumentObject *viewport = document ? document->findObject(click.viewport) : nullptr;
    DocumentObject *object = document ? document->findObject(click.object) : nullptr;
    if (!viewport || !object)
        return;
    pickViewportId = click.viewport;
    viewportPickedIds = {click.object};
    setSelectedObjects({object});
}

} // namespace Vorn
