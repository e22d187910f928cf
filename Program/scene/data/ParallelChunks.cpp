#include "scene/data/ParallelChunks.h"

#include "scene/data/PoolHelpers.h"

#include <algorithm>
#include <atomic>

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

    PoolHelpers helpers(chunks - 1, drain);
    drain();
    helpers.wait();
}

} // namespace Vorn
