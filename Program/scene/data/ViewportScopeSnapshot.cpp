#include "scene/data/ViewportScopeSnapshot.h"

#include "scene/data/Viewport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {

namespace {

QJsonObject viewportScopeRecordJson(const ViewportScopeRecord &record)
{
    QJsonObject object;
    object.insert(QStringLiteral("objectId"), record.objectId.toString());
    object.insert(QStringLiteral("sourceContainerId"), record.sourceContainerId.toString());
    object.insert(QStringLiteral("ownerId"), record.ownerId.toString());
    object.insert(QStringLiteral("instanceId"), record.instanceId.toString());
    object.insert(QStringLiteral("featureId"), record.featureId);
    object.insert(QStringLiteral("metadata"), record.metadata);
    QJsonArray footprint;
    for (const QPointF &p : record.footprint)
        footprint.append(QJsonArray{p.x(), p.y()});
    object.insert(QStringLiteral("footprint"), footprint);
    return object;
}

} // namespace

QString scopeSnapshotJson(const ViewportScopeSnapshot &snapshot, const Viewport *viewport)
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), snapshot.version);
    QString kind = snapshot.sourceKind;
    QString projection = snapshot.projection;
    if (viewport) {
        if (kind.isEmpty())
            kind = viewport->sourceKindAttribute().get();
        if (projection.isEmpty())
            projection = viewport->projectionAttribute().get();
    }
    object.insert(QStringLiteral("sourceKind"), kind);
    object.insert(QStringLiteral("projection"), projection);
    object.insert(QStringLiteral("cameraRevision"), double(snapshot.cameraRevision));
    object.insert(QStringLiteral("cropRevision"), double(snapshot.cropRevision));
    QJsonArray records;
    for (const ViewportScopeRecord &record : snapshot.records)
        records.append(viewportScopeRecordJson(record));
    object.insert(QStringLiteral("records"), records);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void writeScopeSnapshot(Viewport *viewport, const ViewportScopeSnapshot &snapshot)
{
    if (!viewport)
        return;
    QJsonArray ids;
    QList<Viewport::IndexEntry> entries;
    for (const ViewportScopeRecord &record : snapshot.records) {
        ids.append(record.objectId.toString());
        entries.append({record.objectId, record.instanceId, record.featureId, record.footprint});
    }
    viewport->completedScopeSnapshotAttribute().setValue(scopeSnapshotJson(snapshot, viewport));
    viewport->visibleObjectIdsAttribute().setValue(QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)));
    viewport->setVisibleEntries(entries);
}

} // namespace Vorn
