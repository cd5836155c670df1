/*
 * Checks compress and uncompress against each other, against blocks written out by hand, and
 * against damaged blocks that must end in CompressionError.
 */
#include "model/files/save_monger/snappy_block.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

// Truncation to a byte makes the values repeat every 256 bytes, which gives the compressor matches
// to find in long inputs.
ByteString counting_bytes(size_t count) {
    ByteString bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

TEST(SnappyBlock, RoundTripsWholeByteStrings) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{100}, size_t{70000}}) {
        SCOPED_TRACE(size);
        ByteString data = counting_bytes(size);
        EXPECT_EQ(uncompress(compress(data), MAX_SCHEMATIC_PAYLOAD), data);
    }
}

// The raw format: a varint of the length, then the elements, no framing.
TEST(SnappyBlock, WritesTheRawBlockFormat) {
    EXPECT_EQ(compress(ByteString{}), (ByteString{0x00}));
    // 0x02 is the length, and 0x04 is the tag of a two-byte literal: (2 - 1) << 2.
    EXPECT_EQ(compress(ByteString{'a', 'b'}), (ByteString{0x02, 0x04, 'a', 'b'}));
}

struct BadBlock {
    const char* name;
    ByteString block;
    uint64_t max_length;
};

TEST(SnappyBlock, RefusesDamagedOrOverlongBlocks) {
    ByteString valid = compress(counting_bytes(100));
    ByteString lying = valid;
    // As a varint, 0xE8 0x07 is 0x68 + 7 * 128 = 104 + 896. The length 100 took one byte, hence
    // one overwrite and one insert.
    lying[0] = 0xE8;  // claims 1,000 bytes instead of 100
    lying.insert(lying.begin() + 1, 0x07);
    const BadBlock cases[] = {
        {"empty", {}, MAX_SCHEMATIC_PAYLOAD},
        {"unterminated length", {0xFF, 0xFF}, MAX_SCHEMATIC_PAYLOAD},
        // Five bytes claiming 4 GiB must not reserve anything.
        {"claims 4 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, MAX_SCHEMATIC_PAYLOAD},
        {"claims more than its elements give", lying, MAX_SCHEMATIC_PAYLOAD},
        {"longer than allowed", valid, 99},
        {"copy before any literal", {0x04, 0x01, 0x00}, MAX_SCHEMATIC_PAYLOAD},
    };
    for (const BadBlock& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(uncompress(c.block, c.max_length), CompressionError);
    }
    // The limit is inclusive: the block refused at 99 passes at 100.
    EXPECT_EQ(uncompress(valid, 100).size(), 100u);
}

}  // namespace
}  // namespace korvella
