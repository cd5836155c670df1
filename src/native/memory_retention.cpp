#include "native/memory_retention.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace korvella {

namespace {

// The largest threshold the C library accepts; larger blocks are always mapped on their own.
constexpr int LARGEST_HEAP_BLOCK = 32 << 20;

}  // namespace

bool populate_pages(void* data, size_t bytes) {
    if (bytes == 0) return true;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(data) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes + page - 1) & ~(page - 1);
    return madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
}

void keep_freed_memory() {
    mallopt(M_MMAP_THRESHOLD, LARGEST_HEAP_BLOCK);
    mallopt(M_TRIM_THRESHOLD, int(KEPT_FREE_MEMORY_BYTES));
}

}  // namespace korvella
