#pragma once

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/RigEndConnector.h"
#include "scene/data/TrussProfile.h"

#include <vector>

namespace Vorn {

class EquipmentObject;

enum class RigMemberKind : qint32 { Truss = 0, Pipe = 1 };

// RigMemberObject: one straight truss section or pipe. Its 2D member is the
// equipment object that carries its type and parameters; its local X axis runs
// along the member from the start face (end 0, x = -L/2) to the end face
// (end 1, x = +L/2), so "Location" is its middle. Members join end to end through
// "StartConnection" and "EndConnection", always recorded on both sides.
class RigMemberObject : public ComputedGeometryObject, public RigConnectable
{
    Q_OBJECT
    Q_INTERFACES(Vorn::RigConnectable)

public:
    RigMemberObject();
    ~RigMemberObject() override;

    QString typeName() const override;
    void dropLinksTo(DocumentObject *removed) override;
    // Copies are never joined to anything.
    SceneObject *clone(Document *document) override;

    std::vector<RigConnectionPoint> connectionPoints() const override;
    // Puts end `end` at the target's position, keeping the other end; with a
    // mode other than 0 also joins it to the target member's end when free.
    void attachEnd(int end, const RigDropTarget &target, int mode) override;

    EquipmentObject *equipment() const;
    RigMemberKind memberKind() const;
    double length() const;
    double width() const;
    double height() const;
    double chordDiameter() const;
    TrussCrossSection crossSection() const;

    std::vector<glm::dvec3> localCentreLine() const;
    std::vector<glm::dvec3> centreLine() const;
    glm::dvec3 worldUp() const;
    RigMemberObject *connectedMember(int end) const;
    bool isEndFree(int end) const;
    std::vector<RigEndConnector> endConnectors() const;

    AttributeLink &startConnectionLink() { return m_startConnection; }
    AttributeLink &endConnectionLink() { return m_endConnection; }

    // Links A's end to B and B's end to A (recorded), whatever they held before.
    static void connectEnds(RigMemberObject *a, int endA, RigMemberObject *b, int endB);
    // Clears the join at the member's end on both sides (recorded).
    static void disconnectEnd(RigMemberObject *member, int end);
    // A new member built from a "Straight Truss" equipment object (which becomes
    // its 2D member) at `location` with "Rotation" (0, 0, heading); null for a
    // null document or equipment, or when no object type can be had.
    static RigMemberObject *createStraightTruss(Document *document, EquipmentObject *equipment,
                                                const glm::dvec3 &location, double heading);
    // The free end faces of every member of the rig joined end to end with the
    // member, member by member in walk order.
    static std::vector<RigEndConnector> rigEndConnectors(Document *document, const UniqueId &memberId);

private:
    // A truss size by its key and default; a pipe's diameter (default 483).
    double sectionSize(const char *trussKey, double trussDefault) const;
    AttributeLink &linkOfEnd(int end) { return end == 0 ? m_startConnection : m_endConnection; }
    const AttributeLink &linkOfEnd(int end) const { return end == 0 ? m_startConnection : m_endConnection; }

    AttributeLink m_startConnection;
    AttributeLink m_endConnection;
};

// collectRigMembers: the ids of the members of the rig that contains the start
// member, the start first, depth-first; with includeConnections also across the
// Connection objects (clamps) that tie members. Empty when the start id names no
// rig member.
std::vector<UniqueId> collectRigMembers(Document *document, const UniqueId &startId, bool includeConnections);

} // namespace Vorn
