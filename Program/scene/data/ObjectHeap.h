#pragma once

#include <QtGlobal>

#include <cstddef>

namespace Vorn {

// ObjectHeap: where the objects a load makes live. A load of a large drawing
// makes a hundred thousand objects of about a kilobyte on every core at once;
// from the C library's per-thread heaps, which grow a page or two at a time and
// hand memory back as soon as a document is destroyed, each load touches tens
// of thousands of fresh pages, and page faults, not the load's own work, set its
// pace. This heap grows in 2 MiB blocks (backed by huge pages where the system
// offers them), hands each loading thread a block of its own to fill in order,
// frees an object by counting it off its block, and takes a block back whole
// once its last object is gone: a closed document gives its memory back in a
// few dozen steps, and the next load fills the same blocks again without a
// fault unless the system needed the memory meanwhile.
//
// Only objects made while a LoadScope lives on their thread come from here;
// objects made by edits use the normal heap. Freeing works for either kind on
// any thread. Where the platform offers no way to reserve address space, and
// in sanitizer builds (whose checks need the normal heap), every allocation
// goes to the normal heap.
class ObjectHeap
{
public:
    // Figures for tests and benchmarks.
    struct Stats
    {
        qint64 blocksMade = 0;     // blocks ever taken from the system
        qint64 blocksFree = 0;     // blocks holding no object, kept for reuse
        qint64 liveObjects = 0;    // objects of this heap not yet freed
        qint64 bytesHeld = 0;      // the blocks in use, whole
    };

    // LoadScope: while one lives on a thread, document objects made on that
    // thread come from this heap. Scopes nest.
    class LoadScope
    {
    public:
        LoadScope();
        ~LoadScope();
        LoadScope(const LoadScope &) = delete;
        LoadScope &operator=(const LoadScope &) = delete;
    };

    // allocate: size bytes for a document object; from this heap inside a
    // LoadScope (when it can), else from the normal heap.
    static void *allocate(std::size_t size);
    // release: frees memory allocate() gave, whichever heap it came from.
    static void release(void *pointer, std::size_t size) noexcept;

    // Whether pointer lies in this heap's memory.
    static bool owns(const void *pointer) noexcept;
    // Whether this build and platform use the heap at all.
    static bool available() noexcept;
    static Stats stats() noexcept;
};

} // namespace Vorn
