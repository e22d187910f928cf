#include "scene/data/ReservedAddressSpace.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#endif

namespace Vorn {

namespace {

// The most this process may still map, or 0 when nothing limits it.
std::size_t reservedAddressSpaceLimit()
{
#if defined(__linux__)
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return std::size_t(limit.rlim_cur);
#endif
    return 0;
}

} // namespace

char *ReservedAddressSpace::reserve(std::size_t wanted, std::size_t least, std::size_t align, std::size_t *got)
{
    *got = 0;
#if defined(__linux__)
    // Under an address-space limit even untouched reservations count against
    // it; the rest of the program (libraries, GPU drivers, its own heap) needs
    // most of it.
    if (const std::size_t limit = reservedAddressSpaceLimit(); limit > 0) {
        const std::size_t share = (limit / 4) & ~(align - 1);
        if (share < wanted)
            wanted = share;
    }
    for (std::size_t size = wanted; size >= least && size > 0; size /= 2) {
        size &= ~(align - 1);
        void *reserved = mmap(nullptr, size + align, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED)
            continue;
        const auto start = reinterpret_cast<std::uintptr_t>(reserved);
        char *base = reinterpret_cast<char *>((start + align - 1) & ~(std::uintptr_t(align) - 1));
        *got = size;
        return base;
    }
    return nullptr;
#else
    (void)wanted;
    (void)least;
    (void)align;
    return nullptr;
#endif
}

bool ReservedAddressSpace::commit(char *where, std::size_t size)
{
#if defined(__linux__)
    return mprotect(where, size, PROT_READ | PROT_WRITE) == 0;
#else
    (void)where;
    (void)size;
    return false;
#endif
}

void ReservedAddressSpace::preferHugePages(char *where, std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(where, size, MADV_HUGEPAGE);
#else
    (void)where;
    (void)size;
#endif
}

void ReservedAddressSpace::lendBack(char *where, std::size_t size)
{
#if defined(__linux__) && defined(MADV_FREE)
    madvise(where, size, MADV_FREE);
#else
    (void)where;
    (void)size;
#endif
}

} // namespace Vorn
