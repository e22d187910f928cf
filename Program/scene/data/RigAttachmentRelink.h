#pragma once

#include "scene/data/UniqueId.h"

#include <QHash>

namespace Vorn {

class Document;
class DocumentObject;

// relinkCopiedRigAttachments: after duplicating, pasting or arraying hung objects,
// points each copy's "AttachParent" at the copy of its host, so that copies hang
// among themselves and not on the originals. `copies` maps each source object's
// id to its copy. A copy whose host was not copied keeps its link; a copy that is
// a RigConnectable answering followsHost() false is left alone (it hangs by
// its connection only). Writes through the recording setters, so the changes land
// in the caller's open transaction. Nothing happens without a document.
void relinkCopiedRigAttachments(Document *document, const QHash<UniqueId, DocumentObject *> &copies);

} // namespace Vorn
