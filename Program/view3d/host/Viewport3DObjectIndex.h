#pragma once

#include <cstddef>
#include <vector>

namespace Vorn {

class Actor;
class Document;
class EquipmentObject;
class RigMemberObject;
class SceneObject;
class SceneObject3D;

// Viewport3DObjectIndex: the document objects the rebuild's object passes
// look at, by kind, each list in document order: placed symbols, mesh
// objects, objects that may name a model asset (meshes and equipment), truss
// and other rig members. Made again whenever objects are added or removed,
// so that a rebuild walks these instead of every object of the drawing.
struct Viewport3DObjectIndex
{
    std::vector<Actor *> actors;
    std::vector<SceneObject3D *> meshes;
    std::vector<SceneObject *> modelObjects;
    std::vector<RigMemberObject *> rigMembers;
    std::size_t documentSize = 0;
    bool stale = true;
    // generation: counts the times the index was made.
    unsigned long long generation = 0;

    void rebuild(const Document &document);
};

} // namespace Vorn
