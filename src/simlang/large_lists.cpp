#include "large_lists.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace simlang {

namespace {

constexpr uintptr_t HUGE_PAGE_BYTES = uintptr_t(2) << 20;

}  // namespace

void advise_huge_pages(void* data, size_t bytes) {
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(HUGE_PAGE_BYTES - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace simlang
