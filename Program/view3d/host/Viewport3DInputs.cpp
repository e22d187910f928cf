// Viewport3D: the view's one input binding map and what is read from it: the
// hint strip of the current state, the scene's navigation decisions, the
// selection modifiers and the key tests of the key handling.

#include "view3d/host/Viewport3D.h"

#include "tools/Boolean2DTool.h"
#include "tools/Boolean3DTool.h"
#include "tools/Tool.h"
#include "ui/kit/InputHintHub.h"
#include "view3d/interaction/Viewport3DActions.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>

namespace Vorn {

namespace {

bool viewport3DInputsMatchPress(const InputBindingMap &map, qint32 action, int button, int mods)
{
    const QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0), Qt::MouseButton(button),
                            Qt::MouseButtons(button), Qt::KeyboardModifiers(mods),
                            QPointingDevice::primaryPointingDevice());
    return map.matchesMouse(action, &press);
}

} // namespace

void Viewport3D::buildInputBindings()
{
    using G = InputBinding::Gesture;
    inputBindings.setAction(ActionOrbit, tr("Orbit"), {InputBinding::mouse(Qt::MiddleButton, G::Drag)})
        .setAction(ActionPan, tr("Pan"),
                   {InputBinding{InputBinding::Kind::Mouse, Qt::MiddleButton, 0, Qt::ShiftModifier, G::Drag, true}})
        .setAction(ActionZoom, tr("Zoom"), {InputBinding::wheelModifiers(0)})
        .setAction(ActionFly, tr("Hold + WASD to fly"), {InputBinding::mouseAnyModifiers(Qt::RightButton, G::Press)})
        .setAction(ActionContextMenu, tr("Context menu"), {InputBinding::mouseAnyModifiers(Qt::RightButton, G::Click)})
        .setAction(ActionSelect, tr("Select"), {InputBinding::mouse(Qt::LeftButton, G::Click)})
        .setAction(ActionBoxSelect, tr("Box select"), {InputBinding::mouse(Qt::LeftButton, G::Drag)})
        .setAction(ActionAddToSelection, tr("Add to selection"),
                   {InputBinding{InputBinding::Kind::Mouse, Qt::LeftButton, 0, Qt::ShiftModifier, G::Click, true}})
        .setAction(ActionRemoveFromSelection, tr("Remove from selection"),
                   {InputBinding{InputBinding::Kind::Mouse, Qt::LeftButton, 0, Qt::ControlModifier, G::Click, true}})
        .setAction(ActionMoveRotateScale, tr("Move/Rotate/Scale"), {InputBinding::mouse(Qt::LeftButton, G::Drag)})
        .setAction(ActionCopy, tr("Copy"),
                   {InputBinding::heldModifiers(Qt::AltModifier), InputBinding::keyAnyModifiers(Qt::Key_Alt)})
        .setAction(ActionCancel, tr("Cancel"),
                   {InputBinding::keyAnyModifiers(Qt::Key_Escape),
                    InputBinding::mouseAnyModifiers(Qt::RightButton, G::Press)})
        .setAction(ActionLockX, tr("Lock X"), {InputBinding::keyAnyModifiers(Qt::Key_Right)})
        .setAction(ActionLockY, tr("Lock Y"), {InputBinding::keyAnyModifiers(Qt::Key_Left)})
        .setAction(ActionLockZ, tr("Lock Z"), {InputBinding::keyAnyModifiers(Qt::Key_Up)})
        .setAction(ActionFree, tr("Free"), {InputBinding::keyAnyModifiers(Qt::Key_Down)})
        .setAction(ActionPushPull, tr("Push/Pull"), {InputBinding::mouse(Qt::LeftButton, G::Drag)})
        .setAction(ActionMoveVertex, tr("Move vertex"), {InputBinding::mouse(Qt::LeftButton, G::Drag)})
        .setAction(ActionDelete, tr("Delete"),
                   {InputBinding::keyAnyModifiers(Qt::Key_Delete), InputBinding::keyAnyModifiers(Qt::Key_Backspace)})
        .setAction(ActionApply, tr("Apply"),
                   {InputBinding::keyAnyModifiers(Qt::Key_Return), InputBinding::keyAnyModifiers(Qt::Key_Enter)})
        .setAction(ActionExitGroup, tr("Exit group"), {InputBinding::keyAnyModifiers(Qt::Key_Escape)})
        .setAction(ActionMove, tr("Move"),
                   {InputBinding::keyAnyModifiers(Qt::Key_W), InputBinding::keyAnyModifiers(Qt::Key_A),
                    InputBinding::keyAnyModifiers(Qt::Key_S), InputBinding::keyAnyModifiers(Qt::Key_D)})
        .setAction(ActionUpDown, tr("Up/Down"),
                   {InputBinding::keyAnyModifiers(Qt::Key_E), InputBinding::keyAnyModifiers(Qt::Key_Q),
                    InputBinding::keyAnyModifiers(Qt::Key_Space), InputBinding::keyAnyModifiers(Qt::Key_C)})
        .setAction(ActionFaster, tr("Faster"), {InputBinding::heldModifiers(Qt::ShiftModifier)})
        .setAction(ActionSpeed, tr("Speed"), {InputBinding::wheelModifiers(0)})
        .setAction(ActionLook, tr("Look"), {InputBinding::mouse(Qt::RightButton, G::Drag)})
        .setAction(ActionReleaseToStop, tr("Release to stop"),
                   {InputBinding::mouseAnyModifiers(Qt::RightButton, G::Click)});
}

bool Viewport3D::navMatchesOrbit(int button, int mods) const
{
    return viewport3DInputsMatchPress(inputBindings, ActionOrbit, button, mods);
}

bool Viewport3D::navMatchesPan(int button, int mods) const
{
    return viewport3DInputsMatchPress(inputBindings, ActionPan, button, mods);
}

bool Viewport3D::navMatchesFly(int button, int mods) const
{
    return viewport3DInputsMatchPress(inputBindings, ActionFly, button, mods);
}

bool Viewport3D::selectHasModifier(int mods) const
{
    return inputBindings.matchesHeldModifiers(ActionAddToSelection, mods)
        || inputBindings.matchesHeldModifiers(ActionRemoveFromSelection, mods);
}

bool Viewport3D::isCancelKey(const QKeyEvent *event) const
{
    return inputBindings.matchesKey(ActionCancel, event);
}

bool Viewport3D::isCancelMouse(const QMouseEvent *event) const
{
    return inputBindings.matchesMouse(ActionCancel, event);
}

bool Viewport3D::isFlyMoveKey(const QKeyEvent *event) const
{
    return inputBindings.matchesKey(ActionMove, event) || inputBindings.matchesKey(ActionUpDown, event);
}

void Viewport3D::appendAxisLockHint(InputHints &hints) const
{
    InputHint hint;
    for (const qint32 id : {ActionLockX, ActionLockY, ActionLockZ, ActionFree}) {
        const InputBindingMap::Action *action = inputBindings.findAction(id);
        if (action && !action->bindings.isEmpty())
            hint.bindings.append(action->bindings.first());
    }
    if (hint.bindings.isEmpty())
        return;
    hint.label = QObject::tr("Axis lock");
    hint.active = false;
    hints.append(hint);
}

void Viewport3D::publishInputHints()
{
    if (!isVisible())
        return;
    const int m = int(QGuiApplication::queryKeyboardModifiers()) & InputBinding::ModifierMask;
    const bool shift = m & Qt::ShiftModifier;
    const bool control = m & Qt::ControlModifier;
    InputHints list = activeTool ? activeTool->inputHints() : InputHints();
    const bool toolHints = !list.isEmpty();
    const auto add = [&](qint32 id, bool active = false) { inputBindings.appendHint(list, id, active); };
    const auto navigation = [&] {
        add(ActionOrbit);
        add(ActionPan, shift);
        add(ActionZoom);
        add(ActionFly);
        if (hasSelection)
            add(ActionContextMenu);
    };
    if (flyActive) {
        add(ActionMove);
        add(ActionUpDown);
        add(ActionFaster, shift);
        add(ActionLook);
        add(ActionSpeed);
        add(ActionReleaseToStop);
    } else if (gizmoDragState.active()) {
        if (!toolHints) {
            add(ActionCancel);
            if (activeTool)
                activeTool->appendTypedValueHints(list);
        }
        appendAxisLockHint(list);
        navigation();
    } else if (faceDragActive() || reshapeGestureArmed()) {
        add(ActionCancel);
        if (faceDragActive())
            appendAxisLockHint(list);
        navigation();
    } else {
        if (drawToolActive()) {
            appendAxisLockHint(list);
        } else if (faceToolActive()) {
            add(ActionPushPull);
        } else {
            if (reshapeActive())
                add(ActionMoveVertex);
            if (gizmoVisibleValue)
                add(ActionMoveRotateScale);
            add(ActionSelect);
            add(ActionBoxSelect);
            add(ActionAddToSelection, shift);
            add(ActionRemoveFromSelection, control);
        }
        if (qobject_cast<Boolean2DTool *>(activeTool) || qobject_cast<Boolean3DTool *>(activeTool))
            add(ActionApply);
        if (hasSelection && !faceToolActive() && !drawToolActive())
            add(ActionDelete);
        if (containerEditActive())
            add(ActionExitGroup);
        navigation();
    }
    InputHintHub::instance()->publish(this, list);
}

} // namespace Vorn
