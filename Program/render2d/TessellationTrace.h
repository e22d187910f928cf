#pragma once

#include <QtGlobal>

#include <cstdio>

namespace Vorn {

// tessTraceFile: the tessellation trace file, "vorn-tess-trace.log" in the
// temporary folder, opened (and truncated) on the first call when
// VORN_TRACE_TESS is a non-zero integer; null when tracing is off or the file
// could not be opened. Decided once per process and never closed. Writes go
// through the GUI thread only.
[[nodiscard]] std::FILE *tessTraceFile();

// serialTessellationRequested: VORN_PERF_SERIAL_TESS as an integer, read once
// per process; non-zero keeps every geometry build on the calling thread so
// that the parallel speed-up can be measured.
[[nodiscard]] bool serialTessellationRequested();

// kParallelTessellationMinimum: smaller batches of dirty renderables are
// tessellated inline; starting the pool costs more than it saves for them.
inline constexpr qsizetype kParallelTessellationMinimum = 64;

// tessellatesOnPool: whether a geometry build with this many dirty
// renderables fans out over the global thread pool.
[[nodiscard]] bool tessellatesOnPool(qsizetype dirtyCount);

} // namespace Vorn
