#pragma once

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/RigConnectable.h"
#include "scene/data/RigEndConnector.h"
#include "scene/data/TrussGeometry.h"

#include <vector>

namespace Vorn {

class EquipmentObject;

enum class RigMemberKind : qint32 { Truss = 0, Pipe = 1 };

// ChordTube: one chord of a member in world coordinates, with its place in the
// cross-section (u, v); a pipe is one tube on its axis.
struct ChordTube
{
    glm::dvec3 start{0.0, 0.0, 0.0};
    glm::dvec3 end{0.0, 0.0, 0.0};
    double radius = 0.0;
    double crossX = 0.0;
    double crossY = 0.0;
};

// RigMemberObject: one straight truss section or pipe. Its 2D member is the
// equipment object that carries its type and parameters (a type name containing
// "truss" in any letter case makes a truss, any other a pipe); its 3D member
// holds the chords of a truss or the tube of a pipe. Its local X axis runs along
// the member from the start face (end 0, x = -L/2) to the end face (end 1,
// x = +L/2), so "Location" is its middle; local Z is up; "Rotation" z is the
// heading and minus "Rotation" y the pitch. Members join end to end through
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

    // The truss chords or the pipe tube of the equipment's parameters, in the
    // member's own frame; an empty mesh for a length not above 1e-9.
    void rebuildGeometry() override;

    std::vector<RigConnectionPoint> connectionPoints() const override;
    // Puts end `end` at the target's position, keeping the other end; with
    // `connect` also joins it to the target member's end when that end is free.
    void attachEnd(int end, const RigDropTarget &target, bool connect) override;

    RigMemberKind memberKind() const;
    double length() const;
    double width() const;
    double height() const;
    double chordDiameter() const;
    CrossSectionShape crossSection() const;

    std::vector<glm::dvec3> localCentreLine() const;
    std::vector<glm::dvec3> centreLine() const;
    glm::dvec3 worldUp() const;
    RigMemberObject *connectedMember(int end) const;
    bool isEndFree(int end) const;
    std::vector<RigEndConnector> endConnectors() const;
    // The bottom chords (side 0, or any value but 1) or the top chords (side 1)
    // of a truss, the one tube of a pipe; world coordinates.
    std::vector<ChordTube> chordTubes(int side) const;
    // The lacing of a truss in world coordinates; none for a pipe.
    std::vector<TrussBrace> worldBraces() const;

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
    // The free end faces of every member of the document, in document order.
    static std::vector<RigEndConnector> hangTargets(Document *document);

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
