#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTransform>

namespace Vorn {

class Document;

// DuplicateArrayPreview: the process-wide channel through which the duplicate
// array dialog shows the copies it would make: per copy the source object, the
// plan transform from the source's geometry to the copy's and the change of
// height. Views draw it as ghosts and repaint on `changed`, which fires only
// for a real change.
class DuplicateArrayPreview : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        UniqueId sourceId;
        QTransform transform;
        double elevationDelta = 0.0;
    };

    static DuplicateArrayPreview *instance();

    void setPreview(Document *document, const QList<Entry> &entries);
    void clear();

    QPointer<Document> document;
    QList<Entry> entries;

Q_SIGNALS:
    void changed();
};

} // namespace Vorn
