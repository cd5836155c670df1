// large_lists: the flat tables of a large program (tokens, syntax, checked values) in memory that the
// kernel backs with huge pages where it can. Such a table is written once, front to back, into memory
// just mapped: with small pages, the faults that map it cost as much as filling it.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace simlang {

// Asks for huge pages for the whole huge pages inside the block; only advice, which the kernel may ignore.
void advise_huge_pages(void* data, size_t bytes);

template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(size_t count) {
        void* data = ::operator new(count * sizeof(T));
        advise_huge_pages(data, count * sizeof(T));
        return static_cast<T*>(data);
    }
    void deallocate(T* data, size_t) { ::operator delete(data); }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using LargeList = std::vector<T, LargeAllocator<T>>;

}  // namespace simlang
