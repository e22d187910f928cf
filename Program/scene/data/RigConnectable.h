#pragma once

#include "scene/data/RigConnectionPoint.h"
#include "scene/data/RigDropTarget.h"

#include <QObject>

#include <vector>

namespace Vorn {

class DocumentObject;

// RigConnectable: the mix-in of objects that hang in the rig or that others hang
// from. Holds no data. Implementing classes name it in Q_INTERFACES so that
// qobject_cast reaches it; document code reaches it by dynamic_cast.
class RigConnectable
{
public:
    virtual ~RigConnectable();

    virtual std::vector<RigConnectionPoint> connectionPoints() const = 0;
    // Hangs point `end` of the object on the target; an end the class does not
    // handle changes nothing.
    virtual void attachEnd(int end, const RigDropTarget &target, int mode) = 0;
    // usesAttachParent: whether hanging makes the host the object's AttachParent
    // (the object then moves with it) instead of tying it by its hanging
    // connection alone. Must not depend on attributes: copy and paste ask it
    // about objects whose values are only half restored.
    virtual bool usesAttachParent() const;
};

// asRigConnectable: the object's rig interface; null for a null object or one
// without it.
RigConnectable *asRigConnectable(DocumentObject *object);

} // namespace Vorn

Q_DECLARE_INTERFACE(Vorn::RigConnectable, "RigConnectable")
