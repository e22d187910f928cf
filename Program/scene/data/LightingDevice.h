#pragma once

#include "scene/data/CompositeObject.h"
#include "scene/data/RigConnectable.h"

namespace Vorn {

class Connection;

// LightingDevice: a placed fixture: a group of the parts the fixture import
// built, with a pan joint and a tilt joint that turn with "Pan" and "Tilt" (in
// radians, kept inside their limits while max > min), a DMX personality from its
// type's schema ("mode", "dmxModes", "modeFootprints", "footprint"), and one hang
// point by which it hangs on pipes and truss and then moves with its host.
class LightingDevice : public CompositeObject, public RigConnectable
{
    Q_OBJECT
    Q_INTERFACES(Vorn::RigConnectable)

public:
    LightingDevice();
    ~LightingDevice() override;

    QString typeName() const override;
    // The scene-object recompute, then applyPanTilt and syncFootprintToMode.
    void recompute() override;
    // "Pan" and "Tilt" as number rows, ranged while their limits are in force.
    QList<EditableAttribute> editableAttributes() const override;
    // The group clone with the joints re-pointed at the copy's own parts.
    SceneObject *clone(Document *document) override;

    std::vector<RigConnectionPoint> connectionPoints() const override;
    // Only end 0: hangs the device on the target (connect) or only moves its hang
    // point there.
    void attachEnd(int end, const RigDropTarget &target, bool connect) override;

    // Clamps "Pan" and "Tilt" into their limits and writes them into the joints'
    // "Rotation" (pan about z, tilt about x); recorded when a transaction is open.
    void applyPanTilt();
    // Sets "footprint" to the channel count of the current mode when it is listed
    // with a count above 0.
    void syncFootprintToMode();
    // The names the plan view provider knows these two by.
    void normalizeLimits() { applyPanTilt(); }
    void dmxFootprint() { syncFootprintToMode(); }

    // The first "hanging" connection that refers to the device, or null.
    Connection *hangingConnection() const;

    AttributeFloat &panAttribute() { return m_pan; }
    AttributeFloat &tiltAttribute() { return m_tilt; }
    AttributeFloat &panMinAttribute() { return m_panMin; }
    AttributeFloat &panMaxAttribute() { return m_panMax; }
    AttributeFloat &tiltMinAttribute() { return m_tiltMin; }
    AttributeFloat &tiltMaxAttribute() { return m_tiltMax; }
    AttributeLink &panJointLink() { return m_panJoint; }
    AttributeLink &tiltJointLink() { return m_tiltJoint; }

private:
    // The local hang offset: the hanging connection's "FromPoint" when it hangs
    // by the device itself.
    glm::dvec3 hangOffset() const;

    AttributeFloat m_pan;
    AttributeFloat m_tilt;
    AttributeFloat m_panMin;
    AttributeFloat m_panMax;
    AttributeFloat m_tiltMin;
    AttributeFloat m_tiltMax;
    AttributeLink m_panJoint;
    AttributeLink m_tiltJoint;
};

} // namespace Vorn
