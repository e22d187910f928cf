#pragma once

#include "scene/data/ComputedGeometryObject.h"
#include "scene/data/RigConnectable.h"

namespace Vorn {

class Connection;
class EquipmentObject;
class ObjectType;

// HoistObject: a chain motor. Its 2D member is the equipment object of the
// "Hoist" type that holds "chainDrop", "chainLength", "insertHeight" and the
// "attachments" list; "ChainEnd" keeps the chain end in the hoist's own frame
// (a vector of length 1e-6 or less means none is stored). A hoist hangs by its
// chain end through its "hanging" connection only: it never takes an
// AttachParent, so it stays where it is when its load point moves.
class HoistObject : public ComputedGeometryObject, public RigConnectable
{
    Q_OBJECT
    Q_INTERFACES(Vorn::RigConnectable)

public:
    HoistObject();
    ~HoistObject() override;

    QString typeName() const override;

    std::vector<RigConnectionPoint> connectionPoints() const override;
    // Only end 0 (the chain end): stores the target point as the chain end (never
    // above the hoist origin); with a mode other than 0 also hangs it on the host.
    void attachEnd(int end, const RigDropTarget &target, int mode) override;
    bool usesAttachParent() const override { return false; }

    EquipmentObject *equipment() const;
    // |"chainDrop"| when the equipment has it; else the world elevation when above 0.
    double chainDrop() const;
    // "ChainEnd" when stored, else straight down by max(chainDrop, 5000).
    glm::dvec3 chainEnd() const;
    bool isHouseRiggingPoint() const;
    // The first "hanging" connection whose "FromObject" is this hoist, or null.
    Connection *hangingConnection() const;

    // Geometry to equipment: "chainDrop", "chainLength" and the elevation into
    // "insertHeight" (else "trimHeight").
    void syncChainParameters();
    // Equipment to geometry: moves the body to "insertHeight" (else "trimHeight")
    // keeping the chain end's world position, and the chain end to "chainDrop".
    void applyInsertHeight();
    // Moves the hoist origin to world height `height`; the chain end stays put.
    void moveToElevation(double height);

    AttributeVector &chainEndAttribute() { return m_chainEnd; }

private:
    glm::dmat4 parentFrame() const;

    AttributeVector m_chainEnd;
    bool m_syncing = false;
};

// createHoist: a new hoist with its equipment and mesh members, each added the
// standard way for new objects, at `location` with the given chain drop. Null
// for a null document or type. Opens no transaction.
HoistObject *createHoist(Document *document, ObjectType *type, const glm::dvec3 &location, double chainDrop);

} // namespace Vorn
