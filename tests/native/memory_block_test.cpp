/*
 * Checks the blocks that c_alloc maps, zero_block clears and c_free releases. A block is passed
 * about as an integer address, and the tests hand c_free the same size they asked for.
 */
#include "native/memory_block.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace korvella {
namespace {

uint8_t* bytes_at(int64_t address) { return reinterpret_cast<uint8_t*>(static_cast<intptr_t>(address)); }

TEST(MemoryBlock, IsZeroFilledAndWritableToBothEnds) {
    const uint64_t size = 3 * 4096 + 5;
    int64_t block = c_alloc(size);
    ASSERT_NE(block, 0);
    EXPECT_EQ(bytes_at(block)[0], 0);
    EXPECT_EQ(bytes_at(block)[size - 1], 0);
    bytes_at(block)[0] = 0xAB;
    bytes_at(block)[size - 1] = 0xCD;
    EXPECT_EQ(bytes_at(block)[size - 1], 0xCD);
    c_free(block, size);
}

// The block is 16 GiB and 4096 bytes, more than many machines could back; one write in its middle
// shows it is usable all the same.
TEST(MemoryBlock, TheLargestMemoryCostsNothingUntilTouched) {
    const uint64_t size = (uint64_t{1} << 34) + 4096;
    int64_t block = c_alloc(size);
    bytes_at(block)[size / 2] = 1;
    c_free(block, size);
}

TEST(MemoryBlock, ZeroingDropsWholePagesAndClearsPartsOfPages) {
    const uint64_t size = 4 * 4096;
    int64_t block = c_alloc(size);
    for (uint64_t i = 0; i < size; ++i) bytes_at(block)[i] = 0x5A;
    zero_block(block + 100, 50);
    EXPECT_EQ(bytes_at(block)[99], 0x5A);
    EXPECT_EQ(bytes_at(block)[100], 0);
    EXPECT_EQ(bytes_at(block)[149], 0);
    EXPECT_EQ(bytes_at(block)[150], 0x5A);
    // One page of 4096 bytes and ten bytes of the next: byte 4105 is cleared, byte 4106 keeps its
    // 0x5A.
    zero_block(block, 4096 + 10);
    EXPECT_EQ(bytes_at(block)[4096 + 9], 0);
    EXPECT_EQ(bytes_at(block)[4096 + 10], 0x5A);
    zero_block(block, size);
    for (uint64_t i = 0; i < size; ++i) ASSERT_EQ(bytes_at(block)[i], 0) << i;
    c_free(block, size);
}

TEST(MemoryBlock, ARefusedMappingIsAnErrorNeverAnAddress) {
    EXPECT_THROW(c_alloc(0), MemoryBlockError);
    EXPECT_THROW(c_alloc(uint64_t{1} << 62), MemoryBlockError);
}

}  // namespace
}  // namespace korvella
