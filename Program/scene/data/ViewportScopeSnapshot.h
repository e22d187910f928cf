#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace Vorn {

class Viewport;

// ViewportScopeRecord: one object a sheet viewport's 3D render shows: which
// object (and its owner and instance), what piece of it, a JSON description
// of the geometry that put it there, and the outline it covers on the paper
// (points of the viewport's paper frame).
struct ViewportScopeRecord
{
    UniqueId objectId;
    UniqueId sourceContainerId;
    UniqueId ownerId;
    UniqueId instanceId;
    QString featureId;
    QString metadata;
    QList<QPointF> footprint;
};

// ViewportScopeSnapshot: the completed scope of a sheet viewport's render.
struct ViewportScopeSnapshot
{
    int version = 1;
    QString sourceKind;
    QString projection;
    qint64 cameraRevision = 0;
    qint64 cropRevision = 0;
    QList<ViewportScopeRecord> records;
};

// scopeSnapshotJson: the snapshot as compact JSON ("version", "sourceKind",
// "projection", "cameraRevision", "cropRevision", "records"); an empty
// source kind or projection takes the viewport's own.
QString scopeSnapshotJson(const ViewportScopeSnapshot &snapshot, const Viewport *viewport);

// writeScopeSnapshot: stores the snapshot into "CompletedScopeSnapshot", the
// record ids into "VisibleObjectIds" (a JSON array) and the viewport's
// visible-object index, which announces visibleObjectIndexChanged. Runtime
// state of the render: not recorded for undo.
void writeScopeSnapshot(Viewport *viewport, const ViewportScopeSnapshot &snapshot);

} // namespace Vorn
