#include "diagnostics/Lifecycle.h"

#include <cstdio>

namespace Vorn {

Q_LOGGING_CATEGORY(lcLifecycle, "vorn.lifecycle", QtInfoMsg)

namespace {
QElapsedTimer &lifecycleClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}
} // namespace

void lifecycleLog(const QString &event, const QString &detail)
{
    const qint64 elapsed = lifecycleClock().elapsed();
    if (!lcLifecycle().isInfoEnabled())
        return;
    const QString stamp = QStringLiteral("T+%1ms").arg(elapsed, 6);
    const QString line = detail.isEmpty()
        ? QStringLiteral("[lifecycle] %1  %2").arg(stamp, event)
        : QStringLiteral("[lifecycle] %1  %2  %3").arg(stamp, event, detail);
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

LifecycleScope::LifecycleScope(QString name, const QString &detail)
    : m_name(std::move(name))
{
    m_timer.start();
    lifecycleLog(m_name + QStringLiteral("  begin"), detail);
}

LifecycleScope::~LifecycleScope()
{
    end();
}

void LifecycleScope::end(const QString &endDetail)
{
    if (m_ended)
        return;
    m_ended = true;
    const double ms = double(m_timer.nsecsElapsed()) / 1e6;
    QString detail = QStringLiteral("(%1 ms)").arg(ms, 0, 'f', 2);
    if (!endDetail.isEmpty())
        detail += QStringLiteral("  ") + endDetail;
    lifecycleLog(m_name + QStringLiteral("  end"), detail);
}

} // namespace Vorn
