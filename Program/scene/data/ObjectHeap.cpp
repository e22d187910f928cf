#include "scene/data/ObjectHeap.h"

#include "scene/data/ReservedAddressSpace.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

// Sanitizers find overruns and use after free only in memory of their own heap.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORN_OBJECT_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VORN_OBJECT_HEAP_SANITIZED 1
#endif
#endif

#if !defined(VORN_OBJECT_HEAP_SANITIZED)
#define VORN_OBJECT_HEAP_ENABLED 1
#endif

namespace Vorn {

namespace {

constexpr std::size_t kObjectHeapBlock = std::size_t(2) << 20;
// Address space only: blocks are made usable one at a time, as loads need them.
// Less where the process may map less; below the least, the heap is not used.
constexpr std::size_t kObjectHeapReserve = std::size_t(64) << 30;
constexpr std::size_t kObjectHeapLeastReserve = std::size_t(64) << 20;
constexpr std::size_t kObjectHeapAlign = 16;
// Larger objects would leave too much of a block unused at its end.
constexpr std::size_t kObjectHeapLargest = kObjectHeapBlock / 32;

// A block with less room left is not kept for the next filler; with this much,
// it takes any object the heap takes.
constexpr std::size_t kObjectHeapKeepRoom = kObjectHeapLargest;

// Lies at the start of every block. live counts the block's objects, plus one
// while the block is held (filled by a thread, or kept part-filled for the next
// one: held is then true); at zero the block holds nothing and goes back.
// next: how far it is filled, while it waits part-filled.
struct alignas(64) ObjectHeapBlock
{
    std::atomic<qint64> live{0};
    std::atomic<bool> held{false};
    char *next = nullptr;
};
constexpr std::size_t kObjectHeapHeader = sizeof(ObjectHeapBlock);

std::atomic<char *> objectHeapBase{nullptr};
std::atomic<char *> objectHeapEnd{nullptr};

// Never destroyed: objects may still be freed while the program exits.
struct ObjectHeapSpace
{
    std::mutex lock;
    char *unused = nullptr; // the next block never used
    std::vector<ObjectHeapBlock *> free;
    // Part-filled blocks that no thread fills now: the next load continues them,
    // on whatever threads it runs.
    std::vector<ObjectHeapBlock *> partial;
    qint64 made = 0;
};

ObjectHeapSpace *objectHeapSpace()
{
#if defined(VORN_OBJECT_HEAP_ENABLED)
    static ObjectHeapSpace *const space = [] () -> ObjectHeapSpace * {
        std::size_t reserved = 0;
        char *base = ReservedAddressSpace::reserve(kObjectHeapReserve, kObjectHeapLeastReserve, kObjectHeapBlock,
                                                   &reserved);
        if (!base)
            return nullptr;
        ReservedAddressSpace::preferHugePages(base, reserved);
        auto *made = new ObjectHeapSpace;
        made->unused = base;
        objectHeapEnd.store(base + reserved, std::memory_order_relaxed);
        objectHeapBase.store(base, std::memory_order_release);
        return made;
    }();
    return space;
#else
    return nullptr;
#endif
}

// objectHeapTake: a block to fill and where its room starts, holding it.
ObjectHeapBlock *objectHeapTake(char **next)
{
    ObjectHeapSpace *space = objectHeapSpace();
    if (!space)
        return nullptr;
    ObjectHeapBlock *block = nullptr;
    {
        std::lock_guard<std::mutex> guard(space->lock);
        if (!space->partial.empty()) {
            // Held already: the list's hold passes to the taker.
            block = space->partial.back();
            space->partial.pop_back();
            *next = block->live.load(std::memory_order_acquire) == 1
                        ? reinterpret_cast<char *>(block) + kObjectHeapHeader
                        : block->next;
            return block;
        }
        if (!space->free.empty()) {
            block = space->free.back();
            space->free.pop_back();
        } else if (space->unused != objectHeapEnd.load(std::memory_order_relaxed)) {
            // Fails when the system will not promise the memory: the normal heap
            // then answers, as it would have without this one.
            if (!ReservedAddressSpace::commit(space->unused, kObjectHeapBlock))
                return nullptr;
            block = new (space->unused) ObjectHeapBlock;
            space->unused += kObjectHeapBlock;
            ++space->made;
        }
    }
    if (block) {
        block->live.store(1, std::memory_order_relaxed);
        block->held.store(true, std::memory_order_relaxed);
        *next = reinterpret_cast<char *>(block) + kObjectHeapHeader;
    }
    return block;
}

void objectHeapGiveBack(ObjectHeapBlock *block)
{
    ObjectHeapSpace *space = objectHeapSpace();
    // The system may take the pages when it is short of memory and otherwise
    // leaves them in place, so the next load reuses them without a fault. A page
    // it took reads as zeros: the header then still says "empty".
    ReservedAddressSpace::lendBack(reinterpret_cast<char *>(block), kObjectHeapBlock);
    std::lock_guard<std::mutex> guard(space->lock);
    space->free.push_back(block);
}

void objectHeapCountOff(ObjectHeapBlock *block)
{
    if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
        objectHeapGiveBack(block);
}

// The block a thread fills, and how far.
struct ObjectHeapFiller
{
    ObjectHeapBlock *block = nullptr;
    char *next = nullptr;
    char *end = nullptr;

    ~ObjectHeapFiller() { letGo(); }

    // letGo: the thread stops filling; a block with room left waits for the
    // next filler, still held.
    void letGo()
    {
        if (!block)
            return;
        if (std::size_t(end - next) >= kObjectHeapKeepRoom) {
            block->next = next;
            ObjectHeapSpace *space = objectHeapSpace();
            std::lock_guard<std::mutex> guard(space->lock);
            space->partial.push_back(block);
        } else {
            block->held.store(false, std::memory_order_relaxed);
            objectHeapCountOff(block);
        }
        block = nullptr;
        next = end = nullptr;
    }
};

thread_local int objectHeapScopes = 0;
thread_local ObjectHeapFiller objectHeapFiller;

} // namespace

ObjectHeap::LoadScope::LoadScope()
{
    ++objectHeapScopes;
}

ObjectHeap::LoadScope::~LoadScope()
{
    // A thread that loads no more holds no block: the next load may run on others.
    if (--objectHeapScopes == 0)
        objectHeapFiller.letGo();
}

void *ObjectHeap::allocate(std::size_t size)
{
    if (objectHeapScopes == 0 || size > kObjectHeapLargest)
        return ::operator new(size);
    size = (size + kObjectHeapAlign - 1) & ~(kObjectHeapAlign - 1);
    ObjectHeapFiller &filler = objectHeapFiller;
    // Everything made in the block so far is gone: fill it again from its start.
    if (filler.block && filler.block->live.load(std::memory_order_acquire) == 1)
        filler.next = reinterpret_cast<char *>(filler.block) + kObjectHeapHeader;
    if (!filler.block || std::size_t(filler.end - filler.next) < size) {
        filler.letGo();
        char *next = nullptr;
        ObjectHeapBlock *block = objectHeapTake(&next);
        if (!block)
            return ::operator new(size);
        filler.block = block;
        filler.next = next;
        filler.end = reinterpret_cast<char *>(block) + kObjectHeapBlock;
    }
    void *memory = filler.next;
    filler.next += size;
    filler.block->live.fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void ObjectHeap::release(void *pointer, std::size_t) noexcept
{
    if (!owns(pointer)) {
        ::operator delete(pointer);
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    objectHeapCountOff(reinterpret_cast<ObjectHeapBlock *>(address & ~(kObjectHeapBlock - 1)));
}

bool ObjectHeap::owns(const void *pointer) noexcept
{
    const char *base = objectHeapBase.load(std::memory_order_acquire);
    const auto *address = static_cast<const char *>(pointer);
    return base && address >= base && address < objectHeapEnd.load(std::memory_order_relaxed);
}

bool ObjectHeap::available() noexcept
{
    return objectHeapSpace() != nullptr;
}

ObjectHeap::Stats ObjectHeap::stats() noexcept
{
    Stats stats;
    ObjectHeapSpace *space = objectHeapSpace();
    if (!space)
        return stats;
    std::lock_guard<std::mutex> guard(space->lock);
    stats.blocksMade = space->made;
    stats.blocksFree = qint64(space->free.size());
    stats.bytesHeld = (stats.blocksMade - stats.blocksFree) * qint64(kObjectHeapBlock);
    for (char *at = objectHeapBase.load(std::memory_order_acquire); at != space->unused; at += kObjectHeapBlock) {
        const auto *block = reinterpret_cast<const ObjectHeapBlock *>(at);
        stats.liveObjects += block->live.load(std::memory_order_acquire)
                             - (block->held.load(std::memory_order_acquire) ? 1 : 0);
    }
    return stats;
}

} // namespace Vorn
