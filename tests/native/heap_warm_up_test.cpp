#include "native/heap_warm_up.hpp"

#include <gtest/gtest.h>

#include <cstddef>

#include "native/threads.hpp"

namespace korvella {
namespace {

constexpr size_t BLOCK = HEAP_WARM_UP_BLOCK_BYTES;

// The warm-up touches what it is asked, a last part of a block included, and stops before the block at which the
// stop turns true: the build it makes room for would wait for it.
TEST(FaultInHeap, TouchesWhatItIsAskedUnlessStopped) {
    struct Case {
        const char* name;
        size_t bytes;
        int blocks_before_stop;  // -1: never stopped
        size_t touched;
    };
    const Case cases[] = {
        {"nothing asked", 0, -1, 0},
        {"part of a block", 5000, -1, 5000},
        {"three blocks and a part", 3 * BLOCK + 4096, -1, 3 * BLOCK + 4096},
        {"stopped at once", 8 * BLOCK, 0, 0},
        {"stopped after two blocks", 8 * BLOCK, 2, 2 * BLOCK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int looks = 0;
        const size_t touched =
            fault_in_heap(c.bytes, [&] { return c.blocks_before_stop >= 0 && looks++ >= c.blocks_before_stop; });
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
