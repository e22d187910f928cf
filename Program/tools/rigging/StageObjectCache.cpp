#include "tools/rigging/StageObjectCache.h"

#include "scene/data/Document.h"
#include "scene/data/EquipmentFootprint.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/StageObject.h"

#include <algorithm>

namespace Vorn {

StageObjectCache::StageObjectCache(QObject *parent)
    : QObject(parent)
{
}

StageObjectCache::~StageObjectCache() = default;

void StageObjectCache::rebuild(Document *document)
{
    m_ids.clear();
    if (document) {
        for (const auto &object : document->objects()) {
            if (qobject_cast<StageObject *>(object.get()))
                m_ids.push_back(object->id());
        }
    }
    m_dirty = false;
}

void StageObjectCache::onObjectAdded(DocumentObject *object)
{
    if (qobject_cast<StageObject *>(object))
        m_dirty = true;
}

void StageObjectCache::onBulkObjectsAdded()
{
    m_dirty = true;
}

void StageObjectCache::onObjectRemoved()
{
    m_dirty = true;
}

QList<QPolygonF> StageObjectCache::nearbyDeckOutlines(Document *document, const QRectF &searchRect, double tolerance)
{
    QList<QPolygonF> out;
    if (!document)
        return out;
    if (m_document != document) {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            disconnect(connection);
        m_connections = {
            connect(document, &Document::objectAdded, this, &StageObjectCache::onObjectAdded),
            connect(document, &Document::bulkObjectsAdded, this, &StageObjectCache::onBulkObjectsAdded),
            connect(document, &Document::objectRemoved, this, &StageObjectCache::onObjectRemoved),
        };
        m_document = document;
        m_dirty = true;
    }
    if (m_dirty)
        rebuild(document);
    for (const UniqueId &id : m_ids) {
        auto *stage = qobject_cast<StageObject *>(document->findObject(id));
        if (!stage || !stage->isVisibleInHierarchy())
            continue;
        const QRectF bounds = stage->boundingRect();
        if (bounds.width() != 0.0 || bounds.height() != 0.0) {
            const double grow = 0.35 * std::min(bounds.width(), bounds.height()) + tolerance;
            const QRectF grown = bounds.adjusted(-grow, -grow, grow, grow);
            // Rectangles that only touch count as meeting.
            if (grown.right() < searchRect.left() || searchRect.right() < grown.left()
                || grown.bottom() < searchRect.top() || searchRect.bottom() < grown.top())
                continue;
        }
        EquipmentObject *equipment = stage->planEquipment();
        if (!equipment)
            continue;
        const QList<QPointF> outline = stageDeckFootprint(equipment, 64);
        if (outline.size() < 3)
            continue;
        QPolygonF polygon;
        polygon.reserve(outline.size());
        for (const QPointF &p : outline)
            polygon.append(equipment->mapToScene(p));
        out.append(polygon);
    }
    return out;
}

} // namespace Vorn
