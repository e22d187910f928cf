#include "io/mvr/import/MvrBuilder.h"

#include "io/mvr/import/MvrBuilderSupport.h"
#include "io/mvr/import/MvrFixtureTypes.h"
#include "io/mvr/import/MvrScan.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "io/mvr/roundtrip/MvrRoundTripValues.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/SceneTransform.h"
#include "scene/data/ToolDefaults.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vorn {

namespace {

const char *mvrBuilderObjectsNoun(int kind)
{
    static const char *const nouns[] = {"scene object", "group",  "focus point",  "fixture",
                                        "truss",        "hoist", "video screen", "projector"};
    return kind >= 0 && kind < MvrObject::kindCount ? nouns[kind] : "object";
}

SceneObject *mvrBuilderObjectsLink(const SceneObject *object, const char *key)
{
    const auto *link = dynamic_cast<const AttributeLink *>(object->attribute(QLatin1String(key)));
    return link ? qobject_cast<SceneObject *>(link->target()) : nullptr;
}

// Sets a vector only on a real change: an unchanged placement read back
// through the matrices differs by rounding and must record nothing.
void mvrBuilderObjectsSetIfMoved(AttributeVector &attribute, const glm::dvec3 &value)
{
    const glm::dvec3 delta = glm::abs(attribute.get() - value);
    if (!(std::max({delta.x, delta.y, delta.z}) <= 1e-7))
        attribute.set(value);
}

void mvrBuilderObjectsSetPlacement(SceneObject *target, const SceneTransform &t, bool withScale)
{
    mvrBuilderObjectsSetIfMoved(target->locationAttribute(), t.location);
    mvrBuilderObjectsSetIfMoved(target->rotationAttribute(), t.rotation);
    if (withScale)
        mvrBuilderObjectsSetIfMoved(target->scaleAttribute(), t.scale);
}

// The world matrix an existing object's new placement is expressed under:
// the attach parent the user gave it, the MVR group it is placed in, or the
// document group the user put it in (outside MVR groups).
glm::dmat4 mvrBuilderObjectsParentWorld(const SceneObject *object, const PlaceCtx &context)
{
    if (const SceneObject *attach = mvrBuilderObjectsLink(object, "AttachParent"))
        return attach->worldMatrix();
    if (context.inGroup)
        return context.groupObject ? context.groupObject->worldMatrix() : glm::dmat4(1.0);
    if (const SceneObject *group = mvrBuilderObjectsLink(object, "ParentGroup"))
        return group->worldMatrix();
    return glm::dmat4(1.0);
}

} // namespace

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
        const MvrMatrix world = MvrMatrix::compose(parent, mvrMatrixFinite(o.matrix) ? o.matrix : MvrMatrix());
        if (o.kind == MvrObject::GroupObject) {
            if (SceneObject *group = buildGroup(o, world, context, claim(o)))
                placed.append(group);
            continue;
        }
        SceneObject *existing = claim(o);
        SceneObject *object = nullptr;
        if (o.kind == MvrObject::SceneObject && !m_options.scenery) {
            ++m_sceneryLeftOut;
        } else if (existing && !kindMatches(existing, o.kind)) {
            // Another kind of object in the drawing is never replaced: it
            // only follows position, name, layer and class.
            ++m_updated[size_t(o.kind)];
            m_keptAsIs.append(labelOf(o));
            detail(QStringLiteral("Kept as it is in the drawing (the file has it as a %1; only its position, name, "
                                  "layer and class were updated): %2")
                       .arg(QString::fromLatin1(mvrBuilderObjectsNoun(o.kind)), labelOf(o)));
            queueUpdate(existing, o, world, context);
            object = existing;
        } else if (existing && o.kind == MvrObject::Fixture) {
            object = buildFixture(o, world, context, existing);
        } else if (existing) {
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
            if (object && o.kind != MvrObject::Fixture)
                ++m_created[size_t(o.kind)];
            if (object)
                takeRestoreRecord(o, object, context);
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
    // new object hangs from (the group it was put in).
    const SceneTransform t = decomposeTransform(glm::inverse(target->parentWorldMatrix()) * fromMvrMatrix(world));
    if (!withScale && mvrScaleDiffers(glm::abs(t.scale)))
        ++m_scaleDropped;
    mvrBuilderObjectsSetPlacement(target, t, withScale);
}

void Builder::finishObject(SceneObject *target, DocumentObject *carrier, const MvrObject &o, const PlaceCtx &context,
                           bool isNew)
{
    if (isNew) {
        // The MVR ID goes to one object per import, and in copies mode never
        // to a copy of an object the drawing already has.
        if (!o.uuid.isEmpty() && !m_assignedUuids.contains(o.uuid)
            && (m_options.update || !m_existingUuids.contains(o.uuid))) {
            setMvrUuid(target, o.uuid);
            m_assignedUuids.insert(o.uuid);
        }
    }
    if (!o.name.isEmpty() && target->label() != o.name)
        target->labelAttribute().set(o.name);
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
    if (o.kind != MvrObject::Fixture && !o.gdtfSpec.isEmpty())
        v.gdtfBlob = m_gdtfBlobAssets.value(m_options.scan->fixtureTypes.specFiles.value(o.gdtfSpec.trimmed()));
    if (o.addresses.size() > 1) {
        QList<MvrAddress> addresses = o.addresses;
        std::stable_sort(addresses.begin(), addresses.end(),
                         [](const MvrAddress &a, const MvrAddress &b) { return a.breakIndex < b.breakIndex; });
        v.extraBreaks = mvrExtraBreaksText(addresses.mid(1));
    }
    v.extraXml = o.extraXml + mvrNetworkXml(o.networks);
    v.fixtureIdNumeric = o.fixtureIdNumeric;
    v.unitNumber = o.unitNumber;
    v.customIdType = o.customIdType;
    v.customId = o.customId;
    v.castShadow = o.castShadow;
    v.invertPan = o.dmxInvertPan;
    v.invertTilt = o.dmxInvertTilt;
    DocumentObject *owner = carrier ? carrier : target;
    writeMvrRoundTrip(owner, v);
    // A truss hung at a named position shows it, unless the user named one.
    if (o.kind == MvrObject::Truss && !v.position.isEmpty()
        && attributeValue(owner, QStringLiteral("positionName")).toString().isEmpty())
        setMvrAttribute(owner, "positionName", v.position);

    if (m_options.keepLayers && context.layer && target->designLayerLink().target() != context.layer)
        target->designLayerLink().set(context.layer);
    if (m_options.keepClasses && !o.classing.isEmpty()) {
        Department *department = m_departmentsByClass.value(o.classing);
        if (department && target->departmentLink().target() != department)
            target->departmentLink().set(department);
    }
}

SceneObject *Builder::buildEquipment(const MvrObject &o, const MvrMatrix &world, const PlaceCtx &context,
                                     ObjectType *type, const QString &defaultLabel)
{
    if (!type)
        return nullptr;
    auto *object = m_document->createObject<EquipmentObject>(nullptr, type);
    applyTypeSchema(object, type);
    ToolDefaults::instance().applyTo(object, false);
    object->labelAttribute().set(o.name.isEmpty() ? defaultLabel : o.name);
    if (context.inGroup)
        if (auto *group = qobject_cast<SceneGroup *>(context.groupObject))
            group->appendChild(object);
    m_createdObjects.insert(object);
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
    m_createdObjects.insert(hoist);
    if (EquipmentObject *equipment = hoist->equipment()) {
        m_createdObjects.insert(equipment);
        if (!o.name.isEmpty())
            equipment->labelAttribute().set(o.name);
    }
    applyPlacement(hoist, world, false);
    finishObject(hoist, nullptr, o, context, true);
    return hoist;
}

SceneObject *Builder::buildMeshContainer(const MvrObject &o, const MvrMatrix &world, const PlaceCtx &context)
{
    ObjectType *type = typeForKind(o.kind);
    const MvrModelScan &models = m_options.scan->models;
    for (const MvrModelPlacement &p : mvrModelPlacements(o.geometries, models)) {
        if (!p.entryName.isEmpty() && !m_modelAssets.contains(p.entryName) && !models.draco.contains(p.entryName)
            && !models.externalRefs.contains(p.entryName) && !m_missingModelFiles.contains(p.fileName))
            m_missingModelFiles.append(p.fileName);
    }
    const QList<MeshPlacement> meshes = meshPlacements(o);
    SceneObject *object = nullptr;
    const bool single = meshes.size() == 1 && MvrMatrix::isIdentity(meshes.first().matrix, 1e-6);
    bool withScale = true;
    if (meshes.isEmpty()) {
        if (!type && o.gdtfSpec.isEmpty()) {
            detail(QStringLiteral("Left out (no 3D model): %1").arg(labelOf(o)));
            return nullptr;
        }
        auto *equipment = m_document->createObject<EquipmentObject>(nullptr, type);
        if (type)
            applyTypeSchema(equipment, type);
        ToolDefaults::instance().applyTo(equipment, false);
        object = equipment;
        withScale = false;
    } else if (single) {
        auto *mesh = m_document->createObject<SceneObject3D>(nullptr, type);
        mesh->meshAssetIdAttribute().set(meshes.first().assetId);
        mesh->meshFormatAttribute().set(QStringLiteral("glb"));
        object = mesh;
    } else {
        // The parts carry the object's scale; the group holding them does not.
        const MvrPlacement whole = decomposeMvrMatrix(world);
        const glm::dvec3 scale(whole.scale[0], whole.scale[1], whole.scale[2]);
        MvrMatrix scaling;
        scaling.u[0] = scale.x;
        scaling.v[1] = scale.y;
        scaling.w[2] = scale.z;
        auto *group = m_document->createObject<SceneGroup>(nullptr, type);
        object = group;
        for (const MeshPlacement &p : std::as_const(meshes)) {
            auto *part = m_document->createObject<SceneObject3D>(nullptr, type);
            m_createdObjects.insert(part);
            part->meshAssetIdAttribute().set(p.assetId);
            part->meshFormatAttribute().set(QStringLiteral("glb"));
            part->labelAttribute().set(QFileInfo(p.fileName).completeBaseName());
            group->appendChild(part);
            const MvrPlacement local =
                decomposeMvrMatrix(mvrScaleDiffers(scale) ? MvrMatrix::compose(scaling, p.matrix) : p.matrix);
            part->locationAttribute().set(glm::dvec3(local.location[0], local.location[1], local.location[2]));
            part->rotationAttribute().set(glm::dvec3(local.rotation[0], local.rotation[1], local.rotation[2]));
            part->scaleAttribute().set(glm::dvec3(local.scale[0], local.scale[1], local.scale[2]));
            if (m_options.keepLayers && context.layer)
                part->designLayerLink().set(context.layer);
        }
    }
    m_createdObjects.insert(object);
    if (type && !qobject_cast<EquipmentObject *>(object))
        object->applySchema(type->attributeSchema());
    QString label = o.name;
    if (label.isEmpty())
        label = type ? type->name() : QStringLiteral("Scene Object");
    object->labelAttribute().set(label);
    if (context.inGroup)
        if (auto *group = qobject_cast<SceneGroup *>(context.groupObject))
            group->appendChild(object);
    if (qobject_cast<SceneGroup *>(object)) {
        // The group's own scale is 1; its parts carry the file's.
        SceneTransform t = decomposeTransform(glm::inverse(object->parentWorldMatrix()) * fromMvrMatrix(world));
        mvrBuilderObjectsSetPlacement(object, t, false);
    } else {
        applyPlacement(object, world, withScale);
    }
    finishObject(object, nullptr, o, context, true);
    return object;
}

SceneObject *Builder::buildGroup(const MvrObject &o, const MvrMatrix &world, const PlaceCtx &context,
                                 SceneObject *existing)
{
    extendBounds(world);
    auto *group = qobject_cast<SceneGroup *>(existing);
    if (existing && !group) {
        // Not a group in the drawing: left as it is; the file's members come
        // in as a new group, which does not take the MVR ID.
        m_keptAsIs.append(labelOf(o));
        detail(QStringLiteral("Kept as it is in the drawing (the file has it as a group; its contents came in as a "
                              "new group): %1")
                   .arg(labelOf(o)));
        m_assignedUuids.insert(o.uuid);
    }
    const bool isNew = !group;
    if (isNew) {
        group = m_document->createObject<SceneGroup>(nullptr, nullptr);
        m_createdObjects.insert(group);
        if (context.inGroup)
            if (auto *outer = qobject_cast<SceneGroup *>(context.groupObject))
                outer->appendChild(group);
        applyPlacement(group, world, false);
        if (o.name.isEmpty())
            group->labelAttribute().set(QStringLiteral("MVR Group"));
        finishObject(group, nullptr, o, context, true);
        ++m_created[MvrObject::GroupObject];
    } else {
        ++m_updated[MvrObject::GroupObject];
        queueUpdate(group, o, world, context);
    }
    PlaceCtx inner = context;
    inner.inGroup = true;
    inner.groupObject = group;
    inner.parentUuid.clear();
    QList<SceneObject *> members;
    placeObjects(o.children, world, inner, members);
    reportPlacing(false);
    queueMemberMoves(group, members);
    return group;
}

void Builder::queueMemberMoves(SceneObject *groupObject, const QList<SceneObject *> &members)
{
    // New members joined the group when they were made; existing ones move
    // into it once their own updates have run.
    QList<QPointer<SceneObject>> moving;
    for (SceneObject *member : members) {
        if (member && !m_createdObjects.contains(member))
            moving.append(member);
    }
    if (moving.isEmpty())
        return;
    QPointer<SceneObject> target(groupObject);
    m_deferred.append([target, moving] {
        auto *group = qobject_cast<SceneGroup *>(target.data());
        if (!group)
            return;
        for (const QPointer<SceneObject> &pointer : moving) {
            SceneObject *member = pointer.data();
            if (!member || member == group)
                continue;
            SceneObject *old = mvrBuilderObjectsLink(member, "ParentGroup");
            if (old == group)
                continue;
            const glm::dmat4 world = member->worldMatrix();
            if (auto *oldGroup = qobject_cast<SceneGroup *>(old))
                oldGroup->childrenLinks().remove(member);
            group->appendChild(member);
            member->setWorldMatrix(world);
        }
    });
}

void Builder::queueUpdate(SceneObject *existing, const MvrObject &object, const MvrMatrix &world,
                          const PlaceCtx &context)
{
    const MvrObject *o = &object;
    QPointer<SceneObject> target(existing);
    const bool inPlaceOnly = !kindMatches(existing, object.kind) && object.kind != MvrObject::GroupObject;
    const QList<MeshPlacement> meshes = mvrIsMeshKind(object.kind) ? meshPlacements(object) : QList<MeshPlacement>();
    const double chainDrop = object.hasChainLength && object.chainLength > 0 ? object.chainLength * 10.0 : 0.0;
    // A device that still shows the file's fixture type takes the file's
    // mode as that type names it.
    const MvrFixtureTypeFile *type = object.kind == MvrObject::Fixture ? lookupFixtureType(object.gdtfSpec) : nullptr;
    Asset *asset = type ? m_fixtureTypeAssets.value(type->fileName) : nullptr;
    const bool sameType = asset && asset == shownFixtureTypeAsset(existing);
    m_deferred.append([this, target, o, world, context, inPlaceOnly, meshes, chainDrop, sameType] {
        if (!target)
            return;
        const SceneTransform t =
            decomposeTransform(glm::inverse(mvrBuilderObjectsParentWorld(target, context)) * fromMvrMatrix(world));
        const QString type = target->typeName();
        if (o->kind == MvrObject::GroupObject) {
            mvrBuilderObjectsSetPlacement(target, t, false);
        } else if (!inPlaceOnly && mvrIsMeshKind(o->kind) && !meshes.isEmpty() && type == QLatin1String("SceneObject3D")
                   && meshes.size() == 1 && MvrMatrix::isIdentity(meshes.first().matrix, 1e-6)) {
            mvrBuilderObjectsSetPlacement(target, t, true);
        } else if (!inPlaceOnly && mvrIsMeshKind(o->kind) && type == QLatin1String("SceneGroup")) {
            mvrBuilderObjectsSetPlacement(target, t, false);
            MvrMatrix scaling;
            scaling.u[0] = t.scale.x;
            scaling.v[1] = t.scale.y;
            scaling.w[2] = t.scale.z;
            const auto children = qobject_cast<SceneGroup *>(target.data())->childrenLinks().targets();
            for (size_t i = 0; i < children.size() && i < size_t(meshes.size()); ++i) {
                auto *part = qobject_cast<SceneObject3D *>(children[i]);
                if (!part)
                    continue;
                const MvrMatrix r = mvrScaleDiffers(t.scale) ? MvrMatrix::compose(scaling, meshes.at(int(i)).matrix)
                                                             : meshes.at(int(i)).matrix;
                const MvrPlacement p = decomposeMvrMatrix(r);
                SceneTransform local;
                local.location = glm::dvec3(p.location[0], p.location[1], p.location[2]);
                local.rotation = glm::dvec3(p.rotation[0], p.rotation[1], p.rotation[2]);
                local.scale = glm::dvec3(p.scale[0], p.scale[1], p.scale[2]);
                mvrBuilderObjectsSetPlacement(part, local, true);
            }
        } else {
            if (mvrScaleDiffers(glm::abs(t.scale)))
                ++m_scaleDropped;
            mvrBuilderObjectsSetPlacement(target, t, false);
        }
        if (inPlaceOnly) {
            if (!o->name.isEmpty() && target->label() != o->name)
                target->labelAttribute().set(o->name);
            if (m_options.keepLayers && context.layer && target->designLayerLink().target() != context.layer)
                target->designLayerLink().set(context.layer);
            if (Department *department = m_options.keepClasses ? m_departmentsByClass.value(o->classing) : nullptr;
                department && target->departmentLink().target() != department)
                target->departmentLink().set(department);
            setMvrAttribute(target, "mvrParentUuid", context.parentUuid);
            return;
        }
        if (o->kind == MvrObject::Support) {
            auto *hoist = qobject_cast<HoistObject *>(target.data());
            bool changed = false;
            if (EquipmentObject *equipment = hoist ? hoist->equipment() : nullptr) {
                const std::pair<const char *, double> values[] = {
                    {"chainDrop", chainDrop}, {"chainLength", chainDrop}, {"insertHeight", t.location.z}};
                for (const auto &[key, value] : values) {
                    const QVariant current = attributeValue(equipment, QLatin1String(key));
                    if (current.isValid() && !(std::abs(current.toDouble() - value) <= 1e-7)) {
                        equipment->setNumberParameter(QLatin1String(key), value);
                        changed = true;
                    }
                }
                if (!o->name.isEmpty() && equipment->label() != o->name)
                    equipment->labelAttribute().set(o->name);
            }
            if (hoist && changed)
                hoist->rebuildGeometry();
        }
        if (o->kind == MvrObject::Fixture)
            applyFixtureFields(target, *o, sameType);
        finishObject(target, nullptr, *o, context, false);
    });
}

} // namespace Vorn
