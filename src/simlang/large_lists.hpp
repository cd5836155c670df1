// large_lists: the flat tables of a large program (tokens, syntax, checked values) in memory that the
// kernel backs with huge pages where it can. Such a table is written once, front to back, into memory
// just mapped: with small pages, the faults that map it cost as much as filling it, and even huge pages
// are zeroed by the kernel on first touch. Each build of an edited board compiles a text of about the
// same size, so large blocks are kept when freed, a few of them process-wide, for the next compile to
// fill again without faults.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace simlang {

// Blocks of this size or more are mapped on their own and kept when freed; smaller ones come from the heap.
constexpr size_t KEPT_BLOCK_MIN_BYTES = size_t(4) << 20;
// What the kept blocks may add up to, and how many there may be; beyond that the oldest are unmapped. The
// parse of a 100,000-component board alone takes some 30 blocks: with 16 kept, each of its compiles mapped and
// faulted in some 300 MB afresh.
constexpr size_t KEPT_BLOCKS_MAX_BYTES = size_t(1) << 30;
constexpr size_t KEPT_BLOCKS_MAX_COUNT = 48;

// Gives the whole pages inside [data, data + bytes) back to the system at once; they read as zero after.
void discard_pages(void* data, size_t bytes) noexcept;
// The same for the whole huge pages inside, where a part of one given back would split it, which costs more than
// the few pages kept; returns where the pages given back end (data when none were).
char* discard_huge_pages(void* data, size_t bytes) noexcept;

// Room for `bytes`: a kept block large enough, else a new one. Safe to call from any thread. Throws
// std::bad_alloc.
void* take_large_block(size_t bytes);
// Frees what take_large_block gave for the same `bytes`.
void give_back_large_block(void* data, size_t bytes) noexcept;

// The blocks this thread maps afresh between these two calls, which take_large_block would back one by one as it
// hands them out, are backed together by the second: their pages come side by side in about one page's time
// rather than one block's time after another. None of them may be given back in between. A start clears what an
// earlier start left (a throw before its end): those blocks are backed as they are written.
void start_backing_together() noexcept;
void back_together() noexcept;

// The blocks kept for reuse: how many and their mapped bytes.
struct KeptBlocks {
    size_t count = 0;
    size_t bytes = 0;
};

KeptBlocks kept_blocks();
// Unmaps every kept block.
void release_kept_blocks();

namespace large_lists_detail {
// Set while grow_unfilled lengthens a list on this thread.
inline thread_local bool leave_unfilled = false;
}  // namespace large_lists_detail

template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(size_t count) { return static_cast<T*>(take_large_block(count * sizeof(T))); }
    void deallocate(T* data, size_t count) { give_back_large_block(data, count * sizeof(T)); }
    template <typename U>
    void construct(U* at) {
        if (!large_lists_detail::leave_unfilled) ::new (static_cast<void*>(at)) U();
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const {
        return true;
    }
};

template <typename T>
using LargeList = std::vector<T, LargeAllocator<T>>;

// Lengthens the list by `count` rows that the caller writes, every one, before any is read: the room is not
// filled with default rows first, which on a large table costs what writing the rows does, on the thread that
// makes the room.
template <typename T>
void grow_unfilled(LargeList<T>& list, size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    struct Unfilled {
        Unfilled() { large_lists_detail::leave_unfilled = true; }
        ~Unfilled() { large_lists_detail::leave_unfilled = false; }
    } unfilled;
    list.resize(list.size() + count);
}

// Rows [begin, end) of a list still in use, which nothing reads again: their memory goes back now rather than
// with the list. Rows in the pages at either end may keep what they held; the others read as zero.
template <typename T, typename Allocator>
void discard_rows(std::vector<T, Allocator>& list, size_t begin, size_t end) noexcept {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    end = end < list.size() ? end : list.size();
    if (begin < end) discard_pages(list.data() + begin, (end - begin) * sizeof(T));
}

}  // namespace simlang
