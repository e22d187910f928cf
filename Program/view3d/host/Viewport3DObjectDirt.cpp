// Viewport3D: the objects that announced a change since the last rebuild,
// turned into the dirt of the object passes, and the facts of mesh objects
// kept for clean ones.

#include "view3d/host/Viewport3DObjectDirt.h"

#include "render2d/CategoryFilter.h"
#include "render2d/CategoryFilterSettings.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject3D.h"
#include "ui/kit/ThemeManager.h"
#include "view3d/host/Viewport3D.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Vorn {

namespace {

QByteArray viewport3DObjectDirtGroupKey(const Viewport3DMeshFacts &facts)
{
    const quint64 values[] = {facts.hash, quint64(facts.count), quint64(facts.fill.rgba()),
                              quint64(facts.edge.rgba())};
    const double look[] = {double(float(facts.edgeWidth)), facts.opacity};
    QByteArray key(reinterpret_cast<const char *>(values), sizeof(values));
    key.append(reinterpret_cast<const char *>(look), sizeof(look));
    return key;
}

} // namespace

const SceneObject *Viewport3DObjectDirt::topOf(const SceneObject *object)
{
    const SceneObject *current = object;
    for (int i = 0; i < 256 && current; ++i) {
        auto *parent = qobject_cast<const SceneObject *>(current->parentGroupLink().target());
        if (!parent)
            break;
        current = parent;
    }
    return current;
}

void Viewport3D::noteObjectAnnounced()
{
    auto *object = qobject_cast<DocumentObject *>(sender());
    if (!object)
        return;
    if (qobject_cast<SceneObject *>(object))
        announcedObjects.insert(object->id());
    else
        announcedOther = true;
}

void Viewport3D::watchObject(DocumentObject *object)
{
    connect(object, &DocumentObject::objectChanged, this, &Viewport3D::noteObjectAnnounced, Qt::UniqueConnection);
}

void Viewport3D::applyObjectDirt()
{
    Viewport3DObjectDirt dirt;
    const Viewport3DObjectIndex &index = objectIndex();
    Viewport3DObjectInputs inputs;
    inputs.renderMode = renderMode;
    inputs.originX = renderOrigin.x;
    inputs.originY = renderOrigin.y;
    inputs.excluded = excludedObjectIds.get();
    inputs.excludedSize = excludedObjectIds ? excludedObjectIds->size() : 0;
    inputs.dark = ThemeManager::instance()->palette.windowBackground.lightnessF() < 0.5;
    const CategoryFilterSettings *categories = CategoryFilterSettings::instance();
    for (int k = 0; k < 3; ++k)
        inputs.categoryModes[size_t(k)] = categories->mode(k);
    if (document) {
        inputs.actives = {document->activeDesignLayer(), document->activeObjectType(), document->activeDepartment()};
    }
    inputs.instancing = instancingEnabled;
    inputs.minPlacements = minPlacements;
    inputs.maxGroups = maxGroups;

    dirt.all = !objectDirtKnown || index.generation != objectDirtGeneration || announcedOther
        || !(inputs == objectInputs);
    if (!dirt.all && document) {
        for (const UniqueId &id : std::as_const(announcedObjects)) {
            if (auto *object = qobject_cast<SceneObject *>(document->findObject(id))) {
                dirt.tops.insert(object);
                dirt.tops.insert(Viewport3DObjectDirt::topOf(object));
            }
        }
    }
    announcedObjects.clear();
    announcedOther = false;
    objectInputs = inputs;
    objectDirtKnown = true;
    objectDirtGeneration = index.generation;
    if (dirt.all) {
        rigBraceCache.clear();
    } else if (!dirt.tops.isEmpty()) {
        for (RigMemberObject *member : index.rigMembers) {
            const auto kept = rigBraceCache.constFind(member->id());
            if (kept != rigBraceCache.constEnd() && dirt.isDirtyUnder(kept->top))
                rigBraceCache.remove(member->id());
        }
    }

    meshFacts.resize(index.meshes.size());
    for (size_t i = 0; i < index.meshes.size(); ++i) {
        Viewport3DMeshFacts &facts = meshFacts[i];
        SceneObject3D *mesh = index.meshes[i];
        if (facts.known && !dirt.isDirtyUnder(facts.top))
            continue;
        facts = Viewport3DMeshFacts();
        facts.known = true;
        facts.top = Viewport3DObjectDirt::topOf(mesh);
        facts.plain = plainVertexMesh(mesh) != nullptr;
        facts.opacity = categoryFilterOpacity(mesh);
        facts.matrix = mesh->worldMatrix();
        for (int c = 0; c < 4 && facts.finite; ++c) {
            for (int r = 0; r < 4 && facts.finite; ++r)
                facts.finite = std::isfinite(facts.matrix[c][r]) && std::abs(facts.matrix[c][r]) <= 1e12;
        }
        objectStyle(mesh, false, &facts.fill, &facts.edge, &facts.edgeWidth);
        facts.hash = mesh->meshHash();
        facts.count = qint64(mesh->meshVerticesAttribute().get().size());
        facts.groupKey = viewport3DObjectDirtGroupKey(facts);
        // The world box: meshes of a composite count for the composite, other
        // meshes inside groups not at all.
        DocumentObject *parent = mesh->parentGroupLink().target();
        facts.boxed = !mesh->meshVerticesAttribute().get().empty() && mesh->meshAssetIdAttribute().get().isEmpty()
            && (!parent || qobject_cast<ComputedGeometryObject *>(parent));
        facts.owner = parent && qobject_cast<ComputedGeometryObject *>(parent) ? parent : mesh;
        facts.placement = facts.matrix * glm::translate(glm::dmat4(1.0), -mesh->pivotOffsetAttribute().get());
    }
}

} // namespace Vorn
