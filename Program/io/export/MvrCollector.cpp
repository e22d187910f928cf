#include "io/export/MvrCollector.h"

#include "io/export/MvrExportTexts.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ObjectType.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

std::vector<SceneObject *> mvrCollectorChildren(const SceneObject *object)
{
    std::vector<SceneObject *> out;
    const auto *group = qobject_cast<const SceneGroup *>(object);
    if (!group)
        return out;
    for (DocumentObject *child : group->childrenLinks().targets())
        out.push_back(qobject_cast<SceneObject *>(child));
    return out;
}

bool mvrCollectorHasMesh(const SceneObject3D *mesh)
{
    return !attributeValue(mesh, QStringLiteral("MeshAssetId")).toString().isEmpty()
        || mesh->meshVerticesAttribute().get().size() >= 3;
}

double mvrCollectorVisibility(const DocumentObject *object)
{
    return attributeValue(object, QStringLiteral("Visibility")).toDouble();
}

// The fixture type's asset of a lighting device: the first symbol whose asset
// names a GDTF archive decides, held by the store or not.
Asset *mvrCollectorFixtureAsset(const SceneObject *device, DocumentStore *store, bool &held)
{
    held = false;
    for (SceneObject *child : mvrCollectorChildren(device)) {
        const auto *instance = qobject_cast<const AssetInstance *>(child);
        Asset *asset = instance ? instance->symbolAsset() : nullptr;
        const QString key = asset ? attributeValue(asset, QStringLiteral("GdtfArchiveId")).toString() : QString();
        if (key.isEmpty())
            continue;
        if (!store) {
            held = true;
        } else {
            const std::shared_ptr<ImageAsset> file = GdtfImporter::cachedFixture(&store->assetStore(), key);
            held = file && !file->data().isEmpty();
        }
        return asset;
    }
    return nullptr;
}

void mvrCollectorCount(MvrExportCounts &c, Collector::Source source, qint32 kind)
{
    if (source == Collector::FixtureWithType) {
        ++c.fixtures;
        return;
    }
    if (source == Collector::FixtureWithoutType) {
        ++c.withoutFixtureType;
        ++c.sceneObjects;
        return;
    }
    switch (kind) {
    case MvrObject::GroupObject: ++c.groups; break;
    case MvrObject::FocusPoint: ++c.focusPoints; break;
    case MvrObject::Truss: ++c.trusses; break;
    case MvrObject::Support: ++c.hoists; break;
    case MvrObject::VideoScreen: ++c.videoScreens; break;
    case MvrObject::Projector: ++c.projectors; break;
    default: ++c.sceneObjects; break;
    }
}

} // namespace

bool isPlainSceneGroup(const DocumentObject *object)
{
    return object && object->typeName() == QLatin1StringView("SceneGroup");
}

bool hasSceneryGeometry(SceneObject *object, int depth)
{
    if (!object || depth > 64)
        return false;
    if (const auto *mesh = qobject_cast<const SceneObject3D *>(object))
        return mvrCollectorHasMesh(mesh);
    if (qobject_cast<const AssetInstance *>(object))
        return !attributeValue(object, QStringLiteral("Model3DAssetId")).toString().isEmpty();
    if (qobject_cast<const SceneGroup *>(object))
        for (SceneObject *child : mvrCollectorChildren(object))
            if (hasSceneryGeometry(child, depth + 1))
                return true;
    return false;
}

bool isSceneryOnlyGroup(SceneGroup *group, int depth, bool &geometry)
{
    if (depth > 64)
        return false;
    for (SceneObject *child : mvrCollectorChildren(group)) {
        if (!child)
            continue;
        if (!ownedMvrUuid(child).isEmpty() || !mvrEquipmentTypeName(child).isEmpty())
            return false;
        if (const auto *mesh = qobject_cast<const SceneObject3D *>(child)) {
            geometry = geometry || mvrCollectorHasMesh(mesh);
            continue;
        }
        if (!isPlainSceneGroup(child) || !isSceneryOnlyGroup(qobject_cast<SceneGroup *>(child), depth + 1, geometry))
            return false;
    }
    return true;
}

QString mvrEquipmentTypeName(const SceneObject *object)
{
    static const QString names[] = {QStringLiteral("Focus Point"), QStringLiteral("Video Screen"),
                                    QStringLiteral("LED Screen"), QStringLiteral("Projector"),
                                    QStringLiteral("Straight Truss")};
    const ObjectType *type = qobject_cast<const ObjectType *>(linkTarget(object, QStringLiteral("ObjectType")));
    for (int i = 0; type && i < 64; ++i, type = type->parentType()) {
        const QString name = attributeValue(type, QStringLiteral("Name")).toString().trimmed();
        for (const QString &candidate : names)
            if (name.compare(candidate, Qt::CaseInsensitive) == 0)
                return candidate;
    }
    return {};
}

Collector::Collector(Document *document_, GeneralSceneDescription *scene_, DocumentStore *store_,
                     const MvrExportOptions *options_)
    : document(document_), scene(scene_), store(store_), options(options_)
{
}

std::vector<SceneObject *> Collector::rootObjects() const
{
    std::vector<SceneObject *> roots;
    if (!scene)
        return roots;
    const std::vector<DocumentObject *> listed = scene->objectsAttribute().targets();
    if (!options->selectionOnly) {
        for (DocumentObject *entry : listed) {
            auto *object = qobject_cast<SceneObject *>(entry);
            if (object && !linkTarget(object, QStringLiteral("ParentGroup")))
                roots.push_back(object);
        }
        return roots;
    }
    if (!document)
        return roots;
    QSet<SceneObject *> selected;
    for (const UniqueId &id : options->selectedIds) {
        auto *object = qobject_cast<SceneObject *>(document->findObject(id));
        if (!object)
            continue;
        // A part of a composite stands for the whole composite.
        for (int i = 0; i < 64; ++i) {
            auto *parent = qobject_cast<SceneObject *>(linkTarget(object, QStringLiteral("ParentGroup")));
            if (!parent || isPlainSceneGroup(parent))
                break;
            object = parent;
        }
        selected.insert(object);
    }
    QSet<SceneObject *> nested;
    for (SceneObject *object : std::as_const(selected)) {
        DocumentObject *up = linkTarget(object, QStringLiteral("ParentGroup"));
        for (int i = 0; up && i < 64; ++i, up = linkTarget(up, QStringLiteral("ParentGroup")))
            if (auto *ancestor = qobject_cast<SceneObject *>(up); ancestor && selected.contains(ancestor)) {
                nested.insert(object);
                break;
            }
    }
    for (DocumentObject *entry : listed) {
        auto *object = qobject_cast<SceneObject *>(entry);
        if (object && selected.contains(object) && !nested.contains(object))
            roots.push_back(object);
    }
    return roots;
}

void Collector::collect()
{
    for (SceneObject *root : rootObjects())
        collectObject(root, nullptr, 0);
    QSet<QString> typeKeys;
    for (const std::unique_ptr<Node> &node : nodes) {
        mvrCollectorCount(counts, node->source, node->kind);
        if (node->source == FixtureWithType)
            typeKeys.insert(attributeValue(node->fixtureAsset, QStringLiteral("GdtfArchiveId")).toString());
    }
    counts.fixtureTypes = qint32(typeKeys.size());
}

bool Collector::hiddenByFilter(SceneObject *object) const
{
    if (!object->isVisibleInHierarchy())
        return true;
    const auto *layer = qobject_cast<const DesignLayer *>(linkTarget(object, QStringLiteral("DesignLayer")));
    if (layer && mvrCollectorVisibility(layer) <= 0)
        return true;
    const auto *department = qobject_cast<const Department *>(linkTarget(object, QStringLiteral("Department")));
    return department && mvrCollectorVisibility(department) <= 0;
}

void Collector::collectObject(SceneObject *object, Node *group, int depth)
{
    if (!object || depth >= 65 || nodeByObject.contains(object) || linkTarget(object, QStringLiteral("ParentAsset")))
        return;
    if (options->visibleOnly && hiddenByFilter(object))
        return;
    auto node = std::make_unique<Node>();
    node->object = object;
    bool drawingOnly = false;
    if (!mvrKindOf(object, *node, drawingOnly)) {
        if (drawingOnly) {
            ++counts.drawingOnlyLeftOut;
            appendLimited(drawingOnlyNames, displayNameOf(object));
        } else {
            ++emptyGeometrySkipped;
        }
        return;
    }
    if (node->source >= SceneryGroup && !options->includeScenery)
        return;
    node->groupParent = group;
    place(*node);
    Node *raw = node.get();
    const size_t before = nodes.size();
    nodes.push_back(std::move(node));
    nodeByObject.insert(object, raw);
    if (raw->source != Group)
        return;
    for (SceneObject *child : mvrCollectorChildren(object))
        collectObject(child, raw, depth + 1);
    if (nodes.size() == before + 1) {
        // An exported group always has an exported member.
        nodeByObject.remove(object);
        nodes.pop_back();
    }
}

bool Collector::mvrKindOf(SceneObject *object, Node &node, bool &drawingOnly) const
{
    drawingOnly = false;
    if (qobject_cast<LightingDevice *>(object)) {
        bool held = false;
        Asset *asset = mvrCollectorFixtureAsset(object, store, held);
        if (asset && held) {
            node.kind = MvrObject::Fixture;
            node.source = FixtureWithType;
            node.fixtureAsset = asset;
        } else {
            node.kind = MvrObject::SceneObject;
            node.source = FixtureWithoutType;
        }
        return true;
    }
    if (qobject_cast<HoistObject *>(object)) {
        node.kind = MvrObject::Support;
        node.source = Hoist;
        return true;
    }
    if (qobject_cast<RigMemberObject *>(object)) {
        node.kind = MvrObject::Truss;
        node.source = RigMember;
        return true;
    }
    const bool plainGroup = isPlainSceneGroup(object);
    if (plainGroup || qobject_cast<EquipmentObject *>(object) || qobject_cast<SceneObject3D *>(object)) {
        const QString type = mvrEquipmentTypeName(object);
        const qint32 kind = type == QLatin1StringView("Focus Point")                                         ? MvrObject::FocusPoint
            : (type == QLatin1StringView("Video Screen") || type == QLatin1StringView("LED Screen")) ? MvrObject::VideoScreen
            : type == QLatin1StringView("Projector")                                                 ? MvrObject::Projector
            : type == QLatin1StringView("Straight Truss")                                            ? MvrObject::Truss
                                                                                                     : -1;
        if (kind >= 0) {
            node.kind = kind;
            node.source = EquipmentType;
            return true;
        }
    }
    if (plainGroup) {
        bool geometry = false;
        if (isSceneryOnlyGroup(qobject_cast<SceneGroup *>(object), 0, geometry) && geometry) {
            node.kind = MvrObject::SceneObject;
            node.source = SceneryGroup;
        } else {
            node.kind = MvrObject::GroupObject;
            node.source = Group;
        }
        return true;
    }
    if (qobject_cast<SceneGroup *>(object)) {
        if (hasSceneryGeometry(object, 0)) {
            node.kind = MvrObject::SceneObject;
            node.source = CompositeScenery;
            return true;
        }
        drawingOnly = true;
        return false;
    }
    if (const auto *mesh = qobject_cast<const SceneObject3D *>(object)) {
        if (!mvrCollectorHasMesh(mesh))
            return false;
        node.kind = MvrObject::SceneObject;
        node.source = Mesh3D;
        return true;
    }
    if (qobject_cast<AssetInstance *>(object)
        && !attributeValue(object, QStringLiteral("Model3DAssetId")).toString().isEmpty()) {
        node.kind = MvrObject::SceneObject;
        node.source = ModelInstance;
        return true;
    }
    drawingOnly = true;
    return false;
}

void Collector::place(Node &node) const
{
    const MvrMatrix m = toMvrMatrix(node.object->worldMatrix());
    const glm::dvec3 u(m.u[0], m.u[1], m.u[2]), v(m.v[0], m.v[1], m.v[2]), w(m.w[0], m.w[1], m.w[2]);
    node.mirrored = glm::dot(u, glm::cross(v, w)) < 0;
    const double ul = glm::length(u);
    const glm::dvec3 u1 = ul > 1e-12 ? u / ul : glm::dvec3(1, 0, 0);
    glm::dvec3 v1 = v - glm::dot(u1, v) * u1;
    if (glm::length(v1) <= 1e-12) {
        v1 = glm::dvec3(-u1.y, u1.x, 0);
        if (glm::length(v1) <= 1e-12)
            v1 = glm::dvec3(u1.z, 0, -u1.x);
    }
    v1 = glm::normalize(v1);
    const glm::dvec3 w1 = glm::cross(u1, v1);
    for (int i = 0; i < 3; ++i) {
        node.placement.u[i] = u1[i];
        node.placement.v[i] = v1[i];
        node.placement.w[i] = w1[i];
        node.placement.o[i] = m.o[i];
    }
}

void Collector::reportProgress(const QString &caption, double fraction, bool force)
{
    if (!options || !options->progress)
        return;
    if (!force && progressTimer.isValid() && progressTimer.elapsed() <= 49)
        return;
    progressTimer.start();
    options->progress(caption, std::clamp(fraction, 0.0, 1.0));
}

void Collector::gatherGeometry(SceneObject *object, const glm::dmat4 &toLocal, std::vector<glm::dvec3> &points,
                               QList<MeshRef> &meshes, int depth)
{
    if (!object || depth > 64)
        return;
    if (depth > 0
        && (qobject_cast<LightingDevice *>(object) || qobject_cast<HoistObject *>(object)
            || qobject_cast<RigMemberObject *>(object)))
        return;
    if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
        const glm::dvec3 pivot = mesh->pivotOffsetAttribute().get();
        const glm::dmat4 world = mesh->worldMatrix() * glm::translate(glm::dmat4(1.0), -pivot);
        const QString assetId = attributeValue(mesh, QStringLiteral("MeshAssetId")).toString();
        if (!assetId.isEmpty()) {
            meshes.append({assetId, attributeValue(mesh, QStringLiteral("MeshFormat")).toString(),
                           attributeValue(mesh, QStringLiteral("MeshPartKey")).toString(),
                           attributeValue(mesh, QStringLiteral("Label")).toString(), world, mesh});
            return;
        }
        const glm::dmat4 m = toLocal * world;
        const std::vector<glm::dvec3> &vertices = mesh->meshVerticesAttribute().get();
        const size_t whole = vertices.size() / 3 * 3;
        for (size_t i = 0; i < whole; ++i)
            points.push_back(glm::dvec3(m * glm::dvec4(vertices[i], 1.0)));
        return;
    }
    if (qobject_cast<AssetInstance *>(object)) {
        const QString modelId = attributeValue(object, QStringLiteral("Model3DAssetId")).toString();
        if (!modelId.isEmpty()) {
            meshes.append({modelId, QString(), QString(), attributeValue(object, QStringLiteral("Label")).toString(),
                           object->worldMatrix(), nullptr});
            return;
        }
    }
    if (qobject_cast<SceneGroup *>(object))
        for (SceneObject *child : mvrCollectorChildren(object))
            gatherGeometry(child, toLocal, points, meshes, depth + 1);
}

int Collector::countPreview(SceneObject *object, int variants, int depth, MvrPreviewCounts &preview,
                            QSet<QString> (&typeKeys)[4], QSet<SceneObject *> &visited)
{
    if (!object || depth >= 65 || visited.contains(object) || linkTarget(object, QStringLiteral("ParentAsset")))
        return 0;
    if (hiddenByFilter(object))
        variants &= ~0b1100;
    if (!variants)
        return 0;
    visited.insert(object);
    Node node;
    node.object = object;
    bool drawingOnly = false;
    if (!mvrKindOf(object, node, drawingOnly)) {
        if (drawingOnly)
            for (int v = 0; v < 4; ++v)
                if (variants & (1 << v))
                    ++preview.variants[v].drawingOnlyLeftOut;
        return 0;
    }
    if (node.source >= SceneryGroup)
        variants &= ~0b0101;
    if (!variants)
        return 0;
    if (node.source == Group) {
        int counted = 0;
        for (SceneObject *child : mvrCollectorChildren(object))
            counted |= countPreview(child, variants, depth + 1, preview, typeKeys, visited);
        variants &= counted;
    }
    for (int v = 0; v < 4; ++v) {
        if (!(variants & (1 << v)))
            continue;
        mvrCollectorCount(preview.variants[v], node.source, node.kind);
        if (node.source == FixtureWithType)
            typeKeys[v].insert(attributeValue(node.fixtureAsset, QStringLiteral("GdtfArchiveId")).toString());
    }
    return variants;
}

MvrExportCounts mvrExportCounts(Document *document, GeneralSceneDescription *scene, const MvrExportOptions &options)
{
    if (!document || !scene)
        return {};
    Collector collector(document, scene, nullptr, &options);
    collector.collect();
    return collector.counts;
}

MvrPreviewCounts mvrExportPreview(Document *document, GeneralSceneDescription *scene, const MvrExportOptions &options)
{
    MvrPreviewCounts preview;
    if (!document || !scene)
        return preview;
    Collector collector(document, scene, nullptr, &options);
    QSet<QString> typeKeys[4];
    QSet<SceneObject *> visited;
    for (SceneObject *root : collector.rootObjects())
        collector.countPreview(root, 0b1111, 0, preview, typeKeys, visited);
    for (int v = 0; v < 4; ++v)
        preview.variants[v].fixtureTypes = qint32(typeKeys[v].size());
    return preview;
}

} // namespace Vorn
