#include "scene/data/ParallelChunks.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace Vorn {

void runParallelChunks(qsizetype count, qsizetype chunk, const std::function<void(qsizetype, qsizetype)> &work)
{
    if (count <= 0)
        return;
    chunk = std::max<qsizetype>(chunk, 1);
    const qsizetype chunks = (count + chunk - 1) / chunk;
    std::atomic<qsizetype> next{0};
    const auto drain = [&] {
        for (qsizetype c = next.fetch_add(1); c < chunks; c = next.fetch_add(1))
            work(c * chunk, std::min(count, (c + 1) * chunk));
    };

    QThreadPool *pool = QThreadPool::globalInstance();
    const qsizetype helpers = std::min<qsizetype>(chunks - 1, pool->maxThreadCount());
    QSemaphore finished;
    std::vector<std::unique_ptr<QRunnable>> started;
    for (qsizetype i = 0; i < helpers; ++i) {
        std::unique_ptr<QRunnable> helper(QRunnable::create([&] {
            drain();
            finished.release();
        }));
        helper->setAutoDelete(false);
        pool->start(helper.get());
        started.push_back(std::move(helper));
    }
    drain();
    // Helpers still queued behind other work are taken back instead of waited for.
    int running = 0;
    for (const auto &helper : started) {
        if (!pool->tryTake(helper.get()))
            ++running;
    }
    finished.acquire(running);
}

} // namespace Vorn
