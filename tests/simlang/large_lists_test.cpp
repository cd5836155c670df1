#include "large_lists.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "native/threads.hpp"

namespace simlang {
namespace {

constexpr size_t MIB = size_t(1) << 20;

TEST(LargeBlocks, AFreedBlockServesTheNextRequestThatFitsIt) {
    release_kept_blocks();
    char* first = static_cast<char*>(take_large_block(40 * MIB));
    std::memset(first, 7, 40 * MIB);
    give_back_large_block(first, 40 * MIB);
    EXPECT_EQ(kept_blocks().count, 1u);
    EXPECT_GE(kept_blocks().bytes, 40 * MIB);

    // A little larger than before: the room kept beyond the request takes it.
    char* again = static_cast<char*>(take_large_block(42 * MIB));
    EXPECT_EQ(again, first);
    EXPECT_EQ(kept_blocks().count, 0u);
    std::memset(again, 1, 42 * MIB);
    give_back_large_block(again, 42 * MIB);

    char* larger = static_cast<char*>(take_large_block(200 * MIB));
    EXPECT_NE(larger, first);
    EXPECT_EQ(kept_blocks().count, 1u);
    larger[200 * MIB - 1] = 1;
    give_back_large_block(larger, 200 * MIB);

    // The smallest block that fits.
    EXPECT_EQ(take_large_block(10 * MIB), first);
    give_back_large_block(first, 10 * MIB);
    EXPECT_EQ(kept_blocks().count, 2u);

    void* small = take_large_block(KEPT_BLOCK_MIN_BYTES - 1);
    give_back_large_block(small, KEPT_BLOCK_MIN_BYTES - 1);
    EXPECT_EQ(kept_blocks().count, 2u);
    release_kept_blocks();
    EXPECT_EQ(kept_blocks().count, 0u);
    EXPECT_EQ(kept_blocks().bytes, 0u);
}

TEST(LargeBlocks, TheKeptBlocksStayBoundedAndTheNewestAreKept) {
    release_kept_blocks();
    std::vector<void*> blocks{};
    for (size_t k = 0; k < KEPT_BLOCKS_MAX_COUNT + 3; ++k) blocks.push_back(take_large_block(8 * MIB));
    for (void* block : blocks) give_back_large_block(block, 8 * MIB);
    EXPECT_EQ(kept_blocks().count, KEPT_BLOCKS_MAX_COUNT);
    for (size_t k = 0; k < KEPT_BLOCKS_MAX_COUNT; ++k) {
        void* block = take_large_block(8 * MIB);
        EXPECT_NE(std::find(blocks.begin() + 3, blocks.end(), block), blocks.end());
    }
    EXPECT_EQ(kept_blocks().count, 0u);
    release_kept_blocks();

    // Only mapped, never touched: the bound is on what the blocks could hold.
    const size_t third = KEPT_BLOCKS_MAX_BYTES / 3;
    std::vector<void*> large{};
    for (int k = 0; k < 4; ++k) large.push_back(take_large_block(third));
    for (void* block : large) give_back_large_block(block, third);
    EXPECT_LE(kept_blocks().bytes, KEPT_BLOCKS_MAX_BYTES);
    EXPECT_EQ(kept_blocks().count, 2u);
    release_kept_blocks();

    void* huge = take_large_block(KEPT_BLOCKS_MAX_BYTES);
    give_back_large_block(huge, KEPT_BLOCKS_MAX_BYTES);
    EXPECT_EQ(kept_blocks().count, 0u);
}

// Two compiles at once (the fast one on the build worker, an optimizing one in the host): no block is handed
// out twice.
TEST(LargeBlocks, ThreadsNeverShareABlock) {
    release_kept_blocks();
    auto churn = [](uint8_t mark, bool* intact) {
        for (int round = 0; round < 200; ++round) {
            const size_t bytes = (4 + size_t(round % 5)) * MIB;
            auto* block = static_cast<uint8_t*>(take_large_block(bytes));
            for (size_t at = 0; at < bytes; at += 4096) block[at] = mark;
            for (size_t at = 0; at < bytes; at += 4096) *intact = *intact && block[at] == mark;
            give_back_large_block(block, bytes);
        }
    };
    bool intact[2] = {true, true};
    std::thread other(churn, uint8_t(1), &intact[0]);
    churn(2, &intact[1]);
    other.join();
    EXPECT_TRUE(intact[0]);
    EXPECT_TRUE(intact[1]);
    EXPECT_LE(kept_blocks().count, KEPT_BLOCKS_MAX_COUNT);
    release_kept_blocks();
}

TEST(LargeBlocks, AListKeepsItsItemsAcrossBlocks) {
    LargeList<uint64_t> list{};
    for (uint64_t k = 0; k < 3 * MIB; ++k) list.push_back(k * 3);
    bool in_order = true;
    for (uint64_t k = 0; k < list.size(); ++k) in_order = in_order && list[k] == k * 3;
    EXPECT_TRUE(in_order);
}

struct Row {
    int a = -1;
    int b = 7;
    bool operator==(const Row&) const = default;
};

// The room is left to the caller, the rows before it survive a move to a larger block, and lists lengthened
// the usual way still get default rows, on this thread and on others.
TEST(LargeBlocks, GrowingUnfilledKeepsTheRowsAndLeavesOtherGrowthAlone) {
    LargeList<Row> list(3, Row{1, 2});
    grow_unfilled(list, size_t(1) << 20);
    ASSERT_EQ(list.size(), 3 + (size_t(1) << 20));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(list[i], (Row{1, 2}));
    for (size_t i = 3; i < list.size(); ++i) list[i] = Row{int(i), 0};
    EXPECT_EQ(list.back(), (Row{int(list.size() - 1), 0}));
    list.resize(list.size() + 2);
    EXPECT_EQ(list.back(), Row{});
    std::thread([] {
        LargeList<Row> other;
        other.resize(4);
        EXPECT_EQ(other[3], Row{});
    }).join();
}

// Pages of [data, data + bytes) that are backed, as mincore reports them; `data` is page-aligned.
size_t backed_pages(const void* data, size_t bytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (mincore(const_cast<void*>(data), bytes, resident.data()) != 0) return 0;
    size_t backed = 0;
    for (unsigned char flags : resident) backed += flags & 1;
    return backed;
}

// Pages of a block that take_large_block handed out that are backed, from the page its room begins in.
size_t backed_pages_of_block(const void* block, size_t bytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(block) & ~(page - 1);
    return backed_pages(reinterpret_cast<const void*>(begin), bytes);
}

// The pages of a block mapped afresh, backed when it is handed out.
size_t backed_pages_of_fresh_block(size_t bytes) {
    release_kept_blocks();
    void* block = take_large_block(bytes);
    const size_t backed = backed_pages_of_block(block, bytes);
    give_back_large_block(block, bytes);
    release_kept_blocks();
    return backed;
}

// A thread that fills a fresh block itself would fault its pages in one after another: off the pool a block of a
// compile's size comes backed whole. A larger one, and one taken on a pool thread, are left to the writes (none of
// their room is backed: the block's size is written outside it), as their room never written would add to the peak.
TEST(LargeBlocks, AFreshBlockComesBackedOffThePoolWithinTheBound) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    EXPECT_GE(backed_pages_of_fresh_block(24 * MIB), 24 * MIB / page);
    EXPECT_EQ(backed_pages_of_fresh_block(96 * MIB), 0u);

    std::atomic<size_t> on_pool{SIZE_MAX};
    korvella::on_threads(8, [&](size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        size_t none = SIZE_MAX;
        if (korvella::is_pool_thread() && on_pool.compare_exchange_strong(none, 0))
            on_pool = backed_pages_of_fresh_block(24 * MIB);
    });
    if (on_pool == SIZE_MAX) GTEST_SKIP() << "no slice ran on a pool thread";
    EXPECT_EQ(on_pool.load(), 0u);
}

// The first parse's tokens and tree are taken between the two calls: their blocks wait for the second, which backs
// them all with what they hold (the blocks' sizes written as they were handed out), and the next block is backed
// as it is handed out again.
TEST(LargeBlocks, BlocksTakenTogetherAreBackedByTheSecondCall) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    release_kept_blocks();
    start_backing_together();
    void* tokens = take_large_block(12 * MIB);
    void* tree = take_large_block(6 * MIB);
    EXPECT_EQ(backed_pages_of_block(tokens, 12 * MIB), 0u);
    EXPECT_EQ(backed_pages_of_block(tree, 6 * MIB), 0u);
    back_together();
    EXPECT_GE(backed_pages_of_block(tokens, 12 * MIB), 12 * MIB / page);
    EXPECT_GE(backed_pages_of_block(tree, 6 * MIB), 6 * MIB / page);
    give_back_large_block(tree, 6 * MIB);
    give_back_large_block(tokens, 12 * MIB);
    EXPECT_GE(kept_blocks().bytes, 18 * MIB);
    EXPECT_GE(backed_pages_of_fresh_block(24 * MIB), 24 * MIB / page);
}

TEST(LargeBlocks, DiscardedRowsGiveBackTheirWholePagesAndTheOthersKeepWhatTheyHold) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t per_page = page / sizeof(uint64_t);
    LargeList<uint64_t> list{};
    list.reserve(64 * per_page);
    // From the start of a page, as mincore counts pages.
    const size_t lead = (page - reinterpret_cast<uintptr_t>(list.data()) % page) % page / sizeof(uint64_t);
    list.resize(lead + 40 * per_page);
    for (size_t i = 0; i < list.size(); ++i) list[i] = i + 1;
    const uint64_t* first_page = list.data() + lead;
    ASSERT_EQ(backed_pages(first_page, 40 * page), 40u);

    // Half a page into page 10 up to half a page into page 30: pages 11 to 29 go.
    const size_t begin = lead + 10 * per_page + per_page / 2, end = lead + 30 * per_page + per_page / 2;
    discard_rows(list, begin, end);
    EXPECT_EQ(backed_pages(first_page, 40 * page), 21u);
    EXPECT_EQ(backed_pages(first_page + 11 * per_page, 19 * page), 0u);
    for (size_t i = 0; i < list.size(); ++i) {
        const bool whole_page_inside = i >= lead + 11 * per_page && i < lead + 30 * per_page;
        ASSERT_EQ(list[i], whole_page_inside ? 0 : i + 1) << i;
    }
    // Past the end and an empty range: nothing happens.
    discard_rows(list, list.size(), list.size() + 10 * per_page);
    discard_rows(list, begin, begin);
    EXPECT_EQ(list.back(), list.size());
    EXPECT_EQ(list[begin], begin + 1);
}

}  // namespace
}  // namespace simlang
