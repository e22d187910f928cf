#pragma once

#include <QByteArray>
#include <QHash>

namespace Vorn::perf {

// Process-wide named performance counters (such as "load.type.PolylineObject",
// objects of that type loaded). Cheap enough to feed once per pass, not per
// object. Safe from any thread.
void addCount(const QByteArray &name, qint64 count);
qint64 count(const QByteArray &name);
QHash<QByteArray, qint64> counts();

} // namespace Vorn::perf
