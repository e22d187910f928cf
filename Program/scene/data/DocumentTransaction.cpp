#include "scene/data/DocumentTransaction.h"

#include "scene/data/Attribute.h"
#include "scene/data/AttributeContainer.h"
#include "scene/data/DocumentObject.h"

namespace Vorn {

namespace {

const QString kName = QStringLiteral("name");
const QString kSnapshots = QStringLiteral("snapshots");
const QString kCreations = QStringLiteral("creations");
const QString kDeletions = QStringLiteral("deletions");
const QString kObjectId = QStringLiteral("objectId");
const QString kPropertyName = QStringLiteral("propertyName");
const QString kPriorValue = QStringLiteral("priorValue");
const QString kPriorModified = QStringLiteral("priorModified");
const QString kTypeName = QStringLiteral("typeName");
const QString kFullState = QStringLiteral("fullState");
const QString kLayerId = QStringLiteral("layerId");

UniqueId ownerId(const Attribute *attribute)
{
    const AttributeContainer *owner = attribute->owner();
    const DocumentObject *object = owner ? owner->containerObject() : nullptr;
    return object ? object->id() : UniqueId();
}

UniqueId idOf(const QVariantMap &map, const QString &key)
{
    return UniqueId::fromString(map.value(key).toString());
}

} // namespace

bool DocumentTransaction::recordAttributeChange(Attribute *attribute)
{
    const UniqueId objectId = ownerId(attribute);
    auto known = m_recordedAttributes.constFind(attribute);
    if (known != m_recordedAttributes.cend()) {
        const AttributeSnapshot &s = m_snapshots.at(*known);
        if (s.objectId == objectId && s.propertyName == attribute->name())
            return false;
    }
    if (m_createdIds.contains(objectId))
        return false;
    m_snapshots.append(AttributeSnapshot{attribute, attribute->value(), objectId, attribute->name(),
                                         attribute->modifiedStamp()});
    m_recordedAttributes.insert(attribute, m_snapshots.size() - 1);
    return true;
}

void DocumentTransaction::recordCreation(const UniqueId &id, const QString &typeName, const QVariantMap &fullState)
{
    m_creations.append(CreationRecord{id, typeName, fullState});
    m_createdIds.insert(id);
}

void DocumentTransaction::recordDeletion(const UniqueId &id, const QString &typeName, const QVariantMap &fullState,
                                         const UniqueId &layerId)
{
    if (m_createdIds.remove(id)) {
        m_creations.removeIf([&id](const CreationRecord &r) { return r.objectId == id; });
        return;
    }
    m_deletions.append(DeletionRecord{id, typeName, fullState, layerId});
}

QVariantMap DocumentTransaction::toVariantMap() const
{
    QVariantList snapshots;
    snapshots.reserve(m_snapshots.size());
    for (const AttributeSnapshot &s : m_snapshots) {
        QVariantMap m;
        m.insert(kObjectId, s.objectId.toString());
        m.insert(kPropertyName, s.propertyName);
        m.insert(kPriorValue, s.priorValue);
        if (s.priorModified != 0)
            m.insert(kPriorModified, QVariant::fromValue<quint32>(s.priorModified));
        snapshots.append(m);
    }
    QVariantList creations;
    creations.reserve(m_creations.size());
    for (const CreationRecord &c : m_creations) {
        creations.append(QVariantMap{{kObjectId, c.objectId.toString()},
                                     {kTypeName, c.typeName},
                                     {kFullState, c.fullState}});
    }
    QVariantList deletions;
    deletions.reserve(m_deletions.size());
    for (const DeletionRecord &d : m_deletions) {
        deletions.append(QVariantMap{{kObjectId, d.objectId.toString()},
                                     {kTypeName, d.typeName},
                                     {kFullState, d.fullState},
                                     {kLayerId, d.layerId.toString()}});
    }
    return QVariantMap{{kName, m_name}, {kSnapshots, snapshots}, {kCreations, creations}, {kDeletions, deletions}};
}

std::unique_ptr<DocumentTransaction> DocumentTransaction::fromVariantMap(const QVariantMap &map)
{
    auto t = std::make_unique<DocumentTransaction>(map.value(kName).toString());
    for (const QVariant &element : variantToList(map.value(kSnapshots))) {
        const QVariantMap m = element.toMap();
        t->m_snapshots.append(AttributeSnapshot{nullptr, m.value(kPriorValue), idOf(m, kObjectId),
                                                m.value(kPropertyName).toString(),
                                                m.value(kPriorModified).toUInt()});
    }
    for (const QVariant &element : variantToList(map.value(kCreations))) {
        const QVariantMap m = element.toMap();
        t->m_creations.append(
            CreationRecord{idOf(m, kObjectId), m.value(kTypeName).toString(), m.value(kFullState).toMap()});
    }
    for (const QVariant &element : variantToList(map.value(kDeletions))) {
        const QVariantMap m = element.toMap();
        t->m_deletions.append(DeletionRecord{idOf(m, kObjectId), m.value(kTypeName).toString(),
                                             m.value(kFullState).toMap(), idOf(m, kLayerId)});
    }
    return t;
}

} // namespace Vorn
