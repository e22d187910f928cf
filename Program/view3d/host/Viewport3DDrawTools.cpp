// Viewport3D: the 2D drawing tools at work in the 3D view. Each pointer
// event of the scene becomes the QMouseEvent and plane point the tool
// already understands: the point lies on a working plane, taken at the
// gesture's first press (or afresh at every hover move) from the face under
// the pointer, the object under it or the default working plane. The plane
// frame is lent to the tool for the length of each call.

#include "view3d/host/Viewport3D.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneTransform.h"
#include "tools/DrawingTool.h"
#include "tools/FreehandTool.h"
#include "view3d/scene/Environment3D.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickView>

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

bool viewport3DDrawToolIsDrawing(const Tool *tool)
{
    return qobject_cast<const DrawingTool *>(tool) || qobject_cast<const FreehandTool *>(tool);
}

// Viewport3DDrawFrameLoan: the working plane lent to a tool for one call and
// taken back (the identity plan frame) when the loan ends.
class Viewport3DDrawFrameLoan
{
public:
    Viewport3DDrawFrameLoan(Tool *tool, const WorkPlaneFrame &plane)
        : m_tool(tool)
    {
        if (!(plane.normal.z < 0.999)) { // a NaN counts as plan
            tool->planeIsHorizontal = true;
            tool->planeOrigin = QPointF(plane.origin.x, plane.origin.y);
            tool->planeAxisX = QPointF(plane.axisU.x, plane.axisU.y);
            tool->planeAxisY = QPointF(plane.axisV.x, plane.axisV.y);
        } else {
            tool->planeIsHorizontal = false;
            tool->planeOrigin = QPointF(0.0, 0.0);
            tool->planeAxisX = QPointF(1.0, 0.0);
            tool->planeAxisY = QPointF(0.0, 1.0);
        }
    }
    ~Viewport3DDrawFrameLoan()
    {
        m_tool->planeIsHorizontal = true;
        m_tool->planeOrigin = QPointF(0.0, 0.0);
        m_tool->planeAxisX = QPointF(1.0, 0.0);
        m_tool->planeAxisY = QPointF(0.0, 1.0);
    }
    Viewport3DDrawFrameLoan(const Viewport3DDrawFrameLoan &) = delete;
    Viewport3DDrawFrameLoan &operator=(const Viewport3DDrawFrameLoan &) = delete;

private:
    Tool *m_tool;
};

// viewport3DDrawFacingNormal: the pick's normal turned towards the viewer.
// The scene reports the normal of the triangle as it was wound, and a face
// seen from above may be wound downwards; the plane drawn on faces the
// camera either way.
QVector3D viewport3DDrawFacingNormal(const QVector3D &sceneNormal, const QVector3D &rayDir)
{
    return QVector3D::dotProduct(sceneNormal, rayDir) > 0.0f ? -sceneNormal : sceneNormal;
}

} // namespace

bool Viewport3D::drawToolActive() const
{
    return activeTool && viewport3DDrawToolIsDrawing(activeTool);
}

WorkPlaneFrame Viewport3D::workingPlaneAt(bool hit, const QVector3D &scenePos, const QVector3D &sceneNormal) const
{
    if (hit) {
        const glm::dvec3 n = dirToWorld(sceneNormal);
        if (glm::length(n) > 0.5)
            return planeFrameFromNormal(toWorld(scenePos), n);
        if (canvasView && document) {
            const glm::dvec3 at = toWorld(scenePos);
            const UniqueId id = canvasView->pickObjectAt(QPointF(at.x, at.y));
            if (auto *object = qobject_cast<SceneObject *>(id.isNull() ? nullptr : document->findObject(id))) {
                const glm::dmat3 r = rotationMatrix(object->worldTransform().rotation);
                return planeFrameFromNormal(at, r * glm::dvec3(0.0, 0.0, 1.0));
            }
        }
    }
    const Environment3D *environment = Environment3D::instance();
    const double offset = environment->workingPlaneVisible ? environment->workingPlaneY : 0.0;
    const QObject *root = sceneRoot();
    const double yaw = root ? root->property("yaw").toDouble() : viewYaw;
    const double c = std::cos(yaw * std::numbers::pi / 180.0), s = std::sin(yaw * std::numbers::pi / 180.0);
    WorkPlaneFrame frame;
    switch (environment->workingPlaneAxis) {
    case 1: {
        const double side = c >= 0.0 ? 1.0 : -1.0; // a NaN counts as negative
        frame.origin = {0.0, offset, 0.0};
        frame.axisU = {side, 0.0, 0.0};
        frame.axisV = {0.0, 0.0, 1.0};
        frame.normal = {0.0, -side, 0.0};
        frame.planAligned = false;
        break;
    }
    case 2: {
        const double d = s <= 0.0 ? 1.0 : -1.0; // a NaN counts as positive
        frame.origin = {offset, 0.0, 0.0};
        frame.axisU = {0.0, d, 0.0};
        frame.axisV = {0.0, 0.0, 1.0};
        frame.normal = {d, 0.0, 0.0};
        frame.planAligned = false;
        break;
    }
    default:
        frame.origin = {0.0, 0.0, offset};
        break;
    }
    return frame;
}

void Viewport3D::drawPress(bool hit, const QVector3D &scenePos, const QVector3D &sceneNormal,
                           const QVector3D &rayOrigin, const QVector3D &rayDir, int modifiers, double wpp,
                           double screenX, double screenY)
{
    if (!drawToolActive() || !document)
        return;
    if (!gestureArmed) {
        workPlane = workingPlaneAt(hit, scenePos, viewport3DDrawFacingNormal(sceneNormal, rayDir));
        gestureArmed = true;
        pressPending = true;
        hoverPreviewShown = false;
        if (!workPlane.planAligned)
            rebuildPlaneSegments();
    }
    dispatchDrawEvent({DrawEventType::Press, hit, scenePos, sceneNormal, rayOrigin, rayDir, 1, modifiers, wpp,
                       screenX, screenY});
}

void Viewport3D::drawMove(bool hit, const QVector3D &scenePos, const QVector3D &sceneNormal,
                          const QVector3D &rayOrigin, const QVector3D &rayDir, int buttons, int modifiers, double wpp,
                          double screenX, double screenY)
{
    dispatchDrawEvent({DrawEventType::Move, hit, scenePos, sceneNormal, rayOrigin, rayDir, buttons, modifiers, wpp,
                       screenX, screenY});
}

void Viewport3D::drawRelease(bool hit, const QVector3D &scenePos, const QVector3D &rayOrigin, const QVector3D &rayDir,
                             int modifiers, double wpp, double screenX, double screenY)
{
    dispatchDrawEvent({DrawEventType::Release, hit, scenePos, QVector3D(), rayOrigin, rayDir, 0, modifiers, wpp,
                       screenX, screenY});
}

void Viewport3D::drawDoubleClick(const QVector3D &rayOrigin, const QVector3D &rayDir, int modifiers, double wpp,
                                 double screenX, double screenY)
{
    dispatchDrawEvent({DrawEventType::DoubleClick, false, QVector3D(), QVector3D(), rayOrigin, rayDir, 1, modifiers,
                       wpp, screenX, screenY});
}

void Viewport3D::drawHoverEnd()
{
    stopHoverDwell();
    if (hoverPreviewShown) {
        hoverPreviewShown = false;
        rebuildDrawPreview();
    }
}

bool Viewport3D::toolWheel(double angleDeltaY, double angleDeltaX, int modifiers)
{
    if (!activeTool || !document)
        return false;
    const double delta = angleDeltaY != 0.0 ? angleDeltaY : angleDeltaX;
    const double steps = delta / 120.0;
    if (steps == 0.0)
        return false;
    if (!activeTool->wheelEvent(steps, Qt::KeyboardModifiers(modifiers), document))
        return false;
    if (lastDrawMove && drawToolActive())
        dispatchDrawEvent(*lastDrawMove);
    rebuildDrawPreview();
    return true;
}

void Viewport3D::refreshDrawHover()
{
    if (lastDrawMove && drawToolActive())
        dispatchDrawEvent(*lastDrawMove);
}

void Viewport3D::endDrawGesture()
{
    // A path ended by the cancel key is carried onto its plane as drawn.
    flushPendingPlacement(true);
    gestureArmed = false;
    pressPending = false;
}

void Viewport3D::dispatchDrawEvent(const DrawEvent &event)
{
    if (!activeTool || !drawToolActive() || !document)
        return;
    lastPointerPos = QPointF(event.screenX, event.screenY);
    if (event.type == DrawEventType::Move) {
        lastDrawMove = event;
        if (!gestureArmed) {
            if (event.buttons != 0)
                return;
            workPlane = workingPlaneAt(event.hit, event.scenePos,
                                       viewport3DDrawFacingNormal(event.sceneNormal, event.rayDir));
        }
    } else if (!gestureArmed) {
        return;
    }
    const bool hovering = !gestureArmed;
    DrawResolution resolved;
    if (!resolveDrawPoint(event, hovering, &resolved))
        return;
    if (resolved.pixelsPerUnit > 0.0)
        activeTool->viewScale = resolved.pixelsPerUnit;
    activeTool->snapEnabled = resolved.snapEnabled;
    activeTool->rawCursorValid = true;
    activeTool->rawCursorPosition = resolved.raw;

    // Synthetic events carry the scene's pixel position; the tools measure
    // drags and clicks in those pixels.
    const QPointF local(event.screenX, event.screenY);
    const auto mouseEvent = [&](QEvent::Type type, Qt::MouseButton button) {
        return QMouseEvent(type, local, local, local, button, Qt::MouseButtons(event.buttons),
                           Qt::KeyboardModifiers(event.modifiers), QPointingDevice::primaryPointingDevice());
    };
    if (hovering) {
        hoverPreviewShown = true;
        if (activeTool->wantsHoverIn3D()) {
            const Viewport3DDrawFrameLoan loan(activeTool, workPlane);
            QMouseEvent move = mouseEvent(QEvent::MouseMove, Qt::NoButton);
            activeTool->mouseMoveEvent(&move, resolvedPoint, document);
        }
        rebuildDrawPreview();
        return;
    }
    {
        const Viewport3DDrawFrameLoan loan(activeTool, workPlane);
        switch (event.type) {
        case DrawEventType::Press: {
            QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, Qt::LeftButton);
            activeTool->mousePressEvent(&press, resolvedPoint, document);
            break;
        }
        case DrawEventType::Release: {
            QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease, Qt::LeftButton);
            activeTool->mouseReleaseEvent(&release, resolvedPoint, document);
            break;
        }
        case DrawEventType::DoubleClick: {
            QMouseEvent twice = mouseEvent(QEvent::MouseButtonDblClick, Qt::LeftButton);
            activeTool->mouseDoubleClickEvent(&twice, resolvedPoint, document);
            break;
        }
        case DrawEventType::Move: {
            QMouseEvent move = mouseEvent(QEvent::MouseMove, Qt::NoButton);
            activeTool->mouseMoveEvent(&move, resolvedPoint, document);
            break;
        }
        }
    }
    rebuildDrawPreview();
}

} // namespace Vorn
