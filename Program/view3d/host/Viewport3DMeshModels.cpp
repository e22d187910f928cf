// Viewport3D: converted model assets shown as mesh model rows, and the world
// boxes of every 3D mesh object.

#include "view3d/host/Viewport3D.h"

#include "render2d/CategoryFilter.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SceneTransform.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"
#include "view3d/assets/BalsamCache.h"
#include "view3d/assets/ModelBounds.h"
#include "view3d/scene/MeshModelList.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMatrix3x3>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Vorn {

namespace {

QByteArray viewport3DModelPayload(const DocumentStore *store, const QString &key)
{
    if (!store)
        return {};
    const std::shared_ptr<LibraryAsset> asset = store->assetStore().asset(key);
    const auto *image = dynamic_cast<const ImageAsset *>(asset.get());
    return image ? image->data() : QByteArray();
}

// viewport3DModelRotation: the world rotation Rz Ry Rx with its Y and Z axes
// swapped on both sides, as a render-space quaternion.
QQuaternion viewport3DModelRotation(const glm::dvec3 &angles)
{
    const glm::dmat3 r = rotationMatrix(angles);
    const int sigma[3] = {0, 2, 1};
    float values[9];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            values[i * 3 + j] = float(r[sigma[j]][sigma[i]]);
    }
    return QQuaternion::fromRotationMatrix(QMatrix3x3(values));
}

} // namespace

QString Viewport3D::ensureBalsamModel(const QString &key, const QString &ext)
{
    if (key.isEmpty() || !documentStore)
        return {};
    DocumentStore *store = documentStore;
    const int answer = BalsamCache::instance()->request(key, ext,
                                                         [store, key] { return viewport3DModelPayload(store, key); });
    if (answer != BalsamCache::Ready)
        return {};
    return QUrl::fromLocalFile(BalsamCache::instance()->qmlPath(key)).toString();
}

ModelBounds Viewport3D::modelBounds(const QString &key, const QString &ext)
{
    if (key.isEmpty())
        return {};
    BalsamCache *cache = BalsamCache::instance();
    if (cache->hasBounds(key))
        return cache->bounds(key);
    const QByteArray bytes = viewport3DModelPayload(documentStore, key);
    if (bytes.isEmpty())
        return {};
    const ModelBounds bounds = modelFileBounds(bytes, ext);
    cache->setBounds(key, bounds);
    return bounds;
}

void Viewport3D::rebuildMeshModels()
{
    QElapsedTimer clock;
    clock.start();
    // Called on its own (a model's bounds came in), the kept facts are
    // brought up to date first.
    if (!rebuilding)
        applyObjectDirt();
    meshModelBoxes.clear();
    meshObjectBoxes.clear();
    meshModelObjectIds.clear();
    if (!document) {
        meshModels->setRows({});
        return;
    }
    std::vector<MeshModelRow> rows;
    for (SceneObject *object : objectIndex().modelObjects) {
        // Only objects that name a model asset make rows.
        QString key, ext, part;
        auto *mesh = qobject_cast<SceneObject3D *>(object);
        if (mesh) {
            key = mesh->meshAssetIdAttribute().get();
            ext = mesh->meshFormatAttribute().get();
            part = mesh->meshPartKeyAttribute().get();
        } else if (auto *equipment = qobject_cast<EquipmentObject *>(object)) {
            key = equipment->model3DAssetIdAttribute().get();
            ext = QStringLiteral("glb");
        } else {
            continue;
        }
        if (key.isEmpty() || !object->isVisibleInHierarchy())
            continue;
        const double opacity = categoryFilterOpacity(object);
        if (!(opacity > 0.0) && !std::isnan(opacity))
            continue;
        if (isExcluded(object))
            continue;
        if (ext.isEmpty())
            ext = QStringLiteral("glb");
        QString url = ensureBalsamModel(key, ext);
        if (url.isEmpty()) {
            if (!BalsamCache::instance()->isPending(key) && !warnedModelKeys.contains(key)) {
                warnedModelKeys.insert(key);
                qWarning().nospace() << "[3d] no converted model for asset " << key << " (ext " << ext
                                     << ") — object " << object->id().toString()
                                     << " will be INVISIBLE and UNPICKABLE in 2D and 3D. The conversion failed or "
                                        "the asset blob is missing.";
            }
            continue;
        }
        if (!part.isEmpty()) {
            const QString cacheKey = key + QChar(0x1f) + part;
            const auto known = partMeshUrls.constFind(cacheKey);
            if (known != partMeshUrls.constEnd()) {
                if (known->isEmpty())
                    continue;
                url = *known;
            } else {
                const QString path = BalsamCache::instance()->assetDir(key) + QLatin1Char('/') + part;
                if (QFileInfo::exists(path)) {
                    url = QUrl::fromLocalFile(path).toString();
                    partMeshUrls.insert(cacheKey, url);
                } else {
                    partMeshUrls.insert(cacheKey, QString());
                    const QString warnKey = key + part;
                    if (!warnedModelKeys.contains(warnKey)) {
                        warnedModelKeys.insert(warnKey);
                        qWarning().nospace() << "[3d] part mesh " << part << " missing from converted "
                                             << "asset " << key << " — object " << object->id().toString()
                                             << " will be INVISIBLE and UNPICKABLE.";
                    }
                    continue;
                }
            }
        }
        const SceneTransform world = object->worldTransform();
        glm::dvec3 location = world.location;
        if (mesh) {
            const glm::dvec3 pivot = mesh->pivotOffsetAttribute().get();
            if (pivot != glm::dvec3(0.0)) {
                const glm::dmat4 m = object->worldMatrix();
                location -= glm::dvec3(m * glm::dvec4(pivot, 1.0)) - glm::dvec3(m * glm::dvec4(0.0, 0.0, 0.0, 1.0));
            }
        }
        if (!std::isfinite(location.x) || !std::isfinite(location.y) || !std::isfinite(location.z)
            || std::max({std::abs(location.x), std::abs(location.y), std::abs(location.z)}) > 1e12
            || !std::isfinite(world.scale.x * world.scale.y * world.scale.z)) {
            if (!warnedObjects.contains(object->id())) {
                warnedObjects.insert(object->id());
                qWarning().noquote() << "[3d] object" << object->id().toString()
                                     << "has a placement out of range — not drawn in 3D";
            }
            continue;
        }
        MeshModelRow row;
        row.url = url;
        row.position = QVector3D(float(location.x - renderOrigin.x), float(location.z), float(location.y - renderOrigin.y));
        row.rotation = viewport3DModelRotation(world.rotation);
        row.scale = QVector3D(float(10000.0 * world.scale.x), float(10000.0 * world.scale.z),
                              float(10000.0 * world.scale.y));
        row.objectId = object->id().toString();
        row.selected = false;
        if (mesh)
            meshModelObjectIds.insert(object->id());

        ModelBounds b = modelBounds(key, ext);
        if (!b.valid) {
            const auto reported = reportedModelBounds.constFind(row.objectId);
            if (reported != reportedModelBounds.constEnd() && reported->first != reported->second) {
                b.valid = true;
                for (int k = 0; k < 3; ++k) {
                    b.min[k] = reported->first[k];
                    b.max[k] = reported->second[k];
                }
            }
        }
        if (b.valid) {
            std::array<float, 6> box{1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
            glm::dvec3 wlo(1e30), whi(-1e30);
            for (int corner = 0; corner < 8; ++corner) {
                const QVector3D local((corner & 1) ? b.max[0] : b.min[0], (corner & 2) ? b.max[1] : b.min[1],
                                      (corner & 4) ? b.max[2] : b.min[2]);
                const QVector3D p = row.position + row.rotation.rotatedVector(local * row.scale);
                for (int k = 0; k < 3; ++k) {
                    box[size_t(k)] = std::min(box[size_t(k)], p[k]);
                    box[size_t(k + 3)] = std::max(box[size_t(k + 3)], p[k]);
                }
                const glm::dvec3 w(double(p.x()) + renderOrigin.x, double(p.z()) + renderOrigin.y, double(p.y()));
                wlo = glm::min(wlo, w);
                whi = glm::max(whi, w);
            }
            meshModelBoxes.push_back(box);
            if (mesh) {
                MeshObjectBox objectBox;
                objectBox.objectId = object->id();
                objectBox.min = wlo;
                objectBox.max = whi;
                const QVector3D mid((b.min[0] + b.max[0]) * 0.5f, (b.min[1] + b.max[1]) * 0.5f,
                                    (b.min[2] + b.max[2]) * 0.5f);
                const QVector3D c = row.position + row.rotation.rotatedVector(mid * row.scale);
                objectBox.centre = glm::dvec3(double(c.x()) + renderOrigin.x, double(c.z()) + renderOrigin.y,
                                              double(c.y()));
                meshObjectBoxes.push_back(objectBox);
            }
        }
        rows.push_back(row);
    }

    QHash<UniqueId, MeshBoxCacheEntry> boxCache;
    const std::vector<SceneObject3D *> &meshes = objectIndex().meshes;
    for (size_t i = 0; i < meshes.size() && i < meshFacts.size(); ++i) {
        SceneObject3D *mesh = meshes[i];
        const Viewport3DMeshFacts &facts = meshFacts[i];
        if (!facts.boxed)
            continue;
        const UniqueId owner = facts.owner->id();
        const glm::dmat4 &placement = facts.placement;
        const quint64 hash = facts.hash;
        const quint64 count = quint64(facts.count);
        MeshBoxCacheEntry entry;
        const auto cached = meshBoxCache.constFind(mesh->id());
        if (cached != meshBoxCache.constEnd() && cached->meshHash == hash && cached->vertexCount == count
            && cached->ownerId == owner && matricesEqual(cached->placement, placement)) {
            entry = *cached;
        } else {
            entry.meshHash = hash;
            entry.vertexCount = count;
            entry.placement = placement;
            entry.ownerId = owner;
            glm::dvec3 lo(1e18), hi(-1e18);
            for (const glm::dvec3 &v : mesh->meshVerticesAttribute().get()) {
                const glm::dvec3 p(placement * glm::dvec4(v, 1.0));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            entry.min = lo;
            entry.max = hi;
            entry.centre = (lo + hi) * 0.5;
        }
        if (boxCache.contains(mesh->id()))
            continue;
        boxCache.insert(mesh->id(), entry);
        const auto inRange = [](const glm::dvec3 &p) {
            return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)
                && std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) <= 1e12;
        };
        if (inRange(entry.min) && inRange(entry.max))
            meshObjectBoxes.push_back({owner, entry.min, entry.max, entry.centre});
    }
    meshBoxCache = std::move(boxCache);

    const qint64 t1 = clock.elapsed();
    meshModels->setRows(rows);
    const qint64 t2 = clock.elapsed();
    if (t2 >= 20) {
        qInfo().noquote().nospace() << "[3d] rebuildMeshModels " << rows.size() << " row(s) in " << t2 << "ms (rows "
                                    << t1 << "ms, setRows " << (t2 - t1) << "ms)"
                                    << (!BalsamCache::instance()->hasPendingConversions() ? QString()
                                                                                   : QStringLiteral(" (conversions still pending)"));
    }
}

void Viewport3D::reportModelBounds(const QString &objectId, const QVector3D &localMin, const QVector3D &localMax)
{
    if (objectId.isEmpty())
        return;
    const auto known = reportedModelBounds.constFind(objectId);
    if (known != reportedModelBounds.constEnd() && known->first == localMin && known->second == localMax)
        return;
    reportedModelBounds.insert(objectId, qMakePair(localMin, localMax));
    if (qEnvironmentVariableIsSet("VORN_3D_REBUILD_DIAG")) {
        static std::atomic<int> counter{0};
        qInfo().nospace() << "[3d-diag] reportModelBounds #" << ++counter << " obj=" << objectId;
    }
    if (meshModelsRebuildScheduled)
        return;
    meshModelsRebuildScheduled = true;
    QTimer::singleShot(50, this, [this] {
        meshModelsRebuildScheduled = false;
        if (!rebuilding)
            rebuildMeshModels();
    });
}

} // namespace Vorn
