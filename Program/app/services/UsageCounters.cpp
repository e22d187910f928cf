#include "app/services/UsageCounters.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Vorn::telemetry {

namespace {

struct UsageState
{
    QMutex mutex;
    QHash<QString, quint64> pending;
    QHash<QString, quint64> tally;
    bool printRegistered = false;
};

UsageState &usageState()
{
    static UsageState state;
    return state;
}

bool usageEnvironmentOn(const char *name)
{
    return qEnvironmentVariableIntValue(name) != 0;
}

bool usageDebug()
{
    static const bool debug = usageEnvironmentOn("VORN_USAGE_DEBUG");
    return debug;
}

void printUsageTally()
{
    UsageState &state = usageState();
    QMutexLocker lock(&state.mutex);
    QStringList keys = state.tally.keys();
    std::sort(keys.begin(), keys.end());
    std::fprintf(stderr, "[usage] %d distinct event(s) this session:\n", int(keys.size()));
    for (const QString &key : keys)
        std::fprintf(stderr, "[usage]   %s = %llu\n", key.toUtf8().constData(),
                     (unsigned long long)state.tally.value(key));
    std::fflush(stderr);
}

} // namespace

bool usageEnabled()
{
    static const bool enabled = !usageEnvironmentOn("VORN_NO_ANALYTICS") && !usageEnvironmentOn("VORN_TELEMETRY_DISABLE");
    return enabled;
}

void recordUsage(const QString &key, quint64 count)
{
    if (!usageEnabled() || key.isEmpty() || count == 0)
        return;
    UsageState &state = usageState();
    QMutexLocker lock(&state.mutex);
    state.pending[key] += count;
    if (usageDebug()) {
        state.tally[key] += count;
        if (!state.printRegistered) {
            qAddPostRoutine(&printUsageTally);
            state.printRegistered = true;
        }
    }
}

QHash<QString, quint64> takeUsageCounts()
{
    UsageState &state = usageState();
    QMutexLocker lock(&state.mutex);
    return std::exchange(state.pending, {});
}

QString usageKey(QString text)
{
    text.remove(QLatin1Char('&'));
    text.remove(QChar(0x2026));
    text = text.toLower();
    QString key;
    key.reserve(text.size());
    bool lastWasSeparator = true;
    for (const QChar ch : std::as_const(text)) {
        const ushort u = ch.unicode();
        const bool ascii = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (ascii || (u >= 0x80 && ch.isLetterOrNumber())) {
            key.append(ch);
            lastWasSeparator = false;
        } else if (!lastWasSeparator) {
            key.append(QLatin1Char('-'));
            lastWasSeparator = true;
        }
    }
    while (key.endsWith(QLatin1Char('-')))
        key.chop(1);
    return key;
}

} // namespace Vorn::telemetry
