#include "scene/data/RigMemberCache.h"

#include "scene/data/Document.h"
#include "scene/data/HoistObject.h"
#include "scene/data/RigDropTarget.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/RiggingAttachment.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// The ids that still name objects of the class, in order.
template <typename T>
std::vector<T *> rigMemberCacheResolve(const Document &document, const std::vector<UniqueId> &ids)
{
    std::vector<T *> out;
    for (const UniqueId &id : ids) {
        if (auto *object = qobject_cast<T *>(document.findObject(id)))
            out.push_back(object);
    }
    return out;
}

} // namespace

RigMemberCache::RigMemberCache(QObject *parent)
    : QObject(parent)
{
}

RigMemberCache::~RigMemberCache() = default;

void RigMemberCache::ensureDocument(Document *document)
{
    if (document && document == m_document.data()) {
        if (m_dirty)
            refresh();
        return;
    }
    for (const QMetaObject::Connection &connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    m_document = document;
    if (document) {
        m_connections.push_back(connect(document, &Document::objectAdded, this, [this](DocumentObject *object) {
            if (qobject_cast<RigMemberObject *>(object) || qobject_cast<HoistObject *>(object))
                m_dirty = true;
        }));
        m_connections.push_back(connect(document, &Document::bulkObjectsAdded, this, [this] { m_dirty = true; }));
        m_connections.push_back(connect(document, &Document::objectRemoved, this, [this] { m_dirty = true; }));
    }
    m_dirty = true;
    refresh();
}

void RigMemberCache::refresh()
{
    m_memberIds.clear();
    m_hoistIds.clear();
    if (Document *document = m_document.data()) {
        for (const auto &object : document->objects()) {
            if (qobject_cast<RigMemberObject *>(object.get()))
                m_memberIds.push_back(object->id());
            else if (qobject_cast<HoistObject *>(object.get()))
                m_hoistIds.push_back(object->id());
        }
    }
    m_dirty = false;
}

std::vector<RigMemberObject *> RigMemberCache::rigMembers(Document *document)
{
    if (!document)
        return {};
    ensureDocument(document);
    return rigMemberCacheResolve<RigMemberObject>(*document, m_memberIds);
}

std::vector<HoistObject *> RigMemberCache::hoists(Document *document)
{
    if (!document)
        return {};
    ensureDocument(document);
    return rigMemberCacheResolve<HoistObject>(*document, m_hoistIds);
}

std::optional<RigChordHit> RigMemberCache::nearestChord(QPointF point, Document *document, int side)
{
    std::optional<RigChordHit> best;
    double bestDistance = 0.0;
    for (RigMemberObject *member : rigMembers(document)) {
        const double length = member->length();
        for (const ChordTube &tube : member->chordTubes(side)) {
            const QPointF a(tube.start.x, tube.start.y);
            const QPointF ab = QPointF(tube.end.x, tube.end.y) - a;
            const double ab2 = QPointF::dotProduct(ab, ab);
            double t = 0.0;
            if (std::sqrt(ab2) >= 1e-6)
                t = std::clamp(QPointF::dotProduct(point - a, ab) / ab2, 0.0, 1.0);
            const QPointF q = a + t * ab;
            const double distance = std::hypot(point.x() - q.x(), point.y() - q.y());
            if (!(distance <= tube.radius + 1000.0) || (best && !(distance < bestDistance)))
                continue;
            RigChordHit hit;
            hit.memberId = member->id();
            hit.worldPoint = tube.start + t * (tube.end - tube.start);
            hit.tubeStart = tube.start;
            hit.tubeEnd = tube.end;
            hit.radius = tube.radius;
            hit.localPoint = glm::dvec3(-length / 2.0 + t * length, tube.crossX, tube.crossY);
            hit.valid = true;
            best = hit;
            bestDistance = distance;
        }
    }
    return best;
}

void attachToRigMember(SceneObject *object, const RigDropTarget &target, Document *document, bool lift,
                       const std::optional<glm::dvec3> &localOffset)
{
    if (!object || !document)
        return;
    auto *member = qobject_cast<RigMemberObject *>(document->findObject(target.hostId));
    if (!member)
        return;
    if (lift) {
        const glm::dvec3 location = object->locationAttribute().get();
        object->locationAttribute().set(location.x, location.y, target.position.z);
    }
    glm::dvec3 attachment(0.0);
    if (localOffset) {
        attachment = *localOffset;
    } else {
        const QPointF local = object->mapFromScene(QPointF(target.position.x, target.position.y));
        attachment = glm::dvec3(local.x(), local.y(), 0.0);
    }
    // The connection stores the hang point in the member's own frame; derive it
    // from the world point so that a caller's stale local point cannot disagree.
    RigDropTarget onMember = target;
    onMember.localPosition = glm::dvec3(glm::inverse(member->worldMatrix()) * glm::dvec4(target.position, 1.0));
    onMember.end = -1;
    setRiggingAttachment(document, object, onMember, attachment, false, {});
}

} // namespace Vorn
