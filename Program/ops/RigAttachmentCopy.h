#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QString>

#include <glm/vec3.hpp>

#include <utility>

namespace Vorn {

class Document;
class SceneObject;

// RigAttachmentRecord: one connection between two objects that are copied
// together, kept by the ids of its ends so that it can be recreated between
// their copies (also after a trip through the clipboard).
struct RigAttachmentRecord
{
    UniqueId fromId;
    UniqueId toId;
    QString type;
    QString label;
    glm::dvec3 fromPoint{0.0, 0.0, 0.0};
    glm::dvec3 toPoint{0.0, 0.0, 0.0};
};

// A source object and the copy made of it.
using CopyPair = std::pair<SceneObject *, SceneObject *>;

// collectRigAttachments: one record per Connection (of any type, each once)
// whose two ends are both rig-connected objects among `objects`; groups that
// are not rig-connected themselves are searched through their children. Empty
// for a null document or an empty list.
QList<RigAttachmentRecord> collectRigAttachments(Document *document, const QList<SceneObject *> &objects);

// relinkCopiedRigAttachments: makes copies hang among themselves as their
// sources did. Maps source ids to copies (the members of copied groups too);
// re-attaches a copy whose source hung on another copied source to that
// source's copy; re-points a copy's "position" link at the copy of its host;
// joins copied rig members end to end as their sources were; creates one new
// Connection per record whose two ends were both copied.
// Copies hung by a new "hanging" connection recompute once. Writes through the
// recording setters into the caller's open transaction.
void relinkCopiedRigAttachments(Document *document, const QList<CopyPair> &pairs,
                                const QList<RigAttachmentRecord> &records);

// fixUpRigAttachmentsAfterCopy: collectRigAttachments over the sources, then
// relinkCopiedRigAttachments with the pairs.
void fixUpRigAttachmentsAfterCopy(Document *document, const QList<CopyPair> &pairs);

} // namespace Vorn
