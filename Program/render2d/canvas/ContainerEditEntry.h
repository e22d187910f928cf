#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QMetaObject>
#include <QTransform>

namespace Vorn {

class Actor;
class Asset;
class SceneGroup;

// ContainerEditEntry: one open level of in-place editing: the parts of an
// asset drawn with an instance's placement, or a group.
struct ContainerEditEntry
{
    enum Kind : qint32 { Asset = 0, Group = 1 };

    qint32 kind = Group;
    Vorn::Asset *asset = nullptr;
    Actor *instance = nullptr;
    SceneGroup *group = nullptr;
    UniqueId containerId;
    UniqueId instanceId;
    QTransform placement;
    QList<UniqueId> scopeIds;
    QList<QMetaObject::Connection> connections;
};

} // namespace Vorn
