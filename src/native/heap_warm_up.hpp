#pragma once
// heap_warm_up: faulting in heap ahead of a large build. Each thread allocates from a heap of its own, and memory
// new to a heap costs a page fault per page in whatever first touches it (thousands of faults, tens of
// milliseconds, in the first build of a board of 10,000 components). Touched and freed ahead of the build, the
// memory stays in the heap (memory_retention) and the build finds its pages mapped. Header only, so that
// libsimlang.so, which links nothing of ours, readies its threads with it too.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "native/threads.hpp"

namespace korvella {

// Blocks of this size come from the thread's own heap (below the threshold at which the allocator maps a block on
// its own, memory_retention), and are freed back into it.
inline constexpr size_t HEAP_WARM_UP_BLOCK_BYTES = size_t(1) << 20;
inline constexpr size_t HEAP_WARM_UP_PAGE_BYTES = 4096;
// The stop is asked before each piece of this many bytes: a block's 256 faults took up to 40 ms on a loaded
// machine, and the build that stopped the warm-up waited for them.
inline constexpr size_t HEAP_WARM_UP_PIECE_BYTES = size_t(64) << 10;

// Touches a page in every 4 KiB of `bytes` of this thread's heap, a block at a time, and frees it all; stops
// before the next piece once `stop()` is true. The bytes it touched.
template <typename Stop>
size_t fault_in_heap(size_t bytes, const Stop& stop) {
    std::vector<void*> blocks{};
    size_t touched = 0;
    bool stopped = false;
    while (touched < bytes && !stopped) {
        const size_t size = std::min(HEAP_WARM_UP_BLOCK_BYTES, bytes - touched);
        void* block = std::malloc(size);
        if (block == nullptr) break;
        blocks.push_back(block);
        volatile char* const first = static_cast<char*>(block);
        for (size_t piece = 0; piece < size; piece += HEAP_WARM_UP_PIECE_BYTES) {
            if (stop()) {
                stopped = true;
                break;
            }
            const size_t end = std::min(size, piece + HEAP_WARM_UP_PIECE_BYTES);
            for (size_t at = piece; at < end; at += HEAP_WARM_UP_PAGE_BYTES) first[at] = 0;
            touched += end - piece;
        }
    }
    for (void* block : blocks) std::free(block);
    return touched;
}

// Has each of the pool's threads (started here if they are not yet) and the caller fault in `bytes` of its heap:
// the heaps of threads just started are new. A thread that takes two slices touches the same memory twice.
// `stop()`, asked on every thread, ends each thread's part before its next block.
template <typename Stop>
void warm_up_pool_heaps(size_t bytes, const Stop& stop) {
    on_threads(usable_cores(), [bytes, &stop](size_t) { fault_in_heap(bytes, stop); });
}

inline void warm_up_pool_heaps(size_t bytes) {
    warm_up_pool_heaps(bytes, [] { return false; });
}

}  // namespace korvella
