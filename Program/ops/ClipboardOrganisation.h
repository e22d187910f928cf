#pragma once

#include "scene/data/UniqueId.h"

#include <QHash>
#include <QJsonArray>
#include <QList>

namespace Vorn {
class Document;
class SceneObject;
}

// The organisation that copied objects refer to (their object types with every
// ancestor type, their design layers and departments) travels with them, so
// that a paste into another document keeps what the objects are: a truss member
// whose equipment type is "Straight Truss" must not read as a pipe there for
// want of its type. GUI thread only.
namespace Vorn::Clipboard {

// organisationRecords: one record per object type, design layer and department
// that the copied objects or any member of their group trees refer to, ancestor
// types before their children: { "type", "srcId", "props" }.
QJsonArray organisationRecords(const QList<SceneObject *> &copied);

// resolveOrganisation: the target document's object for each carried record,
// by source id: the same object when the document holds it (a paste into the
// document it came from), else the type with the same chain of names from its
// top-level type down, the layer or department with the same name, else a new
// one made from the record (a type under its resolved parent). Records into the
// caller's open transaction; opens none. Damaged records are passed over.
QHash<UniqueId, UniqueId> resolveOrganisation(Document *document, const QJsonArray &records);

// relinkOrganisation: points the "ObjectType", "DesignLayer" and "Department"
// links of a detached object and of every member of its group tree at their
// resolved targets. Links without a carried record stay as they are.
void relinkOrganisation(SceneObject *detached, const QHash<UniqueId, UniqueId> &resolved);

} // namespace Vorn::Clipboard
