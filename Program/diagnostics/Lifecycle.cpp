#include "diagnostics/Lifecycle.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace Vorn {

Q_LOGGING_CATEGORY(lcLifecycle, "vorn.lifecycle", QtInfoMsg)

namespace {

struct LifecycleClock
{
    QMutex mutex;
    QElapsedTimer timer;
};

LifecycleClock &lifecycleClock()
{
    static LifecycleClock clock;
    return clock;
}

qint64 lifecycleElapsedNs()
{
    LifecycleClock &clock = lifecycleClock();
    QMutexLocker lock(&clock.mutex);
    if (!clock.timer.isValid())
        clock.timer.start();
    return clock.timer.nsecsElapsed();
}

} // namespace

void startLifecycleClock()
{
    LifecycleClock &clock = lifecycleClock();
    QMutexLocker lock(&clock.mutex);
    clock.timer.start();
}

qint64 lifecycleElapsedMs()
{
    return lifecycleElapsedNs() / 1000000;
}

void lifecycleLog(const QString &event, const QString &detail)
{
    const qint64 elapsed = lifecycleElapsedMs();
    if (!lcLifecycle().isInfoEnabled())
        return;
    const QString stamp = QStringLiteral("T+%1ms").arg(elapsed, 6);
    const QString line = detail.isEmpty()
        ? QStringLiteral("[lifecycle] %1  %2").arg(stamp, event)
        : QStringLiteral("[lifecycle] %1  %2  %3").arg(stamp, event, detail);
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

LifecycleScope::LifecycleScope(QString name, const QString &detail)
    : m_name(std::move(name))
    , m_startNs(lifecycleElapsedNs())
{
    lifecycleLog(m_name + QStringLiteral("  begin"), detail);
}

LifecycleScope::~LifecycleScope()
{
    end();
}

void LifecycleScope::end(const QString &detail)
{
    if (m_ended)
        return;
    m_ended = true;
    const double ms = double(lifecycleElapsedNs() - m_startNs) * 1e-6;
    QString text = QStringLiteral("(%1 ms)").arg(ms, 0, 'f', 2);
    if (!detail.isEmpty())
        text += QStringLiteral("  ") + detail;
    lifecycleLog(m_name + QStringLiteral("  end"), text);
}

} // namespace Vorn
