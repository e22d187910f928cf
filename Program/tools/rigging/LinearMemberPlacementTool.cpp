#include "tools/rigging/LinearMemberPlacementTool.h"

#include "tools/rigging/RiggingPreviewPaths.h"

#include "ops/OperationStep.h"
#include "ops/RigHanging.h"
#include "ops/TrussInsertion.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject3D.h"

#include <QMouseEvent>

#include <cmath>

namespace Vorn {

namespace {

double linearMemberPlanDistance(QPointF a, const glm::dvec3 &b)
{
    return std::hypot(a.x() - b.x, a.y() - b.y);
}

QPointF linearMemberPlan(const glm::dvec3 &p)
{
    return QPointF(p.x, p.y);
}

} // namespace

LinearMemberPlacementTool::LinearMemberPlacementTool(const QString &typeName, QObject *parent)
    : EquipmentPlacementTool(typeName, parent)
{
}

LinearMemberPlacementTool::~LinearMemberPlacementTool() = default;

QList<ToolNumericOption> LinearMemberPlacementTool::numericOptions() const
{
    return {ToolNumericOption{QStringLiteral("elevation"), tr("Elevation"), 0.0, true,
                              tr("Height above the origin that the member is placed at. In the 3D viewport this is "
                                 "applied as an offset from the active work plane.")}};
}

QList<ToolBoolOption> LinearMemberPlacementTool::boolOptions() const
{
    return {ToolBoolOption{QStringLiteral("insertConnections"), tr("Insert Connections"), false,
                           tr("When enabled, automatically create connections between this truss and any existing "
                              "truss it is placed above or below (overlapping in 2D plan view).")}};
}

void LinearMemberPlacementTool::deactivate()
{
    cancelPayload();
    payloadMode = false;
    EquipmentPlacementTool::deactivate();
}

std::optional<RigEndConnector> LinearMemberPlacementTool::findEndSnap(QPointF point, Document *document)
{
    RigMemberObject *payload = payloadMember();
    const Ops::TrussEndHit hit =
        Ops::nearestTrussEnd(document, point, m_cache, payload ? payload->id() : m_payloadId);
    if (!hit.found)
        return std::nullopt;
    return hit.connector;
}

bool LinearMemberPlacementTool::mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (payloadMode) {
        movePayload(point, document);
        return true;
    }
    m_endSnap = findEndSnap(point, document);
    m_chordHit = m_cache.nearestChord(point, document, 0);
    if (m_endSnap && m_chordHit) {
        const double toEnd = linearMemberPlanDistance(point, m_endSnap->position);
        const double toChord = linearMemberPlanDistance(point, m_chordHit->worldPoint);
        if (toEnd > toChord)
            m_endSnap.reset();
        else
            m_chordHit.reset();
    }
    if (!DrawingTool::mouseMoveEvent(event, point, document))
        Q_EMIT previewChanged();
    return true;
}

bool LinearMemberPlacementTool::mousePressEvent(QMouseEvent *event, QPointF point, Document *document)
{
    if (payloadMode) {
        if (event->button() == Qt::RightButton) {
            cancelPayload();
            return true;
        }
        if (event->button() == Qt::LeftButton) {
            if (payloadMember())
                placePayload(point, document);
            return true;
        }
        return false;
    }
    QPointF p = point;
    if (m_endSnap && !m_firstPointPlaced)
        p = linearMemberPlan(m_endSnap->position);
    else if (m_chordHit)
        p = linearMemberPlan(m_chordHit->worldPoint);
    return DrawingTool::mousePressEvent(event, p, document);
}

void LinearMemberPlacementTool::placePoint(QPointF point, Document *document)
{
    if (!document || typeName().isEmpty()) {
        m_firstPointPlaced = false;
        m_startTarget = MemberTarget();
        finishObject();
        return;
    }
    if (!m_firstPointPlaced) {
        m_firstPointPlaced = true;
        if (m_endSnap)
            m_startTarget = MemberTarget{m_endSnap->memberId, int(m_endSnap->end)};
        return; // the drawing keeps the point as the member's start
    }
    m_firstPointPlaced = false;
    QPointF e = point;
    if (m_endSnap)
        e = linearMemberPlan(m_endSnap->position);
    else if (m_chordHit)
        e = linearMemberPlan(m_chordHit->worldPoint);
    const QPointF s = anchorPoint;
    if (std::hypot(e.x() - s.x(), e.y() - s.y()) >= 500.0) {
        MemberTarget endTarget;
        if (m_endSnap)
            endTarget = MemberTarget{m_endSnap->memberId, int(m_endSnap->end)};
        if (RigMemberObject *member = placeMember(s, e, document, m_startTarget, endTarget))
            Q_EMIT objectInserted(member);
    }
    m_startTarget = MemberTarget();
    finishObject();
}

RigMemberObject *LinearMemberPlacementTool::placeMember(QPointF s, QPointF e, Document *document,
                                                        const MemberTarget &start, const MemberTarget &end)
{
    if (!document)
        return nullptr;
    Ops::OperationStep step(*document, tr("Place %1").arg(typeName()));
    ObjectType *type = ensureObjectType(document, typeName());
    if (!type)
        return nullptr;
    const double length = std::hypot(e.x() - s.x(), e.y() - s.y());
    const double angle = std::atan2(e.y() - s.y(), e.x() - s.x());
    double z = numericOption(QStringLiteral("elevation"));
    if (!std::isfinite(z))
        z = 0.0;

    auto *equipment = document->createObject<EquipmentObject>(nullptr, type);
    auto *mesh = document->createObject<SceneObject3D>(nullptr, type);
    equipment->labelAttribute().set(typeName());
    applyTypeSchema(equipment, type);
    equipment->setNumberParameter(QStringLiteral("length"), length);
    equipment->setBoolParameter(QStringLiteral("isGeneric"), true);
    applyMemberGeometry(equipment);
    applyDefaults(equipment, false);

    auto *member = document->createObject<RigMemberObject>(nullptr, type);
    member->labelAttribute().set(typeName());
    member->locationAttribute().set((s.x() + e.x()) / 2.0, (s.y() + e.y()) / 2.0, z);
    member->rotationAttribute().set(0.0, 0.0, angle);
    member->setGeometryChildren(equipment, mesh);
    member->rebuildGeometry();

    auto joinAt = [&](const MemberTarget &target, int ownEnd) {
        if (target.end < 0 || target.memberId.isNull())
            return;
        auto *other = qobject_cast<RigMemberObject *>(document->findObject(target.memberId));
        if (other && other != member)
            RigMemberObject::connectEnds(member, ownEnd, other, target.end);
    };
    joinAt(start, 0);
    joinAt(end, 1);
    if (boolOption(QStringLiteral("insertConnections")))
        Ops::connectTrussEnds(member, document);
    step.commit();
    return member;
}

QPainterPath LinearMemberPlacementTool::endMarker(const RigEndConnector &connector, double size) const
{
    return endFaceMarkerPath(linearMemberPlan(connector.position), QPointF(connector.outward.x, connector.outward.y),
                             size, viewScale);
}

QPainterPath LinearMemberPlacementTool::previewPath() const
{
    if (payloadMode) {
        if (!m_payloadSnap)
            return QPainterPath();
        const RigMemberObject *member = payloadMember();
        return endMarker(*m_payloadSnap, member ? member->width() : 2.0 * halfWidth());
    }
    QPainterPath path;
    if (m_firstPointPlaced && drawingState == Placing) {
        const QPointF s = anchorPoint;
        const QPointF e = m_endSnap   ? linearMemberPlan(m_endSnap->position)
                          : m_chordHit ? linearMemberPlan(m_chordHit->worldPoint)
                                       : currentPoint;
        path = planBandPath(s, e, halfWidth());
        if (path.isEmpty())
            path = markerPath(currentPoint);
    } else {
        path = markerPath(currentPoint);
    }
    if (m_endSnap)
        path.addPath(endMarker(*m_endSnap, 2.0 * halfWidth()));
    return path;
}

bool LinearMemberPlacementTool::needsMouseTracking() const
{
    return true;
}

void LinearMemberPlacementTool::objectRemoved(const UniqueId &id)
{
    if (!m_payloadId.isNull() && id == m_payloadId) {
        clearPayloadState();
        Q_EMIT payloadFinished();
    }
    if (m_endSnap && m_endSnap->memberId == id) {
        m_endSnap.reset();
        Q_EMIT previewChanged();
    }
    if (m_chordHit && m_chordHit->memberId == id) {
        m_chordHit.reset();
        Q_EMIT previewChanged();
    }
    if (m_startTarget.memberId == id)
        m_startTarget = MemberTarget();
}

void LinearMemberPlacementTool::resetPoints()
{
    m_firstPointPlaced = false;
    m_endSnap.reset();
    m_chordHit.reset();
    m_startTarget = MemberTarget();
}

bool LinearMemberPlacementTool::canRotate() const
{
    return false;
}

std::optional<RigChordHit> &LinearMemberPlacementTool::chordSnapState()
{
    return m_chordHit;
}

double LinearMemberPlacementTool::halfWidth() const
{
    return 1500.0;
}

void LinearMemberPlacementTool::applyMemberGeometry(EquipmentObject *)
{
}

// ---- Duplicate preview

RigMemberObject *LinearMemberPlacementTool::payloadMember() const
{
    return m_payloadMember.data();
}

void LinearMemberPlacementTool::clearPayloadState()
{
    m_payloadMember.clear();
    m_payloadId = UniqueId();
    m_payloadIds.clear();
    m_payloadDocument.clear();
    m_payloadSnap.reset();
}

void LinearMemberPlacementTool::setPayload(RigMemberObject *member, const QList<UniqueId> &createdIds,
                                           Document *document)
{
    m_payloadMember = member;
    m_payloadDocument = document;
    m_payloadId = member ? member->id() : UniqueId();
    m_payloadIds = createdIds;
    m_payloadSnapshot = member ? member->transformSnapshot() : SceneTransform();
    m_payloadSnap.reset();
    m_endSnap.reset();
    m_chordHit.reset();
    Q_EMIT previewChanged();
}

void LinearMemberPlacementTool::movePayload(QPointF point, Document *document)
{
    RigMemberObject *member = payloadMember();
    if (!member)
        return;
    m_payloadSnap = findEndSnap(point, document);
    // Outside any transaction: the preview moves leave no undo step.
    if (m_payloadSnap) {
        const glm::dvec3 &p = m_payloadSnap->position;
        const glm::dvec3 &d = m_payloadSnap->outward;
        const double half = member->length() / 2.0;
        member->locationAttribute().set(p.x + d.x * half, p.y + d.y * half, p.z);
        member->rotationAttribute().set(0.0, 0.0, std::atan2(d.y, d.x));
    } else {
        member->locationAttribute().set(point.x(), point.y(), m_payloadSnapshot.location.z);
        member->rotationAttribute().set(m_payloadSnapshot.rotation);
    }
    Q_EMIT previewChanged();
}

void LinearMemberPlacementTool::placePayload(QPointF point, Document *document)
{
    movePayload(point, document);
    QPointer<RigMemberObject> member = m_payloadMember;
    const QList<UniqueId> ids = m_payloadIds;
    const std::optional<RigEndConnector> snap = m_payloadSnap;
    clearPayloadState();
    if (member && document) {
        Ops::OperationStep step(*document, tr("Duplicate"));
        for (const UniqueId &id : ids)
            document->recordCreation(id);
        if (snap) {
            auto *other = qobject_cast<RigMemberObject *>(document->findObject(snap->memberId));
            if (other && other != member)
                RigMemberObject::connectEnds(member, 0, other, snap->end);
        }
        if (boolOption(QStringLiteral("insertConnections")))
            Ops::connectTrussEnds(member, document);
        step.commit();
        Q_EMIT objectInserted(member);
    }
    Q_EMIT previewChanged();
    Q_EMIT payloadFinished();
}

void LinearMemberPlacementTool::cancelPayload()
{
    if (m_payloadIds.isEmpty() && m_payloadId.isNull())
        return;
    QPointer<Document> document = m_payloadDocument;
    const QList<UniqueId> ids = m_payloadIds;
    clearPayloadState();
    if (document && !ids.isEmpty())
        document->removeObjects(ids);
    Q_EMIT previewChanged();
    Q_EMIT payloadFinished();
}

void LinearMemberPlacementTool::clearChordSnap()
{
    m_chordHit.reset();
    Q_EMIT previewChanged();
}

} // namespace Vorn
