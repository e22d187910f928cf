#pragma once

#include "scene/data/LeaderSettings.h"

#include <QObject>
#include <QPointF>

namespace Vorn {

class DocumentObject;

// LeaderHost: the mix-in of objects that draw a leader line from their label to
// a target. Holds no data and has no behaviour of its own.
class LeaderHost
{
public:
    virtual ~LeaderHost();

    virtual bool hasLeader() const = 0;
    virtual LeaderSettings leaderStroke() const = 0;
    // Stores the label's placement value and its offset (z 0) through the recording setters.
    virtual void setLabelPlacement(double placement, QPointF offset) = 0;
    // Attaches the leader's end at a scene point (and, where the class keeps one, to
    // the target); false when the class could not place the end.
    virtual bool attachLeader(const QPointF &scenePoint, DocumentObject *target, DocumentObject *viewport,
                              bool retarget) = 0;
};

} // namespace Vorn

Q_DECLARE_INTERFACE(Vorn::LeaderHost, "LeaderHost")
