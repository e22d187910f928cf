#pragma once

#include <QtGlobal>

namespace Vorn {

// LeaderSettings: the stroke of a leader line as a leader host hands it to the
// renderers. The annotation code grows it with the leader's shape and markers.
struct LeaderSettings
{
    qint32 strokeColor = qint32(0xff000000); // ARGB
    double strokeWidth = 1.0;                // scene units
    qint32 strokeStyle = 0;                  // 0 solid
};

} // namespace Vorn
