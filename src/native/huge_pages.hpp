#pragma once
// huge_pages: advice to back a large block with 2 MiB pages. Header only, so that libsimlang.so, which links
// nothing of ours, can use it too.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace korvella {

inline constexpr uintptr_t HUGE_PAGE_BYTES = uintptr_t(2) << 20;

// A table of millions of entries is probed at random: with small pages nearly every probe also misses the
// address cache, and its first writes fault it in a page at a time. This asks for huge pages for the whole
// 2 MiB pages inside [data, data + bytes), before the block is first written. Only advice.
inline void advise_huge_pages(void* data, size_t bytes) {
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(HUGE_PAGE_BYTES - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace korvella
