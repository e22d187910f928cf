// Viewport3D: equal plain meshes (the same vertices, look and opacity, as
// fixtures of one kind are) and equal truss pieces (the same tubes in the
// same look from their drawings) drawn from one instance table: the mesh
// baked once, one row per placement. Shaded modes only: the hidden-line art
// of a mesh depends on where it stands and stays in the merged bake.

#include "view3d/host/Viewport3D.h"

#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject3D.h"
#include "view3d/scene/AssetInstanceTable.h"
#include "view3d/scene/HiddenLineBake.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/RenderableBake.h"
#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QHash>
#include <QMatrix4x4>

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vorn {

namespace {

// Viewport3DMeshGroup: the meshes of one look, in document order (the first
// is the prototype), with the look.
struct Viewport3DMeshGroup
{
    QColor fill;
    QColor edge;
    double edgeWidth = 1.0;
    double opacity = 1.0;
    double crease = 0.0;
    QByteArray key;
    std::vector<SceneObject3D *> meshes;
    std::vector<glm::dmat4> matrices;
    // Of truss pieces: the renderable that draws each piece's drawing.
    std::vector<UniqueId> renderables;
};

// viewport3DMeshRenderMatrix: world to render space (Y up, about the origin).
glm::dmat4 viewport3DMeshRenderMatrix(const RenderOrigin &origin)
{
    glm::dmat4 m(0.0);
    m[0][0] = 1.0; // x -> x
    m[1][2] = 1.0; // y -> z
    m[2][1] = 1.0; // z -> y
    m[3] = glm::dvec4(-origin.x, 0.0, -origin.y, 1.0);
    return m;
}

// viewport3DMeshChordKey: the key of a truss mesh's look among equal ones:
// the mesh, its pivot and the look its drawing gives it.
QByteArray viewport3DMeshChordKey(const Viewport3DMeshFacts &facts, const glm::dvec3 &pivot, const QColor &fill,
                                  const QColor &edge, double edgeWidth, double opacity)
{
    const quint64 values[] = {facts.hash, quint64(facts.count), quint64(fill.rgba()), quint64(edge.rgba())};
    const double look[] = {double(float(edgeWidth)), opacity, pivot.x, pivot.y, pivot.z};
    QByteArray key("chord");
    key.append(reinterpret_cast<const char *>(values), sizeof(values));
    key.append(reinterpret_cast<const char *>(look), sizeof(look));
    return key;
}

} // namespace

void Viewport3D::setInstancedChords(QSet<UniqueId> chords, QHash<UniqueId, UniqueId> renderables)
{
    // A piece that joins or leaves a table changes what its drawing's entry
    // holds: that entry is baked again, by a full walk.
    bool erased = false;
    const auto forget = [this, &erased](const UniqueId &mesh, const QHash<UniqueId, UniqueId> &drawings) {
        const auto found = drawings.constFind(mesh);
        if (found != drawings.constEnd()) {
            bakeCache->eraseRenderableEntry(*found);
            erased = true;
        }
    };
    for (const UniqueId &id : std::as_const(instancedChords)) {
        if (!chords.contains(id))
            forget(id, instancedChordRenderables);
    }
    for (const UniqueId &id : std::as_const(chords)) {
        if (!instancedChords.contains(id))
            forget(id, renderables);
    }
    if (erased)
        bakeCache->kept.valid = false;
    instancedChords = std::move(chords);
    instancedChordRenderables = std::move(renderables);
}

SceneObject3D *Viewport3D::plainVertexMesh(DocumentObject *object) const
{
    auto *mesh = qobject_cast<SceneObject3D *>(object);
    if (!mesh || mesh->meshVerticesAttribute().get().empty() || !mesh->meshAssetIdAttribute().get().isEmpty())
        return nullptr;
    if (qobject_cast<ComputedGeometryObject *>(mesh->parentGroupLink().target()))
        return nullptr;
    if (!mesh->isVisibleInHierarchy() || isExcluded(mesh))
        return nullptr;
    return mesh;
}

int Viewport3D::appendMeshInstanceGroups(int k, QVariantList &groups)
{
    suppressedMeshes.clear();
    if (renderMode == 1 || !document) {
        setInstancedChords({}, {});
        return k;
    }
    QHash<QByteArray, int> index;
    std::vector<Viewport3DMeshGroup> candidates;
    const std::vector<SceneObject3D *> &meshes = objectIndex().meshes;
    for (size_t i = 0; i < meshes.size() && i < meshFacts.size(); ++i) {
        const Viewport3DMeshFacts &facts = meshFacts[i];
        if (!facts.plain || !(facts.opacity > 0.0) || !facts.finite)
            continue;
        auto found = index.find(facts.groupKey);
        if (found == index.end()) {
            found = index.insert(facts.groupKey, int(candidates.size()));
            Viewport3DMeshGroup look;
            look.fill = facts.fill;
            look.edge = facts.edge;
            look.edgeWidth = facts.edgeWidth;
            look.opacity = facts.opacity;
            look.key = facts.groupKey;
            candidates.push_back(std::move(look));
        }
        candidates[size_t(*found)].meshes.push_back(meshes[i]);
        candidates[size_t(*found)].matrices.push_back(facts.matrix);
    }
    // Truss pieces: the tubes of a rig member, drawn with its drawing's look.
    const Viewport3DBakeSettings settings = bakeSettings();
    Scene2DRenderer *renderer = canvasView ? &canvasView->renderer : nullptr;
    for (size_t i = 0; renderer && i < meshes.size() && i < meshFacts.size(); ++i) {
        const Viewport3DMeshFacts &facts = meshFacts[i];
        SceneObject3D *mesh = meshes[i];
        auto *member = qobject_cast<RigMemberObject *>(mesh->parentGroupLink().target());
        if (facts.plain || !facts.finite || !member || member->memberKind() != RigMemberKind::Truss
            || member->object3D() != mesh || !member->equipment())
            continue;
        Renderable2D *r = renderer->getRenderable(member->equipment()->id(), false);
        SceneObject *drawing = nullptr;
        if (!r || !renderableDrawnIn3D(r, &drawing, false) || meshChildOf(drawing) != mesh
            || renderableIsText(document, r->id, *r) || !(r->effectiveOpacity() > 0.0))
            continue;
        QColor fill, edge;
        double crease = 0.0;
        meshChildLook(settings, *r, *mesh, &fill, &edge, &crease);
        const QByteArray key = viewport3DMeshChordKey(facts, mesh->pivotOffsetAttribute().get(), fill, edge,
                                                      r->strokeWidth, r->effectiveOpacity());
        auto found = index.find(key);
        if (found == index.end()) {
            found = index.insert(key, int(candidates.size()));
            Viewport3DMeshGroup look;
            look.fill = fill;
            look.edge = edge;
            look.edgeWidth = r->strokeWidth;
            look.opacity = r->effectiveOpacity();
            look.crease = crease;
            look.key = key;
            candidates.push_back(std::move(look));
        }
        candidates[size_t(*found)].meshes.push_back(mesh);
        candidates[size_t(*found)].matrices.push_back(facts.matrix);
        candidates[size_t(*found)].renderables.push_back(r->id);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Viewport3DMeshGroup &a, const Viewport3DMeshGroup &b) {
        return a.meshes.size() > b.meshes.size();
    });

    const glm::dmat4 toRender = viewport3DMeshRenderMatrix(renderOrigin);
    const glm::dmat4 fromRender = glm::inverse(toRender);
    QSet<UniqueId> chords;
    QHash<UniqueId, UniqueId> chordDrawings;
    for (const Viewport3DMeshGroup &group : candidates) {
        if (k >= maxGroups || int(group.meshes.size()) < minPlacements)
            break;
        SceneObject3D *prototype = group.meshes.front();
        const glm::dmat4 &prototypeMatrix = group.matrices.front();
        if (!(std::abs(glm::determinant(prototypeMatrix)) > 1e-12))
            continue;
        // Every placement relative to the prototype, in render space: the
        // prototype is baked where it stands and each row moves it onto one
        // mesh.
        const glm::dmat4 unplace = glm::inverse(prototypeMatrix) * fromRender;
        std::vector<QMatrix4x4> rows;
        rows.reserve(group.meshes.size());
        for (const glm::dmat4 &world : group.matrices) {
            const glm::dmat4 m = toRender * world * unplace;
            QMatrix4x4 row;
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r)
                    row(r, c) = float(m[c][r]);
            }
            rows.push_back(row);
        }
        QByteArray key = group.key;
        key.append(reinterpret_cast<const char *>(&prototypeMatrix), sizeof(prototypeMatrix));
        key.append(reinterpret_cast<const char *>(&renderOrigin), sizeof(renderOrigin));
        key.append(prototype->id().toString().toLatin1());
        AssetInstanceSlot &slot = instanceSlot(k);
        if (slot.meshKey != key) {
            Viewport3DBakeEntry entry;
            bakeSceneMesh3D(settings, prototype, group.fill, group.edge, group.edgeWidth, group.opacity, entry,
                            group.crease);
            if (entry.fillsOpaque.indices.empty() && entry.fillsBlend.indices.empty() && entry.edges.indices.empty())
                continue;
            uploadMeshBuffer3D(slot.opaque, entry.fillsOpaque, false);
            uploadMeshBuffer3D(slot.blend, entry.fillsBlend, false);
            uploadMeshBuffer3D(slot.edges, entry.edges, true);
            slot.meshKey = key;
        }
        slot.table->setInstanceMatrices(rows);
        if (group.renderables.empty()) {
            for (SceneObject3D *mesh : group.meshes)
                suppressedMeshes.insert(mesh->id());
        } else {
            for (size_t i = 0; i < group.meshes.size(); ++i) {
                chords.insert(group.meshes[i]->id());
                chordDrawings.insert(group.meshes[i]->id(), group.renderables[i]);
            }
        }
        groups.append(instanceSlotMap(slot));
        ++k;
    }
    setInstancedChords(std::move(chords), std::move(chordDrawings));
    return k;
}

} // namespace Vorn
