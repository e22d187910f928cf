#include "scene/data/RigAttachmentRelink.h"

#include "scene/data/Document.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/SceneObject.h"

namespace Vorn {

namespace {

bool rigRelinkFollowsHost(const DocumentObject *copy)
{
    const auto *rig = dynamic_cast<const RigConnectable *>(copy);
    return !rig || rig->followsHost();
}

} // namespace

void relinkCopiedRigAttachments(Document *document, const QHash<UniqueId, DocumentObject *> &copies)
{
    if (!document || copies.isEmpty())
        return;
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        auto *copy = qobject_cast<SceneObject *>(it.value());
        if (!copy || !rigRelinkFollowsHost(copy))
            continue;
        // The source tells what it hung on; a source that is not in this document
        // (a paste from elsewhere) left its host's id on the copy.
        auto *source = qobject_cast<SceneObject *>(document->findObject(it.key()));
        const UniqueId hostId = source ? source->attachParentLink().targetId()
                                       : copy->attachParentLink().targetId();
        if (hostId.isNull())
            continue;
        DocumentObject *hostCopy = copies.value(hostId, nullptr);
        if (!hostCopy || hostCopy == copy || hostCopy->document() != document)
            continue;
        copy->attachParentLink().set(hostCopy);
        // The source's placement is relative to its host, so it is the copy's
        // placement on the host's copy as well.
        if (source && source != copy) {
            copy->locationAttribute().set(source->locationAttribute().get());
            copy->rotationAttribute().set(source->rotationAttribute().get());
            copy->scaleAttribute().set(source->scaleAttribute().get());
        }
    }
}

} // namespace Vorn
