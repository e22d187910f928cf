#pragma once

#include <QtGlobal>

namespace Vorn {

// ViewProviderPhaseTiming: process-wide sums of where 2D provider rebuilds
// spend their time, switched on by the canvas view's rebuild of all providers
// when VORN_TRACE_VPBUILD is set and printed under "vpbuild per-phase" with the
// labels "doUpdate", "zOrder", "connections", "visibility" and "indexTouch".
// Plain integers: written and read on the GUI thread only. Costs nothing while
// `enabled` is false.
struct ViewProviderPhaseTiming
{
    bool enabled = false;
    quint32 count = 0;
    qint64 doUpdateNs = 0;
    qint64 zOrderNs = 0;
    qint64 connectionsNs = 0;
    qint64 visibilityNs = 0;
    qint64 indexTouchNs = 0;

    void reset() { *this = ViewProviderPhaseTiming{enabled}; }
};

ViewProviderPhaseTiming &viewProviderPhaseTiming();

} // namespace Vorn
