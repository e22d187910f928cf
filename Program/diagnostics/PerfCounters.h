#pragma once

#include <QMap>
#include <QString>

namespace Vorn::perf {

// Counter: one named accumulator of the performance counters.
struct Counter
{
    qint64 count = 0;
    qint64 totalNs = 0;
};

// Process-wide named accumulators that hot paths bump (mesh conversions, view
// provider builds, store loading) and benches read before and after a run.
// Names are dot-separated lower-case words ("meshsoup.build.mesh"); a counter
// is created on first use and removed only by reset. Safe from any thread: one mutex
// guards the table for a lookup and two additions.

// addTiming: adds count to the counter's count and ns to its total time.
void addTiming(const char *name, qint64 ns, qint64 count = 1);
// addCount: adds n to the counter's count; its total time is unchanged.
void addCount(const char *name, qint64 n);
// snapshot: a copy of every counter, keyed by name (read as Latin-1), so
// ordered by name.
QMap<QString, Counter> snapshot();
// reset: removes every counter, so that a run that reads them starts from none.
void reset();

} // namespace Vorn::perf
