#include "native/memory_retention.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "native/threads.hpp"

namespace korvella {

namespace {

// A piece of a block populated on a thread of its own: fewer bytes are faulted in quicker than handed over.
constexpr size_t POPULATED_PIECE_BYTES = size_t(16) << 20;
constexpr size_t POPULATING_THREADS = 8;

// The largest threshold the C library accepts.
constexpr int LARGEST_HEAP_BLOCK = int(LARGEST_HEAP_BLOCK_BYTES);

}  // namespace

void populate_pages(void* data, size_t bytes) { write_into_pages(data, bytes); }

void populate_pages_side_by_side(void* data, size_t bytes) {
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t end = begin + bytes;
    const size_t pieces = std::max<size_t>(1, bytes / POPULATED_PIECE_BYTES);
    // Cut at huge page boundaries, so that no two threads fault in one page.
    const auto cut = [&](size_t k) {
        if (k == 0) return begin;
        if (k == pieces) return end;
        return std::min(end, (begin + bytes / pieces * k + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1));
    };
    on_tasks(pieces, std::min<size_t>(POPULATING_THREADS, usable_cores()), [&](size_t k) {
        const uintptr_t from = cut(k);
        const uintptr_t to = cut(k + 1);
        if (to > from) populate_pages(reinterpret_cast<void*>(from), to - from);
    });
}

void give_back_pages(void* data, size_t bytes) {
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void keep_freed_memory() {
    mallopt(M_MMAP_THRESHOLD, LARGEST_HEAP_BLOCK);
    mallopt(M_TRIM_THRESHOLD, int(KEPT_FREE_MEMORY_BYTES));
}

}  // namespace korvella
