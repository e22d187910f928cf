#pragma once

#include <vector>

namespace Vorn {

class SceneObject;

// The stacking order of scene objects that share a design layer or a container:
// the greater "SortKey" lies above, equal keys are decided by id, the empty key
// lies lowest. The restack operations rewrite only the keys of selected objects
// (through the recording setter, so the caller's open transaction holds them) and
// open no transaction themselves. `members` are all objects of one layer or
// container; selected objects that are not members are ignored. Neither list
// may hold null entries.

// sortKeyLess: true when `a` lies below `b`.
bool sortKeyLess(const SceneObject *a, const SceneObject *b);

// bringToFront: the selection goes above every unselected member as one block,
// keeping its internal order.
void bringToFront(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected);
// sendToBack: the selection goes below every unselected member as one block,
// keeping its internal order.
void sendToBack(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected);
// bringForward: each selected object passes the nearest unselected object above it.
void bringForward(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected);
// sendBackward: each selected object passes the nearest unselected object below it.
void sendBackward(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected);

} // namespace Vorn
