#pragma once

#include <QtGlobal>

namespace Vorn {

// Viewport3DAction: the ids of the 3D view's 27 input actions, in the order
// its binding map adds them. One map serves the hint strip, the scene's
// navigation decisions, the key handling and the selection modifiers.
enum Viewport3DAction : qint32 {
    ActionOrbit = 0,
    ActionPan = 1,
    ActionZoom = 2,
    ActionFly = 3,
    ActionContextMenu = 4,
    ActionSelect = 5,
    ActionBoxSelect = 6,
    ActionAddToSelection = 7,
    ActionRemoveFromSelection = 8,
    ActionMoveRotateScale = 9,
    ActionCopy = 10,
    ActionCancel = 11,
    ActionLockX = 12,
    ActionLockY = 13,
    ActionLockZ = 14,
    ActionFree = 15,
    ActionPushPull = 16,
    ActionMoveVertex = 17,
    ActionDelete = 18,
    ActionApply = 19,
    ActionExitGroup = 20,
    ActionMove = 21,
    ActionUpDown = 22,
    ActionFaster = 23,
    ActionSpeed = 24,
    ActionLook = 25,
    ActionReleaseToStop = 26,
};

} // namespace Vorn
