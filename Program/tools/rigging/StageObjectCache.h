#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace Vorn {

class Document;
class DocumentObject;

// StageObjectCache: the ids of one document's stage objects, so that the deck
// snap at mouse speed walks the decks instead of the whole document. It
// attaches to the document of the first query, follows the document of each
// query, and rebuilds its id list after a stage object is added, after any bulk
// addition or removal. The ids are only a filter: objects are looked up again
// on every query, so moved or resized decks are seen without a rebuild.
class StageObjectCache : public QObject
{
    Q_OBJECT

public:
    explicit StageObjectCache(QObject *parent = nullptr);
    ~StageObjectCache() override;

    // The plan outlines, in scene coordinates, of the visible stage decks whose
    // bounds grown by their capture distance meet the search rectangle.
    QList<QPolygonF> nearbyDeckOutlines(Document *document, const QRectF &searchRect, double tolerance);
    void rebuild(Document *document);
    bool isDirty() const { return m_dirty; }
    const std::vector<UniqueId> &stageIds() const { return m_ids; }

    void onObjectAdded(DocumentObject *object);
    void onBulkObjectsAdded();
    void onObjectRemoved();

private:
    QPointer<Document> m_document;
    QList<QMetaObject::Connection> m_connections;
    bool m_dirty = true;
    std::vector<UniqueId> m_ids;
};

} // namespace Vorn
