#include "library/UserLibraryImport.h"

#include "library/AssetFromSelection.h"
#include "library/LibraryAssetJson.h"
#include "library/GdtfResourceIndex.h"
#include "library/LibraryModelServices.h"
#include "library/UserLibraryStore.h"
#include "ops/ObjectJson.h"
#include "ops/OperationStep.h"
#include "render2d/canvas/DragDropTrace.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SceneObject3D.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {

namespace {

const QString kUserLibraryImportPrefix = QStringLiteral("GlobalLibrarySource::importItem: ");

void userLibraryImportNote(const QString &text)
{
    dragdrop::traceNote(kUserLibraryImportPrefix + text);
}

QString userLibraryImportOrigin(const QString &itemId, qint64 mtime)
{
    const QJsonObject origin{{QStringLiteral("kind"), QStringLiteral("userlib")},
                             {QStringLiteral("itemId"), itemId},
                             {QStringLiteral("mtime"), double(mtime)}};
    return QString::fromUtf8(QJsonDocument(origin).toJson(QJsonDocument::Compact));
}

// The step of one import road: opened only when the caller holds none.
class UserLibraryImportStep
{
public:
    UserLibraryImportStep(Document &document, const QString &name)
        : m_document(document)
        , m_owned(!document.hasOpenTransaction())
    {
        if (m_owned)
            m_document.openTransaction(name);
    }
    ~UserLibraryImportStep() { commit(); }
    void commit()
    {
        if (m_owned && !m_done)
            m_document.commitTransaction();
        m_done = true;
    }
    void abort()
    {
        if (m_owned && !m_done)
            Ops::rollBackOpenTransaction(m_document);
        m_done = true;
    }

private:
    Document &m_document;
    bool m_owned;
    bool m_done = false;
};

// The GDTF road; true when a lighting device was placed. False sends the
// import on to the geometry roads.
bool userLibraryImportGdtf(UserLibraryStore &store, DocumentAssetStore *assetStore, QPointF placement,
                           const QString &itemId, Document &document)
{
    const LibraryModelServices &services = libraryModelServices();
    const bool diag = placementDiagEnabled();
    QElapsedTimer total;
    QElapsedTimer stage;
    if (diag) {
        total.start();
        stage.start();
    }
    const QHash<QString, UserLibraryStore::MeshFiles> meshes = store.balsamMeshes(itemId);
    const LibraryModelServices::MeshFiles glbSources = glbSourcesFromMeshRows(meshes);
    if (diag) {
        placementDiag(itemId, "balsam-cache-read", stage.nsecsElapsed(),
                      QStringLiteral("meshes=%1 glbs=%2").arg(meshes.size()).arg(glbSources.size()));
        stage.restart();
    }
    Asset *asset = findDocumentGdtfAsset(&document, itemId);
    QByteArray archive;
    if (!asset) {
        archive = store.modelBlob(itemId);
        if (diag) {
            placementDiag(itemId, "archive-read", stage.nsecsElapsed(), QStringLiteral("bytes=%1").arg(archive.size()));
            stage.restart();
        }
        if (archive.isEmpty() || !services.addFixtureToLibrary) {
            userLibraryImportNote(QStringLiteral("GDTF row ") + itemId
                                  + QStringLiteral(" \u2014 archive missing or parse failed; falling through to "
                                                   "generic geometry_json path"));
            return false;
        }
    }
    UserLibraryImportStep step(document, QStringLiteral("Place Fixture"));
    if (!asset)
        asset = services.addFixtureToLibrary(&document, archive, itemId, assetStore, glbSources);
    if (diag) {
        placementDiag(itemId, "resource", stage.nsecsElapsed(), QStringLiteral("ok=%1").arg(asset ? 1 : 0));
        stage.restart();
    }
    DocumentObject *device = asset && services.placeFixture
        ? services.placeFixture(&document, asset, placement.x(), placement.y(), assetStore, meshes)
        : nullptr;
    if (diag)
        placementDiag(itemId, "place-build", stage.nsecsElapsed(), QStringLiteral("ok=%1").arg(device ? 1 : 0));
    step.commit();
    if (!device) {
        userLibraryImportNote(QStringLiteral("GDTF row ") + itemId
                              + QStringLiteral(" \u2014 resource/place build failed; falling through to generic "
                                               "geometry_json path"));
        return false;
    }
    if (diag)
        placementDiag(itemId, "total", total.nsecsElapsed(), QString());
    dragdrop::tracePlace(QStringLiteral("panel"), QStringLiteral("gdtf-fixture"),
                         QStringLiteral("item %1 @(%2,%3)").arg(itemId).arg(placement.x()).arg(placement.y()));
    dragdrop::traceCreated(QStringLiteral("gdtf-fixture"), device);
    return true;
}

// The objects road for a row with an equipment object.
void userLibraryImportEquipment(Document &document, UserLibraryStore &store, DocumentAssetStore *assetStore,
                                QPointF placement, const QString &itemId, const QString &name, const QString &kind,
                                EquipmentObject *equipment, const QList<SceneObject *> &flat,
                                const QList<SceneObject *> &solid)
{
    if (!flat.isEmpty()) {
        auto *symbol = document.createObject<Asset>();
        symbol->nameAttribute().set(name.isEmpty() ? QStringLiteral("Symbol") : name);
        for (SceneObject *object : flat) {
            object->parentAssetLink().set(symbol);
            symbol->childObjectsAttribute().append(object);
        }
        equipment->symbolAssetLink().set(symbol);
        equipment->representation2DAttribute().set(0);
    }
    if (!kind.isEmpty()) {
        if (ObjectType *type = ensureObjectType(&document, kind)) {
            if (kind == QLatin1String("Lighting Device") && !name.isEmpty()) {
                if (ObjectType *child = ensureChildObjectType(&document, type, name))
                    type = child;
            }
            equipment->objectTypeLink().set(type);
            if (auto *flag = dynamic_cast<AttributeBool *>(equipment->attribute(QStringLiteral("UseClassStrokeColor"))))
                flag->set(true);
            if (auto *flag = dynamic_cast<AttributeBool *>(equipment->attribute(QStringLiteral("UseClassFillColor"))))
                flag->set(true);
        }
    }
    if (!name.isEmpty())
        equipment->labelAttribute().set(name);
    SceneObject *placed = equipment;
    if (solid.isEmpty()) {
        const QString format = store.modelFormat(itemId);
        const QByteArray model = assetStore && format != QLatin1String("gdtf") ? store.modelBlob(itemId) : QByteArray();
        if (!model.isEmpty()) {
            const QString modelId = storeLibraryModel(assetStore, model,
                                                      format.isEmpty() ? QStringLiteral("glb") : format,
                                                      name.isEmpty() ? QStringLiteral("Fixture Model") : name);
            if (!modelId.isEmpty())
                equipment->model3DAssetIdAttribute().set(modelId);
        }
    } else {
        auto *group = document.createObject<SceneGroup>();
        if (!name.isEmpty())
            group->labelAttribute().set(name);
        QList<SceneObject *> members{equipment};
        members.append(solid);
        for (SceneObject *member : std::as_const(members)) {
            group->childrenLinks().append(member);
            member->parentGroupLink().set(group);
        }
        placed = group;
    }
    if (!placement.isNull())
        placed->locationAttribute().set(placement.x(), placement.y(), 0.0);
}

} // namespace

bool placementDiagEnabled()
{
    static const bool enabled = qEnvironmentVariableIntValue("VORN_PLACEMENT_DIAG") != 0;
    return enabled;
}

QString placementDiagLine(const QString &itemId, const char *stage, qint64 elapsedNs, const QString &detail)
{
    return QStringLiteral("[placement-diag] item=%1 stage=%2 ms=%3%4")
        .arg(itemId, QLatin1String(stage), QString::number(double(elapsedNs) / 1e6, 'f', 3),
             detail.isEmpty() ? QString() : QStringLiteral(" ") + detail);
}

void placementDiag(const QString &itemId, const char *stage, qint64 elapsedNs, const QString &detail)
{
    if (placementDiagEnabled())
        qInfo().noquote() << placementDiagLine(itemId, stage, elapsedNs, detail);
}

bool importUserLibraryItem(UserLibraryStore *store, DocumentAssetStore *assetStore, QPointF placement,
                           const QString &itemId, Document *document)
{
    if (!store) {
        userLibraryImportNote(QStringLiteral("no store \u2014 item ") + itemId + QStringLiteral(" not placed"));
        return false;
    }
    if (!document) {
        userLibraryImportNote(QStringLiteral("no dst doc \u2014 item ") + itemId + QStringLiteral(" not placed"));
        return false;
    }
    if (store->modelFormat(itemId) == QLatin1String("gdtf")) {
        if (!assetStore) {
            userLibraryImportNote(QStringLiteral("GDTF row ") + itemId
                                  + QStringLiteral(" but NO active asset store \u2014 cannot ingest fixture meshes; "
                                                   "falling through to generic geometry_json (2D only)"));
        } else if (userLibraryImportGdtf(*store, assetStore, placement, itemId, *document)) {
            return true;
        }
    }

    const QString json = store->geometryJson(itemId);
    if (json.isEmpty()) {
        userLibraryImportNote(QStringLiteral("item ") + itemId + QStringLiteral(" has empty geometry_json \u2014 NOTHING placed"));
        return false;
    }
    QString name;
    QString kind;
    for (const UserLibraryStore::AssetRow &row : store->listAssets()) {
        if (row.id == itemId) {
            name = row.name;
            kind = row.type;
            break;
        }
    }
    const QString origin = userLibraryImportOrigin(itemId, store->modifiedAt(itemId));

    if (isLibraryDocumentKind(kind)) {
        UserLibraryImportStep step(*document, QStringLiteral("Import Asset"));
        DocumentObject *imported = importLibraryDocumentItem(document, kind, name, json, itemId, origin);
        if (!imported) {
            step.abort();
            userLibraryImportNote(kind + QStringLiteral(" row ") + itemId
                                  + QStringLiteral(" decoded to nothing \u2014 NOTHING imported"));
            return false;
        }
        step.commit();
        return true;
    }

    UserLibraryImportStep step(*document, QStringLiteral("Import Asset"));
    const QList<SceneObject *> created = ObjectJson::objectsFromJson(document, json.toUtf8());
    EquipmentObject *equipment = nullptr;
    for (SceneObject *object : created) {
        if (auto *candidate = qobject_cast<EquipmentObject *>(object))
            equipment = candidate;
    }
    QList<SceneObject *> solid;
    QList<SceneObject *> flat;
    for (SceneObject *object : created) {
        if (object == equipment || qobject_cast<EquipmentObject *>(object))
            continue;
        if (qobject_cast<SceneObject3D *>(object))
            solid.append(object);
        else if (qobject_cast<SceneObject2D *>(object))
            flat.append(object);
    }

    if (!equipment) {
        Asset *asset = createAssetFromSelection(*document, flat + solid);
        if (asset) {
            if (!name.isEmpty())
                asset->nameAttribute().set(name);
            applyLibraryAssetMetadataJson(asset, json);
            if (!placement.isNull()) {
                for (const auto &owned : document->objects()) {
                    auto *actor = qobject_cast<Actor *>(owned.get());
                    if (actor && actor->assetDefLink().target() == asset) {
                        actor->locationAttribute().set(placement.x(), placement.y(), 0.0);
                        break;
                    }
                }
            }
            asset->originRefAttribute().set(origin);
        }
        step.commit();
        return asset != nullptr;
    }
    userLibraryImportEquipment(*document, *store, assetStore, placement, itemId, name, kind, equipment, flat, solid);
    step.commit();
    return true;
}

QHash<QString, QByteArray> glbSourcesFromMeshRows(const QHash<QString, QHash<QString, QByteArray>> &meshes)
{
    QHash<QString, QByteArray> sources;
    for (auto it = meshes.cbegin(); it != meshes.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("glbsrc:")) && !it->isEmpty())
            sources.insert(it.key().mid(7), it->cbegin().value());
    }
    return sources;
}

Asset *ensureUserLibraryGdtfAsset(UserLibraryStore *store, DocumentAssetStore *assetStore, const QString &itemId,
                                  Document *document)
{
    if (!store || !document || !assetStore || store->modelFormat(itemId) != QLatin1String("gdtf"))
        return nullptr;
    if (Asset *existing = findDocumentGdtfAsset(document, itemId))
        return existing;
    QElapsedTimer stage;
    stage.start();
    const QByteArray archive = store->modelBlob(itemId);
    placementDiag(itemId, "archive-read", stage.nsecsElapsed(), QStringLiteral("bytes=%1").arg(archive.size()));
    const LibraryModelServices &services = libraryModelServices();
    if (archive.isEmpty() || !services.addFixtureToLibrary)
        return nullptr;
    return services.addFixtureToLibrary(document, archive, itemId, assetStore,
                                        glbSourcesFromMeshRows(store->balsamMeshes(itemId)));
}

} // namespace Vorn
