#include "io/mvr/import/MvrBuilder.h"

#include "io/mvr/import/MvrBuilderSupport.h"
#include "io/mvr/import/MvrFixtureTypes.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/LinkIndex.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject3D.h"

namespace Vorn {

namespace {

// The keys of the patch, which a rebuilt fixture takes from the file.
bool mvrBuilderRebuildIsPatchKey(const QString &key)
{
    static const QSet<QString> keys{QStringLiteral("mode"),       QStringLiteral("channel"),
                                    QStringLiteral("fixtureId"),  QStringLiteral("unitNumber"),
                                    QStringLiteral("universe"),   QStringLiteral("address"),
                                    QStringLiteral("dmxModes")};
    return keys.contains(key);
}

bool mvrBuilderRebuildIsEmpty(const Attribute *attribute)
{
    if (!attribute)
        return true;
    if (const auto *link = dynamic_cast<const AttributeLink *>(attribute))
        return link->targetId().isNull();
    if (const auto *list = dynamic_cast<const AttributeLinkList *>(attribute))
        return list->size() == 0;
    const QVariant value = attribute->value();
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong() == 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 0.0; // a NaN is a value
    case QMetaType::QVariantList:
        return value.toList().isEmpty();
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QStringList:
        return value.toStringList().isEmpty();
    default:
        return false;
    }
}

// The user's own values of an object: its schema fields with a value, but
// neither its MVR data nor its patch, which the file gives again.
void mvrBuilderRebuildUserValues(const DocumentObject *object, const std::vector<AttributeDefinition> &definitions,
                                 QList<std::pair<QString, QVariant>> &out)
{
    for (const AttributeDefinition &definition : definitions) {
        if (definition.isGroup()) {
            if (definition.key != QLatin1String("mvr"))
                mvrBuilderRebuildUserValues(object, definition.children, out);
            continue;
        }
        if (mvrBuilderRebuildIsPatchKey(definition.key))
            continue;
        const Attribute *attribute = object->attribute(definition.key);
        if (!mvrBuilderRebuildIsEmpty(attribute))
            out.append({definition.key, attribute->value()});
    }
}

// The schema fields of `object` that link to `id`.
void mvrBuilderRebuildLinkKeys(const DocumentObject *object, const std::vector<AttributeDefinition> &definitions,
                               const UniqueId &id, QStringList &keys)
{
    for (const AttributeDefinition &definition : definitions) {
        if (definition.isGroup()) {
            mvrBuilderRebuildLinkKeys(object, definition.children, id, keys);
            continue;
        }
        const Attribute *attribute = object->attribute(definition.key);
        const auto *link = dynamic_cast<const AttributeLink *>(attribute);
        const auto *list = dynamic_cast<const AttributeLinkList *>(attribute);
        if ((link && link->targetId() == id) || (list && list->containsId(id)))
            keys.append(definition.key);
    }
}

SceneObject *mvrBuilderRebuildLink(const SceneObject *object, const char *key)
{
    const auto *link = dynamic_cast<const AttributeLink *>(object->attribute(QLatin1String(key)));
    return link ? qobject_cast<SceneObject *>(link->target()) : nullptr;
}

// The object that carries the schema fields of what an MVR object became: a
// hoist's are on its equipment object.
DocumentObject *mvrBuilderRebuildFieldTarget(SceneObject *object)
{
    auto *hoist = qobject_cast<HoistObject *>(object);
    if (hoist && hoist->equipment())
        return hoist->equipment();
    return object;
}

// Puts a kept value into an empty field through its recording setter, so
// that undo and redo carry it like every other change of the import.
void mvrBuilderRebuildAssign(Document *document, Attribute *attribute, const QVariant &value)
{
    if (auto *link = dynamic_cast<AttributeLink *>(attribute)) {
        link->set(document->findObject(UniqueId::fromString(value.toString())));
    } else if (auto *list = dynamic_cast<AttributeLinkList *>(attribute)) {
        for (const QVariant &id : value.toList())
            if (DocumentObject *target = document->findObject(UniqueId::fromString(id.toString())))
                list->append(target);
    } else if (auto *text = dynamic_cast<AttributeString *>(attribute)) {
        text->set(value.toString());
    } else if (auto *number = dynamic_cast<AttributeInt *>(attribute)) {
        number->set(value.toInt());
    } else if (auto *real = dynamic_cast<AttributeFloat *>(attribute)) {
        real->set(value.toDouble());
    } else if (auto *flag = dynamic_cast<AttributeBool *>(attribute)) {
        flag->set(value.toBool());
    } else {
        attribute->setValue(value);
        attribute->resolveLinks(document);
    }
}

} // namespace

bool Builder::needsRebuild(const MvrObject &o, SceneObject *existing) const
{
    if (o.kind == MvrObject::Fixture) {
        const MvrFixtureTypeFile *type = lookupFixtureType(o.gdtfSpec);
        Asset *asset = type ? m_fixtureTypeAssets.value(type->fileName) : nullptr;
        if (!asset)
            return false;
        if (asset != shownFixtureTypeAsset(existing))
            return true;
        if (!type->fixture || type->fixture->modes.size() < 2)
            return false;
        const auto &modes = type->fixture->modes;
        auto modeAt = [&modes](int index) { return modes.at(index >= 0 && index < modes.size() ? index : 0); };
        const QString current = attributeValue(existing, QStringLiteral("mode")).toString();
        return modeAt(gdtfModeIndex(*type->fixture, current)).geometry
               != modeAt(gdtfModeIndex(*type->fixture, o.gdtfMode)).geometry;
    }
    if (!mvrIsMeshKind(o.kind))
        return false;
    const QList<MeshPlacement> meshes = meshPlacements(o);
    const QString type = existing->typeName();
    if (meshes.isEmpty())
        return (typeForKind(o.kind) || !o.gdtfSpec.isEmpty()) && type != QLatin1String("EquipmentObject");
    if (meshes.size() == 1 && MvrMatrix::isIdentity(meshes.first().matrix, 1e-6)) {
        const auto *mesh = qobject_cast<SceneObject3D *>(existing);
        return !(type == QLatin1String("SceneObject3D") && mesh
                 && mesh->meshAssetIdAttribute().get() == meshes.first().assetId);
    }
    const auto *group = qobject_cast<SceneGroup *>(existing);
    if (type != QLatin1String("SceneGroup") || !group || group->childrenLinks().size() != meshes.size())
        return true;
    const auto children = group->childrenLinks().targets();
    for (int i = 0; i < meshes.size(); ++i) {
        const auto *part = qobject_cast<SceneObject3D *>(children[size_t(i)]);
        if (!part || part->meshAssetIdAttribute().get() != meshes.at(i).assetId)
            return true;
    }
    return false;
}

void Builder::doomChangedObjects(const std::vector<MvrObject> &objects, QSet<DocumentObject *> &doomed,
                                 QList<UniqueId> &removal)
{
    for (const MvrObject &o : objects) {
        SceneObject *existing = o.uuid.isEmpty() ? nullptr : m_existingByUuid.value(o.uuid);
        if (existing && (o.kind != MvrObject::SceneObject || m_options.scenery) && kindMatches(existing, o.kind)
            && needsRebuild(o, existing)) {
            m_existingByUuid.remove(o.uuid);
            recordForRestore(o.uuid, existing, doomed);
            if (!doomed.contains(existing)) {
                auto *group = qobject_cast<SceneGroup *>(mvrBuilderRebuildLink(existing, "ParentGroup"));
                if (group && !doomed.contains(group))
                    group->childrenLinks().remove(existing);
                // The object and all it holds go once; a member with an MVR
                // ID of its own is no longer matched and comes in anew.
                QList<SceneObject *> pending{existing};
                while (!pending.isEmpty()) {
                    SceneObject *x = pending.takeFirst();
                    if (doomed.contains(x))
                        continue;
                    doomed.insert(x);
                    removal.append(x->id());
                    const QString key = mvrUuidOf(x);
                    if (m_existingByUuid.value(key) == x)
                        m_existingByUuid.remove(key);
                    if (auto *members = qobject_cast<SceneGroup *>(x)) {
                        int at = 0;
                        for (DocumentObject *child : members->childrenLinks().targets())
                            if (auto *scene = qobject_cast<SceneObject *>(child))
                                pending.insert(at++, scene);
                    }
                }
            }
        }
        doomChangedObjects(o.children, doomed, removal);
    }
}

void Builder::recordForRestore(const QString &uuid, SceneObject *old, const QSet<DocumentObject *> &doomed)
{
    if (m_restoreRecords.contains(uuid))
        return;
    RestoreRecord record;
    record.label = old->label().trimmed();
    if (record.label.isEmpty())
        record.label = uuid;
    DocumentObject *owner = mvrBuilderRebuildFieldTarget(old);
    mvrBuilderRebuildUserValues(owner, owner->instanceDefinitions(), record.values);
    auto *group = qobject_cast<SceneGroup *>(mvrBuilderRebuildLink(old, "ParentGroup"));
    if (group && !doomed.contains(group))
        record.oldParentGroup = group->id().toString();
    const LinkIndex &links = m_document->linkIndex();
    auto collect = [&](DocumentObject *target, bool withAttached) {
        for (const UniqueId &id : links.referrersOf(target->id())) {
            DocumentObject *referrer = m_document->findObject(id);
            if (!referrer || referrer == old)
                continue;
            auto *scene = qobject_cast<SceneObject *>(referrer);
            if (withAttached && scene && mvrBuilderRebuildLink(scene, "AttachParent") == old)
                record.attached.append({id.toString(), scene->worldMatrix()});
            QStringList keys;
            mvrBuilderRebuildLinkKeys(referrer, referrer->instanceDefinitions(), target->id(), keys);
            for (const QString &key : std::as_const(keys))
                record.linkRefs.append({id.toString(), key});
        }
    };
    collect(old, true);
    if (owner != old)
        collect(owner, false);
    m_restoreRecords.insert(uuid, record);
}

void Builder::takeRestoreRecord(const MvrObject &o, SceneObject *rebuilt, const PlaceCtx &context)
{
    if (m_restoreRecords.isEmpty() || o.uuid.isEmpty())
        return;
    const auto found = m_restoreRecords.find(o.uuid);
    if (found == m_restoreRecords.end() || found->rebuilt)
        return;
    found->rebuilt = rebuilt;
    DocumentObject *target = mvrBuilderRebuildFieldTarget(rebuilt);
    int missing = 0;
    for (const auto &[key, value] : std::as_const(found->values)) {
        Attribute *attribute = target->attribute(key);
        if (!attribute)
            ++missing;
        else if (mvrBuilderRebuildIsEmpty(attribute))
            mvrBuilderRebuildAssign(m_document, attribute, value);
    }
    detail(missing == 0 ? QStringLiteral("Rebuilt (fixture type or 3D model changed): %1. Its own data was carried over.")
                              .arg(found->label)
                        : QStringLiteral("Rebuilt (fixture type or 3D model changed): %1. %2 of its values don't "
                                         "exist on the new type and weren't kept.")
                              .arg(found->label)
                              .arg(missing));
    if (found->attached.isEmpty() && found->linkRefs.isEmpty() && found->oldParentGroup.isEmpty())
        return;
    const QString uuid = o.uuid;
    QPointer<SceneObject> target2(rebuilt);
    const bool outsideGroup = !context.inGroup;
    m_deferred.append([this, uuid, target2, outsideGroup] {
        if (target2)
            restoreRebuilt(uuid, target2, outsideGroup);
    });
}

void Builder::restoreRebuilt(const QString &uuid, SceneObject *rebuilt, bool outsideGroup)
{
    const RestoreRecord record = m_restoreRecords.value(uuid);
    if (outsideGroup && !record.oldParentGroup.isEmpty() && !mvrBuilderRebuildLink(rebuilt, "ParentGroup")) {
        if (auto *group = qobject_cast<SceneGroup *>(m_document->findObject(UniqueId::fromString(record.oldParentGroup)))) {
            const glm::dmat4 world = rebuilt->worldMatrix();
            group->appendChild(rebuilt);
            rebuilt->setWorldMatrix(world);
        }
    }
    for (const auto &[id, world] : record.attached) {
        auto *object = qobject_cast<SceneObject *>(m_document->findObject(UniqueId::fromString(id)));
        if (!object || object == rebuilt || mvrBuilderRebuildLink(object, "AttachParent"))
            continue;
        if (auto *link = dynamic_cast<AttributeLink *>(object->attribute(QStringLiteral("AttachParent")))) {
            link->set(rebuilt);
            object->setWorldMatrix(world);
        }
    }
    DocumentObject *target = mvrBuilderRebuildFieldTarget(rebuilt);
    for (const auto &[id, key] : record.linkRefs) {
        DocumentObject *object = m_document->findObject(UniqueId::fromString(id));
        Attribute *attribute = object ? object->attribute(key) : nullptr;
        if (auto *link = dynamic_cast<AttributeLink *>(attribute)) {
            if (link->targetId().isNull())
                link->set(target);
        } else if (auto *list = dynamic_cast<AttributeLinkList *>(attribute)) {
            if (!list->containsId(target->id()))
                list->append(target);
        }
    }
}

} // namespace Vorn
