#pragma once

#include <QHash>
#include <QString>

namespace Vorn {

class Document;
class SceneObject;

// matchExistingMvrObjects: every scene object of the document by its MVR ID
// (mvrUuidOf), the first in document order winning a shared ID. Read only;
// the import's review and its apply use the same index so they agree.
QHash<QString, SceneObject *> matchExistingMvrObjects(const Document *document);

} // namespace Vorn
