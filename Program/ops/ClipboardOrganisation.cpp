#include "ops/ClipboardOrganisation.h"

#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject.h"

#include <QJsonObject>
#include <QSet>

#include <memory>

namespace Vorn::Clipboard {

namespace {

const QString kOrganisationType = QStringLiteral("type");
const QString kOrganisationSourceId = QStringLiteral("srcId");
const QString kOrganisationProps = QStringLiteral("props");
const QString kOrganisationName = QStringLiteral("Name");
const QString kOrganisationParent = QStringLiteral("Parent");

// The link attributes of a placed object that name organisation objects.
const QStringList &organisationLinkNames()
{
    static const QStringList names = {QStringLiteral("ObjectType"), QStringLiteral("DesignLayer"),
                                      QStringLiteral("Department")};
    return names;
}

bool isOrganisationObject(const DocumentObject *object)
{
    return qobject_cast<const ObjectType *>(object) || qobject_cast<const DesignLayer *>(object)
           || qobject_cast<const Department *>(object);
}

QJsonObject organisationRecord(const DocumentObject *object)
{
    QJsonObject record;
    record.insert(kOrganisationType, object->typeName());
    record.insert(kOrganisationSourceId, object->id().toString());
    record.insert(kOrganisationProps, QJsonObject::fromVariantMap(object->values()));
    return record;
}

// Appends the record of `object` (a type after its ancestors) once.
void organisationAppend(const DocumentObject *object, QSet<UniqueId> &written, QJsonArray &out)
{
    if (!object || written.contains(object->id()) || !isOrganisationObject(object))
        return;
    QList<const ObjectType *> chain;
    if (const auto *type = qobject_cast<const ObjectType *>(object)) {
        // parentType stops at removed parents; the depth cap stops parent loops.
        for (const ObjectType *t = type; t && chain.size() <= ObjectType::kMaxAncestors; t = t->parentType()) {
            if (chain.contains(t))
                break;
            chain.prepend(t);
        }
        for (const ObjectType *t : std::as_const(chain)) {
            if (written.contains(t->id()))
                continue;
            written.insert(t->id());
            out.append(organisationRecord(t));
        }
        return;
    }
    written.insert(object->id());
    out.append(organisationRecord(object));
}

// Every scene object of the detached or placed tree under `root`, once each.
void organisationTree(SceneObject *root, QSet<SceneObject *> &seen, QList<SceneObject *> &out)
{
    if (!root || seen.contains(root))
        return;
    seen.insert(root);
    out.append(root);
    if (auto *group = qobject_cast<SceneGroup *>(root)) {
        for (DocumentObject *member : group->childrenLinks().targets())
            organisationTree(qobject_cast<SceneObject *>(member), seen, out);
    }
}

QString organisationName(const QJsonObject &record)
{
    return record.value(kOrganisationProps).toObject().value(kOrganisationName).toString();
}

// The first object of the class with that name, or null.
DocumentObject *organisationFindByName(Document *document, const QString &typeName, const QString &name)
{
    for (const auto &object : document->objects()) {
        if (object->typeName() != typeName)
            continue;
        const Attribute *nameAttribute = object->attribute(kOrganisationName);
        if (nameAttribute && nameAttribute->value().toString() == name)
            return object.get();
    }
    return nullptr;
}

// Resolves carried records into the target document, parents first.
class OrganisationResolver
{
public:
    OrganisationResolver(Document *document, const QJsonArray &records)
        : m_document(document)
    {
        for (const QJsonValue &value : records) {
            const QJsonObject record = value.toObject();
            const UniqueId id = UniqueId::fromString(record.value(kOrganisationSourceId).toString());
            if (!id.isNull() && !m_records.contains(id))
                m_records.insert(id, record);
        }
    }

    QHash<UniqueId, UniqueId> resolveAll()
    {
        for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
            resolve(it.key());
        return m_resolved;
    }

private:
    DocumentObject *resolve(const UniqueId &sourceId)
    {
        if (auto found = m_resolved.constFind(sourceId); found != m_resolved.cend())
            return m_document->findObject(found.value());
        if (m_resolving.contains(sourceId) || !m_records.contains(sourceId))
            return nullptr; // a parent loop in a damaged payload, or a parent not carried
        m_resolving.insert(sourceId);
        const QJsonObject record = m_records.value(sourceId);
        const QString typeName = record.value(kOrganisationType).toString();
        DocumentObject *target = m_document->findObject(sourceId);
        if (!target || target->typeName() != typeName || !isOrganisationObject(target))
            target = findOrCreate(typeName, record);
        m_resolving.remove(sourceId);
        if (target)
            m_resolved.insert(sourceId, target->id());
        return target;
    }

    DocumentObject *findOrCreate(const QString &typeName, const QJsonObject &record)
    {
        const QString name = organisationName(record);
        if (name.trimmed().isEmpty())
            return nullptr;
        if (typeName == QLatin1String("ObjectType")) {
            const QVariantMap props = record.value(kOrganisationProps).toObject().toVariantMap();
            const UniqueId parentSource = UniqueId::fromString(props.value(kOrganisationParent).toString());
            auto *parent = parentSource.isNull() ? nullptr : qobject_cast<ObjectType *>(resolve(parentSource));
            if (ObjectType *existing = m_document->findChildObjectType(parent, name))
                return existing;
            auto *type = qobject_cast<ObjectType *>(create(typeName, record));
            if (type && parent)
                type->parentAttribute().set(parent);
            return type;
        }
        if (typeName != QLatin1String("DesignLayer") && typeName != QLatin1String("Department"))
            return nullptr;
        if (DocumentObject *existing = organisationFindByName(m_document, typeName, name))
            return existing;
        return create(typeName, record);
    }

    // A new object of the record's class with its values, under a new id and
    // without a parent; the actives of the document do not change.
    DocumentObject *create(const QString &typeName, const QJsonObject &record)
    {
        std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(typeName));
        if (!made || !isOrganisationObject(made.get()))
            return nullptr;
        QVariantMap props = record.value(kOrganisationProps).toObject().toVariantMap();
        props.remove(kOrganisationParent);
        props.remove(QStringLiteral("SortKey"));
        made->setValues(props);
        return m_document->addObject(std::move(made));
    }

    Document *m_document;
    QHash<UniqueId, QJsonObject> m_records;
    QHash<UniqueId, UniqueId> m_resolved;
    QSet<UniqueId> m_resolving;
};

} // namespace

QJsonArray organisationRecords(const QList<SceneObject *> &copied)
{
    QJsonArray out;
    QSet<UniqueId> written;
    QSet<SceneObject *> seen;
    QList<SceneObject *> all;
    for (SceneObject *object : copied)
        organisationTree(object, seen, all);
    for (const SceneObject *object : std::as_const(all)) {
        for (const QString &name : organisationLinkNames()) {
            if (const auto *link = dynamic_cast<const AttributeLink *>(object->attribute(name)))
                organisationAppend(link->target(), written, out);
        }
    }
    return out;
}

QHash<UniqueId, UniqueId> resolveOrganisation(Document *document, const QJsonArray &records)
{
    if (!document || records.isEmpty())
        return {};
    return OrganisationResolver(document, records).resolveAll();
}

void relinkOrganisation(SceneObject *detached, const QHash<UniqueId, UniqueId> &resolved)
{
    if (resolved.isEmpty())
        return;
    QSet<SceneObject *> seen;
    QList<SceneObject *> all;
    organisationTree(detached, seen, all);
    for (SceneObject *object : std::as_const(all)) {
        for (const QString &name : organisationLinkNames()) {
            auto *link = dynamic_cast<AttributeLink *>(object->attribute(name));
            if (!link)
                continue;
            const auto found = resolved.constFind(link->targetId());
            if (found != resolved.cend())
                link->setValue(found.value().toString()); // detached: nothing records
        }
    }
}

} // namespace Vorn::Clipboard
