#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <glm/vec3.hpp>

namespace Vorn {
class Document;
class DocumentObject;
class SceneObject;
}

// The object record: the one textual form in which a scene object, with its
// whole attribute map and the records of its group members, travels outside
// the project file (clipboard, copies between documents, library item lists).
// { "type": type name, "props": attribute map, "srcId": id (optional),
//   "children": member records (groups only) }. GUI thread only.
namespace Vorn::ObjectJson {

// writeObject: the record of a scene object; with `withSourceId` every record of
// the tree carries "srcId". Members that are not scene objects are left out.
QJsonObject writeObject(const SceneObject *object, bool withSourceId);

// writeStandaloneObject: the record as writeObject gives it, except that the
// object itself is written at its world placement without "ParentGroup" and
// "AttachParent": the form of a copy that stands alone in any document.
QJsonObject writeStandaloneObject(const SceneObject *object, bool withSourceId);

// serializeObject: the record without source ids; an empty JSON object for null.
QJsonObject serializeObject(const SceneObject *object);

// readObject: a new object built from a record, with its members, in no
// document; the caller disposes of it with deleteDetachedTree. Null when the
// type is unknown to the factory or not a scene object (then `error`, when
// given, says why). Members that fail to read are dropped.
SceneObject *readObject(const QJsonObject &record, QString *error = nullptr);

// deleteDetachedTree: deletes a detached object and, for a group, every scene
// object of its member tree, deepest first. Never for objects in a document.
void deleteDetachedTree(SceneObject *object);

// cloneObjectsInto: copies of the scene objects of the list made in `document`
// through the standalone record form (fresh ids, members with their groups,
// each copy at its source's world placement, its object types, layers and
// departments found by name or made in `document`). Top-level copies only, in
// list order; empty for a null document.
QList<SceneObject *> cloneObjectsInto(Document *document, const QList<DocumentObject *> &objects);

// objectsFromJson: creates objects in `document` from UTF-8 JSON text holding an
// array of records. Records whose "type" begins with "@" are metadata and are
// skipped; the attribute map is "props", else "data"; "srcId" and "children"
// are not used. Text that is no array gives no objects.
QList<SceneObject *> objectsFromJson(Document *document, const QByteArray &json);

// pointToJson / pointFromJson: [x, y, z]; anything but an array of exactly three
// elements reads as (0, 0, 0).
QJsonArray pointToJson(const glm::dvec3 &point);
glm::dvec3 pointFromJson(const QJsonValue &value);

} // namespace Vorn::ObjectJson
