// Viewport3D: the tools that work on the surface under the pointer: push/pull
// of caps and walls, dragging the working plane's height, picking the two
// objects of a connection and mirroring the selection about a picked surface.
// A push runs as one open "Push/Pull" step from the accepted press to the
// release (commit) or a cancel (rolled back); typed lengths push by exactly
// that distance.

#include "view3d/host/Viewport3D.h"

#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneUnits.h"
#include "tools/MirrorTool.h"
#include "tools/PushPullTool.h"
#include "tools/ThreeDTools.h"
#include "view3d/scene/Environment3D.h"

#include <QKeyEvent>

#include <glm/geometric.hpp>

#include <cmath>

namespace Vorn {

namespace {

// The unit world ray of the scene's render-space ray; false when it has no
// direction.
bool faceToolRay(const Viewport3D &view, const QVector3D &origin, const QVector3D &direction, glm::dvec3 *o,
                 glm::dvec3 *d)
{
    const glm::dvec3 dir = Viewport3D::dirToWorld(direction);
    const double length = glm::length(dir);
    if (!(length >= 1e-12))
        return false;
    *o = view.toWorld(origin);
    *d = dir / length;
    return true;
}

QString faceToolPlaneText(double offset)
{
    return QStringLiteral("plane %1").arg(SceneUnits::instance().formatWithDecimals(offset, 1));
}

} // namespace

bool Viewport3D::faceToolActive() const
{
    return qobject_cast<PushPullTool *>(activeTool) || qobject_cast<WorkingPlanesTool *>(activeTool)
        || qobject_cast<ConnectionsTool *>(activeTool) || qobject_cast<MirrorTool *>(activeTool);
}

void Viewport3D::facePress(const QVector3D &scenePos, const QVector3D &sceneNormal, const QVector3D &rayOrigin,
                           const QVector3D &rayDir, double wpp, int, double screenX, double screenY)
{
    if (!document || !canvasView)
        return;
    glm::dvec3 o, d;
    if (!faceToolRay(*this, rayOrigin, rayDir, &o, &d))
        return;
    if (faceDragActiveValue) {
        // A push whose release waits for typed input is finished by the next
        // press; any other running push is rolled back first.
        if (faceReleaseDeferred)
            faceRelease();
        else
            faceCancel();
    }
    const QPointF at(screenX, screenY);
    Environment3D *environment = Environment3D::instance();

    if (qobject_cast<WorkingPlanesTool *>(activeTool)) {
        const glm::dvec3 p = toWorld(scenePos);
        environment->setWorkingPlaneVisible(true);
        environment->setWorkingPlaneY(p.z);
        faceDragAxis = glm::dvec3(0.0, 0.0, 1.0);
        faceDragAnchor = p;
        workingPlaneStartOffset = p.z;
        double s = 0.0;
        if (closestAxisParameter(faceDragAnchor, faceDragAxis, o, d, &s)) {
            faceDragStartParam = s;
            faceDragActiveValue = true;
        }
        setReadout(faceToolPlaneText(p.z), at);
        return;
    }

    if (auto *connections = qobject_cast<ConnectionsTool *>(activeTool)) {
        const glm::dvec3 p = toWorld(scenePos);
        const UniqueId id = canvasView->pickObjectAt(QPointF(p.x, p.y));
        DocumentObject *object = id.isNull() ? nullptr : document->findObject(id);
        if (object) {
            if (auto *target = qobject_cast<SceneObject *>(canvasView->pickTarget(object)))
                setReadout(connections->pickObject(target, document), at);
        }
        return;
    }

    if (auto *mirror = qobject_cast<MirrorTool *>(activeTool)) {
        mirror->selectionChanged(canvasView->selectedObjects());
        const glm::dvec3 p = toWorld(scenePos);
        glm::dvec3 n = dirToWorld(sceneNormal);
        if (glm::length(n) < 1e-6) {
            // No surface normal: the upright plane through the point that
            // faces the viewer.
            n = glm::dvec3(-d.x, -d.y, 0.0);
            if (glm::length(n) < 1e-6)
                return;
        }
        mirror->mirrorSelection(p, n, document);
        clearFaceHover();
        rebuildNow();
        rebuildSelection();
        setReadout(tr("Mirrored"), at);
        return;
    }

    auto *push = qobject_cast<PushPullTool *>(activeTool);
    if (!push)
        return;
    FaceHit hit;
    if (!pickFace(scenePos, sceneNormal, o, d, wpp, hit))
        return;
    double s0 = 0.0;
    if (!closestAxisParameter(hit.point, hit.normal, o, d, &s0))
        return;
    if (DocumentObject *target = canvasView->pickTarget(hit.object))
        canvasView->setSelectedObjects({target});
    const bool accepted = hit.edge < 0
        ? push->beginPush(hit.object, hit.kind == 1 ? PushPullTool::TopCap : PushPullTool::Base, document, hit.normal)
        : push->facePress(hit.object, hit.edge, hit.edgeStart, hit.edgeEnd, hit.offsetPerUnit, document);
    if (!accepted)
        return;
    faceDragActiveValue = true;
    faceReleaseDeferred = false;
    faceDragAxis = hit.normal;
    faceDragAnchor = hit.point;
    faceDragStartParam = s0;
    faceDragDistance = 0.0;
    faceDragObject = hit.object->id();
    collectDragTargets(hit.point, hit.normal, nullptr, hit.object->id());
    clearFaceHover();
    bakeFaceGhost(hit.object);
    gizmoRebuildClock.restart();
    setReadout(QString(), at);
    installKeyFilter();
}

void Viewport3D::faceDrag(const QVector3D &rayOrigin, const QVector3D &rayDir, double wpp, double screenX,
                          double screenY)
{
    if (!faceDragActiveValue)
        return;
    lastPointerPos = QPointF(screenX, screenY);
    glm::dvec3 o, d;
    if (!faceToolRay(*this, rayOrigin, rayDir, &o, &d))
        return;
    double s = 0.0;
    if (!closestAxisParameter(faceDragAnchor, faceDragAxis, o, d, &s))
        return;
    if (qobject_cast<WorkingPlanesTool *>(activeTool)) {
        Environment3D *environment = Environment3D::instance();
        environment->setWorkingPlaneY(s - faceDragStartParam + workingPlaneStartOffset);
        setReadout(faceToolPlaneText(environment->workingPlaneY), lastPointerPos);
        return;
    }
    auto *push = qobject_cast<PushPullTool *>(activeTool);
    if (!push || push->typedEntryOn())
        return;
    worldPerPixel = wpp;
    bool snapped = false;
    const double distance = snapDragDistance(s - faceDragStartParam, wpp, &snapped);
    updateGuideLine(snapped);
    applyFacePush(distance);
}

void Viewport3D::applyFacePush(double distance)
{
    auto *push = qobject_cast<PushPullTool *>(activeTool);
    if (!push)
        return;
    faceDragDistance = distance;
    push->faceDrag(distance);
    if (auto *shape = qobject_cast<SceneObject2D *>(document ? document->findObject(faceDragObject) : nullptr)) {
        if (auto *solid = qobject_cast<ComputedGeometryObject *>(shape->parentGroupLink().target()))
            solid->rebuildGeometry();
        if (canvasView)
            canvasView->renderer.renderableChanged(shape->id());
    }
    setReadoutEmphasis(push->typedEntryOn());
    setReadout(push->readoutLabel(), lastPointerPos);
    if (!gizmoRebuildClock.isValid() || gizmoRebuildClock.elapsed() >= 30) {
        rebuildNow();
        gizmoRebuildClock.restart();
    }
}

bool Viewport3D::faceTypedKey(QKeyEvent *event)
{
    auto *push = qobject_cast<PushPullTool *>(activeTool);
    if (!faceDragActiveValue || !push || !event)
        return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        faceReleaseDeferred = false;
        faceRelease();
        return true;
    }
    if (!push->handleTypedKey(event, document))
        return false;
    double typed = 0.0;
    if (push->typedFieldValue(0, &typed, true) && std::isfinite(typed)) {
        // A typed length is exact: no step snapping.
        const bool stepping = push->incrementSnapEnabled;
        push->incrementSnapEnabled = false;
        applyFacePush(typed);
        push->incrementSnapEnabled = stepping;
    } else {
        applyFacePush(faceDragDistance);
    }
    return true;
}

void Viewport3D::faceRelease()
{
    if (auto *push = qobject_cast<PushPullTool *>(activeTool)) {
        if (faceDragActiveValue) {
            // Typed input waits for Enter (or the next press) to commit.
            if (push->typedEntryOn() && !faceReleaseDeferred) {
                faceReleaseDeferred = true;
                return;
            }
            push->faceRelease(document);
            push->clearTypedValue();
            if (ComputedGeometryObject *made = push->createdSolid(); made && canvasView)
                canvasView->linkGroupChildren({made});
            clearFaceHover();
            rebuildNow();
            rebuildSelection();
        }
        setReadoutEmphasis(false);
        clearReadout();
    }
    endFaceGesture();
}

void Viewport3D::faceCancel()
{
    if (auto *push = qobject_cast<PushPullTool *>(activeTool); push && faceDragActiveValue) {
        push->faceCancel(document);
        push->clearTypedValue();
        clearFaceHover();
        rebuildNow();
        rebuildSelection();
    } else if (auto *connections = qobject_cast<ConnectionsTool *>(activeTool)) {
        connections->clearFirstPick();
    } else if (qobject_cast<WorkingPlanesTool *>(activeTool)) {
        Environment3D::instance()->setWorkingPlaneVisible(false);
    }
    setReadoutEmphasis(false);
    clearReadout();
    endFaceGesture();
}

void Viewport3D::endFaceGesture()
{
    faceDragActiveValue = false;
    faceReleaseDeferred = false;
    faceDragObject = UniqueId();
    dragTargets.clear();
    updateGuideLine(false);
    axisLock = -1;
    if (!gizmoDragState.active())
        releaseKeyFilter();
    publishInputHints();
}

void Viewport3D::faceDoubleClick()
{
    if (qobject_cast<WorkingPlanesTool *>(activeTool))
        Environment3D::instance()->setWorkingPlaneVisible(false);
}

void Viewport3D::faceHover(bool hit, const QVector3D &scenePos, const QVector3D &sceneNormal,
                           const QVector3D &rayOrigin, const QVector3D &rayDir, double wpp)
{
    if (faceDragActiveValue)
        return;
    if (qobject_cast<MirrorTool *>(activeTool)) {
        updateMirrorPreview(hit, scenePos, sceneNormal);
        return;
    }
    if (!qobject_cast<PushPullTool *>(activeTool))
        return;
    glm::dvec3 o, d;
    FaceHit face;
    if (!hit || !faceToolRay(*this, rayOrigin, rayDir, &o, &d) || !pickFace(scenePos, sceneNormal, o, d, wpp, face)) {
        if (!hoveredFaceObject.isNull())
            clearFaceHover();
        return;
    }
    const int edge = face.edge < 0 ? -1 : face.canonicalEdge;
    if (face.object->id() == hoveredFaceObject && face.kind == hoveredFaceKind && edge == hoveredFaceEdge)
        return;
    updateFaceHover(face);
}

} // namespace Vorn
