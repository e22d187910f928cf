// Viewport3D: setting, reading and restoring the camera, framing, walk/fly
// mode, the hand-off of a middle press, and the key filter of the view.

#include "view3d/host/Viewport3D.h"

#include "view3d/interaction/Viewport3DActions.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/SceneUnits.h"
#include "tools/Boolean2DTool.h"
#include "tools/Boolean3DTool.h"
#include "tools/TransformTool.h"
#include "ops/SolidBoolean.h"
#include "scene/data/SceneObject3D.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

double viewport3DCameraClamp(double dist)
{
    if (!std::isfinite(dist))
        return Viewport3D::kMinDistance;
    return std::clamp(dist, Viewport3D::kMinDistance, Viewport3D::kMaxDistance);
}

} // namespace

void Viewport3D::setCameraState(double yawDeg, double pitchDeg, double dist, const QVector3D &target)
{
    QObject *root = sceneRoot();
    if (!root)
        return;
    root->setProperty("yaw", yawDeg);
    root->setProperty("pitch", pitchDeg);
    root->setProperty("dist", viewport3DCameraClamp(dist));
    root->setProperty("target", target);
}

void Viewport3D::restoreCamera(double yawDeg, double pitchDeg, double dist, const glm::dvec3 &worldTarget, bool ortho)
{
    if (!renderOriginSet) {
        pendingCamera.yaw = yawDeg;
        pendingCamera.pitch = pitchDeg;
        pendingCamera.dist = dist;
        pendingCamera.target = worldTarget;
        pendingCamera.ortho = ortho;
        pendingCamera.armed = true;
        scheduleRebuild();
        return;
    }
    QObject *root = sceneRoot();
    if (!root)
        return;
    root->setProperty("framedOnce", true);
    root->setProperty("ortho", ortho);
    setCameraState(yawDeg, pitchDeg, dist, toRender(worldTarget));
}

void Viewport3D::applyPendingCameraRestore()
{
    pendingCamera.armed = false;
    QObject *root = sceneRoot();
    if (!root)
        return;
    root->setProperty("framedOnce", true);
    root->setProperty("ortho", pendingCamera.ortho);
    setCameraState(pendingCamera.yaw, pendingCamera.pitch, pendingCamera.dist, toRender(pendingCamera.target));
}

void Viewport3D::cancelPendingCameraRestore()
{
    pendingCamera.armed = false;
}

bool Viewport3D::currentCamera(double *yaw, double *pitch, double *dist, glm::dvec3 *worldTarget, bool *ortho) const
{
    QObject *root = sceneRoot();
    if (!renderOriginSet || pendingCamera.armed || !root)
        return false;
    *yaw = root->property("yaw").toDouble();
    *pitch = root->property("pitch").toDouble();
    *dist = root->property("dist").toDouble();
    *worldTarget = toWorld(root->property("target").value<QVector3D>());
    *ortho = root->property("ortho").toBool();
    return *dist > 0.0;
}

void Viewport3D::frameScene()
{
    if (QObject *root = sceneRoot())
        QMetaObject::invokeMethod(root, "frameScene", Q_ARG(QVariant, QVariant()));
}

void Viewport3D::requestExitTo2D()
{
    Q_EMIT exitTo2DRequested();
}

void Viewport3D::setFlyActive(bool on, double dist)
{
    if (on == flyActive)
        return;
    flyActive = on;
    heldFlyKeys.clear();
    if (on) {
        if (!(flySpeed > 0.0))
            flySpeed = std::max(100.0, dist);
        flyClock.restart();
        flyTimer->start();
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(this);
    } else {
        if (!keyFilterInstalled) {
            if (QCoreApplication *app = QCoreApplication::instance())
                app->removeEventFilter(this);
        }
        flyTimer->stop();
        clearReadout();
    }
    publishInputHints();
}

void Viewport3D::flyTick()
{
    const qint64 ms = flyClock.restart();
    const double dt = std::min(0.1, double(ms) / 1000.0);
    QObject *root = sceneRoot();
    if (heldFlyKeys.isEmpty() || !quickView || !root)
        return;
    const double yaw = root->property("yaw").toDouble() * std::numbers::pi / 180.0;
    const double pitch = root->property("pitch").toDouble() * std::numbers::pi / 180.0;
    double step = flySpeed * dt;
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        step *= 4.0;
    const QVector3D forward(float(-std::sin(yaw) * std::cos(pitch)), float(std::sin(pitch)),
                            float(-std::cos(yaw) * std::cos(pitch)));
    const QVector3D right(float(std::cos(yaw)), 0.0f, float(-std::sin(yaw)));
    QVector3D motion;
    const bool w = heldFlyKeys.contains(Qt::Key_W);
    const bool s = heldFlyKeys.contains(Qt::Key_S);
    if (root->property("ortho").toBool()) {
        double dist = root->property("dist").toDouble();
        if (w && !s)
            dist /= (1.0 + 2.0 * dt);
        else if (s && !w)
            dist *= (1.0 + 2.0 * dt);
        root->setProperty("dist", viewport3DCameraClamp(dist));
    } else {
        if (w)
            motion += forward;
        if (s)
            motion -= forward;
    }
    if (heldFlyKeys.contains(Qt::Key_D))
        motion += right;
    if (heldFlyKeys.contains(Qt::Key_A))
        motion -= right;
    if (heldFlyKeys.contains(Qt::Key_E) || heldFlyKeys.contains(Qt::Key_Space))
        motion += QVector3D(0.0f, 1.0f, 0.0f);
    if (heldFlyKeys.contains(Qt::Key_Q) || heldFlyKeys.contains(Qt::Key_C))
        motion -= QVector3D(0.0f, 1.0f, 0.0f);
    if (motion.isNull())
        return;
    const QVector3D target = root->property("target").value<QVector3D>();
    root->setProperty("target", target + float(step) * motion);
}

void Viewport3D::adjustFlySpeed(double steps)
{
    if (!flyActive)
        return;
    flySpeed = std::clamp(flySpeed * std::pow(1.25, steps), 1.0, 1000000000.0);
    setReadout(tr("Fly speed: %1/s").arg(SceneUnits::formatLength(flySpeed, SceneUnits::instance().unit(), 0)),
               QPointF(width() / 2.0, height() / 2.0));
}

void Viewport3D::replayMiddlePress(const QPointF &position)
{
    if (!quickView) {
        QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonPress, position,
                                                          QPointF(mapToGlobal(position.toPoint())), Qt::MiddleButton,
                                                          Qt::MiddleButton, Qt::NoModifier,
                                                          QPointingDevice::primaryPointingDevice()));
        return;
    }
    disconnect(middlePressConnection);
    middlePressConnection = connect(
        quickView, &QQuickWindow::afterRendering, this,
        [this, position] {
            disconnect(middlePressConnection);
            const QPoint global = quickView->mapToGlobal(position.toPoint());
            auto *press = new QMouseEvent(QEvent::MouseButtonPress, position, QPointF(global), Qt::MiddleButton,
                                          Qt::MiddleButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
            QCoreApplication::postEvent(quickView, press);
        },
        Qt::QueuedConnection);
}

bool Viewport3D::applyBoolean3D()
{
    const Boolean3DPlan plan = computeBoolean3DPlan();
    if (!plan.ok) {
        if (!plan.message.isEmpty())
            setReadout(plan.message, QPointF(width() / 2.0, 44.0));
        return true;
    }
    SceneObject3D *made = insertBooleanSolid(document, plan.triangles, plan.featureEdges, plan.consumedIds,
                                             plan.designLayer, plan.objectType);
    if (made) {
        clearReadout();
        if (canvasView)
            canvasView->setSelectedObjects({made});
        queueRebuild();
    }
    return true;
}

bool Viewport3D::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool keyEvent = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    if (keyEvent)
        QMetaObject::invokeMethod(this, &Viewport3D::publishInputHints, Qt::QueuedConnection);
    if (textEditorEvent(watched, event))
        return true;
    const bool onView = watched == quickView || watched == viewContainer;
    auto *key = keyEvent ? static_cast<QKeyEvent *>(event) : nullptr;

    // A sheet viewport's camera edit is kept with Return or Enter and dropped
    // with Escape, as the hint under the sheet's banner says.
    const bool editKey = key
        && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    if (cameraEditModeValue && onView && editKey) {
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress) {
            if (key->key() == Qt::Key_Escape)
                Q_EMIT cameraEditEscapeRequested();
            else
                Q_EMIT cameraEditDoneRequested();
            return true;
        }
    }

    if (keyFilterInstalled && gizmoDragState.active()) {
        if (type == QEvent::ShortcutOverride
            && (isCancelKey(key) || isTypedEntryKey(key))) {
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress) {
            if (isCancelKey(key)) {
                axisLock = -1;
                clearReadout();
                clearAcquiredPoints();
                gizmoCancel();
                return true;
            }
            if (gizmoTypedKey(key))
                return true;
        }
        if (type == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (isCancelMouse(mouse)) {
                axisLock = -1;
                gizmoCancel();
                return true;
            }
            if (mouse->button() == Qt::LeftButton && commitOnClick) {
                finishGizmoDrag();
                return true;
            }
        }
    }

    if (keyFilterInstalled && faceDragActiveValue) {
        if (type == QEvent::ShortcutOverride && (isCancelKey(key) || isTypedEntryKey(key))) {
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress) {
            if (isCancelKey(key)) {
                faceCancel();
                return true;
            }
            if (faceTypedKey(key))
                return true;
        }
        if (type == QEvent::MouseButtonPress && isCancelMouse(static_cast<QMouseEvent *>(event))) {
            faceCancel();
            return true;
        }
    }

    if (keyFilterInstalled && reshapeGesture.armed()) {
        if (type == QEvent::ShortcutOverride && isCancelKey(key)) {
            event->accept();
            return true;
        }
        if ((type == QEvent::KeyPress && isCancelKey(key))
            || (type == QEvent::MouseButtonPress && isCancelMouse(static_cast<QMouseEvent *>(event)))) {
            reshapeCancel();
            return true;
        }
    }

    if (flyActive && key) {
        const bool flyKey =
            isFlyMoveKey(key);
        if (type == QEvent::ShortcutOverride && flyKey) {
            event->accept();
            return true;
        }
        if (watched != quickView && !onView)
            return QObject::eventFilter(watched, event);
        if (flyKey && type == QEvent::KeyPress) {
            heldFlyKeys.insert(key->key());
            return true;
        }
        if (flyKey && type == QEvent::KeyRelease) {
            if (!key->isAutoRepeat())
                heldFlyKeys.remove(key->key());
            return true;
        }
    }

    if (!onView || !key || type == QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);

    if (type == QEvent::KeyRelease) {
        auto *transform = qobject_cast<TransformTool *>(activeTool);
        if (transform && inputBindings.matchesKey(ActionCopy, key)) {
            if (transform->altKeyReleased(key))
                refreshGizmo();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

    // Key press.
    auto *transform = qobject_cast<TransformTool *>(activeTool);
    if (transform && (key->key() == Qt::Key_Alt)) {
        if (transform->altKeyPressed(key, document)) {
            refreshGizmo();
            if (gizmoDragState.active()) {
                rebuildNow();
                rebuildSelection();
            }
        }
        return true;
    }
    if (key->modifiers() & Qt::KeypadModifier) {
        const bool control = key->modifiers() & Qt::ControlModifier;
        QObject *root = sceneRoot();
        const auto setView = [root](double pitch, double yaw) {
            if (root)
                QMetaObject::invokeMethod(root, "setView", Q_ARG(QVariant, pitch), Q_ARG(QVariant, yaw));
        };
        switch (key->key()) {
        case Qt::Key_1:
            setView(0.0, control ? 180.0 : 0.0);
            return true;
        case Qt::Key_3:
            setView(0.0, control ? -90.0 : 90.0);
            return true;
        case Qt::Key_7:
            setView(control ? 89.99 : -89.99, 0.0);
            return true;
        case Qt::Key_5:
            if (root)
                root->setProperty("ortho", !root->property("ortho").toBool());
            return true;
        default:
            break;
        }
    }
    if (gizmoVisibleValue || drawToolActive()) {
        int lock = -2;
        if (inputBindings.matchesKey(ActionLockX, key))
            lock = 0;
        else if (inputBindings.matchesKey(ActionLockY, key))
            lock = 1;
        else if (inputBindings.matchesKey(ActionLockZ, key))
            lock = 2;
        else if (inputBindings.matchesKey(ActionFree, key))
            lock = -1;
        if (lock != -2) {
            if (lock >= 0 && lock != axisLock) {
                axisLock = lock;
                static const char *const names[] = {"X", "Y", "Z"};
                setReadout(tr("Axis lock: %1").arg(QLatin1String(names[lock])), lastPointerPos);
            } else {
                axisLock = -1;
                clearReadout();
            }
            // A drawing tool's point follows the new lock at once.
            if (drawToolActive()) {
                if (lastDrawMove)
                    refreshDrawHover();
                else
                    rebuildDrawPreview();
            }
            return true;
        }
    }
    // Keys of a drawing tool (its Cancel ends the gesture, so that the next
    // press chooses its plane afresh).
    if (drawToolActive() && document && activeTool->keyPressEvent(key, document)) {
        if (isCancelKey(key)) {
            endDrawGesture();
            rebuildDrawPreview();
        }
        return true;
    }
    // The cancel key also hides the working plane or forgets a first
    // connection pick when no drag runs.
    if (isCancelKey(key) && faceToolActive()) {
        faceCancel();
        return true;
    }
    if (isCancelKey(key)) {
        const bool hadLock = axisLock >= 0;
        axisLock = -1;
        clearAcquiredPoints();
        if (hadLock)
            clearReadout();
        if (gizmoDragState.active()) {
            gizmoCancel();
            return true;
        }
        if (canvasView && !canvasView->containerEditStack.isEmpty()) {
            canvasView->exitContainerEdit();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (inputBindings.matchesKey(ActionApply, key) && document && canvasView && activeTool) {
        if (qobject_cast<Boolean3DTool *>(activeTool))
            return applyBoolean3D();
        if (auto *boolean2D = qobject_cast<Boolean2DTool *>(activeTool)) {
            boolean2D->selectionChanged(canvasView->selectedObjects());
            if (DocumentObject *made = boolean2D->apply(document)) {
                canvasView->setSelectedObjects({made});
                clearReadout();
            }
            return true;
        }
    }
    if (inputBindings.matchesKey(ActionApply, key) && canvasView && !canvasView->containerEditStack.isEmpty()
        && !gizmoDragState.active()) {
        exitContainerEdit();
        return true;
    }
    if (inputBindings.matchesKey(ActionDelete, key) && canvasView && document && !gizmoDragState.active()
        && !reshapeGesture.armed() && !faceDragActive()) {
        if (reshapeOffered && removeHoveredVertex())
            return true;
        if (canvasView->deleteSelection())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Vorn
