#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>

namespace Vorn {

Q_DECLARE_LOGGING_CATEGORY(lcLifecycle)

// lifecycleLog: writes "[lifecycle] T+<ms>ms  <event>  <detail>" to standard
// output when the "vorn.lifecycle" category is enabled at info level. The clock
// starts at the first lifecycle call of the process.
void lifecycleLog(const QString &event, const QString &detail = QString());

// LifecycleScope: a begin line now and an end line with the elapsed time when
// end() is called or the scope closes, whichever comes first.
class LifecycleScope
{
public:
    LifecycleScope(QString name, const QString &detail);
    ~LifecycleScope();
    LifecycleScope(const LifecycleScope &) = delete;
    LifecycleScope &operator=(const LifecycleScope &) = delete;

    void end(const QString &endDetail = QString());

private:
    QString m_name;
    QElapsedTimer m_timer;
    bool m_ended = false;
};

} // namespace Vorn
