#include "store/PerfCounters.h"

#include <QMutex>
#include <QMutexLocker>

namespace Vorn::perf {

namespace {

struct PerfCounterTable
{
    QMutex mutex;
    QHash<QByteArray, qint64> counts;
};

PerfCounterTable &perfCounterTable()
{
    static PerfCounterTable table;
    return table;
}

} // namespace

void addCount(const QByteArray &name, qint64 count)
{
    PerfCounterTable &table = perfCounterTable();
    QMutexLocker lock(&table.mutex);
    table.counts[name] += count;
}

qint64 count(const QByteArray &name)
{
    PerfCounterTable &table = perfCounterTable();
    QMutexLocker lock(&table.mutex);
    return table.counts.value(name, 0);
}

QHash<QByteArray, qint64> counts()
{
    PerfCounterTable &table = perfCounterTable();
    QMutexLocker lock(&table.mutex);
    return table.counts;
}

} // namespace Vorn::perf
