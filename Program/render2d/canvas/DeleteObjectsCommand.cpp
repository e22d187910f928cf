#include "render2d/canvas/DeleteObjectsCommand.h"

#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"

#include <QSet>

namespace Vorn {

namespace {

void deletionCollect(Document *document, DocumentObject *object, QSet<UniqueId> &visited, QList<UniqueId> &result)
{
    if (!object || visited.contains(object->id()))
        return;
    visited.insert(object->id());
    result.append(object->id());
    if (auto *group = qobject_cast<SceneGroup *>(object)) {
        for (DocumentObject *child : group->childrenLinks().targets())
            deletionCollect(document, child, visited, result);
    }
}

} // namespace

QList<UniqueId> collectDeletionSet(Document *document, const QList<UniqueId> &ids)
{
    QList<UniqueId> result;
    if (!document)
        return result;
    QSet<UniqueId> visited;
    for (const UniqueId &id : ids)
        deletionCollect(document, document->findObject(id), visited, result);
    document->rebuildLinkIndexIfDirty();
    const qsizetype count = result.size();
    for (qsizetype i = 0; i < count; ++i) {
        for (const UniqueId &referrer : document->linkIndex().referrersOf(result[i])) {
            if (visited.contains(referrer) || !qobject_cast<Connection *>(document->findObject(referrer)))
                continue;
            visited.insert(referrer);
            result.append(referrer);
        }
    }
    return result;
}

int deleteObjectsCommand(Document *document, const QList<UniqueId> &ids)
{
    const QList<UniqueId> set = collectDeletionSet(document, ids);
    if (set.isEmpty())
        return 0;
    if (document->hasOpenTransaction()) {
        document->removeObjects(set);
    } else {
        document->openTransaction(QStringLiteral("Delete Objects"));
        document->removeObjects(set);
        document->commitTransaction();
    }
    return int(set.size());
}

} // namespace Vorn
