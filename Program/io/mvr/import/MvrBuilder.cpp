#include "io/mvr/import/MvrBuilder.h"

#include "io/mvr/import/MvrBuilderSupport.h"
#include "io/mvr/import/MvrFixtureTypes.h"
#include "io/mvr/import/MvrModels.h"
#include "io/mvr/import/MvrScan.h"
#include "io/mvr/roundtrip/MvrObjectMatching.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/SceneObject.h"

namespace Vorn {

namespace {

QString mvrBuilderFixtureTypeName(const GdtfImporter::GdtfFixture &fixture)
{
    if (!fixture.manufacturer.isEmpty() && !fixture.longName.startsWith(fixture.manufacturer))
        return fixture.manufacturer + QLatin1Char(' ') + fixture.longName;
    return fixture.longName;
}

} // namespace

Builder::Builder(const MvrImportOptions &options, const ImportContext &context)
    : m_options(options), m_context(context), m_document(context.document)
{
}

ImportOutcome Builder::run()
{
    if (!m_options.scan || !m_options.scan->ok) {
        m_result.error = QStringLiteral("Nothing was scanned to import.");
        return m_result;
    }
    if (!m_document || !m_context.assetStore) {
        m_result.error = QStringLiteral("MVR import needs a document with an asset store.");
        return m_result;
    }
    const MvrScene &scene = m_options.scan->scene;
    m_savedLayer = m_document->activeDesignLayer();
    m_savedDepartment = m_document->activeDepartment();
    m_savedObjectType = m_document->activeObjectType();
    m_savedContainer = m_document->activeContainer();

    indexDocument();
    for (const MvrLayer &layer : scene.layers)
        countObjects(layer.objects);
    for (const MvrAuxEntry &position : scene.positions)
        m_positionNames.insert(position.uuid, position.name);

    m_document->setActiveObjectType(nullptr);
    m_document->setActiveDepartment(nullptr);
    m_document->openTransaction(QStringLiteral("Import MVR"));
    prepareLayersAndClasses();
    prepareResources();
    prepareObjectTypes();
    prepareMeshes();
    const QHash<QString, QString> blobsBySha1 = existingGdtfBlobs();
    for (const MvrLayer &layer : scene.layers)
        prepareGdtfBlobs(layer.objects, blobsBySha1);

    // Objects whose fixture type or 3D model changed are removed here and
    // built anew by the walk below, which hands them what was kept.
    if (m_options.update && !m_existingByUuid.isEmpty()) {
        QSet<DocumentObject *> doomed;
        QList<UniqueId> removal;
        for (const MvrLayer &layer : scene.layers)
            doomChangedObjects(layer.objects, doomed, removal);
        if (!removal.isEmpty())
            m_document->removeObjects(removal);
    }

    m_document->beginBulkAdd();
    for (int i = 0; i < scene.layers.size(); ++i) {
        const MvrLayer &layer = scene.layers.at(i);
        DesignLayer *designLayer = m_sceneLayers.value(i);
        if (m_options.keepLayers && designLayer)
            m_document->setActiveDesignLayer(designLayer);
        MvrMatrix parent;
        parent.o[2] = layer.height;
        PlaceCtx context;
        context.layer = designLayer;
        QList<SceneObject *> placed;
        placeObjects(layer.objects, parent, context, placed);
        for (SceneObject *object : std::as_const(placed))
            m_result.objects.append(object);
    }
    if (m_context.progress)
        m_context.progress(QStringLiteral("Building views\u2026"), 0.96, true);
    m_document->endBulkAdd();
    const QList<std::function<void()>> deferred = std::move(m_deferred);
    for (const std::function<void()> &update : deferred)
        update();
    m_document->commitTransaction();

    m_document->setActiveDesignLayer(m_savedLayer);
    m_document->setActiveDepartment(m_savedDepartment);
    m_document->setActiveObjectType(m_savedObjectType);
    m_document->setActiveContainer(m_savedContainer);
    if (m_context.progress)
        m_context.progress(QStringLiteral("Building views\u2026"), 1.0, false);
    reportSummary();
    return m_result;
}

void Builder::indexDocument()
{
    const QHash<QString, SceneObject *> existing = matchExistingMvrObjects(m_document);
    for (auto it = existing.cbegin(); it != existing.cend(); ++it)
        m_existingUuids.insert(it.key());
    if (m_options.update)
        m_existingByUuid = existing;
}

void Builder::countObjects(const std::vector<MvrObject> &objects)
{
    for (const MvrObject &o : objects) {
        if (!o.uuid.isEmpty() && !m_fileUuidKinds.contains(o.uuid))
            m_fileUuidKinds.insert(o.uuid, int(o.kind));
        ++(o.kind == MvrObject::Fixture ? m_fixturesInFile : m_othersInFile);
        countObjects(o.children);
    }
}

void Builder::prepareLayersAndClasses()
{
    const MvrScene &scene = m_options.scan->scene;
    QHash<QString, DesignLayer *> layersByUuid;
    QHash<QString, DesignLayer *> layersByName;
    QHash<QString, Department *> departmentsByUuid;
    QHash<QString, Department *> departmentsByName;
    for (const std::unique_ptr<DocumentObject> &owned : m_document->objects()) {
        if (auto *layer = qobject_cast<DesignLayer *>(owned.get())) {
            if (const QString id = mvrUuidOf(layer); !id.isEmpty() && !layersByUuid.contains(id))
                layersByUuid.insert(id, layer);
            if (const QString name = layer->name().trimmed(); !name.isEmpty() && !layersByName.contains(name))
                layersByName.insert(name, layer);
        } else if (auto *department = qobject_cast<Department *>(owned.get())) {
            if (const QString id = mvrUuidOf(department); !id.isEmpty() && !departmentsByUuid.contains(id))
                departmentsByUuid.insert(id, department);
            if (const QString name = department->name().trimmed(); !name.isEmpty() && !departmentsByName.contains(name))
                departmentsByName.insert(name, department);
        }
    }
    int unnamed = 0;
    for (const MvrLayer &layer : scene.layers) {
        if (!m_options.keepLayers) {
            m_sceneLayers.append(qobject_cast<DesignLayer *>(m_savedLayer));
            continue;
        }
        QString name = layer.name.trimmed();
        if (name.isEmpty())
            name = QStringLiteral("MVR Layer %1").arg(++unnamed);
        DesignLayer *designLayer = layer.uuid.isEmpty() ? nullptr : layersByUuid.value(layer.uuid);
        if (!designLayer)
            designLayer = layersByName.value(name);
        if (!designLayer) {
            designLayer = m_document->addDesignLayer(name);
            if (designLayer)
                layersByName.insert(name, designLayer);
        }
        if (!designLayer) {
            m_sceneLayers.append(qobject_cast<DesignLayer *>(m_savedLayer));
            continue;
        }
        if (!layer.uuid.isEmpty() && !layersByUuid.contains(layer.uuid) && ownedMvrUuid(designLayer).isEmpty()) {
            setMvrUuid(designLayer, layer.uuid);
            layersByUuid.insert(layer.uuid, designLayer);
        }
        m_sceneLayers.append(designLayer);
    }
    if (!m_options.keepClasses)
        return;
    unnamed = 0;
    for (const MvrAuxEntry &entry : scene.classes) {
        if (entry.uuid.isEmpty())
            continue;
        QString name = entry.name.trimmed();
        if (name.isEmpty())
            name = QStringLiteral("MVR Class %1").arg(++unnamed);
        Department *department = departmentsByUuid.value(entry.uuid);
        if (!department)
            department = departmentsByName.value(name);
        if (!department) {
            department = m_document->addDepartment(name);
            if (!department)
                continue;
            departmentsByName.insert(name, department);
        }
        if (!departmentsByUuid.contains(entry.uuid) && ownedMvrUuid(department).isEmpty()) {
            setMvrUuid(department, entry.uuid);
            departmentsByUuid.insert(entry.uuid, department);
        }
        m_departmentsByClass.insert(entry.uuid, department);
    }
    m_document->setActiveDepartment(nullptr);
}

void Builder::prepareObjectTypes()
{
    std::array<qint32, MvrObject::kindCount> counts{};
    for (const MvrLayer &layer : m_options.scan->scene.layers)
        countMvrObjectsByKind(layer.objects, counts);
    if (counts[MvrObject::Fixture] > 0) {
        m_lightingDeviceType = ensureObjectType(m_document, QStringLiteral("Lighting Device"));
        if (m_lightingDeviceType) {
            for (auto it = m_fixtureTypeAssets.cbegin(); it != m_fixtureTypeAssets.cend(); ++it) {
                const MvrFixtureTypeFile file = m_options.scan->fixtureTypes.files.value(it.key());
                if (file.fixture && file.fixture->ok) {
                    m_fixtureChildTypes.insert(it.key(),
                                               ensureChildObjectType(m_document, m_lightingDeviceType,
                                                                     mvrBuilderFixtureTypeName(*file.fixture)));
                }
            }
        }
    }
    if (counts[MvrObject::Truss] > 0)
        m_trussType = ensureObjectType(m_document, QStringLiteral("Straight Truss"));
    if (counts[MvrObject::Support] > 0)
        m_hoistType = ensureObjectType(m_document, QStringLiteral("Hoist"));
    if (counts[MvrObject::FocusPoint] > 0)
        m_focusPointType = ensureObjectType(m_document, QStringLiteral("Focus Point"));
    if (counts[MvrObject::VideoScreen] > 0)
        m_videoScreenType = ensureObjectType(m_document, QStringLiteral("Video Screen"));
    if (counts[MvrObject::Projector] > 0)
        m_projectorType = ensureObjectType(m_document, QStringLiteral("Projector"));
}

ObjectType *Builder::typeForKind(MvrObject::Kind kind) const
{
    switch (kind) {
    case MvrObject::Truss:
        return m_trussType;
    case MvrObject::VideoScreen:
        return m_videoScreenType;
    case MvrObject::Projector:
        return m_projectorType;
    case MvrObject::FocusPoint:
        return m_focusPointType;
    case MvrObject::Support:
        return m_hoistType;
    case MvrObject::Fixture:
        return m_lightingDeviceType;
    default:
        return nullptr;
    }
}

QString Builder::labelOf(const MvrObject &object) const
{
    if (object.name.isEmpty())
        return object.uuid;
    return object.uuid.isEmpty() ? object.name : QStringLiteral("%1 (%2)").arg(object.name, object.uuid);
}

bool Builder::kindMatches(const SceneObject *existing, int kind) const
{
    if (!existing)
        return false;
    const QString type = existing->typeName();
    switch (kind) {
    case MvrObject::GroupObject:
        return type == QLatin1String("SceneGroup");
    case MvrObject::FocusPoint:
        return type == QLatin1String("EquipmentObject");
    case MvrObject::Fixture:
        return type == QLatin1String("LightingDevice");
    case MvrObject::Support:
        return type == QLatin1String("HoistObject");
    default:
        return type == QLatin1String("SceneGroup") || type == QLatin1String("SceneObject3D")
               || type == QLatin1String("EquipmentObject");
    }
}

QList<Builder::MeshPlacement> Builder::meshPlacements(const MvrObject &object) const
{
    QList<MeshPlacement> out;
    for (const MvrModelPlacement &p : mvrModelPlacements(object.geometries, m_options.scan->models)) {
        const QString id = p.entryName.isEmpty() ? QString() : m_modelAssets.value(p.entryName);
        if (!id.isEmpty())
            out.append({id, p.fileName, p.matrix});
    }
    return out;
}

} // namespace Vorn
