#include "io/mvr/import/MvrBuilder.h"

#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "io/mvr/import/MvrFixtureTypes.h"
#include "io/mvr/import/MvrImportTexts.h"
#include "io/mvr/import/MvrModels.h"
#include "io/mvr/import/MvrScan.h"
#include "io/mvr/roundtrip/MvrObjectMatching.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "io/mvr/roundtrip/MvrRoundTripValues.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/ListAttributes.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SceneTransform.h"
#include "view3d/assets/Model3DImporter.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// Detail lines past this many are only counted.
constexpr int kMvrBuilderMaxDetails = 500;

bool mvrBuilderFinite(const MvrMatrix &m)
{
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(m.u[i]) || !std::isfinite(m.v[i]) || !std::isfinite(m.w[i]) || !std::isfinite(m.o[i]))
            return false;
    }
    return true;
}

// Sets a field the object has through its recorded setter; nothing when it
// has no such field.
void mvrBuilderSetField(DocumentObject *object, const char *key, const QVariant &value)
{
    Attribute *attribute = object ? object->attribute(QLatin1String(key)) : nullptr;
    if (!attribute)
        return;
    if (auto *text = dynamic_cast<AttributeString *>(attribute))
        text->set(value.toString());
    else if (auto *number = dynamic_cast<AttributeInt *>(attribute))
        number->set(value.toInt());
    else if (auto *real = dynamic_cast<AttributeFloat *>(attribute))
        real->set(value.toDouble());
    else if (auto *flag = dynamic_cast<AttributeBool *>(attribute))
        flag->set(value.toBool());
}

bool mvrBuilderScaled(const glm::dvec3 &scale)
{
    return std::abs(scale.x - 1) >= 1e-4 || std::abs(scale.y - 1) >= 1e-4 || std::abs(scale.z - 1) >= 1e-4;
}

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
    std::array<qint32, MvrObject::kindCount> counts{};
    for (const MvrLayer &layer : scene.layers)
        countMvrObjectsByKind(layer.objects, counts);
    m_fixturesInFile = counts[MvrObject::Fixture];
    for (int n : counts)
        m_objectsInFile += n;
    for (const MvrAuxEntry &position : scene.positions)
        m_positionNames.insert(position.uuid, position.name);

    m_document->setActiveObjectType(nullptr);
    m_document->setActiveDepartment(nullptr);
    m_document->openTransaction(QStringLiteral("Import MVR"));
    prepareLayersAndClasses();
    prepareResources();
    prepareObjectTypes();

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

void Builder::prepareLayersAndClasses()
{
    const MvrScene &scene = m_options.scan->scene;
    QHash<QString, DesignLayer *> layersByUuid;
    QHash<QString, DesignLayer *> layersByName;
    QHash<QString, Department *> departmentsByUuid;
    QHash<QString, Department *> departmentsByName;
    for (const std::unique_ptr<DocumentObject> &owned : m_document->objects()) {
        if (auto *layer = qobject_cast<DesignLayer *>(owned.get())) {
            if (const QString id = ownedMvrUuid(layer); !id.isEmpty() && !layersByUuid.contains(id))
                layersByUuid.insert(id, layer);
            if (!layersByName.contains(layer->name()))
                layersByName.insert(layer->name(), layer);
        } else if (auto *department = qobject_cast<Department *>(owned.get())) {
            if (const QString id = ownedMvrUuid(department); !id.isEmpty() && !departmentsByUuid.contains(id))
                departmentsByUuid.insert(id, department);
            if (!departmentsByName.contains(department->name()))
                departmentsByName.insert(department->name(), department);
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

void Builder::prepareResources()
{
    const MvrScan &scan = *m_options.scan;
    if (m_fixturesInFile > 0) {
        m_fixtureTypeAssets = registerMvrFixtureTypes(
            m_document, m_context.assetStore, scan.fixtureTypes, [this](int done, int total) {
                if (m_context.progress && total > 0)
                    m_context.progress(QStringLiteral("Reading fixture types (%1 of %2)\u2026")
                                           .arg(std::min(total, done + 1))
                                           .arg(total),
                                       std::clamp(done * 0.1 / total, 0.0, 1.0), false);
            });
    }
}

QString Builder::meshAssetFor(const QString &entryName)
{
    // Each usable model is stored once, and only when a new object shows it:
    // a re-import that only updates objects stores nothing again.
    const auto known = m_meshAssets.constFind(entryName);
    if (known != m_meshAssets.constEnd())
        return known.value();
    const MvrModel model = m_options.scan->models.models.value(entryName);
    QString id;
    if (!model.glb.isEmpty())
        id = Model3DImporter::storeModel(m_context.assetStore, model.glb, QStringLiteral("glb"),
                                         QFileInfo(entryName).completeBaseName());
    m_meshAssets.insert(entryName, id);
    return id;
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

SceneObject *Builder::claim(const MvrObject &object)
{
    if (object.uuid.isEmpty() || m_existingByUuid.isEmpty())
        return nullptr;
    return m_existingByUuid.take(object.uuid);
}

void Builder::placeObjects(const std::vector<MvrObject> &objects, const MvrMatrix &parent, const PlaceCtx &context,
                           QList<SceneObject *> &placed)
{
    for (const MvrObject &o : objects) {
        const MvrMatrix world = MvrMatrix::compose(parent, mvrBuilderFinite(o.matrix) ? o.matrix : MvrMatrix());
        SceneObject *existing = claim(o);
        SceneObject *object = nullptr;
        if (o.kind == MvrObject::GroupObject) {
            object = buildGroup(o, world, context, existing, placed);
            if (object)
                placed.append(object);
            continue;
        }
        if (o.kind == MvrObject::SceneObject && !m_options.scenery) {
            ++m_sceneryLeftOut;
        } else if (existing) {
            const bool fixture = qobject_cast<LightingDevice *>(existing) != nullptr;
            if ((o.kind == MvrObject::Fixture) != fixture && (o.kind == MvrObject::Fixture || fixture)) {
                m_keptAsIs.append(labelOf(o));
                detail(QStringLiteral("Kept as it is in the drawing (the file has it as a %1; only its position, "
                                      "name, layer and class were updated): %2")
                           .arg(o.kind == MvrObject::Fixture ? QStringLiteral("fixture") : QStringLiteral("object"),
                                labelOf(o)));
            }
            ++m_updated[size_t(o.kind)];
            queueUpdate(existing, o, world, context);
            object = existing;
        } else {
            switch (o.kind) {
            case MvrObject::Fixture:
                object = buildFixture(o, world, context, nullptr);
                break;
            case MvrObject::FocusPoint:
                object = buildEquipment(o, world, context, m_focusPointType, QStringLiteral("Focus Point"));
                break;
            case MvrObject::Support:
                object = buildSupport(o, world, context);
                break;
            default:
                object = buildMeshContainer(o, world, context);
                break;
            }
            if (object)
                ++m_created[size_t(o.kind)];
        }
        if (object) {
            extendBounds(world);
            placed.append(object);
        }
        reportPlacing(o.kind == MvrObject::Fixture);
        if (!o.children.empty()) {
            PlaceCtx inner = context;
            inner.parentUuid = o.uuid;
            placeObjects(o.children, world, inner, placed);
        }
    }
}

void Builder::applyPlacement(SceneObject *target, const MvrMatrix &world, bool withScale)
{
    // The world placement in document terms, made relative to whatever the
    // object hangs from now (its group or attach parent).
    const glm::dmat4 local = glm::inverse(target->parentWorldMatrix()) * fromMvrMatrix(world);
    SceneTransform t = decomposeTransform(local);
    if (!withScale) {
        if (mvrBuilderScaled(glm::abs(t.scale)))
            ++m_scaleDropped;
        t.scale = glm::dvec3(1.0);
    }
    // An unchanged placement, read back through the matrices, differs only by
    // rounding: it must record nothing.
    auto setIfMoved = [](AttributeVector &attribute, const glm::dvec3 &value) {
        const glm::dvec3 delta = glm::abs(attribute.get() - value);
        if (std::max({delta.x, delta.y, delta.z}) > 1e-7)
            attribute.set(value);
    };
    setIfMoved(target->locationAttribute(), t.location);
    setIfMoved(target->rotationAttribute(), t.rotation);
    setIfMoved(target->scaleAttribute(), t.scale);
}

void Builder::applyFixtureFields(DocumentObject *target, const MvrObject &o)
{
    mvrBuilderSetField(target, "fixtureId", o.fixtureId);
    if (o.hasUnitNumber)
        mvrBuilderSetField(target, "unitNumber", QString::number(o.unitNumber));
    const int absolute = o.addresses.isEmpty() ? 0 : o.addresses.first().address;
    mvrBuilderSetField(target, "universe", absolute > 0 ? (absolute - 1) / 512 + 1 : 0);
    mvrBuilderSetField(target, "address", absolute > 0 ? (absolute - 1) % 512 + 1 : 0);
}

void Builder::finishObject(SceneObject *target, DocumentObject *carrier, const MvrObject &o, const PlaceCtx &context,
                           bool isNew)
{
    if (isNew) {
        if (!o.name.isEmpty())
            target->labelAttribute().set(o.name);
        // The MVR ID goes to one object per import, and in copies mode never
        // to a copy of an object the drawing already has.
        if (!o.uuid.isEmpty() && !m_assignedUuids.contains(o.uuid)
            && (m_options.update || !m_existingUuids.contains(o.uuid))) {
            setMvrUuid(target, o.uuid);
            m_assignedUuids.insert(o.uuid);
        }
    } else if (!o.name.isEmpty()) {
        target->labelAttribute().set(o.name);
    }
    MvrRoundTripValues v;
    v.parentUuid = context.parentUuid;
    v.fixtureId = o.fixtureId;
    v.position = m_positionNames.value(o.position);
    v.positionUuid = v.position.isEmpty() ? QString() : o.position;
    v.focus = o.focus;
    v.function = o.function;
    v.colorXyY = o.hasColor ? mvrColorText(o.color) : QString();
    v.childPosition = o.childPosition;
    v.multipatch = o.multipatch;
    v.gdtfSpec = o.gdtfSpec;
    v.gdtfMode = o.gdtfMode;
    v.extraBreaks = o.addresses.size() > 1 ? mvrExtraBreaksText(o.addresses.mid(1)) : QString();
    v.extraXml = o.extraXml + mvrNetworkXml(o.networks);
    v.fixtureIdNumeric = o.fixtureIdNumeric;
    v.unitNumber = o.unitNumber;
    v.customIdType = o.customIdType;
    v.customId = o.customId;
    v.castShadow = o.castShadow;
    v.invertPan = o.dmxInvertPan;
    v.invertTilt = o.dmxInvertTilt;
    writeMvrRoundTrip(carrier ? carrier : target, v);

    if (m_options.keepLayers && context.layer && target->designLayerLink().target() != context.layer)
        target->designLayerLink().set(context.layer);
    if (m_options.keepClasses && !o.classing.isEmpty()) {
        Department *department = m_departmentsByClass.value(o.classing);
        if (department && target->departmentLink().target() != department)
            target->departmentLink().set(department);
    }
}

SceneObject *Builder::buildFixture(const MvrObject &o, const MvrMatrix &world, const PlaceCtx &context, SceneObject *)
{
    const MvrFixtureTypes &types = m_options.scan->fixtureTypes;
    const QString spec = o.gdtfSpec.trimmed();
    const QString fileName = types.specFiles.value(spec);
    Asset *asset = m_fixtureTypeAssets.value(fileName);
    const MvrFixtureTypeFile file = types.files.value(fileName);
    SceneObject *object = nullptr;
    if (asset && file.fixture && file.fixture->ok) {
        const int mode = std::max(0, gdtfModeIndex(*file.fixture, o.gdtfMode));
        const MvrPlacement p = decomposeMvrMatrix(world);
        LightingDevice *device =
            placeFixtureFromResource(m_document, asset, glm::dvec3(p.location[0], p.location[1], p.location[2]),
                                     m_context.assetStore, nullptr, file.fixture.get(), mode);
        if (device) {
            if (ObjectType *child = m_fixtureChildTypes.value(fileName))
                device->objectTypeLink().set(child);
            object = device;
        }
    }
    if (!object) {
        if (!m_options.placeholders) {
            ++m_fixturesLeftOut;
            detail(QStringLiteral("Left out (no fixture type): %1").arg(labelOf(o)));
            return nullptr;
        }
        auto *placeholder = m_document->createObject<EquipmentObject>(nullptr, m_lightingDeviceType);
        if (m_lightingDeviceType)
            applyTypeSchema(placeholder, m_lightingDeviceType);
        if (o.name.isEmpty())
            placeholder->labelAttribute().set(QStringLiteral("Fixture"));
        ++m_placeholders;
        detail(QStringLiteral("Placeholder (no fixture type%1): %2")
                   .arg(spec.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(spec), labelOf(o)));
        if (!spec.isEmpty() && fileName.isEmpty())
            ++m_missingFixtureTypes[spec];
        object = placeholder;
    }
    if (context.inGroup)
        if (auto *group = qobject_cast<SceneGroup *>(context.groupObject))
            group->appendChild(object);
    applyPlacement(object, world, false);
    applyFixtureFields(object, o);
    finishObject(object, nullptr, o, context, true);
    return object;
}

SceneObject *Builder::buildEquipment(const MvrObject &o, const MvrMatrix &world, const PlaceCtx &context,
                                     ObjectType *type, const QString &defaultLabel)
{
    if (!type)
        return nullptr;
    auto *object = m_document->createObject<EquipmentObject>(nullptr, type);
    applyTypeSchema(object, type);
    object->labelAttribute().set(o.name.isEmpty() ? defaultLabel : o.name);
    if (context.inGroup)
        if (auto *group = qobject_cast<SceneGroup *>(context.groupObject))
            group->appendChild(object);
    applyPlacement(object, world, false);
    finishObject(object, nullptr, o, context, true);
    return object;
}

SceneObject *Builder::buildSupport(const MvrObject &o, const MvrMatrix &world, const PlaceCtx &context)
{
    if (!m_hoistType)
        return nullptr;
    const MvrPlacement p = decomposeMvrMatrix(world);
    const double chainDrop = o.hasChainLength && o.chainLength > 0 ? o.chainLength * 10.0 : 0.0;
    HoistObject *hoist = createHoist(m_document, m_hoistType,
                                     glm::dvec3(p.location[0], p.location[1], p.location[2]), chainDrop);
    if (!hoist)
        return nullptr;
    if (context.inGroup)
        if (auto *group = qobject_cast<SceneGroup *>(context.groupObject))
            group->appendChild(hoist);
    applyPlacement(hoist, world, false);
    finishObject(hoist, nullptr, o, context, true);
    return hoist;
}

SceneObject *Builder::buildMeshContainer(const MvrObject &o, const MvrMatrix &world, const PlaceCtx &context)
{
    ObjectType *type = typeForKind(o.kind);
    const MvrModelScan &models = m_options.scan->models;
    QList<MvrModelPlacement> usable;
    for (const MvrModelPlacement &p : mvrModelPlacements(o.geometries, models)) {
        if (!p.entryName.isEmpty() && !models.models.value(p.entryName).glb.isEmpty()) {
            usable.append(p);
        } else if (!p.entryName.isEmpty() && !models.draco.contains(p.entryName)
                   && !models.externalRefs.contains(p.entryName) && !m_missingModelFiles.contains(p.fileName)) {
            m_missingModelFiles.append(p.fileName);
        }
    }
    SceneObject *object = nullptr;
    const bool single = usable.size() == 1 && MvrMatrix::isIdentity(usable.first().matrix, 1e-6);
    bool withScale = true;
    if (usable.isEmpty()) {
        if (!type && o.gdtfSpec.isEmpty()) {
            detail(QStringLiteral("Left out (no 3D model): %1").arg(labelOf(o)));
            return nullptr;
        }
        auto *equipment = m_document->createObject<EquipmentObject>(nullptr, type);
        if (type)
            applyTypeSchema(equipment, type);
        object = equipment;
        withScale = false;
    } else if (single) {
        auto *mesh = m_document->createObject<SceneObject3D>(nullptr, type);
        mesh->meshAssetIdAttribute().set(meshAssetFor(usable.first().entryName));
        mesh->meshFormatAttribute().set(QStringLiteral("glb"));
        object = mesh;
    } else {
        auto *group = m_document->createObject<SceneGroup>(nullptr, type);
        object = group;
        for (const MvrModelPlacement &p : std::as_const(usable)) {
            auto *part = m_document->createObject<SceneObject3D>(nullptr, type);
            part->meshAssetIdAttribute().set(meshAssetFor(p.entryName));
            part->meshFormatAttribute().set(QStringLiteral("glb"));
            part->labelAttribute().set(QFileInfo(p.fileName).completeBaseName());
            group->appendChild(part);
            const MvrPlacement local = decomposeMvrMatrix(p.matrix);
            part->locationAttribute().set(glm::dvec3(local.location[0], local.location[1], local.location[2]));
            part->rotationAttribute().set(glm::dvec3(local.rotation[0], local.rotation[1], local.rotation[2]));
            part->scaleAttribute().set(glm::dvec3(local.scale[0], local.scale[1], local.scale[2]));
            if (m_options.keepLayers && context.layer)
                part->designLayerLink().set(context.layer);
        }
    }
    if (type && !qobject_cast<EquipmentObject *>(object))
        object->applySchema(type->attributeSchema());
    QString label = o.name;
    if (label.isEmpty())
        label = type ? type->name() : QStringLiteral("Scene Object");
    object->labelAttribute().set(label);
    if (context.inGroup)
        if (auto *group = qobject_cast<SceneGroup *>(context.groupObject))
            group->appendChild(object);
    applyPlacement(object, world, withScale);
    finishObject(object, nullptr, o, context, true);
    return object;
}

SceneObject *Builder::buildGroup(const MvrObject &o, const MvrMatrix &world, const PlaceCtx &context,
                                 SceneObject *existing, QList<SceneObject *> &)
{
    auto *group = qobject_cast<SceneGroup *>(existing);
    const bool isNew = !group;
    if (isNew) {
        group = m_document->createObject<SceneGroup>(nullptr, nullptr);
        if (context.inGroup)
            if (auto *outer = qobject_cast<SceneGroup *>(context.groupObject))
                outer->appendChild(group);
        applyPlacement(group, world, true);
        if (o.name.isEmpty())
            group->labelAttribute().set(QStringLiteral("Group"));
        finishObject(group, nullptr, o, context, true);
        ++m_created[MvrObject::GroupObject];
    } else {
        ++m_updated[MvrObject::GroupObject];
        queueUpdate(group, o, world, context);
    }
    extendBounds(world);
    reportPlacing(false);
    PlaceCtx inner = context;
    inner.inGroup = true;
    inner.groupObject = group;
    inner.parentUuid.clear();
    QList<SceneObject *> members;
    placeObjects(o.children, world, inner, members);
    return group;
}

void Builder::queueUpdate(SceneObject *existing, const MvrObject &object, const MvrMatrix &world,
                          const PlaceCtx &context)
{
    const MvrObject *o = &object;
    QPointer<SceneObject> target(existing);
    m_deferred.append([this, target, o, world, context] {
        if (!target)
            return;
        // Only meshes and plain groups take a scale; a lighting device is a
        // group too, but a fixture is never scaled.
        const bool meshKind = o->kind == MvrObject::SceneObject || o->kind == MvrObject::Truss
                              || o->kind == MvrObject::VideoScreen || o->kind == MvrObject::Projector;
        const bool plainGroup = qobject_cast<SceneGroup *>(target.data()) != nullptr
                                && qobject_cast<LightingDevice *>(target.data()) == nullptr;
        const bool withScale = o->kind == MvrObject::GroupObject
                               || (meshKind && (qobject_cast<SceneObject3D *>(target.data()) || plainGroup));
        applyPlacement(target, world, withScale);
        if (o->kind == MvrObject::Fixture)
            applyFixtureFields(target, *o);
        finishObject(target, nullptr, *o, context, false);
    });
}

void Builder::reportPlacing(bool isFixture)
{
    ++(isFixture ? m_fixturesPlaced : m_othersPlaced);
    if (!m_context.progress)
        return;
    const double x = (m_fixturesPlaced + m_othersPlaced) * 0.65 / std::max(1, m_objectsInFile) + 0.3;
    const int percent = int(100 * x);
    if (percent == m_lastPercent && isFixture == m_lastKindFixture)
        return;
    m_lastPercent = percent;
    m_lastKindFixture = isFixture;
    m_context.progress(isFixture ? QStringLiteral("Placing fixtures (%1 of %2)\u2026").arg(m_fixturesPlaced).arg(m_fixturesInFile)
                                 : QStringLiteral("Placing trusses and scenery\u2026"),
                       std::clamp(x, 0.0, 1.0), true);
}

void Builder::extendBounds(const MvrMatrix &world)
{
    const double x = world.o[0] * 10.0;
    const double y = -world.o[1] * 10.0;
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (!m_hasExtent) {
        m_minX = m_maxX = x;
        m_minY = m_maxY = y;
        m_hasExtent = true;
        return;
    }
    m_minX = std::min(m_minX, x);
    m_maxX = std::max(m_maxX, x);
    m_minY = std::min(m_minY, y);
    m_maxY = std::max(m_maxY, y);
}

void Builder::detail(const QString &line)
{
    if (m_result.details.size() >= kMvrBuilderMaxDetails) {
        ++m_notesOverflow;
        return;
    }
    m_result.details.append(line);
}

void Builder::reportSummary()
{
    m_result.ok = true;
    m_result.refreshLibrary = true;
    m_result.zoomToResult = !m_result.objects.isEmpty();
    if (m_hasExtent && !m_result.objects.isEmpty()) {
        // A margin of one metre on every side.
        const double x = m_minX - 10000.0;
        const double y = m_minY - 10000.0;
        m_result.bounds = QRectF(x, y, m_maxX + 10000.0 - x, m_maxY + 10000.0 - y);
    }
    static const std::pair<MvrObject::Kind, std::pair<const char *, const char *>> nouns[] = {
        {MvrObject::Fixture, {"fixture", "fixtures"}},          {MvrObject::Truss, {"truss", "trusses"}},
        {MvrObject::Support, {"hoist", "hoists"}},               {MvrObject::SceneObject, {"scene object", "scene objects"}},
        {MvrObject::VideoScreen, {"video screen", "video screens"}}, {MvrObject::Projector, {"projector", "projectors"}},
        {MvrObject::FocusPoint, {"focus point", "focus points"}},
    };
    int updated = 0;
    int created = 0;
    for (int kind = 0; kind < MvrObject::kindCount; ++kind) {
        updated += m_updated[size_t(kind)];
        created += m_created[size_t(kind)];
    }
    QString line;
    if (updated > 0 && m_options.update) {
        const int fixturesUpdated = m_updated[MvrObject::Fixture];
        line = fixturesUpdated > 0
                   ? QStringLiteral("Updated %1 and added %2 from %3.")
                         .arg(fixturesUpdated)
                         .arg(countedNoun(m_created[MvrObject::Fixture], QStringLiteral("fixture"),
                                          QStringLiteral("fixtures")),
                              m_options.fileName)
                   : QStringLiteral("Updated %1 and added %2 from %3.")
                         .arg(updated)
                         .arg(countedNoun(created, QStringLiteral("object"), QStringLiteral("objects")),
                              m_options.fileName);
    } else {
        QStringList listed;
        for (const auto &[kind, noun] : nouns) {
            if (m_created[size_t(kind)] > 0)
                listed.append(countedNoun(m_created[size_t(kind)], QString::fromLatin1(noun.first),
                                          QString::fromLatin1(noun.second)));
        }
        line = listed.isEmpty() ? QStringLiteral("Imported %1: nothing to bring in.").arg(m_options.fileName)
                                : QStringLiteral("Imported %1: %2.").arg(m_options.fileName, listed.join(QStringLiteral(", ")));
    }
    if (m_options.update) {
        int kept = 0;
        for (SceneObject *object : std::as_const(m_existingByUuid))
            kept += ownedMvrUuid(object).isEmpty() ? 0 : 1;
        if (kept > 0)
            line += QStringLiteral(" %1 not in this file %2 kept.")
                        .arg(countedNoun(kept, QStringLiteral("object"), QStringLiteral("objects")),
                             kept == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    }
    m_result.summary = line;
    m_result.message = line;

    if (!m_options.placeholders) {
        int missing = 0;
        for (int n : std::as_const(m_missingFixtureTypes))
            missing += n;
        missing += m_fixturesLeftOut > missing ? m_fixturesLeftOut - missing : 0;
        if (missing >= 1)
            m_result.notes.append(QStringLiteral("%1 without a fixture type %2 left out.")
                                      .arg(countedNoun(missing, QStringLiteral("fixture"), QStringLiteral("fixtures")),
                                           missing == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    }
    if (!m_missingModelFiles.isEmpty())
        m_result.notes.append(QStringLiteral("%1 couldn't be loaded (%2). Those scene objects were left out.")
                                  .arg(countedNoun(int(m_missingModelFiles.size()), QStringLiteral("3D model"),
                                                   QStringLiteral("3D models")),
                                       nameListText(m_missingModelFiles)));
    if (m_scaleDropped > 0)
        m_result.notes.append(QStringLiteral("%1 had a scale in the file that Vorn Mirlow can't apply to that kind of "
                                             "object. They came in at their normal size.")
                                  .arg(countedNoun(m_scaleDropped, QStringLiteral("object"), QStringLiteral("objects"))));
    if (const int n = int(m_keptAsIs.size()); n > 0)
        m_result.notes.append(QStringLiteral("%1 in this drawing %2 a different kind of object in the file (%3). %4 kept "
                                             "as %5; only position, name, layer and class were updated.")
                                  .arg(countedNoun(n, QStringLiteral("object"), QStringLiteral("objects")),
                                       n == 1 ? QStringLiteral("is") : QStringLiteral("are"), nameListText(m_keptAsIs),
                                       n == 1 ? QStringLiteral("It was") : QStringLiteral("They were"),
                                       n == 1 ? QStringLiteral("it is") : QStringLiteral("they are")));
    if (m_notesOverflow > 0)
        m_result.details.append(QStringLiteral("\u2026 and %1 more").arg(m_notesOverflow));
    if (m_sceneryLeftOut > 0)
        m_result.details.append(QStringLiteral("%1 left out (3D scenery turned off).")
                                    .arg(countedNoun(m_sceneryLeftOut, QStringLiteral("scene object"),
                                                     QStringLiteral("scene objects"))));
}

} // namespace Vorn
