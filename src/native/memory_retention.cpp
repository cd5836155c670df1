#include "native/memory_retention.hpp"

#include <malloc.h>

namespace korvella {

namespace {

// The largest threshold the C library accepts; larger blocks are always mapped on their own.
constexpr int LARGEST_HEAP_BLOCK = 32 << 20;

}  // namespace

void keep_freed_memory() {
    mallopt(M_MMAP_THRESHOLD, LARGEST_HEAP_BLOCK);
    mallopt(M_TRIM_THRESHOLD, int(KEPT_FREE_MEMORY_BYTES));
}

}  // namespace korvella
