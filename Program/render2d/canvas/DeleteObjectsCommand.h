#pragma once

#include "scene/data/UniqueId.h"

#include <QList>

namespace Vorn {

class Document;

// collectDeletionSet: what deleting the given objects removes, each id once:
// the objects that still exist, each followed by every member of a group
// (depth first, in "Children" order), then the Connection objects that link
// to any of them. Connections found that way are not followed in turn.
[[nodiscard]] QList<UniqueId> collectDeletionSet(Document *document, const QList<UniqueId> &ids);

// deleteObjectsCommand: removes the deletion set of the ids in one pass, in
// the caller's open transaction or else as the undo step "Delete Objects";
// returns the size of the set (0 when nothing was deleted).
int deleteObjectsCommand(Document *document, const QList<UniqueId> &ids);

} // namespace Vorn
