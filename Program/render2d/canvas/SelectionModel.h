#pragma once

#include "scene/data/UniqueId.h"

#include <QObject>
#include <QSet>

namespace Vorn {

// SelectionModel: the selection shared by the views of one main window. It
// has no logic: views read and assign `ids` and emit changed themselves.
class SelectionModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QSet<UniqueId> ids;

Q_SIGNALS:
    void changed();
};

} // namespace Vorn
