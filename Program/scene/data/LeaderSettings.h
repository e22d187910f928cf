#pragma once

#include <QPointF>
#include <QtGlobal>

namespace Vorn {

struct LeaderAttributes;

// LeaderSettings: the twelve leader attributes of a leader host as one value
// record, so that styles, tags and editors copy a leader as a whole (read,
// change fields, write) instead of attribute by attribute.
struct LeaderSettings
{
    qint32 shape = 0;      // 0 straight, 1 elbow, 2 curved
    qint32 objectEnd = 1;  // marker at the object end: 0 none, 1 filled arrow, 2 open arrow, 3 dot, 4 tick
    qint32 tagEnd = 0;     // marker at the tag end, same values
    qint32 tagAttach = 0;  // 0 tag edge, 1 tag point
    double shoulder = 0.0; // elbow leg length; 0 or less is automatic
    QPointF bend;          // curved leader's middle handle offset (along, across)
    double markerSize = 0.0;
    double objectGap = 0.0;
    bool autoHide = true;
    quint32 strokeColor = 0xff000000u; // ARGB
    double strokeWidth = 1.0;          // scene units
    qint32 strokeStyle = 0;            // 0 solid

    friend bool operator==(const LeaderSettings &, const LeaderSettings &) = default;
};

// readLeaderSettings: the current values of a leader attribute group.
LeaderSettings readLeaderSettings(const LeaderAttributes &group);

// writeLeaderSettings: sets all twelve attributes through the recording setters
// (bend with z 0), so only real changes are recorded and announced.
void writeLeaderSettings(LeaderAttributes &group, const LeaderSettings &settings);

} // namespace Vorn
