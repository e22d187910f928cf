#include "scene/data/PoolHelpers.h"

#include <QRunnable>
#include <QThreadPool>

#include <algorithm>

namespace Vorn {

PoolHelpers::PoolHelpers(qsizetype count, std::function<void()> helper) : m_helper(std::move(helper))
{
    QThreadPool *pool = QThreadPool::globalInstance();
    count = std::min<qsizetype>(count, pool->maxThreadCount());
    for (qsizetype i = 0; i < count; ++i) {
        std::unique_ptr<QRunnable> runnable(QRunnable::create([this] {
            m_helper();
            m_finished.release();
        }));
        // Kept until wait(): the pool reads the flag before it runs the task.
        runnable->setAutoDelete(false);
        pool->start(runnable.get());
        m_started.push_back(std::move(runnable));
    }
}

PoolHelpers::~PoolHelpers()
{
    wait();
}

void PoolHelpers::wait(const std::function<void()> &whileWaiting)
{
    if (m_waited)
        return;
    m_waited = true;
    QThreadPool *pool = QThreadPool::globalInstance();
    int running = 0;
    for (const auto &runnable : m_started) {
        if (!pool->tryTake(runnable.get()))
            ++running;
    }
    if (!whileWaiting) {
        m_finished.acquire(running);
        return;
    }
    while (!m_finished.tryAcquire(running, 2))
        whileWaiting();
}

} // namespace Vorn
