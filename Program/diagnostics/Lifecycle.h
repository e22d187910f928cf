#pragma once

#include <QLoggingCategory>
#include <QString>

namespace Vorn {

Q_DECLARE_LOGGING_CATEGORY(lcLifecycle)

// startLifecycleClock: (re)starts the process-wide lifecycle clock. The program
// entry calls it as its first statement, so time 0 is the start of the program;
// without that call the clock starts with the first lifecycle function used.
void startLifecycleClock();

// lifecycleElapsedMs: milliseconds on the lifecycle clock (starting it first
// when nobody has).
qint64 lifecycleElapsedMs();

// lifecycleLog: writes "[lifecycle] T+<ms>ms  <event>  <detail>" to standard
// output when the "vorn.lifecycle" category is enabled at info level (it is by
// default), in one write that is flushed at once, so a killed process still
// leaves every line written so far.
void lifecycleLog(const QString &event, const QString &detail = QString());

// LifecycleScope: a begin line now and an end line with the elapsed time when
// end() is called or the scope closes, whichever comes first. The start is
// recorded even while the log is switched off.
class LifecycleScope
{
public:
    LifecycleScope(QString name, const QString &detail);
    ~LifecycleScope();
    LifecycleScope(const LifecycleScope &) = delete;
    LifecycleScope &operator=(const LifecycleScope &) = delete;

    void end(const QString &detail = QString());
    bool isEnded() const { return m_ended; }

private:
    QString m_name;
    qint64 m_startNs = 0;
    bool m_ended = false;
};

} // namespace Vorn
