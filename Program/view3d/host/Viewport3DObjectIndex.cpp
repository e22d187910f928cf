#include "view3d/host/Viewport3DObjectIndex.h"

#include "view3d/host/Viewport3D.h"

#include "scene/data/Actor.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject3D.h"

namespace Vorn {

void Viewport3DObjectIndex::rebuild(const Document &document)
{
    actors.clear();
    meshes.clear();
    modelObjects.clear();
    rigMembers.clear();
    for (const auto &owned : document.objects()) {
        DocumentObject *object = owned.get();
        if (auto *actor = qobject_cast<Actor *>(object))
            actors.push_back(actor);
        if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
            meshes.push_back(mesh);
            modelObjects.push_back(mesh);
        } else if (auto *equipment = qobject_cast<EquipmentObject *>(object)) {
            modelObjects.push_back(equipment);
        }
        if (auto *member = qobject_cast<RigMemberObject *>(object))
            rigMembers.push_back(member);
    }
    documentSize = document.objects().size();
    stale = false;
    ++generation;
}

const Viewport3DObjectIndex &Viewport3D::objectIndex()
{
    // The size check covers objects put into the document without a signal
    // yet (a replay announces them afterwards).
    if (!document) {
        const unsigned long long generation = objectIndexValue.generation + 1;
        objectIndexValue = Viewport3DObjectIndex();
        objectIndexValue.generation = generation;
    } else if (objectIndexValue.stale || objectIndexValue.documentSize != document->objects().size()) {
        objectIndexValue.rebuild(*document);
    }
    return objectIndexValue;
}

} // namespace Vorn
