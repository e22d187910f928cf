#pragma once

#include "scene/data/RigConnectionPoint.h"
#include "scene/data/RigDropTarget.h"

#include <QObject>

#include <vector>

namespace Vorn {

class DocumentObject;

// RigConnectable: the interface of objects that take part in the rig (truss and
// pipe members, hoists, soft goods, lighting devices). Holds no data. Tools and
// operations ask an object where it can be connected and tell it to put one of
// its ends at a target. Implementing classes name it in Q_INTERFACES so that
// qobject_cast reaches it; document code reaches it by dynamic_cast.
class RigConnectable
{
public:
    virtual ~RigConnectable();

    // The object's points as they stand now, in world coordinates, end 0 first.
    virtual std::vector<RigConnectionPoint> connectionPoints() const = 0;
    // Moves or reshapes the object so that its end `end` lies at the target's
    // position; with `connect` it also records its tie to the target's host. An
    // end the class does not handle changes nothing.
    virtual void attachEnd(int end, const RigDropTarget &target, bool connect) = 0;
    // followsHost: whether hanging makes the host the object's AttachParent (the
    // object then moves with it) instead of tying it by its hanging connection
    // alone, the object following with its own code. Must not depend on
    // attributes: copy and paste ask it about objects whose values are only half
    // restored.
    virtual bool followsHost() const;
};

// asRigConnectable: the object's rig interface; null for a null object or one
// without it.
RigConnectable *asRigConnectable(DocumentObject *object);

} // namespace Vorn

Q_DECLARE_INTERFACE(Vorn::RigConnectable, "RigConnectable")
