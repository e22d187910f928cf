#include "diagnostics/PerfCounters.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace Vorn::perf {

namespace {

struct PerfCounterTable
{
    QMutex mutex;
    QHash<QByteArray, Counter> counters;
};

PerfCounterTable &perfCounterTable()
{
    static PerfCounterTable table;
    return table;
}

} // namespace

void addTiming(const char *name, qint64 ns, qint64 count)
{
    PerfCounterTable &table = perfCounterTable();
    QMutexLocker lock(&table.mutex);
    Counter &counter = table.counters[QByteArray(name)];
    counter.count += count;
    counter.totalNs += ns;
}

void addCount(const char *name, qint64 n)
{
    PerfCounterTable &table = perfCounterTable();
    QMutexLocker lock(&table.mutex);
    table.counters[QByteArray(name)].count += n;
}

QMap<QString, Counter> snapshot()
{
    PerfCounterTable &table = perfCounterTable();
    QMutexLocker lock(&table.mutex);
    QMap<QString, Counter> copy;
    for (auto it = table.counters.cbegin(); it != table.counters.cend(); ++it)
        copy.insert(QString::fromLatin1(it.key()), it.value());
    return copy;
}

void reset()
{
    PerfCounterTable &table = perfCounterTable();
    QMutexLocker lock(&table.mutex);
    table.counters.clear();
}

} // namespace Vorn::perf
