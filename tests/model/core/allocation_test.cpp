/*
 * Checks how SlotAllocator gives out indexes and how an Allocation is turned into state indexes
 * and names. An allocator moves upwards from 256: a call returns the next free place, one further
 * if a z flag is asked for, and raises the top until a reset goes back to 256. Calls without an
 * allocator argument use a default one that belongs to the calling thread.
 */
#include "model/core/allocation.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

TEST(SlotAllocator, HandsOutPackedSlotsWithZFlagsBefore) {
    SlotAllocator allocator;
    reset_allocation_index(allocator);
    EXPECT_EQ(allocate_memory(allocator, 8, false), (Allocation{256, bytes(8), false}));
    EXPECT_EQ(get_allocation_top(allocator), 264);

    // The z flag takes 264, the first free index, so the data starts at 265 and the top becomes
    // 266.
    Allocation with_z = allocate_memory(allocator, 1, true);
    EXPECT_EQ(with_z, (Allocation{265, bytes(1), true}));
    EXPECT_EQ(get_z_state_index(with_z), 264);
    EXPECT_EQ(get_allocation_top(allocator), 266);
}

// Sizes below 1 count as 1 and sizes up to 8 round up to a power of two, while 9 stays 9. A fresh
// allocator starts at 256 without a reset.
TEST(SlotAllocator, PadsSmallSizes) {
    const struct {
        int64_t asked;
        int64_t given;
    } cases[] = {{0, 1}, {-4, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 9}, {16, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        SlotAllocator allocator;
        EXPECT_EQ(allocate_memory(allocator, c.asked, false).size, bytes(c.given));
        EXPECT_EQ(get_allocation_top(allocator), 256 + c.given);
    }
}

TEST(SlotAllocator, ResetStartsAgainAtTheFirstFreeSlot) {
    SlotAllocator allocator;
    allocate_memory(allocator, 100, false);
    reset_allocation_index(allocator);
    EXPECT_EQ(allocate_memory(allocator, 1, false).index, 256);
}

TEST(SlotAllocator, ThreadsDoNotShareTheDefaultAllocator) {
    reset_allocation_index();
    // The top here is 256 + 40 = 296. With a shared allocator, the reset in the other thread would
    // leave 264 instead.
    allocate_memory(40, false);
    int64_t other_top = 0;
    std::thread other([&other_top] {
        reset_allocation_index();
        allocate_memory(8, false);
        other_top = get_allocation_top();
    });
    other.join();
    EXPECT_EQ(other_top, 264);
    EXPECT_EQ(get_allocation_top(), 296);
}

TEST(Allocation, StateIndexesAndNames) {
    // The valid offsets are 0 and 1; an offset equal to the size already throws.
    Allocation two_bytes{300, bytes(2), false};
    EXPECT_EQ(get_state_index(two_bytes, 1), 301);
    EXPECT_THROW(get_state_index(two_bytes, 2), InternalError);
    EXPECT_EQ(get_id(two_bytes), "id300");
    EXPECT_THROW(get_id(Allocation{0, bytes(1), false}), InternalError);
}

// The expression is the source text of the failed check, so rewording that condition breaks this
// test too.
TEST(Allocation, StateIndexErrorNamesTheAllocation) {
    try {
        get_state_index(Allocation{300, bytes(2), true}, 5);
        FAIL();
    } catch (const InternalError& error) {
        EXPECT_EQ(error.expression, "index < allocation.size.amount");
        EXPECT_NE(error.sentence.find("300"), std::string::npos);
        EXPECT_NE(error.sentence.find("offset 5"), std::string::npos);
    }
}

}  // namespace
}  // namespace korvella
