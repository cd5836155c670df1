#pragma once
// huge_pages: advice to back a large block with 2 MiB pages, and its pages backed ahead of their first use. Header
// only, so that libsimlang.so, which links nothing of ours, can use it too.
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

// Backs every page that holds a byte of [data, data + bytes), as writing them would, and leaves what they hold: a
// write of nothing into each page, which faults in a whole huge page where the kernel gives one. Taken so on
// several threads side by side, the faults come in together; the kernel's populate advice (MADV_POPULATE_WRITE) on
// as many threads was the slower in 14 runs of 16 (24 fresh huge pages on 12 threads: 2-43 ms written, 4-110 ms
// advised), and held up the other threads' mappings for up to 50 ms.
inline void write_into_pages(void* data, size_t bytes) {
    constexpr uintptr_t STEP = 4096;  // the smallest page there is
    char* const first = static_cast<char*>(data);
    char* const end = first + bytes;
    for (char* at = first; at < end;
         at = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(at) + STEP) & ~(STEP - 1)))
        __atomic_fetch_or(at, char(0), __ATOMIC_RELAXED);
}

}  // namespace korvella
