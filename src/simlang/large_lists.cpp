#include "large_lists.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "native/huge_pages.hpp"
#include "native/threads.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LARGE_LISTS_POISON(data, bytes) ASAN_POISON_MEMORY_REGION(data, bytes)
#define LARGE_LISTS_UNPOISON(data, bytes) ASAN_UNPOISON_MEMORY_REGION(data, bytes)
#else
#define LARGE_LISTS_POISON(data, bytes) ((void)(data), (void)(bytes))
#define LARGE_LISTS_UNPOISON(data, bytes) ((void)(data), (void)(bytes))
#endif

namespace simlang {

namespace {

using korvella::advise_huge_pages;
using korvella::HUGE_PAGE_BYTES;

// Before the room of a mapped block: its mapped size, in a small page of its own, so that the room begins at a huge
// page boundary. Written as the block is handed out, the header faults in 4 KiB there rather than a whole huge page
// (one block after another on the taking thread: 9 ms each for the first parse's three where the kernel is slow).
constexpr size_t BLOCK_HEADER_BYTES = 4096;

struct KeptBlock {
    char* mapping = nullptr;
    size_t bytes = 0;
};

// Oldest first. Never destroyed, so that a list freed late at exit still finds it.
struct BlockPool {
    std::mutex mutex{};
    KeptBlock blocks[KEPT_BLOCKS_MAX_COUNT]{};
    size_t count = 0;
    size_t bytes = 0;
};

BlockPool& block_pool() {
    static BlockPool* pool = new BlockPool{};
    return *pool;
}

size_t round_to_huge_pages(size_t bytes) { return (bytes + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1); }

// A little more room than asked for, so that the next compile of a slightly longer text still fits.
size_t mapped_size_for(size_t bytes) {
    if (bytes > SIZE_MAX / 2) throw std::bad_alloc();
    return BLOCK_HEADER_BYTES + round_to_huge_pages(bytes + bytes / 8);
}

// The room at a huge page boundary, so that every huge page of it can be backed as one; the header just before it.
char* map_block(size_t bytes) {
    const size_t padded = bytes + HUGE_PAGE_BYTES;
    void* mapped = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t begin = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t room = (begin + BLOCK_HEADER_BYTES + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    const uintptr_t block = room - BLOCK_HEADER_BYTES;
    if (block > begin) munmap(mapped, block - begin);
    if (const size_t tail = begin + padded - (block + bytes); tail > 0)
        munmap(reinterpret_cast<void*>(block + bytes), tail);
    madvise(reinterpret_cast<void*>(room), bytes - BLOCK_HEADER_BYTES, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(block);
}

// A block just mapped is backed as it is handed out (or with others: start_backing_together), a huge page a task
// on every core the process may use: the thread that fills it would fault its pages in one after another, and
// where the kernel is slow to hand out a huge page (8-9 ms each on the development machine, against 0.2 ms at best)
// the first parse's thread waited some 50 ms for the few pages of the tree it wrote itself. Larger blocks, and
// blocks taken on a pool thread (whose tasks would run one after another on it), are backed as they are written:
// their lists reserve more than they fill (a tree's statements some 0.07 a token in room for 0.125), and room
// never written would add to the peak.
constexpr size_t BACKED_FRESH_BLOCK_MAX_BYTES = size_t(32) << 20;

// Backs every page of the blocks, leaving what they hold, a huge page a task on every core the process may use:
// each page is backed on the thread that takes its task. A block's pieces end at huge page boundaries, so that no
// two tasks fault in one page.
void back_blocks(const std::pair<char*, size_t>* blocks, size_t count) noexcept {
    try {
        std::vector<std::pair<char*, size_t>> pieces{};
        for (size_t b = 0; b < count; ++b) {
            char* const end = blocks[b].first + blocks[b].second;
            for (char* at = blocks[b].first; at < end;) {
                char* const next =
                    std::min(end, reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(at) + HUGE_PAGE_BYTES) &
                                                          ~(HUGE_PAGE_BYTES - 1)));
                pieces.emplace_back(at, size_t(next - at));
                at = next;
            }
        }
        if (pieces.empty()) return;
        korvella::on_tasks(pieces.size(), korvella::usable_cores(),
                           [&](size_t k) { korvella::write_into_pages(pieces[k].first, pieces[k].second); });
    } catch (const std::bad_alloc&) {
        // Left to be backed as they are written.
    }
}

// The blocks waiting for back_together on this thread, once start_backing_together has been called.
struct BackedTogether {
    bool started = false;
    std::vector<std::pair<char*, size_t>> blocks{};
};

thread_local BackedTogether backed_together{};

// Backs the fresh block now, or with the others at back_together.
void back_fresh_block(char* block, size_t bytes) noexcept {
    if (backed_together.started) {
        try {
            backed_together.blocks.emplace_back(block, bytes);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    const std::pair<char*, size_t> only{block, bytes};
    back_blocks(&only, 1);
}

void unmap_block(const KeptBlock& block) {
    LARGE_LISTS_UNPOISON(block.mapping, block.bytes);
    munmap(block.mapping, block.bytes);
}

// The smallest kept block with room for `bytes`, taken out of the pool; none when no block is large enough.
KeptBlock take_kept_block(BlockPool& pool, size_t bytes) {
    std::lock_guard<std::mutex> lock(pool.mutex);
    size_t best = pool.count;
    for (size_t k = 0; k < pool.count; ++k) {
        const size_t room = pool.blocks[k].bytes - BLOCK_HEADER_BYTES;
        if (room >= bytes && (best == pool.count || pool.blocks[k].bytes < pool.blocks[best].bytes)) best = k;
    }
    if (best == pool.count) return {};
    const KeptBlock block = pool.blocks[best];
    for (size_t k = best; k + 1 < pool.count; ++k) pool.blocks[k] = pool.blocks[k + 1];
    --pool.count;
    pool.bytes -= block.bytes;
    return block;
}

// Keeps the block, making room by dropping the oldest; the blocks dropped are handed back in `dropped`, to be
// unmapped outside the lock.
size_t keep_block(BlockPool& pool, KeptBlock block, KeptBlock (&dropped)[KEPT_BLOCKS_MAX_COUNT]) {
    std::lock_guard<std::mutex> lock(pool.mutex);
    size_t drop = 0;
    while (drop < pool.count &&
           (pool.count - drop == KEPT_BLOCKS_MAX_COUNT || pool.bytes + block.bytes > KEPT_BLOCKS_MAX_BYTES)) {
        dropped[drop] = pool.blocks[drop];
        pool.bytes -= pool.blocks[drop].bytes;
        ++drop;
    }
    for (size_t k = drop; k < pool.count; ++k) pool.blocks[k - drop] = pool.blocks[k];
    pool.count -= drop;
    pool.blocks[pool.count++] = block;
    pool.bytes += block.bytes;
    return drop;
}

}  // namespace

void* take_large_block(size_t bytes) {
    if (bytes < KEPT_BLOCK_MIN_BYTES) {
        void* data = ::operator new(bytes);
        advise_huge_pages(data, bytes);
        return data;
    }
    KeptBlock block = take_kept_block(block_pool(), bytes);
    const bool fresh = block.mapping == nullptr;
    if (fresh) {
        block.bytes = mapped_size_for(bytes);
        block.mapping = map_block(block.bytes);
    }
    LARGE_LISTS_UNPOISON(block.mapping, block.bytes);
    *reinterpret_cast<size_t*>(block.mapping) = block.bytes;
    if (fresh && block.bytes - BLOCK_HEADER_BYTES <= BACKED_FRESH_BLOCK_MAX_BYTES && !korvella::is_pool_thread())
        back_fresh_block(block.mapping + BLOCK_HEADER_BYTES, bytes);
    // The header and the room beyond what was asked for are not the list's to touch.
    LARGE_LISTS_POISON(block.mapping, BLOCK_HEADER_BYTES);
    LARGE_LISTS_POISON(block.mapping + BLOCK_HEADER_BYTES + bytes, block.bytes - BLOCK_HEADER_BYTES - bytes);
    return block.mapping + BLOCK_HEADER_BYTES;
}

void give_back_large_block(void* data, size_t bytes) noexcept {
    if (data == nullptr) return;
    if (bytes < KEPT_BLOCK_MIN_BYTES) {
        ::operator delete(data);
        return;
    }
    KeptBlock block{static_cast<char*>(data) - BLOCK_HEADER_BYTES, 0};
    LARGE_LISTS_UNPOISON(block.mapping, BLOCK_HEADER_BYTES);
    block.bytes = *reinterpret_cast<const size_t*>(block.mapping);
    if (block.bytes > KEPT_BLOCKS_MAX_BYTES) return unmap_block(block);
    // Kept blocks are the kernel's to take back when memory runs short; until then reusing them costs nothing.
    madvise(block.mapping, block.bytes, MADV_FREE);
    LARGE_LISTS_POISON(block.mapping, block.bytes);
    KeptBlock dropped[KEPT_BLOCKS_MAX_COUNT]{};
    const size_t drop = keep_block(block_pool(), block, dropped);
    for (size_t k = 0; k < drop; ++k) unmap_block(dropped[k]);
}

void discard_pages(void* data, size_t bytes) noexcept {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

char* discard_huge_pages(void* data, size_t bytes) noexcept {
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(HUGE_PAGE_BYTES - 1);
    if (end <= begin) return static_cast<char*>(data);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    return reinterpret_cast<char*>(end);
}

void start_backing_together() noexcept {
    backed_together.blocks.clear();
    backed_together.started = true;
}

void back_together() noexcept {
    backed_together.started = false;
    back_blocks(backed_together.blocks.data(), backed_together.blocks.size());
    backed_together.blocks.clear();
}

KeptBlocks kept_blocks() {
    BlockPool& pool = block_pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return {pool.count, pool.bytes};
}

void release_kept_blocks() {
    for (;;) {
        KeptBlock block = take_kept_block(block_pool(), 0);
        if (block.mapping == nullptr) return;
        unmap_block(block);
    }
}

}  // namespace simlang
