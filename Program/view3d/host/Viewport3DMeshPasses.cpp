// Viewport3D: the two passes of the rebuild over model objects: plain vertex
// meshes, and the hidden-line art of model assets; and the sweep after them.

#include "view3d/host/Viewport3D.h"

#include "render2d/CategoryFilter.h"
#include "render2d/ProjectedArt.h"
#include "view3d/assets/MeshSoupCache.h"
#include "render2d/ViewProviderStyle.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"
#include "ui/kit/ThemeManager.h"
#include "view3d/assets/MeshLineArt.h"
#include "view3d/host/Viewport3DRebuildLists.h"
#include "view3d/scene/HiddenLineBake.h"

#include <QDebug>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// viewport3DMeshInRange: every point of the mesh, placed, is a number within
// the drawable range.
bool viewport3DMeshInRange(const std::vector<glm::dvec3> &points, const glm::dmat4 &matrix)
{
    for (const glm::dvec3 &v : points) {
        const glm::dvec3 p(matrix * glm::dvec4(v, 1.0));
        if (!(std::abs(p.x) <= 1e12) || !(std::abs(p.y) <= 1e12) || !(std::abs(p.z) <= 1e12))
            return false;
    }
    return true;
}

// viewport3DMeshFindFlat: the first 2D object at or below the object, at most
// three child levels down.
const SceneObject2D *viewport3DMeshFindFlat(const DocumentObject *object, int depth)
{
    if (!object || depth > 3)
        return nullptr;
    if (auto *flat = qobject_cast<const SceneObject2D *>(object))
        return flat;
    if (auto *group = qobject_cast<const SceneGroup *>(object)) {
        for (DocumentObject *child : group->childrenLinks().targets()) {
            if (const SceneObject2D *found = viewport3DMeshFindFlat(child, depth + 1))
                return found;
        }
    }
    return nullptr;
}

struct Viewport3DMeshStyle
{
    QColor edge;
    QColor fill;
    double opacity = 0.85;
    double width = 1.0;
};

Viewport3DMeshStyle viewport3DMeshDefaultStyle()
{
    Viewport3DMeshStyle style;
    const bool dark = ThemeManager::instance()->palette.windowBackground.lightnessF() < 0.5;
    style.edge = dark ? QColor(226, 232, 240) : QColor(30, 32, 36);
    style.fill = dark ? QColor(128, 128, 132) : QColor(205, 205, 210);
    return style;
}

// viewport3DMeshProjectedStyle: the look a 2D object gives the art drawn for
// it: its stroke colour, its fill colour and opacity when shown, and its
// stroke width in pixels.
Viewport3DMeshStyle viewport3DMeshProjectedStyle(const SceneObject2D *flat)
{
    Viewport3DMeshStyle style = viewport3DMeshDefaultStyle();
    if (!flat)
        return style;
    const QColor stroke = effectiveStrokeColor(flat);
    if (stroke.alpha() > 0)
        style.edge = stroke;
    const QColor fill = effectiveFillColor(flat);
    if (fill.alpha() > 0 && flat->strokeFill().isClosed.get()) {
        style.fill = fill;
        style.opacity = std::clamp(flat->strokeFill().fillOpacity.get(), 0.0, 1.0);
    }
    const double w = flat->strokeFill().strokeWidth.get() * 0.37795275590551186;
    style.width = w > 0.0 ? std::max(1.0, w) : 0.0;
    return style;
}

quint32 viewport3DMeshRgba(const QColor &c)
{
    return c.rgba();
}

QString viewport3DMeshArtNumber(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace

void Viewport3D::objectStyle(const SceneObject *object, bool ownStyle, QColor *fill, QColor *edge,
                             double *edgeWidth) const
{
    Viewport3DMeshStyle style;
    double opacity = 1.0;
    const auto *ownFlat = qobject_cast<const SceneObject2D *>(object);
    if (ownStyle && ownFlat) {
        style = viewport3DMeshProjectedStyle(ownFlat);
        opacity = style.opacity;
    } else {
        SceneObject *top = outermostSceneGroup(const_cast<SceneObject *>(object));
        if (!top || top == object) {
            style = viewport3DMeshDefaultStyle();
            opacity = 1.0;
        } else {
            const SceneObject2D *flat = viewport3DMeshFindFlat(top, 0);
            style = flat ? viewport3DMeshProjectedStyle(flat) : viewport3DMeshDefaultStyle();
            opacity = flat ? style.opacity : 1.0;
        }
    }
    QColor f = style.fill;
    f.setAlphaF(float(std::clamp(f.alphaF() * opacity, 0.0, 1.0)));
    if (auto *mesh = qobject_cast<const SceneObject3D *>(object)) {
        const QRgb material = QRgb(quint32(const_cast<SceneObject3D *>(mesh)->materialColorAttribute().get()));
        if (qAlpha(material) != 0)
            f = QColor::fromRgba(material);
    }
    *fill = f;
    *edge = style.edge;
    *edgeWidth = style.width;
}

void Viewport3D::bakeVertexMeshPass(RebuildLists &lists)
{
    if (!document)
        return;
    const Viewport3DBakeSettings settings = bakeSettings();
    const std::vector<SceneObject3D *> &meshes = objectIndex().meshes;
    for (size_t i = 0; i < meshes.size() && i < meshFacts.size(); ++i) {
        SceneObject3D *mesh = meshes[i];
        const Viewport3DMeshFacts &facts = meshFacts[i];
        // Meshes drawn by an instance table are not baked one by one.
        if (!facts.plain || (!suppressedMeshes.isEmpty() && suppressedMeshes.contains(mesh->id())))
            continue;
        const double opacity = facts.opacity;
        if (!(opacity > 0.0))
            continue;
        const glm::dmat4 &matrix = facts.matrix;
        if (!facts.finite) {
            if (!warnedObjects.contains(mesh->id())) {
                warnedObjects.insert(mesh->id());
                qWarning().noquote() << "[3d] object" << mesh->id().toString()
                                     << "has a placement out of range — not drawn in 3D";
            }
            continue;
        }
        const QColor &fill = facts.fill;
        const QColor &edge = facts.edge;
        const double edgeWidth = facts.edgeWidth;
        const quint64 hash = facts.hash;
        const qint64 count = facts.count;
        Viewport3DMeshEntry &entry = bakeCache->meshEntry(mesh->id());
        const bool same = !entry.entry.isEmpty() && entry.renderMode == renderMode && entry.count == count
            && entry.meshHash == hash && entry.fillRgba == viewport3DMeshRgba(fill)
            && entry.edgeRgba == viewport3DMeshRgba(edge) && entry.edgeWidth == float(edgeWidth)
            && entry.opacity == opacity && matricesEqual(entry.matrix, matrix);
        if (!same) {
            entry.entry.reset();
            if (viewport3DMeshInRange(mesh->meshVerticesAttribute().get(), matrix))
                bakeSceneMesh3D(settings, mesh, fill, edge, edgeWidth, opacity, entry.entry, 0.0);
            else if (!warnedObjects.contains(mesh->id())) {
                warnedObjects.insert(mesh->id());
                qWarning().noquote() << "[3d] object" << mesh->id().toString()
                                     << "has mesh points that are not numbers or out of range — not drawn in 3D";
            }
            if (!entry.entry.isEmpty())
                entry.entry.version = bakeCache->newVersion();
            entry.matrix = matrix;
            entry.meshHash = hash;
            entry.count = count;
            entry.fillRgba = viewport3DMeshRgba(fill);
            entry.edgeRgba = viewport3DMeshRgba(edge);
            entry.edgeWidth = float(edgeWidth);
            entry.opacity = opacity;
            entry.renderMode = renderMode;
            ++lastRebaked;
        } else {
            ++lastReused;
        }
        entry.seen = true;
        lists.add(mesh->id(), &entry.entry);
    }
}

void Viewport3D::bakeHiddenLineAssetPass(RebuildLists &lists, int *patches, int *bakes)
{
    *patches = 0;
    *bakes = 0;
    if (renderMode != 1 || !document || !documentStore)
        return;
    const Viewport3DBakeSettings settings = bakeSettings();
    DocumentStore *store = documentStore;
    for (SceneObject *object : objectIndex().modelObjects) {
        if (!object->isVisibleInHierarchy() || isExcluded(object))
            continue;
        QString assetId, format, part;
        glm::dvec3 pivot(0.0);
        if (auto *mesh = qobject_cast<SceneObject3D *>(object)) {
            assetId = mesh->meshAssetIdAttribute().get();
            format = mesh->meshFormatAttribute().get();
            part = mesh->meshPartKeyAttribute().get();
            pivot = mesh->pivotOffsetAttribute().get();
        } else if (auto *equipment = qobject_cast<EquipmentObject *>(object)) {
            assetId = equipment->model3DAssetIdAttribute().get();
            format = QStringLiteral("glb");
        }
        if (assetId.isEmpty())
            continue;
        const double opacity = categoryFilterOpacity(object);
        if (!(opacity > 0.0))
            continue;
        if (format.isEmpty())
            format = QStringLiteral("glb");
        const MeshSoupCache::Soup soup =
            MeshSoupCache::instance()->soupFor(assetId, format, part, [store, assetId]() -> QByteArray {
                const std::shared_ptr<LibraryAsset> asset = store->assetStore().asset(assetId);
                const auto *image = dynamic_cast<const ImageAsset *>(asset.get());
                return image ? image->data() : QByteArray();
            });
        if (!soup || soup->empty()) {
            const QString key = assetId + part + QStringLiteral("|soup");
            // One warning per asset: the model pass may have given it already.
            if (!MeshSoupCache::instance()->isPending(assetId, part) && !warnedModelKeys.contains(key)
                && !warnedModelKeys.contains(assetId)) {
                warnedModelKeys.insert(key);
                warnedModelKeys.insert(assetId);
                qWarning().nospace() << "[3d] no mesh soup for asset " << assetId << " part '" << part
                                     << "' — object " << object->id().toString()
                                     << " will be MISSING from hidden-line 3D and the 2D plan projection (it may "
                                        "still render shaded).";
            }
            continue;
        }
        QColor fill, edge;
        double edgeWidth = 1.0;
        objectStyle(object, true, &fill, &edge, &edgeWidth);
        const glm::dmat4 matrix = object->worldMatrix();
        Viewport3DMeshEntry &entry = bakeCache->meshEntry(object->id());
        const bool sameLook = !entry.entry.isEmpty() && entry.renderMode == renderMode && entry.soup == soup.get()
            && entry.count == qint64(soup->size()) && entry.fillRgba == viewport3DMeshRgba(fill)
            && entry.edgeRgba == viewport3DMeshRgba(edge) && entry.edgeWidth == float(edgeWidth)
            && entry.opacity == opacity;
        bool bake = !sameLook;
        if (sameLook && !matricesEqual(entry.matrix, matrix)) {
            glm::dmat4 a = entry.matrix;
            glm::dmat4 b = matrix;
            a[3] = glm::dvec4(0.0, 0.0, 0.0, a[3][3]);
            b[3] = glm::dvec4(0.0, 0.0, 0.0, b[3][3]);
            if (matricesEqual(a, b)) {
                const glm::dvec3 delta = glm::dvec3(matrix[3]) - glm::dvec3(entry.matrix[3]);
                entry.entry.translate(delta.x, delta.y, delta.z);
                entry.entry.version = bakeCache->newVersion();
                entry.matrix = matrix;
                ++*patches;
            } else {
                bake = true;
            }
        }
        if (bake) {
            ++*bakes;
            std::vector<glm::dvec3> world;
            world.reserve(soup->size());
            for (const glm::dvec3 &v : *soup)
                world.push_back(glm::dvec3(matrix * glm::dvec4(v * 10000.0 - pivot, 1.0)));
            entry.artKey.clear();
            double scale = 1.0, handedness = 1.0;
            HlArtPlacement placement;
            const bool similar = isSimilarityTransform(matrix, &scale, &handedness);
            if (similar) {
                const QString key = QStringLiteral("%1|60|0|%2|%3")
                                        .arg(QString::number(quintptr(soup.get()), 16),
                                             viewport3DMeshArtNumber(contourThreshold),
                                             viewport3DMeshArtNumber(creaseFadeStart));
                Viewport3DBakeCache::SharedArt &slot = bakeCache->sharedArt(key);
                if (!slot.art) {
                    std::vector<glm::dvec3> model;
                    model.reserve(soup->size());
                    for (const glm::dvec3 &v : *soup)
                        model.push_back(v * 10000.0);
                    slot.art = Viewport3DHlAssetArt::build(model, hlTopologyOptions(settings, 60.0, 0.0),
                                                           creaseFadeStart);
                }
                entry.artKey = key;
                placement.art = slot.art;
                placement.matrix = matrix * glm::translate(glm::dmat4(1.0), -pivot);
                placement.diagonalScale = scale;
                placement.normalScale = handedness;
            }
            entry.entry.reset();
            bakeHiddenLineSoup(settings, world, 60.0, fill, edge, edgeWidth, opacity, entry.entry, false, 0.0,
                               similar ? &placement : nullptr, true);
            if (entry.entry.isEmpty()) {
                const QString key = assetId + part + QStringLiteral("|bake");
                if (!warnedModelKeys.contains(key)) {
                    warnedModelKeys.insert(key);
                    qWarning().nospace() << "[3d] hidden-line bake produced NO geometry from " << soup->size() / 3
                                         << " triangles for asset " << assetId << " part '" << part
                                         << "' — check face winding.";
                }
            } else {
                entry.entry.version = bakeCache->newVersion();
            }
            entry.soup = soup.get();
            entry.soupRef = soup;
            entry.count = qint64(soup->size());
            entry.fillRgba = viewport3DMeshRgba(fill);
            entry.edgeRgba = viewport3DMeshRgba(edge);
            entry.edgeWidth = float(edgeWidth);
            entry.opacity = opacity;
            entry.matrix = matrix;
            entry.renderMode = renderMode;
        }
        entry.seen = true;
        if (!entry.artKey.isEmpty()) {
            const auto art = bakeCache->sharedArts.find(entry.artKey);
            if (art != bakeCache->sharedArts.end())
                art->used = true;
        }
        lists.add(object->id(), &entry.entry);
    }
}

void Viewport3D::sweepMeshEntries()
{
    for (auto it = bakeCache->sharedArts.begin(); it != bakeCache->sharedArts.end();) {
        if (!it->art || !it->used) {
            it = bakeCache->sharedArts.erase(it);
        } else {
            it->used = false;
            ++it;
        }
    }
    for (auto it = bakeCache->meshEntries.begin(); it != bakeCache->meshEntries.end();) {
        if (!it->second.seen) {
            it = bakeCache->meshEntries.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

} // namespace Vorn
