#pragma once

#include "scene/data/UniqueId.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <glm/vec3.hpp>

namespace Vorn {

class Document;

// AlignDistributePreview: the process-wide channel through which a panel shows
// where an align or distribute would move objects: planned Locations by id, for
// one document held weakly. Views draw it as ghosts and repaint on `changed`,
// which fires only for a real change.
class AlignDistributePreview : public QObject
{
    Q_OBJECT

public:
    static AlignDistributePreview *instance();

    void setPreview(Document *document, const QHash<UniqueId, glm::dvec3> &positions);
    void clear() { setPreview(nullptr, {}); }

    QPointer<Document> document;
    QHash<UniqueId, glm::dvec3> positions;

Q_SIGNALS:
    void changed();
};

} // namespace Vorn
