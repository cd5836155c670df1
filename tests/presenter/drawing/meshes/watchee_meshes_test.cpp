/*
 * Checks the exact bytes that the word and bit probe setters leave in their per-instance buffers.
 * A word probe has an 8-byte static record, transform then size, and a 9-byte stream record, value
 * then override code; a bit probe has 7 and 1. Instances must be counted in before a setter
 * addresses them by index.
 */
#include <gtest/gtest.h>

#include "presenter/drawing/meshes/bit_watchee_mesh.hpp"
#include "presenter/drawing/meshes/mesh_test_support.hpp"
#include "presenter/drawing/meshes/word_watchee_mesh.hpp"

namespace korvella {
namespace {

struct WatcheeMeshesTest : MeshTypeTest {
    WordWatcheeMesh words = *word_watchee_mesh::create(false, 1);

    // Two records let the tests write to index 1, where a wrong stride or offset would show, while
    // record 0 stays zero.
    WatcheeMeshesTest() { increment_instance_count(words, 2); }

    std::vector<uint8_t> record(uint32_t index) const { return bytes_of(words.vbo_stream, 9 * index, 9); }
};

TEST_F(WatcheeMeshesTest, AValueIsWrittenLowWordFirstAndClearsTheOverride) {
    set_value(words, wo_high_impedance, 1);
    set_value(words, (uint64_t{5} << 32) + 7, 1);
    // The low word 7 fills bytes 0 to 3 and the high word 5 starts at byte 4; the last byte is
    // back to 0 from the override code 2.
    EXPECT_EQ(record(1), (std::vector<uint8_t>{0x07, 0, 0, 0, 0x05, 0, 0, 0, 0}));
    EXPECT_EQ(record(0), std::vector<uint8_t>(9, 0));
}

TEST_F(WatcheeMeshesTest, AnOverrideCodeChangesOnlyItsByteAndTheNoOverrideValueKeepsIt) {
    set_value(words, uint64_t{0x1122334455667788}, 1);
    set_value(words, wo_high_impedance, 1);
    EXPECT_EQ(record(1), (std::vector<uint8_t>{0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 2}));
    set_value(words, wo_static_indexer, 1);
    // Unlike `set_value` with a number, this leaves byte 8 alone, so the code 3 survives the new
    // value 12.
    set_value_no_override(words, 12, 1);
    EXPECT_EQ(record(1), (std::vector<uint8_t>{12, 0, 0, 0, 0, 0, 0, 0, 3}));
}

TEST_F(WatcheeMeshesTest, SizesAbove32AreStoredAs32) {
    const std::pair<uint8_t, uint8_t> sizes[] = {{1, 1}, {12, 12}, {32, 32}, {33, 32}, {64, 32}, {255, 32}};
    for (auto [size, stored] : sizes) {
        SCOPED_TRACE(int(size));
        set_value_size(words, size, 1);
        // Skips record 0's 8 bytes, then the 7 transform bytes of record 1.
        EXPECT_EQ(bytes_of(words.vbo_static, 8 + 7, 1), (std::vector<uint8_t>{stored}));
    }
}

TEST_F(WatcheeMeshesTest, ThreeProbesGrowTheMeshesToFourKeepingTheirRecords) {
    WordWatcheeMesh fresh = *word_watchee_mesh::create(false, 1);
    BitWatcheeMesh bits = *bit_watchee_mesh::create(false, 1);
    std::vector<uint32_t> capacities;
    for (uint32_t k = 0; k < 3; ++k) {
        increment_instance_count(fresh, 1);
        increment_instance_count(bits, 1);
        // Read after the increment: the third probe finds a capacity of 2 and doubles it, so
        // records 0 and 1 must be carried over.
        capacities.push_back(fresh.mesh.max_instance_count);
        PackedTransform2DSameScale transform = toPackedTransform2DSameScale(initTransform2D(0, vec2(k, 0), vec2(0.75)));
        set_transform2d(fresh, transform, k);
        set_value_size(fresh, 8, k);
        set_value(fresh, uint64_t{100} + k, k);
        set_transform2d(bits, transform, k);
        set_value(bits, static_cast<uint8_t>(k % 2), k);
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4}));
    EXPECT_EQ(bits.mesh.max_instance_count, 4u);
    // Probe 1 at (1, 0), scale 0.75, width 8; value 101.
    EXPECT_EQ(bytes_of(fresh.vbo_static, 8, 8), (std::vector<uint8_t>{0x00, 0x3C, 0x00, 0x00, 0x00, 0x3A, 0, 8}));
    EXPECT_EQ(bytes_of(fresh.vbo_stream, 9, 9), (std::vector<uint8_t>{101, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Half floats, low byte first: 0x3C00 is 1 and 0x3A00 is 0.75.
    EXPECT_EQ(bytes_of(bits.vbo_static, 7, 7), (std::vector<uint8_t>{0x00, 0x3C, 0x00, 0x00, 0x00, 0x3A, 0}));
    EXPECT_EQ(bytes_of(bits.vbo_stream, 0, 3), (std::vector<uint8_t>{0, 1, 0}));

    clear_all_instance(fresh);
    clear_all_instance(bits);
    EXPECT_EQ(get_instance_count(fresh), 0u);
    EXPECT_EQ(get_instance_count(bits), 0u);
}

}  // namespace
}  // namespace korvella
