#include "native/heap_warm_up.hpp"

#include <gtest/gtest.h>

#include <cstddef>

#include "native/threads.hpp"

namespace korvella {
namespace {

constexpr size_t BLOCK = HEAP_WARM_UP_BLOCK_BYTES;
constexpr size_t PIECE = HEAP_WARM_UP_PIECE_BYTES;

// The warm-up touches what it is asked, a last part of a block included, and stops before the piece at which the
// stop turns true, within a block too: the build it makes room for would wait for the rest of the block.
TEST(FaultInHeap, TouchesWhatItIsAskedUnlessStopped) {
    struct Case {
        const char* name;
        size_t bytes;
        int looks_before_stop;  // -1: never stopped
        size_t touched;
    };
    const int pieces_in_a_block = int(BLOCK / PIECE);
    const Case cases[] = {
        {"nothing asked", 0, -1, 0},
        {"part of a block", 5000, -1, 5000},
        {"three blocks and a part", 3 * BLOCK + 4096, -1, 3 * BLOCK + 4096},
        {"stopped at once", 8 * BLOCK, 0, 0},
        {"stopped within the first block", 8 * BLOCK, 2, 2 * PIECE},
        {"stopped after two blocks", 8 * BLOCK, 2 * pieces_in_a_block, 2 * BLOCK},
        {"stopped within the third block", 8 * BLOCK, 2 * pieces_in_a_block + 3, 2 * BLOCK + 3 * PIECE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int looks = 0;
        const size_t touched =
            fault_in_heap(c.bytes, [&] { return c.looks_before_stop >= 0 && looks++ >= c.looks_before_stop; });
        EXPECT_EQ(touched, c.touched);
    }
}

// The pool's threads are there before the first call that would have started them.
TEST(WarmUpPoolHeaps, StartsAPoolThreadForEveryCoreButTheCallers) {
    warm_up_pool_heaps(size_t(1) << 20);
    EXPECT_GE(pool_detail::pool_threads(), size_t(usable_cores()) - 1);
}

}  // namespace
}  // namespace korvella
