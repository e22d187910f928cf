#include "ops/ObjectJson.h"

#include "ops/ClipboardOrganisation.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneTransform.h"

#include <QJsonDocument>
#include <QSet>

#include <memory>

namespace Vorn::ObjectJson {

namespace {

const QString kObjectJsonType = QStringLiteral("type");
const QString kObjectJsonProps = QStringLiteral("props");
const QString kObjectJsonSourceId = QStringLiteral("srcId");
const QString kObjectJsonChildren = QStringLiteral("children");

void objectJsonDeleteTree(SceneObject *object, QSet<SceneObject *> &deleted)
{
    if (!object || deleted.contains(object))
        return;
    deleted.insert(object);
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *member : group->childrenLinks().targets())
            objectJsonDeleteTree(qobject_cast<SceneObject *>(member), deleted);
    }
    delete object;
}

// Read, clone into the document, dispose of the detached object. The links to
// object types, layers and departments are pointed at `resolved` first.
SceneObject *objectJsonCloneRecord(Document &document, const QJsonObject &record,
                                   const QHash<UniqueId, UniqueId> &resolved = {})
{
    SceneObject *detached = readObject(record);
    if (!detached)
        return nullptr;
    Clipboard::relinkOrganisation(detached, resolved);
    SceneObject *copy = detached->clone(&document);
    deleteDetachedTree(detached);
    return copy;
}

// Nested groups deeper than this are not read: a hand-made text must not
// exhaust the stack. Real drawings nest a handful of levels.
constexpr int kObjectJsonMaxDepth = 256;

// `path` holds the groups being written above this object: a group that
// (wrongly) holds itself or an ancestor is written once, without members again.
QJsonObject objectJsonWrite(const SceneObject *object, bool withSourceId, QSet<const SceneObject *> &path)
{
    QJsonObject record;
    record.insert(kObjectJsonType, object->typeName());
    record.insert(kObjectJsonProps, QJsonObject::fromVariantMap(object->values()));
    if (withSourceId)
        record.insert(kObjectJsonSourceId, object->id().toString());
    if (const auto *group = qobject_cast<const SceneGroup *>(object)) {
        QJsonArray children;
        path.insert(object);
        for (DocumentObject *member : group->childrenLinks().targets()) {
            const auto *child = qobject_cast<const SceneObject *>(member);
            if (child && !path.contains(child))
                children.append(objectJsonWrite(child, withSourceId, path));
        }
        path.remove(object);
        record.insert(kObjectJsonChildren, children);
    }
    return record;
}

SceneObject *objectJsonRead(const QJsonObject &record, QString *error, int depth);

} // namespace

QJsonObject writeObject(const SceneObject *object, bool withSourceId)
{
    if (!object)
        return QJsonObject();
    QSet<const SceneObject *> path;
    return objectJsonWrite(object, withSourceId, path);
}

QJsonObject writeStandaloneObject(const SceneObject *object, bool withSourceId)
{
    QJsonObject record = writeObject(object, withSourceId);
    if (!object || !object->placementParent())
        return record;
    const SceneTransform world = object->worldTransform();
    QJsonObject props = record.value(kObjectJsonProps).toObject();
    props.insert(QStringLiteral("Location"), pointToJson(world.location));
    props.insert(QStringLiteral("Rotation"), pointToJson(world.rotation));
    props.insert(QStringLiteral("Scale"), pointToJson(world.scale));
    props.insert(QStringLiteral("ParentGroup"), UniqueId().toString());
    props.insert(QStringLiteral("AttachParent"), UniqueId().toString());
    record.insert(kObjectJsonProps, props);
    return record;
}

QJsonObject serializeObject(const SceneObject *object)
{
    return writeObject(object, false);
}

SceneObject *readObject(const QJsonObject &record, QString *error)
{
    return objectJsonRead(record, error, 0);
}

namespace {

SceneObject *objectJsonRead(const QJsonObject &record, QString *error, int depth)
{
    if (depth > kObjectJsonMaxDepth) {
        if (error)
            *error = QStringLiteral("Groups are nested more than %1 levels deep").arg(kObjectJsonMaxDepth);
        return nullptr;
    }
    const QString type = record.value(kObjectJsonType).toString();
    std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(type));
    if (!made) {
        if (error)
            *error = QStringLiteral("Unknown object type \"%1\"").arg(type);
        return nullptr;
    }
    auto *object = qobject_cast<SceneObject *>(made.get());
    if (!object) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a placed object").arg(type);
        return nullptr;
    }
    made.release();

    const QVariantMap props = record.value(kObjectJsonProps).toObject().toVariantMap();
    object->materializeDynamicAttributes(props);
    object->setValues(props);
    const QString sourceId = record.value(kObjectJsonSourceId).toString();
    if (!sourceId.isEmpty())
        object->setId(UniqueId::fromString(sourceId));

    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        group->childrenLinks().clear();
        const QJsonArray children = record.value(kObjectJsonChildren).toArray();
        for (const QJsonValue &value : children) {
            SceneObject *child = objectJsonRead(value.toObject(), nullptr, depth + 1);
            if (!child)
                continue;
            group->childrenLinks().append(child);
            // The member's placement is relative to this group: the group copy
            // reads it through the member's world matrix, so the member must
            // reach the detached group as its parent.
            child->parentGroupLink().set(group);
        }
    }
    return object;
}

} // namespace

void deleteDetachedTree(SceneObject *object)
{
    QSet<SceneObject *> deleted;
    objectJsonDeleteTree(object, deleted);
}

QList<SceneObject *> cloneObjectsInto(Document *document, const QList<DocumentObject *> &objects)
{
    QList<SceneObject *> out;
    if (!document)
        return out;
    QList<SceneObject *> scenes;
    for (DocumentObject *object : objects) {
        if (auto *scene = qobject_cast<SceneObject *>(object))
            scenes.append(scene);
    }
    const QHash<UniqueId, UniqueId> resolved =
        Clipboard::resolveOrganisation(document, Clipboard::organisationRecords(scenes));
    for (const SceneObject *scene : std::as_const(scenes)) {
        if (SceneObject *copy = objectJsonCloneRecord(*document, writeStandaloneObject(scene, false), resolved))
            out.append(copy);
    }
    return out;
}

QList<SceneObject *> objectsFromJson(Document *document, const QByteArray &json)
{
    QList<SceneObject *> out;
    if (!document)
        return out;
    const QJsonDocument parsed = QJsonDocument::fromJson(json);
    if (!parsed.isArray())
        return out;
    const QJsonArray records = parsed.array();
    for (const QJsonValue &value : records) {
        if (!value.isObject())
            continue;
        const QJsonObject element = value.toObject();
        const QString type = element.value(kObjectJsonType).toString();
        if (type.startsWith(QLatin1Char('@')))
            continue;
        QJsonObject record;
        record.insert(kObjectJsonType, type);
        record.insert(kObjectJsonProps, element.contains(kObjectJsonProps) ? element.value(kObjectJsonProps)
                                                                           : element.value(QStringLiteral("data")));
        if (SceneObject *copy = objectJsonCloneRecord(*document, record))
            out.append(copy);
    }
    return out;
}

QJsonArray pointToJson(const glm::dvec3 &point)
{
    return QJsonArray{point.x, point.y, point.z};
}

glm::dvec3 pointFromJson(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 3)
        return glm::dvec3(0.0);
    return glm::dvec3(array.at(0).toDouble(), array.at(1).toDouble(), array.at(2).toDouble());
}

} // namespace Vorn::ObjectJson
