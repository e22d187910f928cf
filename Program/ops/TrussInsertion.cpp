#include "ops/TrussInsertion.h"

#include "ops/OperationStep.h"
#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/TrussProfile.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace Vorn::Ops {

namespace {

struct TrussClosest
{
    double distance = 0.0;
    double tA = 0.0; // parameter on the new truss's segment
    double tB = 0.0; // parameter on the candidate's segment
};

double trussPlanCross(const glm::dvec3 &a, const glm::dvec3 &b)
{
    return a.x * b.y - a.y * b.x;
}

// Plan distance from p to the segment a..b and the segment parameter of the
// closest point; a segment shorter than 1e-6 counts as its start point.
double trussPointToSegment(const glm::dvec3 &p, const glm::dvec3 &a, const glm::dvec3 &b, double *t)
{
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    const double lengthSquared = vx * vx + vy * vy;
    *t = 0.0;
    if (lengthSquared >= 1e-12)
        *t = std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x - (a.x + *t * vx), p.y - (a.y + *t * vy));
}

TrussClosest trussClosestInPlan(const glm::dvec3 &a0, const glm::dvec3 &a1, const glm::dvec3 &b0,
                                const glm::dvec3 &b1)
{
    const glm::dvec3 dA = a1 - a0;
    const glm::dvec3 dB = b1 - b0;
    const double cross = trussPlanCross(dA, dB);
    if (std::abs(cross) > 1e-12) {
        const glm::dvec3 w = b0 - a0;
        const double tA = trussPlanCross(w, dB) / cross;
        const double tB = trussPlanCross(w, dA) / cross;
        if (tA >= 0.0 && tA <= 1.0 && tB >= 0.0 && tB <= 1.0)
            return TrussClosest{0.0, tA, tB};
    }
    TrussClosest best;
    double t = 0.0;
    best.distance = trussPointToSegment(a0, b0, b1, &t);
    best.tA = 0.0;
    best.tB = t;
    auto consider = [&best](double distance, double tA, double tB) {
        if (distance < best.distance)
            best = TrussClosest{distance, tA, tB};
    };
    consider(trussPointToSegment(a1, b0, b1, &t), 1.0, t);
    consider(trussPointToSegment(b0, a0, a1, &t), t, 0.0);
    consider(trussPointToSegment(b1, a0, a1, &t), t, 1.0);
    return best;
}

glm::dvec3 trussLocalPlanPoint(const RigMemberObject &member, const glm::dvec3 &world)
{
    const QPointF local = member.mapFromScene(QPointF(world.x, world.y));
    return glm::dvec3(local.x(), local.y(), 0.0);
}

} // namespace

QString trussPairKey(const UniqueId &a, const UniqueId &b)
{
    const QString first = a.toString();
    const QString second = b.toString();
    return first.compare(second, Qt::CaseSensitive) <= 0 ? first + QLatin1Char('|') + second
                                                         : second + QLatin1Char('|') + first;
}

void connectTrussEnds(RigMemberObject *truss, Document *document)
{
    if (!document || !truss || truss->memberKind() != RigMemberKind::Truss)
        return;
    const std::vector<glm::dvec3> lineA = truss->centreLine();
    if (lineA.size() < 2)
        return;
    const double halfWidth = truss->width() * 0.5;
    const double halfHeight = truss->height() * 0.5;
    const RigMemberObject *neighbour0 = truss->connectedMember(0);
    const RigMemberObject *neighbour1 = truss->connectedMember(1);

    QSet<QString> connectedPairs;
    std::vector<RigMemberObject *> candidates;
    for (const auto &object : document->objects()) {
        if (auto *connection = qobject_cast<Connection *>(object.get())) {
            const UniqueId from = connection->fromObjectAttribute().targetId();
            const UniqueId to = connection->toObjectAttribute().targetId();
            if (from == truss->id() || to == truss->id())
                connectedPairs.insert(trussPairKey(from, to));
        } else if (auto *member = qobject_cast<RigMemberObject *>(object.get())) {
            if (member != truss && member->memberKind() == RigMemberKind::Truss)
                candidates.push_back(member);
        }
    }

    for (RigMemberObject *other : candidates) {
        if (other == neighbour0 || other == neighbour1 || connectedPairs.contains(trussPairKey(truss->id(), other->id())))
            continue;
        const std::vector<glm::dvec3> lineB = other->centreLine();
        if (lineB.size() < 2)
            continue;
        const TrussClosest closest = trussClosestInPlan(lineA[0], lineA[1], lineB[0], lineB[1]);
        if (closest.distance > other->width() * 0.5 + halfWidth + 500.0)
            continue;
        const glm::dvec3 pointA = lineA[0] + closest.tA * (lineA[1] - lineA[0]);
        const glm::dvec3 pointB = lineB[0] + closest.tB * (lineB[1] - lineB[0]);
        if (std::abs(pointA.z - pointB.z) > other->height() * 0.5 + halfHeight + 2000.0)
            continue;
        auto *clamp = document->createObject<Connection>();
        clamp->labelAttribute().set(QStringLiteral("Truss Connection"));
        clamp->connectionTypeAttribute().set(QStringLiteral("clamp"));
        clamp->fromObjectAttribute().set(truss);
        clamp->toObjectAttribute().set(other);
        clamp->fromPointAttribute().set(trussLocalPlanPoint(*truss, pointA));
        clamp->toPointAttribute().set(trussLocalPlanPoint(*other, pointB));
    }
}

RigMemberObject *insertTruss(Document *document, const TrussProfile &profile, double length,
                             const TrussEndHit &snapFace, const QPointF &point, double elevation,
                             bool insertConnections, double rotation)
{
    if (!document)
        return nullptr;
    if (!(length > 0.0) || !std::isfinite(length))
        length = profile.length;
    if (!std::isfinite(length) || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return nullptr; // a piece without a place: nothing to insert
    glm::dvec3 centre(point.x(), point.y(), elevation);
    if (snapFace.found) {
        const RigEndConnector &face = snapFace.connector;
        rotation = std::atan2(face.outward.y, face.outward.x);
        centre = glm::dvec3(face.position.x + face.outward.x * length / 2.0,
                            face.position.y + face.outward.y * length / 2.0, face.position.z);
    }

    OperationStep step(*document, QStringLiteral("Insert Truss"));
    ObjectType *type = ensureObjectType(document, QStringLiteral("Straight Truss"));
    if (!type)
        return nullptr; // the step rolls back
    auto *equipment = document->createObject<EquipmentObject>(nullptr, type);
    equipment->labelAttribute().set(profile.name.isEmpty() ? QStringLiteral("Straight Truss") : profile.name);
    applyTypeSchema(equipment, type);
    equipment->setNumberParameter(QStringLiteral("length"), length);
    equipment->setBoolParameter(QStringLiteral("isGeneric"), true);
    equipment->setStringParameter(QStringLiteral("crossSectionShape"), crossSectionShapeName(profile.shape));
    equipment->setNumberParameter(QStringLiteral("width"), profile.width);
    equipment->setNumberParameter(QStringLiteral("height"), profile.height);
    equipment->setNumberParameter(QStringLiteral("chordDiameter"), profile.chordDiameter);

    RigMemberObject *member = RigMemberObject::createStraightTruss(document, equipment, centre, rotation);
    if (!member)
        return nullptr; // the step rolls back
    if (snapFace.found) {
        if (auto *faceMember = qobject_cast<RigMemberObject *>(document->findObject(snapFace.connector.memberId)))
            RigMemberObject::connectEnds(member, 0, faceMember, snapFace.connector.end);
    }
    if (insertConnections)
        connectTrussEnds(member, document);
    step.commit();
    return member;
}

} // namespace Vorn::Ops
