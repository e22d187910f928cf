#pragma once

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/RigConnectable.h"

#include <QMetaObject>
#include <QPointer>

namespace Vorn {

class Connection;
class EquipmentObject;
class ObjectType;

// HoistObject: a chain motor: a box-shaped body at the hoist's origin and a
// chain from the bottom of the body to the chain end. Its 2D member is the
// equipment object of the "Hoist" type ("chainDrop", "chainLength",
// "insertHeight" or "trimHeight", "houseRiggingPoint", "attachments"); its 3D
// member holds the body and the chain. "ChainEnd" keeps the chain end in the
// hoist's own frame (a vector of length 1e-6 or less means none is stored).
//
// Geometry and chain parameters are kept in step both ways: a change of the
// hoist rewrites the equipment's chain parameters, a change of the equipment
// moves the body or the chain end. A hoist hangs by its chain end through its
// "hanging" connection only, never by an AttachParent, and follows its host with
// its own code: an ordinary hoist slides along with its load point, a house
// rigging point stays and only re-angles and re-lengthens its chain.
class HoistObject : public ComputedGeometryObject, public RigConnectable
{
    Q_OBJECT
    Q_INTERFACES(Vorn::RigConnectable)

public:
    HoistObject();
    ~HoistObject() override;

    QString typeName() const override;
    // Renews the connections, then rebuilds and syncs: what brings a hoist made by
    // undo, redo, paste or loading back to life.
    void recompute() override;
    // The body and chain mesh; first renews the equipment and host connections.
    void rebuildGeometry() override;

    // One point: the chain end in world coordinates, kind ChainEnd.
    std::vector<RigConnectionPoint> connectionPoints() const override;
    // Only end 0 (the chain end): stores the target point as the chain end (never
    // above the hoist origin); with `connect` also hangs it on the host.
    void attachEnd(int end, const RigDropTarget &target, bool connect) override;
    bool followsHost() const override { return false; }

    // |"chainDrop"| when the equipment has it; else the world elevation when above 0.
    double chainDrop() const;
    // "ChainEnd" when stored, else straight down by max(chainDrop, 5000).
    glm::dvec3 chainEnd() const;
    bool isHouseRiggingPoint() const;
    // The first "hanging" connection whose "FromObject" is this hoist, or null.
    Connection *hangingConnection() const;

    // Sets both members, then connectEquipment.
    void adoptGeometry(EquipmentObject *equipment, SceneObject3D *mesh);
    // Keeps one live connection from the equipment's objectChanged to
    // applyInsertHeight; drops it without equipment.
    void connectEquipment();
    // Geometry to equipment: "chainDrop", "chainLength" and the elevation into
    // "insertHeight" (else "trimHeight").
    void syncChainParameters();
    // Equipment to geometry: moves the body to "insertHeight" (else "trimHeight")
    // keeping the chain end's world position, and the chain end to "chainDrop".
    void applyInsertHeight();
    // Moves the hoist origin to world height `height`; the chain end stays put.
    void moveToElevation(double height);
    // Bakes a stray AttachParent into the placement and (re)binds the host named by
    // the hanging connection.
    void followHost();
    // The host moved: slide (or, for a house rigging point, re-angle the chain)
    // so that the chain end meets the hang point again.
    void onHostChanged();

    AttributeVector &chainEndAttribute() { return m_chainEnd; }
    const AttributeVector &chainEndAttribute() const { return m_chainEnd; }

protected:
    void followOwnChange() override;

private:
    glm::dmat4 parentFrame() const;

    AttributeVector m_chainEnd;
    QMetaObject::Connection m_equipmentConnection;
    // The chain end the mesh was last built with.
    glm::dvec3 m_shownChainEnd{0.0, 0.0, 0.0};
    QPointer<SceneObject> m_host;
    QMetaObject::Connection m_hostConnection;
    bool m_syncing = false;
    bool m_followingHost = false;
};

// createHoist: a new hoist with its equipment and mesh members, each inserted
// the standard way, at `location` with the given chain drop. Null for a null
// document or type. Opens no transaction.
HoistObject *createHoist(Document *document, ObjectType *type, const glm::dvec3 &location, double chainDrop);

} // namespace Vorn
