#include "io/mvr/import/MvrBuilder.h"

#include "io/mvr/import/MvrBuilderSupport.h"
#include "io/mvr/import/MvrFixtureTypes.h"
#include "io/mvr/import/MvrModels.h"
#include "io/mvr/import/MvrScan.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "store/DocumentAssetStore.h"
#include "store/ImageAsset.h"
#include "view3d/assets/Model3DImporter.h"

#include <QFileInfo>

#include <algorithm>

namespace Vorn {

namespace {

// The bytes of a stored payload; empty when the store holds none under the id.
QByteArray mvrBuilderResourcesPayload(DocumentAssetStore *store, const QString &id)
{
    if (id.isEmpty())
        return {};
    const std::shared_ptr<ImageAsset> held = std::dynamic_pointer_cast<ImageAsset>(store->asset(id));
    return held ? held->data() : QByteArray();
}

void mvrBuilderResourcesCollectFiles(const std::vector<MvrObject> &objects, const MvrModelScan &models, bool scenery,
                                     QStringList &files, QSet<QString> &seen)
{
    for (const MvrObject &o : objects) {
        const bool uses = o.kind == MvrObject::Truss || o.kind == MvrObject::VideoScreen
                          || o.kind == MvrObject::Projector || (o.kind == MvrObject::SceneObject && scenery);
        if (uses) {
            for (const MvrModelPlacement &p : mvrModelPlacements(o.geometries, models)) {
                if (!p.entryName.isEmpty() && !seen.contains(p.entryName)) {
                    seen.insert(p.entryName);
                    files.append(p.entryName);
                }
            }
        }
        mvrBuilderResourcesCollectFiles(o.children, models, scenery, files, seen);
    }
}

} // namespace

void Builder::prepareResources()
{
    const MvrScan &scan = *m_options.scan;
    if (m_fixturesInFile <= 0)
        return;
    m_fixtureTypeAssets = registerMvrFixtureTypes(
        m_document, m_context.assetStore, scan.fixtureTypes, [this](int done, int total) {
            if (m_context.progress && total > 0)
                m_context.progress(QStringLiteral("Reading fixture types (%1 of %2)\u2026")
                                       .arg(std::min(total, done + 1))
                                       .arg(total),
                                   std::clamp(done * 0.1 / total, 0.0, 1.0), false);
        });
}

void Builder::prepareMeshes()
{
    const MvrModelScan &models = m_options.scan->models;
    QStringList files;
    QSet<QString> seen;
    for (const MvrLayer &layer : m_options.scan->scene.layers)
        mvrBuilderResourcesCollectFiles(layer.objects, models, m_options.scenery, files, seen);

    // A re-import shows the meshes the updated objects already show instead
    // of storing the same model again.
    if (m_options.update) {
        for (auto it = m_existingByUuid.cbegin(); it != m_existingByUuid.cend(); ++it) {
            if (!it.value() || !mvrIsMeshKind(m_fileUuidKinds.value(it.key(), -1)))
                continue;
            QStringList ids;
            if (auto *mesh = qobject_cast<SceneObject3D *>(it.value())) {
                ids.append(mesh->meshAssetIdAttribute().get());
            } else if (auto *group = qobject_cast<SceneGroup *>(it.value())) {
                for (DocumentObject *child : group->childrenLinks().targets())
                    if (auto *part = qobject_cast<SceneObject3D *>(child))
                        ids.append(part->meshAssetIdAttribute().get());
            }
            for (const QString &id : std::as_const(ids)) {
                const QByteArray bytes = mvrBuilderResourcesPayload(m_context.assetStore, id);
                if (!bytes.isEmpty())
                    m_assetsBySha1.insert(sha1Hex(bytes), id);
            }
        }
    }

    const int n = int(files.size());
    for (int i = 0; i < n; ++i) {
        const QString &file = files.at(i);
        if (m_context.progress)
            m_context.progress(QStringLiteral("Loading 3D models (%1 of %2)\u2026").arg(i + 1).arg(n),
                               std::clamp(0.1 + 0.2 * i / n, 0.0, 1.0), false);
        const auto model = models.models.constFind(file);
        if (model == models.models.constEnd() || model->glb.isEmpty())
            continue;
        const QString key = sha1Hex(model->glb);
        if (const QString known = m_assetsBySha1.value(key); !known.isEmpty()) {
            m_modelAssets.insert(file, known);
            continue;
        }
        const QString id = Model3DImporter::storeModel(m_context.assetStore, model->glb, QStringLiteral("glb"),
                                                       QFileInfo(file).completeBaseName());
        if (id.isEmpty())
            continue;
        m_assetsBySha1.insert(key, id);
        m_modelAssets.insert(file, id);
    }
}

QHash<QString, QString> Builder::existingGdtfBlobs() const
{
    QHash<QString, QString> out;
    if (!m_options.update)
        return out;
    for (SceneObject *object : m_existingByUuid) {
        // A hoist keeps its MVR values itself, like every other object.
        const QString id = attributeValue(object, QStringLiteral("mvrGdtfBlob")).toString();
        const QByteArray bytes = mvrBuilderResourcesPayload(m_context.assetStore, id);
        if (!bytes.isEmpty())
            out.insert(sha1Hex(bytes), id);
    }
    return out;
}

void Builder::prepareGdtfBlobs(const std::vector<MvrObject> &objects, const QHash<QString, QString> &blobsBySha1)
{
    const MvrFixtureTypes &types = m_options.scan->fixtureTypes;
    for (const MvrObject &o : objects) {
        const bool stores = o.kind != MvrObject::Fixture && !o.gdtfSpec.isEmpty()
                            && (o.kind != MvrObject::SceneObject || m_options.scenery);
        const QString name = stores ? types.specFiles.value(o.gdtfSpec.trimmed()) : QString();
        const auto file = name.isEmpty() ? types.files.constEnd() : types.files.constFind(name);
        if (file != types.files.constEnd() && !file->bytes.isEmpty() && !m_gdtfBlobAssets.contains(name)) {
            QString id = blobsBySha1.value(file->sha1);
            if (id.isEmpty())
                id = m_context.assetStore->storeRawAsset(file->bytes, QStringLiteral("application/gdtf"), name);
            if (!id.isEmpty())
                m_gdtfBlobAssets.insert(name, id);
        }
        prepareGdtfBlobs(o.children, blobsBySha1);
    }
}

} // namespace Vorn
