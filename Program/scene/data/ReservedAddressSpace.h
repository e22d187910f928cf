#pragma once

#include <cstddef>

namespace Vorn {

// ReservedAddressSpace: the few system calls a heap of its own needs, kept
// apart from the heap so that it builds everywhere. Where the platform offers
// no way to reserve address space, reserve() answers null and the caller uses
// the normal heap.
class ReservedAddressSpace
{
public:
    // reserve: address space for up to wanted bytes, starting on an align
    // boundary (align a power of two), that uses no memory until commit(). Asks
    // for less where the process may map less (an address-space limit): at most
    // a quarter of what the limit allows, halving until the system agrees, but
    // never below least. Null when even least cannot be had; *got says how much.
    static char *reserve(std::size_t wanted, std::size_t least, std::size_t align, std::size_t *got);
    // commit: makes size bytes at where usable; false when the system will not
    // promise the memory.
    static bool commit(char *where, std::size_t size);
    // preferHugePages: a hint that the range is best backed by huge pages; does
    // nothing where the system has none or keeps them for other uses.
    static void preferHugePages(char *where, std::size_t size);
    // lendBack: the range's contents are no longer needed. The system may take
    // the pages when it is short of memory (they then read as zeros) and
    // otherwise leaves them in place, so that reuse costs no fault.
    static void lendBack(char *where, std::size_t size);
};

} // namespace Vorn
