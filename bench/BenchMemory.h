#pragma once

// Memory figures of the benchmarks: the resident set and its peak from
// /proc/self/status, and the heap bytes in use (glibc's mallinfo2). Freed
// objects leave partly used pages behind that no trim can hand back, so the heap
// figure is the one that says what stays held.

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace BenchMemory {

struct Reading
{
    double rss = 0.0;
    double peak = 0.0;
    double heap = 0.0;
};

// read: plain stdio with a fixed buffer, so the reading does not move the heap
// it measures.
inline Reading read()
{
    Reading memory;
    if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            double kilobytes = 0.0;
            if (std::sscanf(line, "VmRSS: %lf kB", &kilobytes) == 1)
                memory.rss = kilobytes * 1024.0;
            else if (std::sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1)
                memory.peak = kilobytes * 1024.0;
        }
        std::fclose(status);
    }
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    memory.heap = double(info.uordblks + info.hblkhd);
#endif
    return memory;
}

// reset: hands freed heap back to the system and restarts the peak, so the next
// reading's peak is that of what runs in between.
inline void reset()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    if (std::FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

} // namespace BenchMemory
