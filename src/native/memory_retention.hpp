// memory_retention: what the process's allocator does with memory freed after a build. Each build
// allocates and frees tens of megabytes per 10,000 components (the compiler's tokens, syntax tree,
// checked program and C text, libtcc's tables); returned to the system, every page of it is faulted in
// and zeroed again by the next build, which costs about as much as the compiling itself. Kept, the next
// build reuses it.
#pragma once

#include <cstddef>
#include <vector>

#include "native/huge_pages.hpp"

namespace korvella {

// Freed memory is kept up to this much; beyond it the allocator returns it to the system.
inline constexpr size_t KEPT_FREE_MEMORY_BYTES = size_t(512) << 20;

// Blocks larger than the heaps keep (32 MiB) are mapped fresh each time, and their pages are faulted in one
// at a time as they are first written: some 10,000 faults for a 40 MB program text. This backs every page that
// holds a byte of [data, data + bytes) at once, as writing them would, and leaves what they hold unchanged
// (write_into_pages, huge_pages.hpp).
void populate_pages(void* data, size_t bytes);
// The same in pieces on the pool's threads (threads.hpp), for a block of hundreds of megabytes that one thread
// would take most of a second to fault in: the kernel zeroes each page on the thread that faults it.
void populate_pages_side_by_side(void* data, size_t bytes);

// Gives the whole pages inside [data, data + bytes) back to the system: they read as zero after. For room a list
// reserved ahead and did not fill, which would stay resident for as long as the list lives.
void give_back_pages(void* data, size_t bytes);

// Room for `count` items, in huge pages where the system gives them, when the list has less.
template <typename T>
void reserve_in_huge_pages(std::vector<T>& list, size_t count) {
    if (list.capacity() >= count) return;
    list.reserve(count);
    advise_huge_pages(list.data(), list.capacity() * sizeof(T));
}

// The largest block the allocator's heaps hand out; a larger one is mapped on its own, every page unbacked.
inline constexpr size_t LARGEST_HEAP_BLOCK_BYTES = size_t(32) << 20;

// `reserve_in_huge_pages` for a list that one thread then fills from its start (a `resize`): a fresh block
// mapped on its own has its pages backed first on the pool's threads, where that thread would fault them in
// one after another (0.3-0.4 s for the 80 MB of a million-component board's wire records, on a loaded machine).
template <typename T>
void reserve_backed_in_huge_pages(std::vector<T>& list, size_t count) {
    if (list.capacity() >= count) return;
    reserve_in_huge_pages(list, count);
    const size_t bytes = list.capacity() * sizeof(T);
    if (bytes > LARGEST_HEAP_BLOCK_BYTES) populate_pages_side_by_side(list.data(), bytes);
}

// Blocks up to the largest the allocator keeps in its heaps (32 MiB) come from them, and freed memory stays
// in the process up to KEPT_FREE_MEMORY_BYTES. Called once at start-up, before any thread starts.
void keep_freed_memory();

}  // namespace korvella
