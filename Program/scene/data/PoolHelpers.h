#pragma once

#include <QSemaphore>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QRunnable;

namespace Vorn {

// PoolHelpers: runs one function on up to count threads of the global pool while
// the calling thread does its own share of the same work. The helpers take their
// part of the work from something they share (an atomic counter of chunks, say),
// so a helper that starts late, or never (the pool busy with other work), leaves
// nothing undone: wait() takes back the helpers still queued and waits only for
// those that run. Destruction waits too.
class PoolHelpers
{
public:
    PoolHelpers(qsizetype count, std::function<void()> helper);
    ~PoolHelpers();
    PoolHelpers(const PoolHelpers &) = delete;
    PoolHelpers &operator=(const PoolHelpers &) = delete;

    // wait: returns once every helper that started has returned; whileWaiting,
    // when given, runs on the calling thread every few milliseconds meanwhile.
    void wait(const std::function<void()> &whileWaiting = {});

private:
    std::function<void()> m_helper;
    QSemaphore m_finished;
    std::vector<std::unique_ptr<QRunnable>> m_started;
    bool m_waited = false;
};

} // namespace Vorn
