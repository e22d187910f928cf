#include "ops/RigAttachmentCopy.h"

#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/RigAttachmentRelink.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneGroup.h"

#include <QHash>
#include <QSet>

namespace Vorn {

namespace {

// Collects the rig-connected objects of the tree below `object` (the object
// itself when it is one; a plain group is searched through its members).
void rigCopyCollectConnectable(SceneObject *object, QSet<UniqueId> &ids, QSet<const SceneObject *> &visited)
{
    if (!object || visited.contains(object))
        return;
    visited.insert(object);
    if (asRigConnectable(object)) {
        ids.insert(object->id());
        return;
    }
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *member : group->childrenLinks().targets())
            rigCopyCollectConnectable(qobject_cast<SceneObject *>(member), ids, visited);
    }
}

QList<SceneObject *> rigCopySceneMembers(const SceneGroup &group)
{
    QList<SceneObject *> out;
    for (DocumentObject *member : group.childrenLinks().targets()) {
        if (auto *scene = qobject_cast<SceneObject *>(member))
            out.append(scene);
    }
    return out;
}

// Maps source ids to copies down through copied groups. A group copy holds one
// member copy per source member in the same order unless a member failed to
// copy; then its members cannot be matched and are left out.
void rigCopyMapPair(SceneObject *source, SceneObject *copy, QHash<UniqueId, DocumentObject *> &map,
                    QHash<UniqueId, SceneObject *> &sources, int depth)
{
    if (!source || !copy || depth > 256)
        return;
    map.insert(source->id(), copy);
    sources.insert(source->id(), source);
    const auto *sourceGroup = qobject_cast<SceneGroup *>(source);
    const auto *copyGroup = qobject_cast<SceneGroup *>(copy);
    if (!sourceGroup || !copyGroup)
        return;
    const QList<SceneObject *> from = rigCopySceneMembers(*sourceGroup);
    const QList<SceneObject *> to = rigCopySceneMembers(*copyGroup);
    if (from.size() != to.size())
        return;
    for (qsizetype i = 0; i < from.size(); ++i)
        rigCopyMapPair(from[i], to[i], map, sources, depth + 1);
}

// Joins copied members end to end where their sources were joined. Copies are
// made unjoined; the sources (detached ones after a paste too) still name their
// partners by id, and the partner's link back tells which of its ends it was.
void rigCopyRejoinMembers(Document &document, const QHash<UniqueId, DocumentObject *> &copies,
                          const QHash<UniqueId, SceneObject *> &sources)
{
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        auto *source = qobject_cast<RigMemberObject *>(it.value());
        auto *copy = qobject_cast<RigMemberObject *>(copies.value(it.key(), nullptr));
        if (!source || !copy || copy->document() != &document)
            continue;
        for (int end = 0; end < 2; ++end) {
            const UniqueId partnerId = (end == 0 ? source->startConnectionLink() : source->endConnectionLink()).targetId();
            auto *partner = qobject_cast<RigMemberObject *>(sources.value(partnerId, nullptr));
            auto *partnerCopy = qobject_cast<RigMemberObject *>(copies.value(partnerId, nullptr));
            if (!partner || !partnerCopy || partnerCopy == copy || partnerCopy->document() != &document)
                continue;
            const int partnerEnd = partner->startConnectionLink().targetId() == source->id() ? 0 : 1;
            if ((partnerEnd == 0 ? partner->startConnectionLink() : partner->endConnectionLink()).targetId()
                != source->id())
                continue;
            RigMemberObject::connectEnds(copy, end, partnerCopy, partnerEnd);
        }
    }
}

} // namespace

QList<RigAttachmentRecord> collectRigAttachments(Document *document, const QList<SceneObject *> &objects)
{
    QList<RigAttachmentRecord> out;
    if (!document || objects.isEmpty())
        return out;
    QSet<UniqueId> ids;
    QSet<const SceneObject *> visited;
    for (SceneObject *object : objects)
        rigCopyCollectConnectable(object, ids, visited);
    // One walk in the document's order: the copied objects, and the
    // connections between them listed under both ends, so the records come
    // out the same on every run without a document scan per object.
    QList<UniqueId> ordered;
    QHash<UniqueId, QList<Connection *>> byEnd;
    for (const auto &object : document->objects()) {
        if (ids.contains(object->id()))
            ordered.append(object->id());
        auto *connection = qobject_cast<Connection *>(object.get());
        if (!connection)
            continue;
        const UniqueId from = connection->fromObjectAttribute().targetId();
        const UniqueId to = connection->toObjectAttribute().targetId();
        if (!ids.contains(from) || !ids.contains(to))
            continue;
        byEnd[from].append(connection);
        if (to != from)
            byEnd[to].append(connection);
    }
    QSet<const Connection *> seen;
    for (const UniqueId &id : std::as_const(ordered)) {
        for (Connection *connection : byEnd.value(id)) {
            if (seen.contains(connection))
                continue;
            seen.insert(connection);
            out.append({connection->fromObjectAttribute().targetId(), connection->toObjectAttribute().targetId(),
                        connection->connectionTypeAttribute().get(), connection->label(),
                        connection->fromPointAttribute().get(), connection->toPointAttribute().get()});
        }
    }
    return out;
}

void relinkCopiedRigAttachments(Document *document, const QList<CopyPair> &pairs,
                                const QList<RigAttachmentRecord> &records)
{
    if (!document || pairs.isEmpty())
        return;
    QHash<UniqueId, DocumentObject *> copies;
    QHash<UniqueId, SceneObject *> sources;
    for (const CopyPair &pair : pairs)
        rigCopyMapPair(pair.first, pair.second, copies, sources, 0);

    relinkCopiedRigAttachments(document, copies);
    rigCopyRejoinMembers(*document, copies, sources);

    for (DocumentObject *copy : std::as_const(copies)) {
        AttributeLink *position = asLink(copy->attribute(QStringLiteral("position")));
        if (!position)
            continue;
        DocumentObject *hostCopy = copies.value(position->targetId(), nullptr);
        if (hostCopy && hostCopy != copy && hostCopy->document() == document)
            position->set(hostCopy);
    }

    QList<DocumentObject *> hung;
    for (const RigAttachmentRecord &record : records) {
        DocumentObject *from = copies.value(record.fromId, nullptr);
        DocumentObject *to = copies.value(record.toId, nullptr);
        if (!from || !to || from->document() != document || to->document() != document)
            continue;
        auto *connection = document->createObject<Connection>();
        connection->fromObjectAttribute().set(from);
        connection->toObjectAttribute().set(to);
        connection->connectionTypeAttribute().set(record.type);
        connection->labelAttribute().set(record.label);
        connection->fromPointAttribute().set(record.fromPoint);
        connection->toPointAttribute().set(record.toPoint);
        if (record.type == QLatin1String(kHangingConnectionType) && !hung.contains(from))
            hung.append(from);
    }
    for (DocumentObject *object : std::as_const(hung))
        object->recompute();
}

void fixUpRigAttachmentsAfterCopy(Document *document, const QList<CopyPair> &pairs)
{
    if (!document || pairs.isEmpty())
        return;
    QList<SceneObject *> sources;
    sources.reserve(pairs.size());
    for (const CopyPair &pair : pairs)
        sources.append(pair.first);
    relinkCopiedRigAttachments(document, pairs, collectRigAttachments(document, sources));
}

} // namespace Vorn
