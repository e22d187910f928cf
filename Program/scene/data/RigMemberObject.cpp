#include "scene/data/RigMemberObject.h"

#include "scene/data/Connection.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/RiggingAttachment.h"
#include "scene/data/SceneObject3D.h"

#include <QSet>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr double kRigMemberDefaultLength = 20000.0;

RigMemberObject *rigMemberAt(Document *document, const UniqueId &id)
{
    if (!document || id.isNull())
        return nullptr;
    return qobject_cast<RigMemberObject *>(document->findObject(id));
}

glm::dvec3 rigMemberApply(const glm::dmat4 &matrix, const glm::dvec3 &point)
{
    return glm::dvec3(matrix * glm::dvec4(point, 1.0));
}

} // namespace

RigMemberObject::RigMemberObject()
{
    registerAttribute(&m_startConnection, QStringLiteral("StartConnection"));
    registerAttribute(&m_endConnection, QStringLiteral("EndConnection"));
}

RigMemberObject::~RigMemberObject() = default;

QString RigMemberObject::typeName() const
{
    return QStringLiteral("RigMemberObject");
}

void RigMemberObject::dropLinksTo(DocumentObject *removed)
{
    ComputedGeometryObject::dropLinksTo(removed);
    if (!removed)
        return;
    for (AttributeLink *link : {&m_startConnection, &m_endConnection}) {
        if (link->targetId() == removed->id())
            link->clear();
    }
}

SceneObject *RigMemberObject::clone(Document *document)
{
    SceneObject *made = ComputedGeometryObject::clone(document);
    if (auto *copy = qobject_cast<RigMemberObject *>(made)) {
        // The copy's links still name the source's partners, which are not its own.
        for (AttributeLink *link : {&copy->m_startConnection, &copy->m_endConnection})
            relinkMember(*link, nullptr);
        copy->rebuildGeometry();
    }
    return made;
}

RigMemberKind RigMemberObject::memberKind() const
{
    const EquipmentObject *equip = equipment();
    if (!equip)
        return RigMemberKind::Truss;
    return equip->objectTypeName().contains(QLatin1String("truss"), Qt::CaseInsensitive) ? RigMemberKind::Truss
                                                                                        : RigMemberKind::Pipe;
}

double RigMemberObject::length() const
{
    const EquipmentObject *equip = equipment();
    return equip ? equip->numberParameter(QStringLiteral("length"), kRigMemberDefaultLength) : 0.0;
}

double RigMemberObject::width() const
{
    return sectionSize("width", 3000.0);
}

double RigMemberObject::height() const
{
    return sectionSize("height", 3000.0);
}

double RigMemberObject::chordDiameter() const
{
    return sectionSize("chordDiameter", 500.0);
}

double RigMemberObject::sectionSize(const char *trussKey, double trussDefault) const
{
    const EquipmentObject *equip = equipment();
    if (!equip)
        return trussDefault;
    // A pipe's one diameter stands for all of its cross-section sizes.
    if (memberKind() == RigMemberKind::Pipe)
        return equip->numberParameter(QStringLiteral("diameter"), 483.0);
    return equip->numberParameter(QLatin1String(trussKey), trussDefault);
}

CrossSectionShape RigMemberObject::crossSection() const
{
    const EquipmentObject *equip = equipment();
    return equip ? parseCrossSectionShape(equip->stringParameter(QStringLiteral("crossSectionShape")))
                 : CrossSectionShape::Square;
}

std::vector<glm::dvec3> RigMemberObject::localCentreLine() const
{
    const EquipmentObject *equip = equipment();
    if (!equip)
        return {};
    const double l = equip->numberParameter(QStringLiteral("length"), kRigMemberDefaultLength);
    if (!(l > 1e-9))
        return {};
    return {glm::dvec3(-l / 2.0, 0.0, 0.0), glm::dvec3(l / 2.0, 0.0, 0.0)};
}

std::vector<glm::dvec3> RigMemberObject::centreLine() const
{
    std::vector<glm::dvec3> line = localCentreLine();
    if (line.empty())
        return line;
    const glm::dmat4 world = worldMatrix();
    for (glm::dvec3 &point : line)
        point = rigMemberApply(world, point);
    return line;
}

glm::dvec3 RigMemberObject::worldUp() const
{
    const glm::dvec3 axis(worldMatrix()[2]);
    const double len = glm::length(axis);
    return len > 1e-12 ? axis / len : glm::dvec3(0.0, 0.0, 1.0);
}

RigMemberObject *RigMemberObject::connectedMember(int end) const
{
    if (end < 0 || end > 1)
        return nullptr;
    return rigMemberAt(document(), linkOfEnd(end).targetId());
}

bool RigMemberObject::isEndFree(int end) const
{
    if (end > 1)
        return false;
    return !rigMemberAt(document(), linkOfEnd(end).targetId());
}

std::vector<RigEndConnector> RigMemberObject::endConnectors() const
{
    const std::vector<glm::dvec3> line = centreLine();
    if (line.size() < 2)
        return {};
    const glm::dvec3 delta = line[1] - line[0];
    const double len = glm::length(delta);
    const glm::dvec3 direction = len > 0.0 ? delta / len : glm::dvec3(1.0, 0.0, 0.0);
    std::vector<RigEndConnector> out(2);
    for (int end = 0; end < 2; ++end) {
        RigEndConnector &connector = out[size_t(end)];
        connector.memberId = id();
        connector.end = end;
        connector.position = line[size_t(end)];
        connector.outward = end == 0 ? -direction : direction;
        connector.up = worldUp();
        connector.width = width();
        connector.height = height();
        connector.isFree = isEndFree(end);
    }
    return out;
}

std::vector<ChordTube> RigMemberObject::chordTubes(int side) const
{
    std::vector<ChordTube> out;
    const double l = length();
    if (!(l > 1e-9))
        return out;
    const glm::dmat4 world = worldMatrix();
    const double radius = chordDiameter() / 2.0;
    auto tube = [&](double u, double v) {
        out.push_back({rigMemberApply(world, glm::dvec3(-l / 2.0, u, v)), rigMemberApply(world, glm::dvec3(l / 2.0, u, v)),
                       radius, u, v});
    };
    if (memberKind() == RigMemberKind::Pipe) {
        tube(0.0, 0.0);
        return out;
    }
    const std::vector<glm::dvec2> offsets = trussChordOffsets(int(crossSection()), width(), height());
    if (offsets.empty())
        return out;
    double level = offsets.front().y;
    for (const glm::dvec2 &offset : offsets)
        level = side == 1 ? std::max(level, offset.y) : std::min(level, offset.y);
    for (const glm::dvec2 &offset : offsets) {
        if (std::abs(offset.y - level) <= 1e-6)
            tube(offset.x, offset.y);
    }
    return out;
}

std::vector<TrussBrace> RigMemberObject::worldBraces() const
{
    if (memberKind() == RigMemberKind::Pipe)
        return {};
    std::vector<TrussBrace> braces =
        trussBraceSegments(int(crossSection()), length(), width(), height(), chordDiameter());
    const glm::dmat4 world = worldMatrix();
    for (TrussBrace &brace : braces) {
        brace.start = rigMemberApply(world, brace.start);
        brace.end = rigMemberApply(world, brace.end);
    }
    return braces;
}

void RigMemberObject::rebuildGeometry()
{
    EquipmentObject *equip = equipment();
    SceneObject3D *mesh = object3D();
    if (!equip || !mesh)
        return;
    const double l = length();
    if (!(l > 1e-9)) {
        mesh->setMesh({}, {});
        return;
    }
    if (memberKind() == RigMemberKind::Pipe) {
        const double diameter = equip->numberParameter(QStringLiteral("diameter"), 483.0);
        mesh->setMesh(pipeMesh(l, diameter), pipeSegments(l, diameter));
        return;
    }
    const int shape = int(crossSection());
    const double chord = equip->numberParameter(QStringLiteral("chordDiameter"), 500.0);
    mesh->setMesh(trussChordMesh(shape, l, width(), height(), chord),
                  trussChordSegments(shape, l, width(), height(), chord));
}

std::vector<RigConnectionPoint> RigMemberObject::connectionPoints() const
{
    std::vector<RigConnectionPoint> out;
    for (const RigEndConnector &connector : endConnectors()) {
        RigConnectionPoint point;
        point.ownerId = id();
        point.end = connector.end;
        point.position = connector.position;
        point.kind = RigPointKind::MemberEnd;
        point.memberEnd = connector.end;
        out.push_back(point);
    }
    return out;
}

void RigMemberObject::attachEnd(int end, const RigDropTarget &target, bool connect)
{
    if (end < 0 || end > 1)
        return;
    const std::vector<glm::dvec3> line = centreLine();
    if (line.size() < 2)
        return;
    const glm::dvec3 fixed = line[size_t(1 - end)];
    const glm::dvec3 moved = target.position;
    const double distance = glm::length(moved - fixed);
    // NaN from a damaged target fails the comparison and changes nothing too.
    if (!(distance >= 1e-6) || !std::isfinite(distance))
        return;
    const glm::dvec3 direction = end == 1 ? (moved - fixed) / distance : (fixed - moved) / distance;
    const double heading = std::atan2(direction.y, direction.x);
    const double pitch = std::asin(std::clamp(direction.z, -1.0, 1.0));
    const SceneTransform current = worldTransform();
    SceneTransform wanted;
    wanted.location = (moved + fixed) / 2.0;
    wanted.rotation = glm::dvec3(current.rotation.x, -pitch, heading);
    wanted.scale = current.scale;
    setWorldMatrix(transformMatrix(wanted));
    if (EquipmentObject *equip = equipment())
        equip->setNumberParameter(QStringLiteral("length"), distance);
    rebuildGeometry();

    if (!connect)
        return;
    disconnectEnd(this, end);
    if (target.end < 0 || target.end > 1 || !document())
        return;
    RigMemberObject *host = rigMemberAt(document(), target.hostId);
    if (!host || host == this || host->connectedMember(target.end))
        return;
    connectEnds(this, end, host, target.end);
}

void RigMemberObject::connectEnds(RigMemberObject *a, int endA, RigMemberObject *b, int endB)
{
    if (!a || !b)
        return;
    a->linkOfEnd(endA).set(b);
    b->linkOfEnd(endB).set(a);
}

void RigMemberObject::disconnectEnd(RigMemberObject *member, int end)
{
    if (!member || end < 0 || end > 1)
        return;
    if (RigMemberObject *partner = member->connectedMember(end)) {
        for (AttributeLink *link : {&partner->m_startConnection, &partner->m_endConnection}) {
            if (link->targetId() == member->id())
                link->clear();
        }
    }
    member->linkOfEnd(end).clear();
}

RigMemberObject *RigMemberObject::createStraightTruss(Document *document, EquipmentObject *equipment,
                                                      const glm::dvec3 &location, double heading)
{
    if (!document || !equipment)
        return nullptr;
    auto *type = qobject_cast<ObjectType *>(equipment->objectTypeLink().target());
    if (!type)
        type = ensureObjectType(document, QStringLiteral("Straight Truss"));
    if (!type)
        return nullptr;
    auto *mesh = document->createObject<SceneObject3D>(nullptr, type);
    auto *member = document->createObject<RigMemberObject>(nullptr, type);
    member->labelAttribute().set(equipment->label());
    member->locationAttribute().set(location);
    member->rotationAttribute().set(0.0, 0.0, heading);
    member->setGeometryChildren(equipment, mesh);
    member->rebuildGeometry();
    return member;
}

std::vector<RigEndConnector> RigMemberObject::rigEndConnectors(Document *document, const UniqueId &memberId)
{
    std::vector<RigEndConnector> out;
    for (const UniqueId &id : collectRigMembers(document, memberId, false)) {
        if (RigMemberObject *member = rigMemberAt(document, id)) {
            for (const RigEndConnector &connector : member->endConnectors()) {
                if (connector.isFree)
                    out.push_back(connector);
            }
        }
    }
    return out;
}

std::vector<RigEndConnector> RigMemberObject::hangTargets(Document *document)
{
    std::vector<RigEndConnector> out;
    if (!document)
        return out;
    for (const auto &object : document->objects()) {
        if (auto *member = qobject_cast<RigMemberObject *>(object.get())) {
            for (const RigEndConnector &connector : member->endConnectors()) {
                if (connector.isFree)
                    out.push_back(connector);
            }
        }
    }
    return out;
}

std::vector<UniqueId> collectRigMembers(Document *document, const UniqueId &startId, bool includeConnections)
{
    std::vector<UniqueId> out;
    RigMemberObject *start = rigMemberAt(document, startId);
    if (!start)
        return out;
    if (includeConnections)
        document->rebuildLinkIndexIfDirty();
    QSet<UniqueId> visited{startId};
    std::vector<RigMemberObject *> stack{start};
    auto visit = [&](const UniqueId &id) {
        RigMemberObject *next = rigMemberAt(document, id);
        if (next && !visited.contains(id)) {
            visited.insert(id);
            stack.push_back(next);
        }
    };
    while (!stack.empty()) {
        RigMemberObject *member = stack.back();
        stack.pop_back();
        out.push_back(member->id());
        visit(member->startConnectionLink().targetId());
        visit(member->endConnectionLink().targetId());
        if (!includeConnections)
            continue;
        for (const UniqueId &referrer : document->linkIndex().referrersOf(member->id())) {
            auto *connection = qobject_cast<Connection *>(document->findObject(referrer));
            if (!connection)
                continue;
            const bool fromMember = connection->fromObjectAttribute().targetId() == member->id();
            visit(fromMember ? connection->toObjectAttribute().targetId()
                             : connection->fromObjectAttribute().targetId());
        }
    }
    return out;
}

} // namespace Vorn
