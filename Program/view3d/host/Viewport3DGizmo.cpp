// Viewport3D: the transform gizmo: where it stands, and the press, drag,
// release and cancel of its handles with typed entry during a drag.

#include "view3d/host/Viewport3D.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneTransform.h"
#include "tools/TransformTool.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMatrix3x3>

#include <glm/geometric.hpp>

#include <cmath>

namespace Vorn {

namespace {

bool viewport3DGizmoRayUsable(const glm::dvec3 &d)
{
    const double length = glm::length(d);
    return std::isfinite(length) && length >= 1e-12;
}

struct Viewport3DGizmoHandle
{
    int kind = 0;
    glm::dvec3 axis{0.0, 0.0, 1.0};
    int axisIndex = -1;
    QString undoText;
};

bool viewport3DGizmoParse(const QString &handle, const glm::dvec3 &u, const glm::dvec3 &v, const glm::dvec3 &n,
                          Viewport3DGizmoHandle *out)
{
    const QStringList parts = handle.split(QLatin1Char(':'));
    if (parts.size() != 3 || parts[0] != QLatin1String("gizmo"))
        return false;
    const QString &op = parts[1];
    const QString &axis = parts[2];
    if (op == QLatin1String("move")) {
        out->kind = 1;
        out->undoText = QStringLiteral("Move");
        if (axis == QLatin1String("x"))
            out->axis = {1.0, 0.0, 0.0};
        else if (axis == QLatin1String("y"))
            out->axis = {0.0, 0.0, 1.0};
        else
            out->axis = {0.0, 1.0, 0.0};
        return true;
    }
    if (op == QLatin1String("rotate")) {
        out->kind = 3;
        out->undoText = QStringLiteral("Rotate");
        out->axis = axis == QLatin1String("u") ? u : (axis == QLatin1String("v") ? v : n);
        return true;
    }
    if (op == QLatin1String("scale")) {
        out->undoText = QStringLiteral("Scale");
        if (axis == QLatin1String("uniform")) {
            out->kind = 5;
            return true;
        }
        out->kind = 4;
        if (axis == QLatin1String("u")) {
            out->axis = u;
            out->axisIndex = 0;
        } else if (axis == QLatin1String("v")) {
            out->axis = v;
            out->axisIndex = 1;
        } else {
            out->axis = n;
            out->axisIndex = 2;
        }
        return true;
    }
    return false;
}

} // namespace

void Viewport3D::refreshGizmo()
{
    auto *transform = qobject_cast<TransformTool *>(activeTool);
    const int kind = activeTool ? activeTool->transformKind() : 0;
    QList<SceneObject *> selected;
    if (canvasView && kind != 0) {
        for (DocumentObject *object : canvasView->selectedObjects()) {
            if (auto *scene = qobject_cast<SceneObject *>(object))
                selected.append(scene);
        }
    }
    const bool visible = transform && kind != 0 && canvasView && !selected.isEmpty();
    gizmoModeValue = activeTool ? kind : 0;
    if (!visible) {
        gizmoVisibleValue = false;
        Q_EMIT gizmoChanged();
        return;
    }
    QRectF footprint;
    bool haveFootprint = false;
    double midSum = 0.0;
    glm::dvec3 firstLocation(0.0), firstRotation(0.0);
    bool firstHasRect = false;
    bool firstHasBox = false;
    glm::dvec3 firstBoxCentre(0.0);
    for (int i = 0; i < selected.size(); ++i) {
        SceneObject *object = selected[i];
        const SceneTransform world = object->worldTransform();
        double h = 0.0;
        if (auto *flat = qobject_cast<SceneObject2D *>(object))
            h = flat->extrudeHeightAttribute().get();
        QRectF rect = object->boundingRect();
        const bool hasRect = !(rect.width() == 0.0 && rect.height() == 0.0);
        double mid = world.location.z + h / 2.0;
        bool hasBox = false;
        glm::dvec3 boxCentre(0.0);
        if (!hasRect) {
            const auto box = std::find_if(meshObjectBoxes.begin(), meshObjectBoxes.end(),
                                          [object](const MeshObjectBox &b) { return b.objectId == object->id(); });
            if (box != meshObjectBoxes.end()) {
                rect = QRectF(QPointF(box->min.x, box->min.y), QPointF(box->max.x, box->max.y)).normalized();
                mid = (box->min.z + box->max.z) / 2.0;
                hasBox = true;
                boxCentre = box->centre;
            } else {
                rect = QRectF(world.location.x - 1.0, world.location.y - 1.0, 2.0, 2.0);
            }
        }
        if (!rect.isEmpty() || rect.width() > 0.0 || rect.height() > 0.0) {
            footprint = haveFootprint ? footprint.united(rect) : rect;
            haveFootprint = true;
        }
        midSum += mid;
        if (i == 0) {
            firstLocation = world.location;
            firstRotation = world.rotation;
            firstHasRect = hasRect;
            firstHasBox = hasBox;
            firstBoxCentre = boxCentre;
        }
    }
    if (selected.size() == 1 && firstHasRect) {
        gizmoCentreWorld = firstLocation;
    } else if (selected.size() == 1 && firstHasBox) {
        gizmoCentreWorld = firstBoxCentre;
    } else {
        const QPointF c = haveFootprint ? footprint.center() : QPointF(0.0, 0.0);
        gizmoCentreWorld = glm::dvec3(c.x(), c.y(), midSum / double(selected.size()));
    }
    gizmoCentreValue = toRender(gizmoCentreWorld);
    const glm::dmat3 r = rotationMatrix(firstRotation);
    gizmoU = r[0];
    gizmoV = r[1];
    gizmoN = r[2];
    const glm::vec3 cu = toRenderDirection(gizmoU), cn = toRenderDirection(gizmoN), cv = toRenderDirection(gizmoV);
    const float values[9] = {cu.x, cn.x, cv.x, cu.y, cn.y, cv.y, cu.z, cn.z, cv.z};
    gizmoFrameValue = QQuaternion::fromRotationMatrix(QMatrix3x3(values));
    gizmoVisibleValue = true;
    Q_EMIT gizmoChanged();
}

void Viewport3D::gizmoHover(const QString &handleId)
{
    if (gizmoDragState.active() || handleId == gizmoActiveHandleValue)
        return;
    gizmoActiveHandleValue = handleId;
    Q_EMIT gizmoChanged();
}

bool Viewport3D::gizmoPressWorld(const QString &handleId, const glm::dvec3 &rayOrigin, const glm::dvec3 &rayDirection,
                                 int modifiers)
{
    auto *transform = qobject_cast<TransformTool *>(activeTool);
    if (!transform || !document || !gizmoVisibleValue)
        return false;
    Viewport3DGizmoHandle handle;
    if (!viewport3DGizmoParse(handleId, gizmoU, gizmoV, gizmoN, &handle))
        return false;
    if (!viewport3DGizmoRayUsable(rayDirection))
        return false;
    const glm::dvec3 d = glm::normalize(rayDirection);
    if (!gizmoDragState.begin(transform, handleId, handle.kind, handle.axis, gizmoCentreWorld, rayOrigin, d,
                         handle.undoText, document, handle.axisIndex, modifiers))
        return false;
    gizmoActiveHandleValue = handleId;
    // An arrow drag snaps its distance to the levels of the geometry around
    // it; the objects being moved are no targets.
    if (handle.kind == 1) {
        QSet<UniqueId> moving;
        if (canvasView) {
            for (const UniqueId &id : canvasView->renderer.selectedIds)
                moving.insert(id);
        }
        collectDragTargets(gizmoCentreWorld, handle.axis, &moving, UniqueId());
    } else {
        dragTargets.clear();
    }
    installKeyFilter();
    Q_EMIT gizmoChanged();
    return true;
}

void Viewport3D::gizmoPress(const QString &handleId, double rayOx, double rayOy, double rayOz, double rayDx,
                            double rayDy, double rayDz, int modifiers, double screenX, double screenY)
{
    const glm::dvec3 origin = toWorldXYZ(rayOx, rayOy, rayOz);
    const glm::dvec3 direction = dirToWorldXYZ(rayDx, rayDy, rayDz);
    if (!gizmoPressWorld(handleId, origin, direction, modifiers))
        return;
    lastPointerPos = QPointF(screenX, screenY);
    setReadout(QString(), lastPointerPos);
    publishInputHints();
}

void Viewport3D::gizmoDrag(double rayOx, double rayOy, double rayOz, double rayDx, double rayDy, double rayDz,
                           double wpp, double screenX, double screenY)
{
    if (!gizmoDragState.active())
        return;
    lastWpp = wpp;
    worldPerPixel = wpp;
    lastPointerPos = QPointF(screenX, screenY);
    const glm::dvec3 direction = dirToWorldXYZ(rayDx, rayDy, rayDz);
    if (!viewport3DGizmoRayUsable(direction))
        return;
    const auto snapDistance = [this](double value) {
        bool snapped = false;
        const double result = snapDragDistance(value, worldPerPixel, &snapped);
        updateGuideLine(snapped);
        return result;
    };
    gizmoDragState.drag(toWorldXYZ(rayOx, rayOy, rayOz), glm::normalize(direction), snapDistance, nullptr);
    finishDragStep();
}

void Viewport3D::finishDragStep()
{
    auto *transform = gizmoDragState.tool();
    setReadoutEmphasis(transform && transform->typedEntryOn());
    setReadout(gizmoReadoutText(), lastPointerPos);
    refreshGizmo();
    gizmoRebuildThrottled();
}

QString Viewport3D::gizmoReadoutText() const
{
    TransformTool *transform = gizmoDragState.tool();
    if (!transform)
        return {};
    const QString text = transform->gizmoReadout.isEmpty() ? transform->readoutText() : transform->gizmoReadout;
    if (!transform->typedEntryOn())
        return text;
    if (gizmoDragState.kind() == 2)
        return transform->typedText;
    return transform->typedFieldsEntered() > 0 ? QStringLiteral("\u2192 ") + transform->typedText : text;
}

void Viewport3D::gizmoRebuildThrottled()
{
    if (lastRebuildMs > 100)
        return;
    if (gizmoRebuildClock.isValid() && gizmoRebuildClock.elapsed() < 30)
        return;
    rebuildNow();
    gizmoRebuildClock.restart();
}

void Viewport3D::gizmoRelease()
{
    TransformTool *transform = gizmoDragState.tool();
    if (gizmoDragState.active() && transform && transform->typedEntryOn()) {
        releaseDeferred = true;
        commitOnClick = true;
        return;
    }
    finishGizmoDrag();
}

void Viewport3D::finishGizmoDrag()
{
    releaseDeferred = false;
    commitOnClick = false;
    releaseKeyFilter();
    if (!gizmoDragState.active())
        return;
    gizmoDragState.commit(document);
    resetGizmoSession();
}

void Viewport3D::gizmoCancel()
{
    releaseDeferred = false;
    commitOnClick = false;
    releaseKeyFilter();
    if (gizmoDragState.active())
        gizmoDragState.cancel(document);
    resetGizmoSession();
}

void Viewport3D::resetGizmoSession()
{
    gizmoActiveHandleValue.clear();
    clearAcquiredPoints();
    clearDragAids();
    axisLock = -1;
    clearReadout();
    refreshGizmo();
    rebuildNow();
    publishInputHints();
}

bool Viewport3D::isTypedEntryKey(const QKeyEvent *event)
{
    if (!event)
        return false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    return c.isDigit() || c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\'')
        || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

bool Viewport3D::gizmoTypedKey(QKeyEvent *event)
{
    TransformTool *transform = gizmoDragState.tool();
    if (!gizmoDragState.active() || !transform)
        return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        gizmoDragState.applyTyped();
        finishGizmoDrag();
        return true;
    }
    if (!transform->handleTypedKey(event, document))
        return false;
    gizmoDragState.applyTyped();
    setReadoutEmphasis(transform->typedEntryOn());
    setReadout(gizmoReadoutText(), lastPointerPos);
    refreshGizmo();
    gizmoRebuildThrottled();
    return true;
}

void Viewport3D::installKeyFilter()
{
    if (keyFilterInstalled)
        return;
    keyFilterInstalled = true;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void Viewport3D::releaseKeyFilter()
{
    if (!keyFilterInstalled)
        return;
    keyFilterInstalled = false;
    if (!flyActive) {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
}

} // namespace Vorn
