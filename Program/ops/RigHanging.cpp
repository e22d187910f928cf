#include "ops/RigHanging.h"

#include "ops/OperationStep.h"
#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HoistObject.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/RigDropTarget.h"
#include "scene/data/RigMemberCache.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/RiggingAttachment.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace Vorn::Ops {

namespace {

const QString kHangOnTrussStep = QStringLiteral("Hang on Truss");

// The first point of a rig object by which it hangs (anything but a member end).
const RigConnectionPoint *rigHangingFirstHangPoint(const std::vector<RigConnectionPoint> &points, bool attachedOnly)
{
    for (const RigConnectionPoint &point : points) {
        if (point.kind != RigPointKind::MemberEnd && (!attachedOnly || !point.connectionId.isNull()))
            return &point;
    }
    return nullptr;
}

double rigHangingPlanDistanceToSegment(const QPointF &p, const glm::dvec3 &a3, const glm::dvec3 &b3)
{
    const QPointF a(a3.x, a3.y);
    const QPointF v = QPointF(b3.x, b3.y) - a;
    const double lengthSquared = QPointF::dotProduct(v, v);
    QPointF q = a;
    if (lengthSquared >= 1e-18) {
        const double t = std::clamp(QPointF::dotProduct(p - a, v) / lengthSquared, 0.0, 1.0);
        q = a + t * v;
    }
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

bool rigHangingHostExists(Document *document, SceneObject *object, const RigDropTarget &target)
{
    return document && object && document->findObject(target.hostId);
}

} // namespace

HangInfo hangInfo(Document *document, Connection *connection)
{
    HangInfo info;
    if (!document || !connection
        || connection->connectionTypeAttribute().get() != QLatin1String(kHangingConnectionType))
        return info;
    auto *object = qobject_cast<SceneObject *>(document->findObject(connection->fromObjectAttribute().targetId()));
    auto *member = qobject_cast<RigMemberObject *>(document->findObject(connection->toObjectAttribute().targetId()));
    if (!object || !member)
        return info;
    const glm::dvec3 toPoint = connection->toPointAttribute().get();
    info.object = object;
    info.member = member;
    info.offset = member->length() * 0.5 + toPoint.x;
    info.point = glm::dvec3(member->worldMatrix() * glm::dvec4(toPoint, 1.0));
    info.valid = true;
    return info;
}

HangInfo hostOf(Document *document, SceneObject *object)
{
    for (Connection *connection : hangingConnectionsOf(document, object)) {
        const HangInfo info = hangInfo(document, connection);
        if (info.valid)
            return info;
    }
    return HangInfo();
}

QList<HangInfo> hungObjects(Document *document, RigMemberObject *member)
{
    QList<HangInfo> out;
    if (!document || !member)
        return out;
    // The referrers come unordered; sorting along the member (the hung object's
    // id breaking ties) makes the order the same on every run without a walk
    // over the whole document per member, which load tables of big rigs cannot
    // afford.
    document->rebuildLinkIndexIfDirty();
    for (const UniqueId &referrer : document->linkIndex().referrersOf(member->id())) {
        auto *connection = qobject_cast<Connection *>(document->findObject(referrer));
        if (!connection || connection->toObjectAttribute().targetId() != member->id())
            continue;
        const HangInfo info = hangInfo(document, connection);
        if (info.valid)
            out.append(info);
    }
    std::sort(out.begin(), out.end(), [](const HangInfo &a, const HangInfo &b) {
        return a.offset != b.offset ? a.offset < b.offset : a.object->id().toString() < b.object->id().toString();
    });
    return out;
}

QList<RunPiece> connectedRun(Document *document, RigMemberObject *member)
{
    QList<RunPiece> run;
    if (!document || !member)
        return run;

    // Walk backwards to the free end at which the run begins.
    RigMemberObject *current = member;
    int exit = 0;
    QSet<RigMemberObject *> visited{member};
    for (;;) {
        RigMemberObject *next = current->connectedMember(exit);
        if (!next || visited.contains(next))
            break;
        visited.insert(next);
        exit = next->connectedMember(0) == current ? 1 : 0;
        current = next;
    }

    // Walk forwards from that end; a ring stops where it comes back.
    visited.clear();
    int entry = exit;
    double distance = 0.0;
    while (current && !visited.contains(current)) {
        visited.insert(current);
        const double length = current->length();
        run.append(RunPiece{current, entry == 1, distance, length});
        RigMemberObject *next = current->connectedMember(1 - entry);
        if (!next)
            break;
        entry = next->connectedMember(0) == current ? 0 : 1;
        distance += length;
        current = next;
    }
    return run;
}

RunLocation locateOnRun(const QList<RunPiece> &run, double distance)
{
    RunLocation location;
    if (run.isEmpty())
        return location;
    const RunPiece *piece = &run.last();
    for (const RunPiece &candidate : run) {
        if (distance <= candidate.offset + candidate.length) {
            piece = &candidate;
            break;
        }
    }
    double t = piece->length <= 1e-9 ? 0.0 : std::clamp((distance - piece->offset) / piece->length, 0.0, 1.0);
    if (piece->reversed)
        t = 1.0 - t;
    location.found = true;
    location.member = piece->member;
    location.t = t;
    return location;
}

TrussEndHit nearestTrussEnd(Document *document, const QPointF &point, RigMemberCache &cache,
                            const UniqueId &excluded)
{
    TrussEndHit hit;
    RigMemberObject *nearest = nullptr;
    double best = 1e18;
    for (RigMemberObject *member : cache.rigMembers(document)) {
        if (member->memberKind() != RigMemberKind::Truss || (!excluded.isNull() && member->id() == excluded))
            continue;
        const std::vector<glm::dvec3> line = member->centreLine();
        if (line.size() < 2)
            continue;
        const double distance = rigHangingPlanDistanceToSegment(point, line[0], line[1]);
        if (distance < member->width() * 0.5 + 5000.0 && distance < best) {
            best = distance;
            nearest = member;
        }
    }
    if (!nearest)
        return hit;
    double bestEnd = 0.0;
    for (const RigEndConnector &connector : RigMemberObject::rigEndConnectors(document, nearest->id())) {
        const double distance = std::hypot(connector.position.x - point.x(), connector.position.y - point.y());
        if (!hit.found || distance < bestEnd) {
            hit.connector = connector;
            hit.found = true;
            bestEnd = distance;
        }
    }
    return hit;
}

bool hangAtChord(Document *document, SceneObject *object, const RigDropTarget &target, bool lift,
                 const std::optional<glm::dvec3> &localOffset)
{
    if (!rigHangingHostExists(document, object, target))
        return false;
    OperationStep step(*document, kHangOnTrussStep);
    attachToRigMember(object, target, document, lift, localOffset);
    step.commit();
    return true;
}

bool hangOnTruss(Document *document, SceneObject *object, const RigDropTarget &target)
{
    if (!rigHangingHostExists(document, object, target))
        return false;
    OperationStep step(*document, kHangOnTrussStep);
    RigDropTarget onHost = target;
    onHost.end = -1;
    RigConnectable *rig = asRigConnectable(object);
    const std::vector<RigConnectionPoint> points = rig ? rig->connectionPoints() : std::vector<RigConnectionPoint>();
    if (const RigConnectionPoint *point = rigHangingFirstHangPoint(points, false))
        rig->attachEnd(point->end, onHost, true);
    else
        setRiggingAttachment(document, object, onHost, glm::dvec3(0.0), false, {});
    step.commit();
    return true;
}

bool unhang(Document *document, SceneObject *object)
{
    if (hangingConnectionsOf(document, object).empty())
        return false;
    OperationStep step(*document, QStringLiteral("Unhang"));
    RigConnectable *rig = asRigConnectable(object);
    const std::vector<RigConnectionPoint> points = rig ? rig->connectionPoints() : std::vector<RigConnectionPoint>();
    RigDropTarget free;
    if (const RigConnectionPoint *point = rigHangingFirstHangPoint(points, true)) {
        free.position = point->position;
        rig->attachEnd(point->end, free, true);
    } else {
        free.position = object->worldTransform().location;
        setRiggingAttachment(document, object, free, glm::dvec3(0.0), false, {});
    }
    step.commit();
    return true;
}

HoistObject *placeHoist(Document *document, const QPointF &point, double insertHeight, const RigDropTarget &target,
                        double rotation)
{
    if (!document)
        return nullptr;
    OperationStep step(*document, QStringLiteral("Place Hoist"));
    ObjectType *type = ensureObjectType(document, QStringLiteral("Hoist"));
    if (!type)
        return nullptr; // the step rolls back
    auto *member = qobject_cast<RigMemberObject *>(document->findObject(target.hostId));
    double drop = member ? insertHeight - target.position.z : insertHeight;
    if (!(drop > 0.0))
        drop = 0.0;
    HoistObject *hoist = createHoist(document, type, glm::dvec3(point.x(), point.y(), insertHeight), drop);
    if (!hoist) {
        step.commit();
        return nullptr;
    }
    hoist->rotationAttribute().set(0.0, 0.0, rotation);
    if (member) {
        // The chain of a hung hoist ends at its hang point: the drop is fixed
        // by the chord, so the chain end is stored rather than left to the
        // default, which would stretch a short drop to the free hoist's minimum.
        if (drop > 0.0)
            hoist->chainEndAttribute().set(0.0, 0.0, -drop);
        if (EquipmentObject *equipment = hoist->equipment()) {
            if (AttributeLinkList *attachments = asLinkList(equipment->attribute(QStringLiteral("attachments"))))
                attachments->append(member);
        }
        attachToRigMember(hoist, target, document, false, glm::dvec3(0.0, 0.0, -drop));
        hoist->applyInsertHeight();
    }
    step.commit();
    return hoist;
}

} // namespace Vorn::Ops
