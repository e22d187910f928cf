#pragma once

#include <QtGlobal>

#include <functional>

namespace Vorn {

// runParallelChunks: calls work(begin, end) for the consecutive chunks of
// [0, count), on the global thread pool and on the calling thread, and returns
// once every chunk is done. Chunks start in order but may finish in any order,
// so work must touch only what its own range owns. The calling thread takes
// chunks too, so a busy pool delays nothing; a single chunk runs right here.
void runParallelChunks(qsizetype count, qsizetype chunk, const std::function<void(qsizetype, qsizetype)> &work);

} // namespace Vorn
