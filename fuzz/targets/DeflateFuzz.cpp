// A raw DEFLATE stream, as a compressed ZIP entry holds it.

#include "FuzzTarget.h"

#include "io/zip/InflateRaw.h"

VORN_FUZZ_TARGET(Deflate)
{
    // A ceiling far above what a small input decodes to in the program, but
    // low enough that an input of the engine's size never nears its memory
    // limit (a stream expands about a thousand times at most).
    constexpr std::uint64_t limit = 64u << 20;
    std::vector<std::uint8_t> out;
    const bool ok = Vorn::inflateRaw(data, size, size, out, nullptr, limit);
    if (ok && out.size() > limit)
        __builtin_trap();
    return 0;
}
