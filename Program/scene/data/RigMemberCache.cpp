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
#include <limits>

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

namespace {

// The hit on one tube at parameter t.
RigChordHit rigMemberCacheHit(const RigMemberObject &member, const ChordTube &tube, double t)
{
    RigChordHit hit;
    hit.memberId = member.id();
    hit.worldPoint = tube.start + t * (tube.end - tube.start);
    hit.tubeStart = tube.start;
    hit.tubeEnd = tube.end;
    hit.radius = tube.radius;
    hit.segmentStart = QPointF(tube.start.x, tube.start.y);
    hit.segmentEnd = QPointF(tube.end.x, tube.end.y);
    hit.alongMember = (t - 0.5) * member.length();
    hit.chordOffset = QPointF(tube.crossX, tube.crossY);
    hit.localPoint = glm::dvec3(hit.alongMember, tube.crossX, tube.crossY);
    hit.footprint = rigMemberFootprint(&member);
    hit.valid = true;
    return hit;
}

} // namespace

std::optional<RigChordHit> RigMemberCache::nearestChord(QPointF point, Document *document, int side)
{
    std::optional<RigChordHit> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (RigMemberObject *member : rigMembers(document)) {
        for (const ChordTube &tube : member->chordTubes(side)) {
            const QPointF a(tube.start.x, tube.start.y);
            const QPointF v = QPointF(tube.end.x, tube.end.y) - a;
            const double length2 = QPointF::dotProduct(v, v);
            double t = 0.0;
            if (length2 >= 1e-12)
                t = std::clamp(QPointF::dotProduct(point - a, v) / length2, 0.0, 1.0);
            const QPointF q = a + t * v;
            const double distance = std::hypot(point.x() - q.x(), point.y() - q.y());
            if (!(distance <= tube.radius + 1000.0) || !(distance < bestDistance))
                continue;
            RigChordHit hit = rigMemberCacheHit(*member, tube, t);
            hit.worldPoint = glm::dvec3(q.x(), q.y(), tube.start.z + t * (tube.end.z - tube.start.z));
            hit.alongMember = member->mapFromScene(q).x();
            hit.localPoint.x = hit.alongMember;
            best = hit;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<RigChordHit> chordHitAt(RigMemberObject *member, double t, int level, int index,
                                      const std::optional<QPointF> &hint)
{
    if (!member)
        return std::nullopt;
    const std::vector<ChordTube> tubes = member->chordTubes(level);
    if (tubes.empty())
        return std::nullopt;
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    if (index < 0) {
        index = 0;
        if (hint) {
            double best = std::numeric_limits<double>::max();
            for (std::size_t i = 0; i < tubes.size(); ++i) {
                const glm::dvec3 p = tubes[i].start + t * (tubes[i].end - tubes[i].start);
                const double d = std::hypot(p.x - hint->x(), p.y - hint->y());
                if (d < best) {
                    best = d;
                    index = int(i);
                }
            }
        }
    }
    if (std::size_t(index) >= tubes.size())
        return std::nullopt;
    return rigMemberCacheHit(*member, tubes[std::size_t(index)], t);
}

QList<QPointF> rigMemberFootprint(const RigMemberObject *member)
{
    if (!member)
        return {};
    const std::vector<glm::dvec3> line = member->centreLine();
    if (line.size() < 2)
        return {};
    const QPointF p0(line[0].x, line[0].y);
    const QPointF p1(line[1].x, line[1].y);
    const double length = std::hypot(p1.x() - p0.x(), p1.y() - p0.y());
    if (length < 1e-9)
        return {};
    const double half = member->width() / 2.0;
    const QPointF n = QPointF(-(p1.y() - p0.y()), p1.x() - p0.x()) / length * half;
    return {p0 + n, p1 + n, p1 - n, p0 - n};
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
